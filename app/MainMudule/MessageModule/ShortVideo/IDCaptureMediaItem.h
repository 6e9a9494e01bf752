// IDCaptureMediaItem: what the camera page hands to its opener: a photo (type 0, with its image) or a video
// (type 1, with its file). Plain value; no threading rules of its own.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <string>

struct IDCaptureMediaItem {
    std::int64_t type = 0;      // 0 photo, 1 video
    double createDate = 0;      // when the result was built, seconds since 1970
    std::string filePath;       // the video's file URL text ("file:///..."); empty for a photo
    std::uint64_t fileSize = 0; // video: the file's bytes; photo: the image as JPEG at quality 0.8
    double duration = 0;        // video: whole seconds, truncated; photo: the image's animation duration
    UIImagePtr captureImage;    // the photo
    CGSize resolution{0, 0};    // photo: the image's size; video: the picture's size as shown
};

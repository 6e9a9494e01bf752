// FakeChatMedia: the pictures and the video of the walk-through chat's media messages, drawn on first request (so a
// server that is never asked for them pays nothing) and kept for the server's life: a 4032 x 3024 site photo (JPEG)
// and a 750 x 6000 floor plan (PNG), each with the server's "_960x960" variants; a 20-frame animated GIF; a 12 s
// 720 x 1280 video; and an address that answers 404. Also the picture helpers the tests use.
//
// Any thread (the drawing runs on the server's threads, through the view layer's image context).
#pragma once

#include <string>

class FakeHttpServer;

namespace fakeservice {

// The paths on the server.
inline constexpr const char* kChatMediaPhoto = "/chatmedia/site-photo.jpg";
inline constexpr const char* kChatMediaPlan = "/chatmedia/floor-plan.png";
inline constexpr const char* kChatMediaGif = "/chatmedia/tools.gif";
inline constexpr const char* kChatMediaVideo = "/chatmedia/walkthrough.mp4";
inline constexpr const char* kChatMediaMissing = "/chatmedia/missing.jpg";

// A renovation-site picture of w x h pixels as JPEG, and a floor plan as PNG.
std::string fakeSitePhotoJPEG(int width, int height);
std::string fakeFloorPlanPNG(int width, int height);
// An animated GIF of `frames` frames (a spanner turning over a coloured ground), 0.1 s each, looping.
std::string fakeAnimatedGIF(int width, int height, int frames);
// Serves the media above on `http`.
void serveChatMedia(FakeHttpServer& http);

} // namespace fakeservice

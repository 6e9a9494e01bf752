// IDPickedAssetExporter: copies a picked photo-library item into the signed-in user's folders before its message is
// made, so that every queued photo, video or file message carries a file that exists. A video is copied to the
// video folder as it is; a picture is prepared exactly as the send line prepares library pictures (an original is
// kept byte for byte, any other picture compressed, HEIC turned into JPEG) and written to the image folder, with its
// small copy in the thumbnail folder when the picture is large.
//
// Main thread: the completion runs on the main queue (the library reads run on its own queue, the preparation on
// a global queue). A missing asset, an unreadable file or a full disk completes with nothing.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"

#include <functional>
#include <optional>

struct IDExportedFile {
    std::string filename;
    std::string filepath;
    std::int64_t filesize = 0; // bytes written
};

class IDPickedAssetExporter {
public:
    using Completion = std::function<void(std::optional<IDExportedFile>)>;
    IDPickedAssetExporter() = delete;

    // An item that already has a file is answered at once with that file.
    static void exportItem(const ATPhotoItem& item, bool isOriginal, Completion done);
};

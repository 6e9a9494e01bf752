// IDEmojiPictureLoader: how the sticker tiles get remote pictures: the address chosen for an item and the loader
// that fetches it. By default `load` asks the image download and cache service (SDWebImageManager: memory, disk,
// then network) and `address` is the item's `emojiURL`. Main thread only; completions run on the main thread.
#pragma once

#include "Classes/Model/IDEmoji.h"

#include "uikit/drawing/UIImage.h"

#include <functional>
#include <string>

struct IDEmojiPictureLoader {
    using Completion = std::function<void(UIImagePtr image, bool failed)>;
    std::function<std::string(const IDEmoji&)> address;
    std::function<void(const std::string& url, Completion done)> load;

    static IDEmojiPictureLoader& shared();
    // The defaults again.
    static void reset();
};

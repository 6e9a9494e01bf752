// IDEmojiPictureLoader: how the sticker tiles get remote pictures: the address chosen for an item and the loader
// that fetches it. The app installs the image download and cache service here; until then `load` answers
// failure at once and `address` is the item's `emojiURL`. Main thread only; completions run on the main thread.
#pragma once

#include "MainMudule/MessageModule/Model/IDEmoji.h"

#include "uikit/UIImage.h"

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

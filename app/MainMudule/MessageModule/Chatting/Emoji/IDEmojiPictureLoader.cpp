// Default picture loading: the image download and cache service.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiPictureLoader.h"

#include "packages/webimage/SDWebImageManager.h"

namespace {

IDEmojiPictureLoader defaults() {
    IDEmojiPictureLoader l;
    l.address = [](const IDEmoji& e) { return e.emojiURL; };
    l.load = [](const std::string& url, IDEmojiPictureLoader::Completion done) {
        SDWebImageManager::sharedManager().loadImageWithURL(
            url, [done = std::move(done)](UIImagePtr image, const std::optional<SDWebImageError>&, SDImageCacheType,
                                          const std::string&) {
                if (done)
                    done(image, image == nullptr);
            });
    };
    return l;
}

} // namespace

IDEmojiPictureLoader& IDEmojiPictureLoader::shared() {
    static IDEmojiPictureLoader loader = defaults();
    return loader;
}

void IDEmojiPictureLoader::reset() {
    shared() = defaults();
}

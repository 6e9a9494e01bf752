// Default picture loading: no remote source.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiPictureLoader.h"

namespace {

IDEmojiPictureLoader defaults() {
    IDEmojiPictureLoader l;
    l.address = [](const IDEmoji& e) { return e.emojiURL; };
    // Reports failure at once, before load itself returns, so callers must be ready for that; an
    // empty done is skipped because calling it would throw.
    l.load = [](const std::string&, IDEmojiPictureLoader::Completion done) {
        if (done)
            done(nullptr, true);
    };
    return l;
}

} // namespace

IDEmojiPictureLoader& IDEmojiPictureLoader::shared() {
    static IDEmojiPictureLoader loader = defaults();
    return loader;
}

void IDEmojiPictureLoader::reset() {
    // Assigns into the one static object, so references taken from shared() stay valid.
    shared() = defaults();
}

// Column binding and path rule of the emoji record.
#include "Classes/Model/IDEmoji.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "foundation/Sandbox.h"

std::string IDEmoji::emojiPath() const {
    return ATFileManagerHelper::pathFromStoredPath(emojiPath_);
}

void IDEmoji::setEmojiPath(const std::string& path) {
    // Only a file in this app's own Documents folder is kept from "/Documents" on; a path that merely contains
    // "/Documents" somewhere (another app's, a bundle folder of that name) stays as it is.
    const std::string home = Sandbox::homePath();
    const std::string documents = home + "/Documents";
    const bool inDocuments = path.compare(0, documents.size(), documents) == 0 &&
                             (path.size() == documents.size() || path[documents.size()] == '/');
    emojiPath_ = inDocuments ? path.substr(home.size()) : path;
}

const orm::Binding<IDEmoji>& IDEmoji::binding() {
    static const auto b = orm::Binding<IDEmoji>()
                              .column("emojiName", &IDEmoji::emojiName)
                              .primaryKey()
                              .column("type", &IDEmoji::type)
                              .column("groupID", &IDEmoji::groupID)
                              .column("emojiID", &IDEmoji::emojiID)
                              .column("emojiPath", &IDEmoji::emojiPath_)
                              .column("emojiURL", &IDEmoji::emojiURL)
                              .column("emojiGifURL", &IDEmoji::emojiGifURL)
                              .column("emojiMD5", &IDEmoji::emojiMD5)
                              .column("emojiSize", &IDEmoji::emojiSize)
                              .column("emojiW", &IDEmoji::emojiW)
                              .column("emojiH", &IDEmoji::emojiH)
                              .column("useCount", &IDEmoji::useCount)
                              .column("addTime", &IDEmoji::addTime);
    return b;
}

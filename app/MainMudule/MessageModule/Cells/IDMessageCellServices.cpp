// The default hooks of the message rows.
#include "MainMudule/MessageModule/Cells/IDMessageCellServices.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Model/ATMessageItem.h"
#include "uikit/UIImageView.h"

namespace {

// Builds a full set of working hooks that read local files and otherwise answer empty, zero or the
// id as text. shared() holds one changeable set for the process, first filled from here; code may
// replace single hooks in it, and reset() puts all of them back. Because the set is shared, a
// replaced hook affects every user of it until then.
IDMessageCellServices defaults() {
    IDMessageCellServices s;
    s.loadImage = [](const std::shared_ptr<UIImageView>& view, const std::string& address, UIImagePtr placeholder,
                     IDMessageCellServices::ImageCompletion completion) {
        // Shown before the file is read, so the view keeps the placeholder if the address is not
        // local or the file does not load.
        if (view && placeholder)
            view->setImage(placeholder);
        std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
        UIImagePtr image = !path.empty() && path[0] == '/' ? UIImage::imageWithContentsOfFile(path) : nullptr;
        if (view && image)
            view->setImage(image);
        if (completion)
            completion(image);
    };
    s.uploadGuid = [] { return std::string(); };
    s.uploadPercent = [] { return 0.0; };
    s.chatUser = [](const ATMessageItem&) { return std::shared_ptr<ATContactItem>(); };
    s.myAvatarURL = [] { return std::string(); };
    s.displayName = [](std::int64_t uid, std::int64_t) { return std::to_string(uid); };
    s.imageCache = [](const ATMessageItem& m) -> UIImagePtr {
        if (!m.filepath().empty())
            if (auto image = UIImage::imageWithContentsOfFile(m.filepath()))
                return image;
        // Tried when filepath gave no picture. "x/../p.png" is reduced to "p.png", and a name with
        // nothing left ends the search.
        std::string name = IDMessageCellContent::bareFileName(m.filename);
        if (name.empty())
            return nullptr;
        return UIImage::imageWithContentsOfFile(ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" + name);
    };
    s.setThumbnail = [](ATMessageItem&, UIImagePtr) {};
    return s;
}

} // namespace

IDMessageCellServices& IDMessageCellServices::shared() {
    // defaults() runs once, at the first call; later calls return the same object with any changes
    // made to it.
    static IDMessageCellServices services = defaults();
    return services;
}

void IDMessageCellServices::reset() {
    // Assigns into the existing object, so references obtained from shared() stay valid and see
    // the restored hooks.
    shared() = defaults();
}

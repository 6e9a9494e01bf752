// The default services of the message rows.
#include "MainMudule/MessageModule/Cells/IDMessageCellContext.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "uikit/controls/UIImageView.h"

// Gives the hooks defaults that work without the rest of the app: pictures come from local files,
// and the others answer empty, zero or the id as text. staticMapImage is left unset, so it must be
// tested before it is called. standard() shares one constant instance built this way.
IDMessageCellContext::IDMessageCellContext() {
    loadImage = [](const std::shared_ptr<UIImageView>& view, const std::string& address, UIImagePtr placeholder,
                   ImageCompletion completion) {
        if (view && placeholder)
            view->setImage(placeholder);
        std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
        UIImagePtr image = !path.empty() && path[0] == '/' ? UIImage::imageWithContentsOfFile(path) : nullptr;
        if (view && image)
            view->setImage(image);
        // Runs before loadImage returns, with nullptr on failure.
        if (completion)
            completion(image);
    };
    uploadGuid = [] { return std::string(); };
    uploadPercent = [] { return 0.0; };
    chatUser = [](const ATMessageItem&) { return std::shared_ptr<ATContactItem>(); };
    myAvatarURL = [] { return std::string(); };
    displayName = [](std::int64_t uid, std::int64_t) { return std::to_string(uid); };
    imageCache = [](const ATMessageItem& m) -> UIImagePtr {
        if (!m.filepath().empty())
            if (auto image = UIImage::imageWithContentsOfFile(m.filepath()))
                return image;
        // Reached when filepath is empty or cannot be read as an image. Folder parts of the name
        // are dropped, so the lookup stays in the user's image folder.
        std::string name = IDMessageCellContent::bareFileName(m.filename);
        if (name.empty())
            return nullptr;
        return UIImage::imageWithContentsOfFile(ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" + name);
    };
    setThumbnail = [](ATMessageItem&, UIImagePtr) {};
}

const IDMessageCellContext& IDMessageCellContext::standard() {
    static const IDMessageCellContext context;
    return context;
}

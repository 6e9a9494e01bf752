// The GIF row's picture sources.
#include "MainMudule/MessageModule/Cells/IDMessageOfGifImageCell.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"

#include <fstream>
#include <iterator>

namespace {

// Finds a GIF's bytes or address and plays it, keeping the base row's layout and upload display.
// loadImageViewContent tries the message's own file, then the image folder, then the network; the
// first plays at once, the other two go through the loadImage hook and end in the inherited
// loaded(). animatedView() is a static cast of msgImageView_, so makePictureView has to return an
// AnimatedImageView.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::shared_ptr<UIImageView> IDMessageOfGifImageCell::makePictureView() {
    auto view = AnimatedImageView::create();
    view->setBackgroundColor(UIColor::clearColor());
    return view;
}

void IDMessageOfGifImageCell::prepareForReuse() {
    animatedView()->setAnimatedImage(nullptr);
    IDMessageOfImageCell::prepareForReuse();
    if (loadIndicator_)
        loadIndicator_->stopAnimating();
}

std::string IDMessageOfGifImageCell::remoteAddressForMessage(const ATMessageItem& m) {
    // From 1048576 bytes up the reduced picture is requested: "a.gif" becomes "a.gif_240x240.gif",
    // and an address without a dot gets gif as its extension.
    if (m.filesize >= 1048576 && !m.fileurl.empty()) {
        auto dot = m.fileurl.rfind('.');
        std::string ext = dot == std::string::npos ? "gif" : m.fileurl.substr(dot + 1);
        return m.fileurl + "_240x240." + ext;
    }
    return m.fileurl;
}

void IDMessageOfGifImageCell::loadImageViewContent() {
    const auto& services = context();
    // commonInit paints the view white after makePictureView made it clear, so it is cleared again
    // here.
    msgImageView_->setBackgroundColor(UIColor::clearColor());
    auto play = [&](const std::string& path) {
        auto still = services.imageCache ? services.imageCache(*message) : nullptr;
        auto animated = AnimatedImage::animatedImageWithGIFData(readFile(path));
        if (animated)
            animatedView()->setAnimatedImage(animated);
        // The cached still is preferred as thumbnail, and the GIF's poster image stands in when
        // there is none.
        if (still)
            msgImageView_->setImage(still);
        else if (animated)
            still = animated->posterImage();
        if (still && services.setThumbnail)
            services.setThumbnail(*message, still);
    };
    if (ATFileManagerHelper::existsItemAtPath(message->filepath())) {
        play(message->filepath());
        return;
    }
    std::string bare = IDMessageCellContent::bareFileName(message->filename);
    // An empty name would otherwise turn the path into the image folder itself.
    std::string local = bare.empty() ? "" : ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" + bare;
    std::string address =
        ATFileManagerHelper::existsItemAtPath(local) ? "file://" + local : remoteAddressForMessage(*message);
    loadIndicatorView()->startAnimating();
    auto w =
        std::weak_ptr<IDMessageOfGifImageCell>(std::static_pointer_cast<IDMessageOfGifImageCell>(shared_from_this()));
    if (services.loadImage)
        services.loadImage(msgImageView_, address, nullptr, [w, local, address](UIImagePtr image) {
            auto self = w.lock();
            if (!self)
                return;
            // The hook reports a single UIImage, so for a local file the frames are decoded from
            // its bytes here. local and address are captured by value because the closure can
            // outlive this call.
            if (image && address.rfind("file://", 0) == 0)
                if (auto animated = AnimatedImage::animatedImageWithGIFData(readFile(local)))
                    self->animatedView()->setAnimatedImage(animated);
            self->loaded(image);
        });
}

// IDMessageOfGifImageCell: the row of a GIF picture: the picture row's layout, shade and percentage, with an
// animated-image view that plays the GIF with its own frame delays. Width and height both come from
// IDTableViewCellUtility::displaySize, the rule the row height uses, so the picture keeps its aspect ratio. The GIF
// comes from the local file, the user's image folder (by the bare file name), or the network (the reduced address
// for files of 1 MiB or more). Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDMessageOfImageCell.h"
#include "packages/animatedimage/AnimatedImageView.h"

class IDMessageOfGifImageCell : public IDMessageOfImageCell {
public:
    using IDMessageOfImageCell::IDMessageOfImageCell;
    const char* className() const override { return "IDMessageOfGifImageCell"; }
    void prepareForReuse() override;
    void loadImageViewContent() override;
    std::shared_ptr<AnimatedImageView> animatedView() const {
        return std::static_pointer_cast<AnimatedImageView>(msgImageView_);
    }
    // The address a GIF not on this device is loaded from.
    static std::string remoteAddressForMessage(const ATMessageItem& message);

protected:
    std::shared_ptr<UIImageView> makePictureView() override;
};

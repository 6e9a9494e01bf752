// Icon, name and size of a file.
#include "MainMudule/MessageModule/Files/ATFileInfoView.h"

#include "uikit/drawing/UIColor.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>

namespace {

// Stacks a file's icon, name and size in one centred column. Setting the contents asks for a new
// layout; the height query and the layout pass each measure the labels afresh with the same width,
// gaps and minimum height. The two must change together, or the height a caller reserves no longer
// fits the frames.
constexpr double kIcon = 60, kNameGap = 12, kSizeGap = 8, kSide = 15, kMinLine = 15;

} // namespace

ATFileInfoView::ATFileInfoView(CGRect frame) : UIView(frame) {
    fileTypeView = std::make_shared<UIImageView>(CGRectZero);
    nameLabel = std::make_shared<UILabel>(CGRectZero);
    nameLabel->setFont(UIFont::systemFontOfSize(16));
    nameLabel->setTextAlignment(NSTextAlignment::center);
    nameLabel->setNumberOfLines(0);
    sizeLabel = std::make_shared<UILabel>(CGRectZero);
    sizeLabel->setFont(UIFont::systemFontOfSize(14));
    sizeLabel->setTextColor(UIColor::grayColor());
    sizeLabel->setTextAlignment(NSTextAlignment::center);
    addSubview(fileTypeView);
    addSubview(nameLabel);
    addSubview(sizeLabel);
}

void ATFileInfoView::configIconName(UIImagePtr icon, const std::string& name, const std::string& size) {
    fileTypeView->setImage(std::move(icon));
    nameLabel->setText(name);
    sizeLabel->setText(size);
    setNeedsLayout();
}

double ATFileInfoView::preferredHeightForWidth(double width) const {
    // A width of 300 leaves 270 for the text; one below 30 gives 0 instead of a negative width.
    const double text = std::max(0.0, width - 2 * kSide);
    const double name = std::max(kMinLine, std::ceil(nameLabel->sizeThatFits(CGSizeMake(text, 10000)).height));
    const double size = std::max(kMinLine, std::ceil(sizeLabel->sizeThatFits(CGSizeMake(text, 10000)).height));
    return kIcon + kNameGap + name + kSizeGap + size;
}

void ATFileInfoView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width, text = std::max(0.0, width - 2 * kSide);
    fileTypeView->setFrame(CGRectMake((width - kIcon) / 2, 0, kIcon, kIcon));
    // Rounded up so that a fractional height does not clip the last line; an empty name still
    // takes 15 points.
    const double name = std::max(kMinLine, std::ceil(nameLabel->sizeThatFits(CGSizeMake(text, 10000)).height));
    nameLabel->setFrame(CGRectMake(kSide, kIcon + kNameGap, text, name));
    const double size = std::max(kMinLine, std::ceil(sizeLabel->sizeThatFits(CGSizeMake(text, 10000)).height));
    sizeLabel->setFrame(CGRectMake(kSide, kIcon + kNameGap + name + kSizeGap, text, size));
}

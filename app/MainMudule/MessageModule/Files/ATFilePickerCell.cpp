// The file picker's row.
#include "MainMudule/MessageModule/Files/ATFilePickerCell.h"

#include "MainMudule/MessageModule/Cells/ATFileTypeHelper.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "Shared/ATDateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/text/UIFont.h"

// Shows one file message in a reusable table row. The subviews are built once, and configuring the
// cell refills all of them, so nothing of an earlier row stays visible. The tick mirrors the flag
// on the message; the cell keeps neither the message nor the selection, so a changed flag shows
// only when the row is configured again. The frames are worked out from the content view's bounds
// at layout time.
ATFilePickerCell::ATFilePickerCell() : UITableViewCell(UITableViewCellStyle::defaultStyle, kReuseIdentifier) {
    // The tick image tells the selection, so the table's own highlight is turned off.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    statusView = std::make_shared<UIImageView>(CGRectZero);
    typeView = std::make_shared<UIImageView>(CGRectZero);
    nameLabel = std::make_shared<UILabel>(CGRectZero);
    nameLabel->setFont(UIFont::systemFontOfSize(16));
    nameLabel->setTextColor(UIColor_textBlackColor());
    nameLabel->setNumberOfLines(1);
    sizeLabel = std::make_shared<UILabel>(CGRectZero);
    sizeLabel->setFont(UIFont::systemFontOfSize(14));
    sizeLabel->setTextColor(UIColor_textLightGrayColor());
    dateLabel = std::make_shared<UILabel>(CGRectZero);
    dateLabel->setFont(UIFont::systemFontOfSize(14));
    dateLabel->setTextColor(UIColor_textLightGrayColor());
    dateLabel->setTextAlignment(NSTextAlignment::right);
    for (const std::shared_ptr<UIView>& v :
         {std::shared_ptr<UIView>(statusView), std::shared_ptr<UIView>(typeView), std::shared_ptr<UIView>(nameLabel),
          std::shared_ptr<UIView>(sizeLabel), std::shared_ptr<UIView>(dateLabel)})
        contentView()->addSubview(v);
}

void ATFilePickerCell::configCell(const ATMessageItem& message) {
    statusView->setImage(UIImage::imageNamed(message.isSelectedWhenEditing ? "icon_photo_picker_original_selected"
                                                                           : "icon_photo_picker_original_normal"));
    typeView->setImage(ATFileTypeHelper::matchImageWithName(message.filename));
    nameLabel->setText(message.filename);
    sizeLabel->setText(IDTableViewCellUtility::translateDisplayFileSize(message.filesize));
    dateLabel->setText(ATDateHelper::dateWithTimestamp(std::to_string(message.msgTime), 1));
    setNeedsLayout();
}

void ATFilePickerCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    // In a content height of 69 the icon starts at 14.5 and the 24-point tick at 22.5, both
    // centred.
    const double iconTop = (b.size.height - 40) / 2;
    statusView->setFrame(CGRectMake(15, (b.size.height - 24) / 2, 24, 24));
    typeView->setFrame(CGRectMake(15 + 24 + 15, iconTop, 40, 40));
    const double textLeft = 15 + 24 + 15 + 40 + 12;
    // The text starts at 106, so a width of 375 leaves 375 - 106 - 15 = 254, split into halves of
    // 127 for size and date. A row too narrow gives 0, not a negative width.
    const double textWidth = std::max(0.0, b.size.width - textLeft - 15);
    nameLabel->setFrame(CGRectMake(textLeft, iconTop, textWidth, 20));
    // The second line starts 28 points below the icon's top and ends at 44, a little under the
    // 40-point icon.
    const double second = iconTop + 20 + 8;
    sizeLabel->setFrame(CGRectMake(textLeft, second, textWidth / 2, 16));
    dateLabel->setFrame(CGRectMake(textLeft + textWidth / 2, second, textWidth / 2, 16));
}

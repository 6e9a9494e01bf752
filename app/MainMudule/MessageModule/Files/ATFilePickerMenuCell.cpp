// The source menu's row.
#include "MainMudule/MessageModule/Files/ATFilePickerMenuCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/text/UIFont.h"

// Builds one row of the source menu from an icon, a name and a tick, which configCellWithIndex
// fills for its index and layoutSubviews places by the row's current size.
ATFilePickerMenuCell::ATFilePickerMenuCell() : UITableViewCell(UITableViewCellStyle::defaultStyle, kReuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    setBackgroundColor(UIColor_chatTopBackgroundColor());
    contentView()->setBackgroundColor(UIColor_chatTopBackgroundColor());
    iconView = std::make_shared<UIImageView>(CGRectZero);
    statusView = std::make_shared<UIImageView>(CGRectZero);
    statusView->setImage(UIImage::imageNamed("icon_file_picker_menu_status"));
    nameLabel = std::make_shared<UILabel>(CGRectZero);
    nameLabel->setFont(UIFont::systemFontOfSize(15));
    nameLabel->setTextColor(UIColor_textBlackColor());
    contentView()->addSubview(iconView);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(statusView);
}

// Index 0 is the chat row, and any other index gives the iCloud row. Icon, text and tick are set
// on every call, so a reused cell carries nothing over from its former row.
void ATFilePickerMenuCell::configCellWithIndex(long index) {
    const bool chat = index == 0;
    iconView->setImage(
        UIImage::imageNamed(chat ? "icon_file_picker_menu_type_file" : "icon_file_picker_menu_type_iCloud"));
    nameLabel->setText(chat ? "聊天中的文件" : "iCloud");
    statusView->setHidden(!chat);
}

void ATFilePickerMenuCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    iconView->setFrame(CGRectMake(20, (b.size.height - 20) / 2, 20, 20));
    // The 47 leaves 14 before the tick, 19 for it and 14 after it: at width 375 the name spans 56
    // to 328 and the tick starts at 342.
    nameLabel->setFrame(CGRectMake(56, 0, std::max(0.0, b.size.width - 56 - 47), b.size.height));
    statusView->setFrame(CGRectMake(b.size.width - 14 - 19, (b.size.height - 19) / 2, 19, 19));
}

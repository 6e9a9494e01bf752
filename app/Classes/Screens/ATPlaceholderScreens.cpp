// The plain pages of screens owned by other modules.
#include "Classes/Screens/ATPlaceholderScreens.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIScreen.h"

// Builds the page when its view loads: three centred labels at fixed heights for the title, the
// settings and the class name. The texts come from the virtual screenTitle, settingsLine and
// className and are read once here, so a setting a subclass changes later does not reach the
// labels.
void ATPlaceholderScreen::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor_commonBackgroundColor());
    setTitle(screenTitle());
    // The labels are sized from the screen, not from the view: on a screen 375 pt wide each is 335
    // pt wide, with 20 pt free at both sides.
    const double width = UIScreen::mainScreen().bounds().size.width;
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(20, 140, width - 40, 36));
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(26));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    titleLabel_->setText(screenTitle());
    root.addSubview(titleLabel_);
    settingsLabel_ = std::make_shared<UILabel>(CGRectMake(20, 184, width - 40, 22));
    settingsLabel_->setFont(UIFont::systemFontOfSize(14));
    settingsLabel_->setTextColor(UIColor_textDarkGrayColor());
    settingsLabel_->setTextAlignment(NSTextAlignment::center);
    settingsLabel_->setText(settingsLine());
    root.addSubview(settingsLabel_);
    // Says what the page is: a stand-in until the screen's own page is there.
    standInLabel_ = std::make_shared<UILabel>(CGRectMake(20, 214, width - 40, 20));
    standInLabel_->setFont(UIFont::systemFontOfSize(13));
    standInLabel_->setTextColor(UIColor_textLightGrayColor());
    standInLabel_->setTextAlignment(NSTextAlignment::center);
    standInLabel_->setText(std::string("占位页面 · ") + className());
    root.addSubview(standInLabel_);
}

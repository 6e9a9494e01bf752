// The web page screen.
#include "Classes/Screens/ATWebViewController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/UIScreen.h"

void ATWebViewController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    addressLabel_ = std::make_shared<UILabel>(CGRectMake(16, 120, width - 32, 60));
    addressLabel_->setNumberOfLines(0);
    addressLabel_->setFont(UIFont::systemFontOfSize(13));
    addressLabel_->setTextColor(UIColor_textDarkGrayColor());
    addressLabel_->setText(url);
    view()->addSubview(addressLabel_);
}

// The root controller of the key window.
#include "AppEntry/RootViewController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSBundle.h"
#include "uikit/UIScreen.h"

std::shared_ptr<UIViewController> makeRootViewController() {
    return std::make_shared<ATStartPlaceholderController>();
}

void ATStartPlaceholderController::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double top = UIScreen::mainScreen().safeAreaInsets().top;
    const double side = 24;

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(side, top + 60, width - 2 * side, 40));
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(32));
    titleLabel_->setText(NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleDisplayName").value_or("Quillory"));
    root.addSubview(titleLabel_);

    subtitleLabel_ = std::make_shared<UILabel>(CGRectMake(side, top + 104, width - 2 * side, 22));
    subtitleLabel_->setFont(UIFont::systemFontOfSize(15));
    subtitleLabel_->setTextColor(UIColor::grayColor());
    subtitleLabel_->setText("装修师傅的工作台");
    root.addSubview(subtitleLabel_);

    phoneField_ = std::make_shared<UITextField>(CGRectMake(side, top + 160, width - 2 * side, 48));
    phoneField_->borderStyle = UITextBorderStyle::roundedRect;
    phoneField_->keyboardType = UIKeyboardType::phonePad;
    phoneField_->setPlaceholder("请输入手机号");
    phoneField_->layer().setBorderWidth(1);
    phoneField_->layer().setBorderColor(UIColor::lightGrayColor());
    phoneField_->layer().setCornerRadius(8);
    root.addSubview(phoneField_);

    greetButton_ = UIButton::buttonWithType(UIButtonType::custom);
    greetButton_->setFrame(CGRectMake(side, top + 228, width - 2 * side, 48));
    greetButton_->setBackgroundColor(UIColor_mainColor());
    greetButton_->layer().setCornerRadius(24);
    greetButton_->setTitle("下一步", UIControlStateNormal);
    greetButton_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    greetButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
    std::weak_ptr<UIResponder> weak = weak_from_this();
    greetButton_->addAction(
        [weak](UIControl&) {
            if (auto self = std::static_pointer_cast<ATStartPlaceholderController>(weak.lock()))
                self->greet();
        },
        UIControlEventTouchUpInside);
    root.addSubview(greetButton_);

    greetingLabel_ = std::make_shared<UILabel>(CGRectMake(side, top + 296, width - 2 * side, 24));
    greetingLabel_->setFont(UIFont::systemFontOfSize(16));
    greetingLabel_->setTextAlignment(NSTextAlignment::center);
    root.addSubview(greetingLabel_);
}

void ATStartPlaceholderController::greet() {
    const std::string& number = phoneField_->text();
    greetingLabel_->setText(number.empty() ? "请先输入手机号" : "你好，" + number);
    phoneField_->resignFirstResponder();
}

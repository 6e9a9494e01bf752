// The placeholder pages of the plus panel.
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIButton.h"
#include "uikit/UIFont.h"
#include "uikit/UILabel.h"

IDConversationPlaceholderPage::IDConversationPlaceholderPage(std::string name, std::string title)
    : name_(std::move(name)), pageTitle_(std::move(title)) {}

void IDConversationPlaceholderPage::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    CGRect b = root->bounds();
    auto label = std::make_shared<UILabel>(CGRectMake(0, b.size.height / 2 - 20, b.size.width, 40));
    label->setText(pageTitle_);
    label->setTextAlignment(NSTextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(17));
    root->addSubview(label);
    auto close = UIButton::buttonWithType(UIButtonType::system);
    close->setFrame(CGRectMake(16, 44, 60, 44));
    close->setTitle(std::string("取消"), UIControlStateNormal);
    auto weak = weakSelf(this);
    close->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->dismissViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    root->addSubview(close);
}

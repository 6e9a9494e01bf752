// The privacy consent dialog.
#include "LoginModule/ATPrivacyPolicyAlertController.h"

#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Screens/ATWebViewController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {
// The least room the card keeps above and below it.
constexpr double kCardMargin = 24;
} // namespace

// Shows the consent card over a dimmed screen and acts on the choice made there. viewDidLoad
// measures the text first, because the card's height and the buttons' position both follow from
// it. Link taps come in through the text view's delegate and push a web page, while the two
// buttons lead to refuseClicked or agreeBtnClicked. Leaving by consent stores the flag before
// closing whichever controller was presented.
ATPrivacyPolicyAlertController::ATPrivacyPolicyAlertController() {
    modalPresentationStyle = UIModalPresentationStyle::custom;
}

void ATPrivacyPolicyAlertController::viewDidLoad() {
    UIView& root = *view();
    root.setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.5));
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double cardWidth = 300;
    const double inner = cardWidth - 40;
    auto weak = weakSelf(this);

    ATLinkTextStyle style;
    style.font = UIFont::systemFontOfSize(15);
    style.textColor = UIColor_textDarkGrayColor();
    style.linkColor = UIColor_mainColor();
    style.lineSpacing = 2;
    // The second string of each pair is the link value that shouldInteractWithURL compares, so the
    // two places must change together. The first string repeats the title exactly as it stands in
    // the sentence.
    const NSAttributedString text = ATLinkText_attributedString(
        "请您充分了解在注册后使用本软件过程中我们可能读取、使用或共享您的个人信息的情形，希望您着重关注：\n"
        "我们将严格遵守相关法律法规和隐私政策以保护您的个人信息。请您阅读并同意《Quillory隐私权政策》和"
        "《Quillory用户协议》。",
        style, {{"《Quillory隐私权政策》", "privateProtocol"}, {"《Quillory用户协议》", "userProtocol"}});
    // The text is at least 190 pt high and as high as it needs, as long as the card fits the screen with its
    // buttons; on a shorter screen the box keeps to the screen and the text scrolls inside it.
    const double fixedParts = 24 + 24 + 12 + 20 + 40 + 21;
    // The fixed parts add up to 141 pt, so a 568 pt screen leaves 568 - 48 - 141 = 379 pt for the
    // text. The floor of 40 keeps the box usable when the subtraction gets small or negative.
    const double room = std::max(40.0, screen.size.height - 2 * kCardMargin - fixedParts);
    const double needed =
        std::ceil(text.boundingRectWithSize({inner, 1e6}, NSStringDrawingUsesLineFragmentOrigin).size.height);
    // The screen limit is applied last and so wins over the 190 pt minimum. With 379 pt of room, a
    // need of 150 gives 190, 260 stays 260 and 500 is cut to 379.
    const double textHeight = std::min(room, std::max(190.0, needed));
    const double cardHeight = fixedParts + textHeight;
    card_ = std::make_shared<UIView>(
        CGRectMake((screen.size.width - cardWidth) / 2, (screen.size.height - cardHeight) / 2, cardWidth, cardHeight));
    card_->setBackgroundColor(UIColor::whiteColor());
    card_->layer().setCornerRadius(10);
    card_->setClipsToBounds(true);
    root.addSubview(card_);

    titleLabel_ = std::make_shared<UILabel>(CGRectMake(20, 24, inner, 24));
    titleLabel_->setText("感谢下载Quillory！");
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(17));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setTextAlignment(NSTextAlignment::center);
    card_->addSubview(titleLabel_);

    // Scrolling is turned on only when the text was cut by the limit above, as with 500 needed and
    // 379 given.
    textView_ = ATLinkText_textView(CGRectMake(20, 24 + 24 + 12, inner, textHeight), text, style, needed > textHeight);
    textView_->setDelegate(strongSelf(this));
    card_->addSubview(textView_);

    const double buttonTop = cardHeight - 21 - 40;
    // Two buttons and a 19 pt gap fill the inner width: (260 - 19) / 2 = 120.5 pt each, so the
    // right one spans 159.5 to 280 and keeps the 20 pt side margin.
    const double buttonWidth = (inner - 19) / 2;
    refuseBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    refuseBtn_->setFrame(CGRectMake(20, buttonTop, buttonWidth, 40));
    refuseBtn_->setTitle("不同意", UIControlStateNormal);
    refuseBtn_->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    refuseBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    refuseBtn_->layer().setBorderWidth(1.0 / UIScreen::mainScreen().scale());
    refuseBtn_->layer().setBorderColor(UIColor_textDarkGrayColor());
    refuseBtn_->layer().setCornerRadius(6);
    refuseBtn_->setClipsToBounds(true);
    // The button belongs to this controller, so its action holds the controller weakly; a strong
    // capture would make a cycle and keep both alive.
    refuseBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->refuseClicked();
        },
        UIControlEventTouchUpInside);
    card_->addSubview(refuseBtn_);

    agreeBtn_ = ATGradientButton::create(CGRectMake(20 + buttonWidth + 19, buttonTop, buttonWidth, 40));
    agreeBtn_->setTitle("同意", UIControlStateNormal);
    agreeBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->agreeBtnClicked();
        },
        UIControlEventTouchUpInside);
    card_->addSubview(agreeBtn_);
}

// Runs at each appearance, since shouldInteractWithURL shows the bar for a document page and it
// has to be hidden again on the way back.
void ATPrivacyPolicyAlertController::viewWillAppear(bool animated) {
    if (navigationController())
        navigationController()->setNavigationBarHidden(true, animated);
}

void ATPrivacyPolicyAlertController::refuseClicked() {
    UIApplication::sharedApplication().exitProcess(0);
}

void ATPrivacyPolicyAlertController::agreeBtnClicked() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBool(true, ATUserDefaultsOfPrivacyGuideAgree);
    (void)defaults.synchronize();
    // When the dialog is the root of a navigation container, the container is what was presented,
    // so the dismissal goes to it; otherwise the dialog dismisses itself.
    UIViewController* container =
        navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    container->dismissViewControllerAnimated(false);
}

std::optional<bool> ATPrivacyPolicyAlertController::shouldInteractWithURL(UITextView&, const std::string& url,
                                                                          NSRange) {
    return shouldInteractWithURL(url);
}

// Maps the two known link values to the configured addresses and returns false, so the text view
// does not open them itself. Any other link returns true before a web page is created.
bool ATPrivacyPolicyAlertController::shouldInteractWithURL(const std::string& link) {
    std::string url;
    if (link == "privateProtocol")
        url = ATInterfaceConfig::shared().privacyUrl();
    else if (link == "userProtocol")
        url = ATInterfaceConfig::shared().userProtocolUrl();
    else
        return true;
    auto web = std::make_shared<ATWebViewController>();
    web->url = url;
    web->setIsShareEnable(false);
    if (navigationController()) {
        // The dialog hides the bar for itself; it is shown before the push so that the document
        // page has its way back.
        navigationController()->setNavigationBarHidden(false, false);
        navigationController()->pushViewController(web, true);
    }
    return false;
}

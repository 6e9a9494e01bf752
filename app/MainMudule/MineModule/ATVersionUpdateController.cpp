// The version update prompt.
#include "MainMudule/MineModule/ATVersionUpdateController.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"

#include <algorithm>
#include <cctype>

bool ATVersionUpdateController::isOpenableAddress(const std::string& url) {
    std::string scheme;
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    for (char c : url.substr(0, colon))
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return false;
    const std::string rest = url.substr(colon + 3);
    const std::size_t end = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, end);
    return !host.empty() && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

void ATVersionUpdateController::viewDidLoad() {
    UIViewController::viewDidLoad();
    modalPresentationStyle = UIModalPresentationStyle::custom;
    view()->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    setupViews();
}

void ATVersionUpdateController::setupViews() {
    auto card = UIView::create();
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer().setCornerRadius(10);
    card->setClipsToBounds(true);
    view()->addSubview(card);
    card_ = card;
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed("pic_version_update"));
    card->addSubview(picture);
    picture_ = picture;
    auto title = std::make_shared<UILabel>();
    title->setFont(UIFont::systemFontOfSize(17));
    title->setTextColor(UIColor_textBlackColor());
    title->setText(targetVersion.empty() ? std::string("有新版本") : "是否升级到" + targetVersion + "版本？");
    card->addSubview(title);
    titleLabel_ = title;
    auto notes = std::make_shared<UITextView>();
    notes->editable = false;
    notes->setFont(UIFont::systemFontOfSize(14));
    notes->setTextColor(UIColor_textLightGrayColor());
    notes->setText(updateContent);
    card->addSubview(notes);
    contentView_ = notes;
    auto update = ATGradientButton::create();
    update->setTitle(std::string("升级"), UIControlStateNormal);
    update->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    update->setMCornerRadius(18);
    auto weak = weakSelf(this);
    update->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->updateClicked();
        },
        UIControlEventTouchUpInside);
    card->addSubview(update);
    updateBtn_ = update;
    if (!forceUpdate) {
        auto close = UIButton::buttonWithType(UIButtonType::custom);
        close->setImage(UIImage::imageNamed("btn_circle_close"), UIControlStateNormal);
        close->setImage(UIImage::imageNamed("btn_circle_close_pre"), UIControlStateHighlighted);
        close->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->colseClicked();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(close);
        closeBtn_ = close;
    }
}

void ATVersionUpdateController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto card = card_.lock();
    auto picture = picture_.lock();
    auto title = titleLabel_.lock();
    auto notes = contentView_.lock();
    auto update = updateBtn_.lock();
    if (!card || !picture || !title || !notes || !update)
        return;
    const CGSize size = view()->bounds().size;
    const double width = std::max(0.0, size.width - 70);
    CGSize image = picture->image() ? picture->image()->size() : CGSizeMake(0, 0);
    if (image.width > width && image.width > 0)
        image = CGSizeMake(width, image.height * width / image.width);
    picture->setFrame(CGRectMake((width - image.width) / 2, 20, image.width, image.height));
    const double titleTop = 20 + image.height + 20;
    title->setFrame(CGRectMake(20, titleTop, std::max(0.0, width - 40), 24));
    notes->setFrame(CGRectMake(20, titleTop + 24 + 15, std::max(0.0, width - 40), 100));
    update->setFrame(CGRectMake(20, CGRectGetMaxY(notes->frame()) + 30, std::max(0.0, width - 40), 36));
    const double height = CGRectGetMaxY(update->frame()) + 20;
    card->setFrame(CGRectMake(35, (size.height - height) / 2, width, height));
    if (auto close = closeBtn_.lock()) {
        const CGSize closeSize = close->imageForState(UIControlStateNormal)
                                     ? close->imageForState(UIControlStateNormal)->size()
                                     : CGSizeMake(32, 32);
        close->setFrame(CGRectMake((size.width - closeSize.width) / 2, CGRectGetMaxY(card->frame()) + 20,
                                   closeSize.width, closeSize.height));
    }
}

void ATVersionUpdateController::updateClicked() {
    if (!targetUrl.empty() && isOpenableAddress(targetUrl))
        UIApplication::sharedApplication().openURL(targetUrl);
    if (!forceUpdate)
        dismissViewControllerAnimated(false);
}

void ATVersionUpdateController::colseClicked() {
    dismissViewControllerAnimated(false);
}

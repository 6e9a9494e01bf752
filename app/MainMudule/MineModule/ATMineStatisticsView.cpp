// The mine tab's header.
#include "MainMudule/MineModule/ATMineStatisticsView.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {

// Routes a tap on `view` to a member function of `owner`. The tapped views sit inside the owner,
// so the closure holds it weakly; a strong copy would form a cycle through the recognizer. A tap
// that arrives after the owner is gone does nothing.
void onTap(const std::shared_ptr<UIView>& view, const std::shared_ptr<ATMineStatisticsView>& owner,
           void (ATMineStatisticsView::*handler)()) {
    std::weak_ptr<ATMineStatisticsView> weak = owner;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(owner, [weak, handler](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            ((*self).*handler)();
    });
    view->addGestureRecognizer(tap);
}

// The last four characters of the phone number, when it is longer than four.
std::optional<std::string> phoneTail(const std::optional<std::string>& phone) {
    if (!phone)
        return std::nullopt;
    const std::size_t length = Utf16::length(*phone);
    // The length is unsigned, so this test also keeps length - 4 from wrapping round for shorter
    // texts. A number of 11 units gives the range {7, 4}; one of exactly 4 gives no tail.
    if (length <= 4)
        return std::nullopt;
    return Utf16::substring(*phone, NSRange{length - 4, 4});
}

} // namespace

// The set-up needs shared ownership for its weak pointers, hence the two steps. layoutSubviews and
// reloadData dereference the subviews made in commonInit, so a view must come from here before
// either runs.
std::shared_ptr<ATMineStatisticsView> ATMineStatisticsView::create() {
    auto view = std::make_shared<ATMineStatisticsView>();
    view->commonInit();
    return view;
}

// Rounding up leaves no gap at the right edge but may pass it slightly: a width of 375 gives 125,
// while 320 gives 107, so three counters take 321.
double ATMineStatisticsView::counterWidth() {
    return std::ceil(float(UIScreen::mainScreen().bounds().size.width) / 3.0f);
}

void ATMineStatisticsView::commonInit() {
    auto self = strongSelf(this);
    infoContainer_ = UIView::create();
    infoContainer_->setBackgroundColor(UIColor::clearColor());
    onTap(infoContainer_, self, &ATMineStatisticsView::tapInfoContainerView);
    addSubview(infoContainer_);

    avatarView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_commom_avatar"));
    avatarView_->setContentMode(UIViewContentMode::scaleAspectFill);
    avatarView_->setClipsToBounds(true);
    avatarView_->layer().setBorderColor(UIColor::whiteColor());
    avatarView_->layer().setBorderWidth(1);
    // Half of the 48-point side set in layoutSubviews, which makes the avatar a circle; change the
    // two together.
    avatarView_->layer().setCornerRadius(24);
    infoContainer_->addSubview(avatarView_);

    nameLabel_ = std::make_shared<UILabel>();
    nameLabel_->setTextColor(UIColor_textBlackColor());
    nameLabel_->setFont(UIFont::boldSystemFontOfSize(18));
    infoContainer_->addSubview(nameLabel_);

    authBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    authBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
    authBtn_->setClipsToBounds(true);
    authBtn_->layer().setBorderColor(UIColor::clearColor());
    authBtn_->layer().setBorderWidth(0.5);
    authBtn_->layer().setCornerRadius(11);
    auto weak = weakSelf(this);
    authBtn_->addAction(
        [weak](UIControl&) {
            if (auto me = weak.lock())
                me->clickAuthBtn();
        },
        UIControlEventTouchUpInside);
    infoContainer_->addSubview(authBtn_);

    // Added after the badge button so that the dot draws over the badge's corner.
    authRedPointView_ = UIView::create();
    authRedPointView_->setBackgroundColor(UIColor_colorWithHexString("#EC5132").value_or(UIColor::redColor()));
    authRedPointView_->setClipsToBounds(true);
    authRedPointView_->layer().setCornerRadius(4);
    authRedPointView_->layer().setBorderColor(UIColor::clearColor());
    infoContainer_->addSubview(authRedPointView_);

    // The three arrays run in parallel: index i picks a counter's caption, tap handler and value
    // label. A new or moved counter must change in all of them, and in the loop's bound.
    const char* captions[] = {"我的收藏", "浏览记录", "我的推荐"};
    void (ATMineStatisticsView::*handlers[])() = {&ATMineStatisticsView::tapCollectView,
                                                  &ATMineStatisticsView::tapHistoryView,
                                                  &ATMineStatisticsView::tapRecommandView};
    // Addresses of the fields, so the loop can store each label where reloadData later finds it by
    // name.
    std::shared_ptr<UILabel>* values[] = {&collectLabel_, &historyLabel_, &recommendLabel_};
    for (int i = 0; i < 3; ++i) {
        auto cell = UIView::create();
        cell->setBackgroundColor(UIColor::clearColor());
        onTap(cell, self, handlers[i]);
        auto value = std::make_shared<UILabel>();
        value->setTextColor(UIColor_textBlackColor());
        value->setFont(UIFont_at_regularFontOrSystemOfSize(17));
        value->setTextAlignment(NSTextAlignment::center);
        // The value label must be the cell's first subview, because layoutSubviews reaches it as
        // subviews()[0]; the caption is found through captions_ instead.
        cell->addSubview(value);
        auto caption = std::make_shared<UILabel>();
        caption->setText(captions[i]);
        caption->setTextColor(UIColor_textBlackColor());
        caption->setFont(UIFont::systemFontOfSize(12));
        caption->setTextAlignment(NSTextAlignment::center);
        cell->addSubview(caption);
        addSubview(cell);
        counters_.push_back(cell);
        captions_.push_back(caption);
        *values[i] = value;
    }
}

void ATMineStatisticsView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    // 90 is the avatar's top of 42 plus its height of 48. The counters start 10 lower at 100 and
    // are 64 high, which ends them at 164, the value of kHeight.
    infoContainer_->setFrame(CGRectMake(0, 0, width, 90));
    avatarView_->setFrame(CGRectMake(18, 42, 48, 48));
    // The text starts at 81 (18 + 48 + 15) and stops 90 short of the right edge. The clamp avoids
    // a negative width while the bounds are still narrow or zero.
    nameLabel_->setFrame(CGRectMake(18 + 48 + 15, 42, std::max(0.0, width - 90 - 81), 23));
    authBtn_->setFrame(CGRectMake(81, 42 + 23 + 3, authWidth_, 22));
    // The dot ends flush with the badge's right edge and rises 1 above its top: for a width of 52
    // it spans 125 to 133.
    authRedPointView_->setFrame(CGRectMake(81 + authWidth_ - 8, 68 - 1, 8, 8));
    const double w = counterWidth();
    for (std::size_t i = 0; i < counters_.size(); ++i) {
        counters_[i]->setFrame(CGRectMake(w * double(i), 42 + 48 + 10, w, 64));
        counters_[i]->subviews()[0]->setFrame(CGRectMake(0, 8, w, 19));
        captions_[i]->setFrame(CGRectMake(0, 8 + 19 + 3, w, 16));
    }
}

void ATMineStatisticsView::reloadData() {
    auto account = ATAccountManager::currentAccount();
    // A missing account counts as status 0, so status 1 proves that the account exists and its
    // nickName can be read without another check.
    const std::uint64_t status = account ? account->authStatus : 0;
    sd_setImageWithURL(avatarView_, account ? account->avatarUrl.value_or("") : std::string(),
                       UIImage::imageNamed("icon_commom_avatar"));
    // The unverified look is the default; the branches below override it for status 1 and 2, and
    // any other value keeps it.
    const char* badge = "icon_mine_home_status_unAuth";
    authWidth_ = 52;
    if (status == 1) {
        nameLabel_->setText(account->nickName.value_or(""));
        authWidth_ = 66;
        badge = "icon_mine_home_status_auth";
    } else if (auto tail = phoneTail(account ? account->phone : std::nullopt)) {
        nameLabel_->setText(*tail);
    }
    // A separate test and not a further else, because a waiting member needs both the phone tail
    // above and this badge.
    if (status == 2) {
        authWidth_ = 65;
        badge = "icon_mine_home_status_waitCheck";
    }
    authRedPointView_->setHidden(status == 1 || status == 2);
    authBtn_->setImage(UIImage::imageNamed(badge), UIControlStateNormal);
    collectLabel_->setText(account ? account->collectTotal.value_or("") : std::string());
    historyLabel_->setText(account ? account->browsingTotal.value_or("") : std::string());
    recommendLabel_->setText(account ? account->recommendTotal.value_or("") : std::string());
    // authWidth_ takes effect only in layoutSubviews, so without this the badge and the dot would
    // keep their old places.
    setNeedsLayout();
}

void ATMineStatisticsView::tapInfoContainerView() {
    if (clickInfoContainerViewBlock)
        clickInfoContainerViewBlock();
}

void ATMineStatisticsView::clickAuthBtn() {
    if (clickAuthBtnBlock)
        clickAuthBtnBlock();
}

void ATMineStatisticsView::tapCollectView() {
    if (clickCollectViewBlock)
        clickCollectViewBlock();
}

void ATMineStatisticsView::tapHistoryView() {
    if (clickHistoryViewBlock)
        clickHistoryViewBlock();
}

void ATMineStatisticsView::tapRecommandView() {
    if (clickRecommendViewBlock)
        clickRecommendViewBlock();
}

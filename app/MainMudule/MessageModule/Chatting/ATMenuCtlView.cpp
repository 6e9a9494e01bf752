// The long-press menu: items, placement against the bubble and the screen edges, showing, hiding and the app-wide
// touch hook that hides it on a touch elsewhere.
#include "MainMudule/MessageModule/Chatting/ATMenuCtlView.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIKeyboard.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Builds the item tiles, lays them out in rows inside a clipped background and places the whole
// against a target rectangle. Call setupItemTypes before setSuperView, because the frame is
// computed from the stored item count at the moment of showing. Hiding runs through
// hideMenuCtlView into removeNow, whether it starts from an item tap or a notification. The touch
// hook and the menus meet only in the notification center: the hook posts, and each listening menu
// hides itself. A menu is single use, which removed_ and onScreen_ enforce together.
constexpr std::uint32_t kBackgroundHex = 0x5C5C5C;
constexpr std::uint32_t kHighlightedHex = 0x4C4C4C;
constexpr std::uint32_t kSeparatorHex = 0x6D6D6D;

struct KindLook {
    const char* title;
    const char* icon;
};
// Indexed directly by kind, so the order must match ATMenuCtlView::Kind and the size must match
// the 0-9 check in itemOfKind.
constexpr KindLook kKinds[10] = {
    {"复制", "icon_menu_ctl_copy"},
    {"转发", "icon_menu_ctl_forward"},
    {"分享", "icon_menu_ctl_share"},
    {"收藏", "icon_menu_ctl_collect"},
    {"撤回", "icon_menu_ctl_revoke"},
    {"删除", "icon_menu_ctl_delete"},
    {"转文字", "icon_menu_ctl_translate"},
    {"听筒播放", "icon_menu_ctl_audio_back"},
    {"扬声器播放", "icon_menu_ctl_audio_out"},
    {"多选", "icon_menu_ctl_muti"},
};

// Menus shown and not yet removed. The flag is up while one of them is still in a view tree, so an earlier menu
// fading out does not clear it under a newer one, and a menu dropped with its window does not hold it up.
std::vector<std::weak_ptr<ATMenuCtlView>>& shownMenus() {
    // Weak entries keep this list from prolonging a menu's life; expired ones are pruned by
    // isMenuCtlShown and removeNow.
    static std::vector<std::weak_ptr<ATMenuCtlView>> menus;
    return menus;
}

// Posts the touch notification for a touch that begins anywhere but on a menu item, after the touch was delivered.
void installTouchHookOnce() {
    // Each new menu calls this function; without the flag every menu would add one more observer
    // and a single touch would be posted several times.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    UIApplication::addEventObserver([](UIEvent& event) {
        if (!ATMenuCtlView::isMenuCtlShown())
            return;
        for (const auto& touch : event.allTouches) {
            // Moves and lifts are skipped, so the end of the long press that opened the menu does
            // not close it.
            if (!touch || touch->phase != UITouchPhase::began)
                continue;
            auto view = touch->view();
            // The cast finds the button itself because its icon and label take no touches. A touch
            // on the menu's margin is not on an item and so still posts.
            if (dynamic_cast<const ATMenuCtlItemBtn*>(view.get()))
                return;
            // One post per event is enough, since every listening menu receives it; further
            // touches of the event are not examined.
            NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidTouchBeginNoti);
            return;
        }
    });
}

// The integer value of a decimal text; nothing for text that is not a whole number.
std::optional<long> kindOfText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // Both ends are checked: "7" gives 7, while "7a" stops at the "a" and gives nothing. A number
    // too large for long is clamped by strtol and later fails the range check in itemOfKind.
    if (end == text.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

std::shared_ptr<ATMenuCtlItemBtn> ATMenuCtlItemBtn::factoryBtnWithIcon(const std::string& imageName,
                                                                       const std::string& title) {
    auto button = std::make_shared<ATMenuCtlItemBtn>();
    button->setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHex(kBackgroundHex)), UIControlStateNormal);
    button->setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHex(kHighlightedHex)),
                               UIControlStateHighlighted);
    auto icon = UIImageView::create(UIImage::imageNamed(imageName));
    icon->setUserInteractionEnabled(false);
    button->addSubview(icon);
    // The button keeps only weak references to its parts; being a subview is what keeps the icon
    // and the label alive.
    button->iconView_ = icon;
    auto name = std::make_shared<UILabel>();
    name->setFont(UIFont::systemFontOfSize(12));
    name->setTextColor(UIColor::whiteColor());
    name->setTextAlignment(NSTextAlignment::center);
    // Zero means no line limit, so a title wider than the label wraps instead of being cut to one
    // line.
    name->setNumberOfLines(0);
    name->setText(title);
    name->setUserInteractionEnabled(false);
    button->addSubview(name);
    button->nameLabel_ = name;
    return button;
}

// Uses fixed offsets from the top. For a 56 x 71 item the icon sits at x = (56 - 19) / 2 = 18.5,
// and the title starts at y = 39, is 52 wide and at most 71 - 39 = 32 high. The max calls keep
// sizes from going negative while the button still has its initial zero frame.
void ATMenuCtlItemBtn::layoutSubviews() {
    UIButton::layoutSubviews();
    const CGRect b = bounds();
    auto icon = iconView();
    auto name = nameLabel();
    if (icon)
        icon->setFrame(CGRectMake((b.size.width - 19) / 2, 15, 19, 19));
    if (name) {
        const double top = 15 + 19 + 5;
        const double width = std::max(0.0, b.size.width - 4);
        CGSize fit = name->sizeThatFits(CGSizeMake(width, 1000));
        name->setFrame(CGRectMake(2, top, width, std::min(fit.height, std::max(0.0, b.size.height - top))));
    }
}

// Two steps are needed because commonInit takes a weak reference to the menu, which exists only
// once a shared_ptr owns it. A menu constructed directly would lack its subviews and observers.
std::shared_ptr<ATMenuCtlView> ATMenuCtlView::create(CGRect frame) {
    auto menu = std::make_shared<ATMenuCtlView>(frame);
    menu->commonInit();
    return menu;
}

ATMenuCtlView::ATMenuCtlView(CGRect frame) : UIView(frame) {}

ATMenuCtlView::~ATMenuCtlView() {
    // Covers menus that never reached removeNow, such as one created but never shown; after
    // removeNow the token list is already empty.
    for (auto t : observers_)
        NSNotificationCenter::defaultCenter().removeObserver(t);
}

void ATMenuCtlView::commonInit() {
    installTouchHookOnce();
    arrowImageView_ = UIImageView::create();
    arrowImageView_->setFrame(CGRectMake(0, 0, 13, kArrowStrip));
    addSubview(arrowImageView_);
    backgroundImageView_ = UIImageView::create(UIImage_imageWithColor(UIColor_colorWithHex(kBackgroundHex)));
    backgroundImageView_->layer().setCornerRadius(5);
    // The items live inside this view, so clipping cuts their square corners to the rounded
    // outline as well.
    backgroundImageView_->setClipsToBounds(true);
    backgroundImageView_->layer().setBorderColor(UIColor::clearColor());
    backgroundImageView_->setUserInteractionEnabled(true);
    addSubview(backgroundImageView_);
    containerView_ = UIView::create();
    backgroundImageView_->addSubview(containerView_);

    // A strong capture would let the registered handler keep the menu alive, and the destructor
    // that unregisters it would never run.
    auto weak = weakSelf(this);
    auto hide = [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->hideMenuCtlViewNoti();
    };
    for (const auto& name :
         {UIApplicationDidTouchBeginNoti, UIKeyboardWillChangeFrameNotification, UITextViewTextDidChangeNotification,
          UITextFieldTextDidChangeNotification, ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti})
        observers_.push_back(NSNotificationCenter::defaultCenter().addObserver(weak, name, hide));
}

// Buttons are cached per kind, so repeated calls return the same object. The tag set here is the
// value clickItemBtn later reports.
std::shared_ptr<ATMenuCtlItemBtn> ATMenuCtlView::itemOfKind(long kind) {
    // Keeps both array lookups in bounds; the -1 that stands for unreadable text ends here too.
    if (kind < 0 || kind > 9)
        return nullptr;
    auto& item = kindItems_[kind];
    if (!item) {
        item = ATMenuCtlItemBtn::factoryBtnWithIcon(kKinds[kind].icon, kKinds[kind].title);
        item->setTag(kind);
        // The menu owns the button and the button owns this action, so a strong capture would form
        // a cycle.
        auto weak = weakSelf(this);
        item->addAction(
            [weak](UIControl& sender) {
                if (auto self = weak.lock())
                    self->clickItemBtn(static_cast<UIButton&>(sender));
            },
            UIControlEventTouchUpInside);
    }
    return item;
}

void ATMenuCtlView::setupItemTypes(const std::vector<std::string>& types) {
    std::vector<long> kinds;
    kinds.reserve(types.size());
    // Unreadable entries become -1 instead of being dropped, so they still count towards the item
    // count.
    for (const auto& t : types)
        kinds.push_back(kindOfText(t).value_or(-1));
    setupItemTypes(kinds);
}

void ATMenuCtlView::setupItemTypes(const std::vector<long>& types) {
    // Counts all entries, including those that place nothing: {0, 12, 5} stores 3 and places two
    // items, and the menu is sized for three.
    itemCount_ = std::int32_t(types.size());
    // The container holds these views as well, so they must leave it before the vectors are
    // cleared or they would stay visible. The buttons survive in kindItems_ for reuse.
    for (const auto& item : placed_)
        item->removeFromSuperview();
    for (const auto& line : separators_)
        line->removeFromSuperview();
    placed_.clear();
    separators_.clear();
    for (long kind : types)
        if (auto item = itemOfKind(kind))
            placed_.push_back(item);
    placeItems();
}

// Each frame is derived from the previous item's frame, so items must be placed in order. Item 5
// starts the second row: the first row ends at y = 71, the separator lies there at 288 - 40 = 248
// wide, and the new row begins at x = 4, y = 72.
void ATMenuCtlView::placeItems() {
    const double containerWidth = menuWidth(itemCount_);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        CGRect frame = CGRectMake(4, 0, kItemWidth, kItemHeight);
        if (i > 0) {
            const CGRect previous = placed_[i - 1]->frame();
            if (i % 5 != 0) {
                frame.origin = CGPointMake(CGRectGetMaxX(previous), previous.origin.y);
            } else {
                auto line = UIView::create(CGRectMake(20, CGRectGetMaxY(previous), containerWidth - 40, 0.5));
                line->setBackgroundColor(UIColor_colorWithHex(kSeparatorHex));
                containerView_->addSubview(line);
                separators_.push_back(line);
                frame.origin = CGPointMake(4, CGRectGetMaxY(previous) + 1);
            }
        }
        placed_[i]->setFrame(frame);
        containerView_->addSubview(placed_[i]);
    }
}

// Four items give 4 * 56 + 8 = 232; from five on the width stays at one full row, 5 * 56 + 8 =
// 288.
double ATMenuCtlView::menuWidth(long n) {
    return n <= 4 ? double(n) * kItemWidth + 8 : 288;
}

// Three items give 71 - 1 + 6 = 76, five give 72 - 1 + 6 = 77 and six give 72 + 71 - 1 + 6 = 148.
// The 72 matches the row step in placeItems.
double ATMenuCtlView::menuHeight(long n) {
    return 72.0 * double(n / 5) + (n % 5 > 0 ? 71.0 : 0.0) - 1 + kArrowStrip;
}

void ATMenuCtlView::setSuperView(const std::shared_ptr<UIView>& view, CGRect target) {
    if (!view || removed_ || onScreen_)
        return;
    // Iterates over a copy, so the loop stays valid even if hiding takes a menu out of the view's
    // list.
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(view->subviews()))
        if (auto other = std::dynamic_pointer_cast<ATMenuCtlView>(sub); other && other.get() != this)
            other->hideMenuCtlView(true);
    auto self = std::static_pointer_cast<ATMenuCtlView>(shared_from_this());
    // Made transparent before it joins the view, so the fade starts from nothing.
    setAlpha(0);
    view->addSubview(self);
    setTargetRect(target);
    UIView::animateWithDuration(kFadeDuration, [self] { self->setAlpha(1); });
    onScreen_ = true;
    shownMenus().push_back(self);
}

// Compares the target with the screen's size directly, so the host view is expected to share the
// screen's origin. Example on a 375 x 667 screen without home inset: four items (232 x 76) and a
// target at (10, 300) sized 100 x 40 give x = max(60 - 116, 8) = 8 and y = 300 - 76 - 6 = 218.
void ATMenuCtlView::setTargetRect(CGRect target) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    const double S = screen.size.width;
    const double T = screen.size.height;
    const double W = menuWidth(itemCount_);
    const double H = menuHeight(itemCount_);
    const bool home = ATHasHomeIndicatorInset();
    const double c = target.origin.x + target.size.width / 2;
    double x = 0;
    if (c <= S / 2)
        x = std::max(c - W / 2, 8.0);
    else
        x = c + W / 2 < S ? c - W / 2 : S - 8 - W;
    double y = target.origin.y - H - kArrowStrip;
    // Too little room above moves the menu below the target: a target at y = 60, 40 high, gives 60
    // - 76 - 6 = -22, so y becomes 106.
    if (y < (home ? 44 : 20))
        y = target.origin.y + target.size.height + kArrowStrip;
    // When the place below overruns the bottom too, as with a target nearly as tall as the screen,
    // the menu starts at mid-screen and may cover the target.
    if (y > T - H - (home ? 34 : 0))
        y = T / 2;
    setFrame(CGRectMake(x, y, W, H));
    // Relative to the menu, with 6.5 being half the arrow's width, so the arrow stays centred on
    // the target even when the menu was pushed in from an edge.
    const double a = (target.origin.x - x) + target.size.width / 2 - 6.5;
    // Decides by the final y, so the mid-screen fallback gets a matching arrow too. In both
    // branches arrow and background overlap by one point, which leaves no gap between them.
    if (y > target.origin.y) {
        backgroundImageView_->setFrame(CGRectMake(0, 5, W, H - kArrowStrip));
        arrowName_ = "icon_menu_ctl_arrow_up";
        arrowImageView_->setFrame(CGRectMake(a, 0, 13, kArrowStrip));
    } else {
        backgroundImageView_->setFrame(CGRectMake(0, 0, W, H - kArrowStrip));
        arrowName_ = "icon_menu_ctl_arrow_down";
        arrowImageView_->setFrame(CGRectMake(a, H - 7, 13, kArrowStrip));
    }
    arrowImageView_->setImage(UIImage::imageNamed(arrowName_));
    containerView_->setFrame(backgroundImageView_->bounds());
}

void ATMenuCtlView::clickItemBtn(UIButton& item) {
    // The callback runs before the fade starts; with none set, the tap still closes the menu.
    if (menuCtlClickItemBlock)
        menuCtlClickItemBlock(item.tag());
    hideMenuCtlView(true);
}

void ATMenuCtlView::hideMenuCtlView(bool animated) {
    if (removed_)
        return;
    if (!animated) {
        removeNow();
        return;
    }
    // The closures hold the menu until the fade ends, even if its other owners let go. removed_ is
    // set only at the end, so a second hide during the fade is possible and the guard in removeNow
    // absorbs its completion.
    auto self = std::static_pointer_cast<ATMenuCtlView>(shared_from_this());
    UIView::animateWithDuration(
        kFadeDuration, [self] { self->setAlpha(0); }, [self](bool) { self->removeNow(); });
}

void ATMenuCtlView::hideMenuCtlViewNoti() {
    hideMenuCtlView(true);
}

void ATMenuCtlView::removeNow() {
    if (removed_)
        return;
    removed_ = true;
    // Once removed, a menu is never shown again: it stops listening.
    for (auto t : observers_)
        NSNotificationCenter::defaultCenter().removeObserver(t);
    observers_.clear();
    removeFromSuperview();
    onScreen_ = false;
    std::erase_if(shownMenus(), [this](const std::weak_ptr<ATMenuCtlView>& m) {
        auto menu = m.lock();
        return !menu || menu.get() == this;
    });
}

bool ATMenuCtlView::isMenuCtlShown() {
    std::erase_if(shownMenus(), [](const std::weak_ptr<ATMenuCtlView>& m) { return m.expired(); });
    return std::any_of(shownMenus().begin(), shownMenus().end(), [](const std::weak_ptr<ATMenuCtlView>& m) {
        auto menu = m.lock();
        // Checking the superview means a menu detached by its host without removeNow no longer
        // counts as shown.
        return menu && menu->superview();
    });
}

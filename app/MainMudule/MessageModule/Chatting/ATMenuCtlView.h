// ATMenuCtlView: the small dark menu a long press on a message bubble opens above (or below) the bubble, one square
// item per action kind, five items to a row, an arrow pointing at the bubble. It only reports the tapped kind
// through menuCtlClickItemBlock; what a kind does is the conversation's business.
//
// Life: made for one long press, shown with setSuperView (the view tree then owns it), removed for good by an item
// tap, a touch anywhere else ("UIApplicationDidTouchBeginNoti", posted by the app-wide touch hook installed with
// the first menu), a scroll of the conversation ("ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti"), a keyboard
// frame change or typing in any text view or field. isMenuCtlShown is the process-wide flag: set when a menu is
// shown, cleared when a menu is removed.
//
// Main thread only.
#pragma once

#include "foundation/NSNotificationCenter.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const std::string UIApplicationDidTouchBeginNoti = "UIApplicationDidTouchBeginNoti";
inline const std::string ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti =
    "ATMenuCtlViewShouldHideWhenScrollViewDidScrollNoti";

// One item: a 19 x 19 icon 15 below the top, a 12-pt white title 5 under it, dark background (lighter while held).
class ATMenuCtlItemBtn : public UIButton {
public:
    ATMenuCtlItemBtn() : UIButton(CGRectZero, UIButtonType::custom) {}
    const char* className() const override { return "ATMenuCtlItemBtn"; }
    static std::shared_ptr<ATMenuCtlItemBtn> factoryBtnWithIcon(const std::string& imageName, const std::string& title);
    std::shared_ptr<UIImageView> iconView() const { return iconView_.lock(); }
    std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
    void layoutSubviews() override;

private:
    std::weak_ptr<UIImageView> iconView_;
    std::weak_ptr<UILabel> nameLabel_;
};

class ATMenuCtlView : public UIView {
public:
    // Item kinds (an item's tag is its kind).
    enum Kind : long {
        kCopy = 0,
        kForward = 1,
        kShare = 2,
        kCollect = 3,
        kRevoke = 4,
        kDelete = 5,
        kTranslate = 6,
        kAudioBack = 7,
        kAudioOut = 8,
        kMuti = 9
    };
    static constexpr double kItemWidth = 56;
    static constexpr double kItemHeight = 71;
    static constexpr double kArrowStrip = 6;
    static constexpr double kFadeDuration = 0.16;

    static std::shared_ptr<ATMenuCtlView> create(CGRect frame = CGRectZero);
    explicit ATMenuCtlView(CGRect frame = CGRectZero);
    ~ATMenuCtlView() override;
    const char* className() const override { return "ATMenuCtlView"; }

    // Stores the count and places one item per entry in order; entries outside 0-9 (or not numbers) place nothing.
    void setupItemTypes(const std::vector<std::string>& types);
    void setupItemTypes(const std::vector<long>& types);
    std::int32_t itemCount() const { return itemCount_; }

    // Shows the menu in `view` for the bubble rectangle `target` (in `view`'s coordinates); a menu already among the
    // view's subviews fades out first. A menu is shown once: later calls, and calls after removal, do nothing.
    void setSuperView(const std::shared_ptr<UIView>& view, CGRect target);
    // Frame, background and arrow for the bubble rectangle, by the placement rules against the screen edges.
    void setTargetRect(CGRect target);
    void setMenuCtlClickItemBlock(std::function<void(long kind)> block) { menuCtlClickItemBlock = std::move(block); }
    std::function<void(long kind)> menuCtlClickItemBlock;

    void clickItemBtn(UIButton& item);
    void hideMenuCtlView(bool animated);
    void hideMenuCtlViewNoti();

    // Menu width and height for n items (the height includes the 6-pt arrow strip).
    static double menuWidth(long n);
    static double menuHeight(long n);

    static bool isMenuCtlShown();

    // Parts, for the conversation and tests.
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return arrowImageView_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    // The placed items in order, and the row separators.
    const std::vector<std::shared_ptr<ATMenuCtlItemBtn>>& items() const { return placed_; }
    const std::vector<std::shared_ptr<UIView>>& separators() const { return separators_; }
    // The item of a kind, made on first use (nullptr outside 0-9).
    std::shared_ptr<ATMenuCtlItemBtn> itemOfKind(long kind);
    std::shared_ptr<ATMenuCtlItemBtn> copyBtn() { return itemOfKind(kCopy); }
    std::shared_ptr<ATMenuCtlItemBtn> forwardBtn() { return itemOfKind(kForward); }
    std::shared_ptr<ATMenuCtlItemBtn> shareBtn() { return itemOfKind(kShare); }
    std::shared_ptr<ATMenuCtlItemBtn> collectBtn() { return itemOfKind(kCollect); }
    std::shared_ptr<ATMenuCtlItemBtn> revokeBtn() { return itemOfKind(kRevoke); }
    std::shared_ptr<ATMenuCtlItemBtn> deleteBtn() { return itemOfKind(kDelete); }
    std::shared_ptr<ATMenuCtlItemBtn> translateBtn() { return itemOfKind(kTranslate); }
    std::shared_ptr<ATMenuCtlItemBtn> audioBackBtn() { return itemOfKind(kAudioBack); }
    std::shared_ptr<ATMenuCtlItemBtn> audioOutBtn() { return itemOfKind(kAudioOut); }
    std::shared_ptr<ATMenuCtlItemBtn> mutiBtn() { return itemOfKind(kMuti); }
    // The arrow image in use ("icon_menu_ctl_arrow_up" or "icon_menu_ctl_arrow_down").
    const std::string& arrowImageName() const { return arrowName_; }

private:
    void commonInit();
    void placeItems();
    void removeNow();

    std::int32_t itemCount_ = 0;
    std::shared_ptr<UIImageView> backgroundImageView_, arrowImageView_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<ATMenuCtlItemBtn> kindItems_[10];
    std::vector<std::shared_ptr<ATMenuCtlItemBtn>> placed_;
    std::vector<std::shared_ptr<UIView>> separators_;
    std::vector<NSNotificationToken> observers_;
    std::string arrowName_;
    bool removed_ = false;
    bool onScreen_ = false;
};

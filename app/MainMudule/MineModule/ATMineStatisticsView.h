// ATMineStatisticsView: the mine tab's header: the avatar and name (a verified member's name, otherwise the last
// four characters of the phone number), the real-name badge (66, 65 or 52 wide for verified, waiting for review,
// not verified) with a red dot while not verified, and the three counters "我的收藏", "浏览记录", "我的推荐" shown as
// the strings they are. It reads the signed-in account at every reloadData; without one it shows the placeholder
// avatar, keeps the name, shows the unverified badge and empties the counts. 164 high.
//
// Main thread only; the view tree owns the subviews; callbacks run only when set.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATMineStatisticsView : public UIView {
public:
    static constexpr double kHeight = 164;
    static std::shared_ptr<ATMineStatisticsView> create();
    ATMineStatisticsView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATMineStatisticsView"; }

    std::function<void()> clickInfoContainerViewBlock;
    std::function<void()> clickAuthBtnBlock;
    std::function<void()> clickCollectViewBlock;
    std::function<void()> clickHistoryViewBlock;
    std::function<void()> clickRecommendViewBlock;

    void reloadData();
    void tapInfoContainerView();
    void clickAuthBtn();
    void tapCollectView();
    void tapHistoryView();
    void tapRecommandView();

    // W = ceilf(screen width / 3): the width of a counter.
    static double counterWidth();

    const std::shared_ptr<UIImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UIButton>& authBtn() const { return authBtn_; }
    const std::shared_ptr<UIView>& authRedPointView() const { return authRedPointView_; }
    const std::shared_ptr<UILabel>& collectLabel() const { return collectLabel_; }
    const std::shared_ptr<UILabel>& historyLabel() const { return historyLabel_; }
    const std::shared_ptr<UILabel>& recommendLabel() const { return recommendLabel_; }
    const std::shared_ptr<UIView>& infoContainerView() const { return infoContainer_; }
    const std::vector<std::shared_ptr<UIView>>& counterViews() const { return counters_; }
    double authBtnWidth() const { return authWidth_; }

    void layoutSubviews() override;

private:
    void commonInit();
    std::shared_ptr<UIView> infoContainer_;
    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UIButton> authBtn_;
    std::shared_ptr<UIView> authRedPointView_;
    std::shared_ptr<UILabel> collectLabel_, historyLabel_, recommendLabel_;
    std::vector<std::shared_ptr<UIView>> counters_;
    std::vector<std::shared_ptr<UILabel>> captions_;
    double authWidth_ = 52;
};

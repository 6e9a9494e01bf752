// ATTaskPersonCardView: the card of the other side of a task on the detail screens: a heading ("接单师傅" or
// "发单经理"), the member's avatar, name and figures line, the call button or the "对方已评" badge, the tags the
// member received ("大家都在说:", empty pieces skipped), then the task's trade, day, community and address along the
// step line. ATRecruitWorkerDetailInfoView (the employer's view of the worker) and ATGrabOrderDetailInfoView (the
// worker's view of the poster) are its two uses.
//
// Main thread only. Fill it once with fill(), then lay it out with layoutForWidth.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/TextFlowLayoutView.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ATTaskPersonCardView : public UIView, public TextFlowLayoutViewDataSource, public TextFlowLayoutViewDelegate {
public:
    struct Content {
        std::string avatarUrl, name, figures, tags; // tags "#"-joined
        std::string trade, date, community, address;
        bool showsCall = false, showsBadge = false;
    };
    // The card's look: the heading, the inset of the separator, whether a 9-point band closes the card.
    struct Style {
        std::string heading;
        double separatorInset = 24;
        bool bottomBand = false;
    };

    explicit ATTaskPersonCardView(Style style);
    void fill(const Content& content);
    double layoutForWidth(double width);
    void layoutSubviews() override;

    std::function<void()> callBtnClickBlock;
    void callBtnClicked();

    std::shared_ptr<UILabel> remindLabel, nameLabel, percentLabel, statusLabel, tagLabel;
    std::shared_ptr<UILabel> workTypeLabel, dateLabel, communityLabel, addressLabel;
    std::shared_ptr<UIImageView> avatarView, stepLineView;
    std::shared_ptr<ATGradientButton> callBtn;
    std::shared_ptr<TextFlowLayoutView> tagView;
    const std::vector<std::string>& tagList() const { return tagList_; }

    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(tagList_.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) override;
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 24; }
    std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) override { return 6; }
    std::optional<double> minimumInteritemSpacingFoxIndex(TextFlowLayoutView&, long) override { return 6; }

private:
    void commonInit();
    Style style_;
    std::vector<std::string> tagList_;
    std::shared_ptr<UIView> separator_, band_;
    double laidOutWidth_ = 0;
};

class ATRecruitWorkerDetailInfoView : public ATTaskPersonCardView {
public:
    ATRecruitWorkerDetailInfoView() : ATTaskPersonCardView({"接单师傅", 24, false}) {}
    const char* className() const override { return "ATRecruitWorkerDetailInfoView"; }
};

// ATEvaluateFormView: the evaluation box of both task details (evaluateContainerView). In the rating form it shows
// a prompt, the three levels on offer (tags 1000 not satisfied, 1001 general, 1002 satisfied; a level the task's
// configuration lacks is hidden and its tap ignored) and the chosen level's tags for picking; in the rated form
// the prompt, the given level and its tags in the orange look, untouchable.
//
// Choosing a level (tapEvaluateView) makes it selectEvaluateItem, clears the tags of the level left behind and
// shows the new level's tags unselected; tapping the chosen level again changes nothing. A tag tap flips the tag.
// Both run `didChange`, where the screen applies its submit rule (canCommit).
//
// Main thread only; the levels and tags are the task record's own, shared.
#pragma once

#include "Shared/TextFlowLayoutView.h"
#include "WorkTasks/Employer/ATEvaluateView.h"
#include "WorkTasks/Records/ATEvaluateInfoItem.h"
#include "WorkTasks/Records/ATEvaluateItem.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class ATEvaluateFormView : public UIView, public TextFlowLayoutViewDataSource, public TextFlowLayoutViewDelegate {
public:
    static constexpr long kLeftTag = 1000, kCenterTag = 1001, kRightTag = 1002;

    static std::shared_ptr<ATEvaluateFormView> create();
    const char* className() const override { return "ATEvaluateFormView"; }

    // The rating form with the three levels (any may be null).
    void configRating(const NSAttributedString& prompt, std::shared_ptr<ATEvaluateItem> notSatisfied,
                      std::shared_ptr<ATEvaluateItem> general, std::shared_ptr<ATEvaluateItem> satisfied);
    // The given rating (null: the prompt alone).
    void configRated(const NSAttributedString& prompt, std::shared_ptr<ATEvaluateInfoItem> given);

    void tapEvaluateView(long tag);
    bool canCommit() const;
    std::string selectedTagText() const;
    std::function<void()> didChange;

    const std::shared_ptr<ATEvaluateItem>& selectEvaluateItem() const { return selected_; }
    const std::vector<std::shared_ptr<ATEvaluateTagItem>>& tagList() const { return tags_; }
    std::shared_ptr<ATEvaluateView> leftEvaluateView() const { return views_[0]; }
    std::shared_ptr<ATEvaluateView> centerEvaluateView() const { return views_[1]; }
    std::shared_ptr<ATEvaluateView> rightEvaluateView() const { return views_[2]; }
    const std::shared_ptr<TextFlowLayoutView>& tagView() const { return tagView_; }
    const std::shared_ptr<UILabel>& promptLabel() const { return prompt_; }

    // Lays the box out in `width` points and returns its height.
    double layoutForWidth(double width);

    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(tags_.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) override;
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 30; }
    std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) override { return 7; }
    std::optional<double> minimumInteritemSpacingFoxIndex(TextFlowLayoutView&, long) override { return 9; }
    void clickTagViewWithIndex(long index, const std::string& text) override;

private:
    void build(const NSAttributedString& prompt, bool rated);
    void showLevels();

    bool rated_ = false;
    std::shared_ptr<UILabel> prompt_;
    std::shared_ptr<ATEvaluateView> views_[3];
    std::shared_ptr<ATEvaluateItem> levels_[3];
    std::shared_ptr<ATEvaluateItem> selected_;
    std::vector<std::shared_ptr<ATEvaluateTagItem>> tags_;
    std::shared_ptr<TextFlowLayoutView> tagView_;
};

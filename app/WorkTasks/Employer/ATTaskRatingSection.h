// ATTaskRatingSection: the rating part both task details show below their person card. For one side of a finished
// task it builds either the rating form (the prompt naming the other side, the three levels with their tags) with
// its "提交评价" button, disabled until the form can commit, or the given rating in the orange look; it lays the two
// out at the foot of the page.
//
// Main thread only. The section holds its views weakly: the page's view hierarchy owns them, and every rebuild of
// the page replaces them.
#pragma once

#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <memory>

class ATEvaluateFormView;
class ATGradientButton;
class UIView;
struct ATOrderDetailItem;

class ATTaskRatingSection {
public:
    // Adds the form to `content`: the rating form, whose changes apply the submit rule, with the button added to
    // `root` that runs `commit`; or, with `rated`, the rating `side` gave (no button).
    void build(UIView& root, UIView& content, ATOrderDetailItem& task, ATWorkTaskHelper::RatingSide side, bool rated,
               std::function<void()> commit);
    // Drops the views of the previous build; the page has removed them.
    void clear();

    // Enables the button while the form can commit and asks `page` for a new layout.
    void updateCommit(UIView& page) const;
    void tapEvaluateView(long tag) const;
    // Sends the form's rating of `task` as the side of the last build (ATWorkTaskHelper::submitRating); `rated` runs
    // once it is recorded, while `page` is alive. Nothing happens without a form.
    void submit(UIViewController& page, const std::shared_ptr<ATOrderDetailItem>& task,
                std::function<void()> rated) const;

    // Places the button at the foot of a page of `size` and returns where the scrolling part above it ends
    // (`scrollBottom` unchanged without a button).
    double layoutCommit(CGSize size, bool hasInset, double scrollBottom) const;
    // Places the form at `y` in `width` and returns where the content ends below it (`y` without a form).
    double layoutForm(double y, double width, bool hasInset) const;

    std::shared_ptr<ATEvaluateFormView> form() const { return form_.lock(); }
    std::shared_ptr<ATGradientButton> commit() const { return commit_.lock(); }

private:
    std::weak_ptr<ATEvaluateFormView> form_;
    std::weak_ptr<ATGradientButton> commit_;
    ATWorkTaskHelper::RatingSide side_ = ATWorkTaskHelper::RatingSide::employer;
};

// ATEvaluateView: one evaluation level, an icon over a one-line title. configView shows a level on offer (its
// server name; selected: the orange icon and title, else the grey ones); configInfoView shows a given level in the
// selected look with the fixed names "不满意", "一般", "满意". Every type but -1 and 1 draws as general. A given
// evaluation without a level hides the view. No touches of its own: the screens add tap recognisers.
// Main thread only.
#pragma once

#include "WorkTasks/Records/ATEvaluateInfoItem.h"
#include "WorkTasks/Records/ATEvaluateItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATEvaluateView : public UIView {
public:
    explicit ATEvaluateView(CGRect frame = CGRectZero);
    const char* className() const override { return "ATEvaluateView"; }

    void configView(const ATEvaluateItem& item);
    void configInfoView(const ATEvaluateInfoItem& item);
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // The picture shown now ("icon_evaluate_general_selected"...).
    const std::string& iconName() const { return iconName_; }

private:
    void showLevel(int type, bool selected);
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::string iconName_;
};

// ATFileInfoView: a file's 60 x 60 type icon, its name (as many lines as needed) and its size, centred one under
// the other; the view's height follows its content (preferredHeightForWidth). Main thread only.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

class ATFileInfoView : public UIView {
public:
    explicit ATFileInfoView(CGRect frame = CGRectZero);
    const char* className() const override { return "ATFileInfoView"; }
    void configIconName(UIImagePtr icon, const std::string& name, const std::string& size);
    double preferredHeightForWidth(double width) const;
    void layoutSubviews() override;

    std::shared_ptr<UIImageView> fileTypeView;
    std::shared_ptr<UILabel> nameLabel, sizeLabel;
};

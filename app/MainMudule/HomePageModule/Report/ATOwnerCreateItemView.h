// ATOwnerCreateItemView: one 60-high row of the report form: a red "*" and the row name, the service's text field
// (its length limit and input type by row), and by row type the picker arrow (community, brand), the "通讯录"
// button (name) and a hairline (name, phone, community). Rows whose text the form sets (community 2, brand 4) take
// no touches in their field, so a tap reaches the row. Every edit reports the field's text through
// textFieldDidChangedBlock; the return key through textFieldReturnBlock.
//
// Main thread only. Make it with initWithType.
#pragma once

#include "kits/attextfield/ATTextField.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ATOwnerCreateItemView : public UIView, public ATTextFieldDelegate {
public:
    enum Type : long { name = 0, phone = 1, community = 2, house = 3, brand = 4 };
    explicit ATOwnerCreateItemView(long type);
    static std::shared_ptr<ATOwnerCreateItemView> initWithType(long type);
    const char* className() const override { return "ATOwnerCreateItemView"; }

    long type() const { return type_; }
    void configText(const std::optional<std::string>& text);
    std::string inputText() const { return inputTextField_->text(); }

    std::function<void(const std::string&)> textFieldDidChangedBlock;
    std::function<void()> clickBookBtnBlock;
    std::function<void(ATOwnerCreateItemView&)> textFieldReturnBlock;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ATTextField>& inputTextField() const { return inputTextField_; }
    const std::shared_ptr<UIImageView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<UIButton>& rightBtn() const { return rightBtn_; }

    void at_textFieldTextChange(ATTextField&) override;
    std::optional<bool> textFieldShouldReturn(UITextField&) override;
    void layoutSubviews() override;

private:
    long type_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<ATTextField> inputTextField_;
    std::shared_ptr<UIImageView> indicatorView_;
    std::shared_ptr<UIButton> rightBtn_;
    std::shared_ptr<UIView> lineView_;
};

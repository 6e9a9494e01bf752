// ATOwnerCreateInputView: the report form's remark block: "备注" and a placeholder text view ("点击输入", at most
// 2,000 UTF-16 units) that grows with its text from 30 up to 200 points and scrolls beyond that. Reaching the limit
// shows "已达到最大输入长度" on the key window for 1 s. Each change reports a copy of the text
// (didInputCellTextChangedBlock); a typed line break also calls didInputCellTextReturnBlock.
//
// Main thread only. Make it with create (it becomes its text view's delegate).
#pragma once

#include "Shared/PlaceholderTextView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>
#include <string>

class ATOwnerCreateInputView : public UIView, public UITextViewDelegate {
public:
    static constexpr std::size_t kMaxLength = 2000;
    static std::shared_ptr<ATOwnerCreateInputView> create(CGRect frame = CGRectZero);
    explicit ATOwnerCreateInputView(CGRect frame);
    const char* className() const override { return "ATOwnerCreateInputView"; }

    const std::shared_ptr<PlaceholderTextView>& textView() const { return textView_; }
    std::function<void(const std::string&)> didInputCellTextChangedBlock;
    std::function<void()> didInputCellTextReturnBlock;

    // The block's height for its current text: 15 + text view + 15.
    double contentHeight() const { return 30 + textHeight_; }
    double textHeight() const { return textHeight_; }

    void textViewDidChange(UITextView&) override;
    std::optional<bool> shouldChangeTextInRange(UITextView&, NSRange, const std::string& replacement) override;
    void layoutSubviews() override;

private:
    void measure();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<PlaceholderTextView> textView_;
    double textHeight_ = 30;
};

// ATChatContentReviewController: one text message alone on a white page, large and centred, with a four-step font
// slider ("小" 18, "标准" 23, "大" 28, "超大" 49 pt). The text can be selected but never changed; the edit menu offers
// "拷贝", "全选" and "转发". "转发" opens forwarding with a copy of the message that carries the selected text; the
// shown message itself is never written. A tap on the page hides the menu when it shows, and otherwise leaves.
//
// Main thread only. The page holds the message it was opened with (the conversation's own record) and reads it only.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "packages/stepslider/StepSlider.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextView.h"

#include <functional>
#include <memory>

class ATMessageDisplayView : public UITextView {
public:
    using UITextView::UITextView;
    const char* className() const override { return "ATMessageDisplayView"; }
    std::function<void(ATMessageDisplayView&)> forwardingClickedHandle;
    // Only copy, select-all and forwarding are offered.
    static bool canPerformAction(const std::string& action) {
        return action == "copy:" || action == "selectAll:" || action == "forwarding:";
    }
    void forwarding() {
        if (forwardingClickedHandle)
            forwardingClickedHandle(*this);
    }
};

class ATChatContentReviewController : public UIViewController, public UITextViewDelegate {
public:
    static std::shared_ptr<ATChatContentReviewController> initWithChatMessage(std::shared_ptr<ATMessageItem> message);
    const char* className() const override { return "ATChatContentReviewController"; }
    ~ATChatContentReviewController() override;
    bool prefersStatusBarHidden() const override { return true; }

    static double fontSizeForStep(std::size_t index);
    // The readable text of the message (never its raw piece JSON).
    std::string messageText() const;
    void slideValueChangedHandle(StepSlider& slider);
    void tapHandle();
    // Builds the content string of the selection and opens forwarding with a copy of the message carrying it.
    std::string forwarding();
    void showMenuForSelection(NSRange range);

    std::shared_ptr<ATMessageDisplayView> textView() const { return textView_.lock(); }
    std::shared_ptr<StepSlider> slider() const { return slider_.lock(); }
    const std::shared_ptr<ATMessageItem>& message() const { return message_; }
    double availableHeight() const;

    std::optional<bool> shouldChangeTextInRange(UITextView&, NSRange range, const std::string&) override;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    void applyFont(double size);

    bool isMenuShow_ = false;
    std::weak_ptr<ATMessageDisplayView> textView_;
    std::weak_ptr<StepSlider> slider_;
    std::shared_ptr<ATMessageItem> message_;
};

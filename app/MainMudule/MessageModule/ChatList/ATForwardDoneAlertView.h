// ATForwardDoneAlertView: the result box of a forwarding pass, a full-screen overlay for the application window:
// "提示", "转发成功" with its tick, a close button in the corner and the button row: "继续转发" alone, or "继续转发"
// and "进入会话" (with chatUser, the first recipient). Every button first removes the box, then tells the delegate.
//
// Main thread only; the delegate is weak. Make it with initWithFrame().
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATForwardDoneAlertViewDelegate {
public:
    virtual ~ATForwardDoneAlertViewDelegate() = default;
    virtual void forwardDoneViewClickCloseBtn() {}
    virtual void forwardDoneViewClickContinueBtn() {}
    virtual void forwardDoneViewClickChatBtn(const std::shared_ptr<ATContactItem>& /*chatUser*/) {}
};

class ATForwardDoneAlertView : public UIView {
public:
    explicit ATForwardDoneAlertView(CGRect frame) : UIView(frame) {}
    // onlyContinueBtn: the row holds "继续转发" alone.
    static std::shared_ptr<ATForwardDoneAlertView> initWithFrame(CGRect frame, bool onlyContinueBtn);
    const char* className() const override { return "ATForwardDoneAlertView"; }

    // Hides the box and removes it from its superview.
    void hidView();

    std::weak_ptr<ATForwardDoneAlertViewDelegate> delegate;
    std::shared_ptr<ATContactItem> chatUser;

    const std::shared_ptr<UIView>& boxView() const { return box_; }
    const std::shared_ptr<UIButton>& closeButton() const { return close_; }
    const std::shared_ptr<UIButton>& continueButton() const { return continue_; }
    // Null when the row holds "继续转发" alone.
    const std::shared_ptr<UIButton>& chatButton() const { return chat_; }
    const std::shared_ptr<UILabel>& doneLabel() const { return done_; }

private:
    void build(bool onlyContinueBtn);
    std::shared_ptr<UIButton> rowButton(const std::string& title, CGRect frame);
    void closeClicked();
    void continueClicked();
    void chatClicked();

    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIButton> close_, continue_, chat_;
    std::shared_ptr<UILabel> done_;
};

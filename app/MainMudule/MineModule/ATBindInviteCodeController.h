// ATBindInviteCodeController: "绑定邀请码", where a member who registered without an inviter enters the invite code
// of the member who invited them. "绑定" is enabled while the input holds something and no binding is on its way;
// it sends "qly.member.setMyInviterCode" {"invite_code": the input as typed}. A refusal shows the server's text for
// 1.2 s and keeps the input. A success refreshes the account from the server, which holds the inviter's uid (the
// code itself is never stored as the uid), and then runs bindInviteCodeDoneBlock, with which the mine tab
// rebuilds itself without the entry; the page stays open. An answer after the page was closed changes nothing.
//
// Main thread only; the completion holds the page weakly.
#pragma once

#include "Shared/ATGradientButton.h"
#include "Shared/ATShadowInputView.h"
#include "uikit/controllers/UIViewController.h"

#include <functional>
#include <memory>

class ATBindInviteCodeController : public UIViewController, public ATShadowInputViewDelegate {
public:
    const char* className() const override { return "ATBindInviteCodeController"; }
    void viewDidLoad() override;

    std::function<void()> bindInviteCodeDoneBlock;
    void commitBtnClick();
    void shadowInputViewTextDidChanged(const std::string& text, ATShadowInputView& input) override;

    std::shared_ptr<ATShadowInputView> codeInputView() const { return codeInputView_.lock(); }
    std::shared_ptr<ATGradientButton> commitBtn() const { return commitBtn_.lock(); }
    bool isBinding() const { return binding_; }

private:
    void createUI();
    void configCommitBtn();
    std::weak_ptr<ATShadowInputView> codeInputView_;
    std::weak_ptr<ATGradientButton> commitBtn_;
    bool binding_ = false;
};

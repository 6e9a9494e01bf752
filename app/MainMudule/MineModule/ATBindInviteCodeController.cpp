// The inviter-code page.
#include "MainMudule/MineModule/ATBindInviteCodeController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

// Takes an invite code, sends it, and refreshes the account before telling the page's owner
// through bindInviteCodeDoneBlock. The flag binding_ spans both requests: commitBtnClick sets it,
// and a refusal or the end of the refresh clears it. The button's state is derived from that flag
// and the input's text, so configCommitBtn has to run after a change to either.
void ATBindInviteCodeController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("绑定邀请码");
    view()->setBackgroundColor(UIColor::whiteColor());
    createUI();
    if (auto input = codeInputView_.lock())
        input->inputViewBecomeFirstResponder();
}

void ATBindInviteCodeController::createUI() {
    const double width = UIScreen::mainScreen().bounds().size.width;
    auto input = ATShadowInputView::initWithbtnShow(false, false);
    input->delegate = std::shared_ptr<ATShadowInputViewDelegate>(strongSelf(this));
    input->setPlaceHolder("输入邀请码");
    input->setTextFont(UIFont_at_regularFontOrSystemOfSize(24));
    input->setTextFieldType(1);
    input->layer().setCornerRadius(25);
    input->setFrame(CGRectMake(46, 48, width - 92, 50));
    view()->addSubview(input);
    codeInputView_ = input;
    // The button sits 23 below the input, at 48 + 50 + 23 = 121, with the same margins. The radius
    // 25 is half the height of both, which rounds their ends fully.
    auto commit = ATGradientButton::create(CGRectMake(46, 48 + 50 + 23, width - 92, 50));
    commit->setTitle(std::string("绑定"), UIControlStateNormal);
    commit->setMCornerRadius(25);
    commit->setEnabled(false);
    auto weak = weakSelf(this);
    commit->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->commitBtnClick();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(commit);
    commitBtn_ = commit;
}

// Works the state out from scratch instead of toggling it, so extra calls do no harm; if the input
// is gone, the button is disabled.
void ATBindInviteCodeController::configCommitBtn() {
    auto input = codeInputView_.lock();
    if (auto commit = commitBtn_.lock())
        commit->setEnabled(!binding_ && input && !input->inputTextFieldContent().empty());
}

void ATBindInviteCodeController::shadowInputViewTextDidChanged(const std::string&, ATShadowInputView&) {
    configCommitBtn();
}

void ATBindInviteCodeController::commitBtnClick() {
    auto input = codeInputView_.lock();
    // Repeats the button's conditions because this method is public and can be called without a
    // tap; it keeps a second request from starting while one is running.
    if (!input || binding_ || input->inputTextFieldContent().empty())
        return;
    // Clears a message left from an earlier refusal before the new attempt starts.
    at_hideHUD(view());
    binding_ = true;
    configCommitBtn();
    auto weak = weakSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.setMyInviterCode", {{"invite_code", input->inputTextFieldContent()}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>& message,
               const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                // The flag has to be cleared before configCommitBtn reads it, or the button would
                // stay disabled and the member could not try again.
                self->binding_ = false;
                self->configCommitBtn();
                at_showError(self->view(), message, 1.2);
                return;
            }
            // The account as the server now has it: the inviter's uid, which ends the offer of the entry.
            ATAccountManager::reqCurrentUserInfoComplicationBlock([weak](bool) {
                // Locks the page again, since it may have been closed between the two replies. The
                // refresh's bool is not looked at: the server has accepted the code by now, so the
                // page finishes either way.
                auto page = weak.lock();
                if (!page)
                    return;
                page->binding_ = false;
                page->configCommitBtn();
                // Calling an empty std::function throws, so an owner that sets no block is allowed
                // for here.
                if (page->bindInviteCodeDoneBlock)
                    page->bindInviteCodeDoneBlock();
            });
        });
}

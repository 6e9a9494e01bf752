// ATRoleChooseDoneController: the result of a role review: submitted (under review) or rejected, with the
// service's message, a "重新提交" button on the rejected layout and "退出登录" on both.
//
// Main thread only. It observes the IM sign-out's success and failure notifications for its lifetime.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <memory>
#include <optional>
#include <string>

class ATRoleChooseDoneController : public UIViewController {
public:
    ATRoleChooseDoneController();
    const char* className() const override { return "ATRoleChooseDoneController"; }
    void viewDidLoad() override;

    bool isFailStatus = false;
    std::optional<std::string> displayMsg;

    void reCommitHandle();
    void existHandle();
    void didExistAccountFinish();
    void didExistAccountFail();

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ATGradientButton>& reCommitButton() const { return reCommitBtn_; }
    const std::shared_ptr<ATGradientButton>& exitButton() const { return exitBtn_; }

private:
    std::shared_ptr<UIImageView> statusImage_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::shared_ptr<ATGradientButton> reCommitBtn_;
    std::shared_ptr<ATGradientButton> exitBtn_;
};

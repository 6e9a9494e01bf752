// ATAuthRemindController: the bottom sheet "实名认证" over a dimmed copy of the screen beneath, with "上传身份证",
// "平台会保护你的个人信息安全" and "立即认证". The page that presents it (without animation) hands it the action that
// opens the ID-card step; "立即认证" closes the sheet first and runs the action once it has gone. The close button
// only closes; a tap on the dimmed area does nothing.
// Main thread only.
#pragma once

#include "Shared/ATGradientButton.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"

#include <functional>

class ATAuthRemindController : public UIViewController {
public:
    ATAuthRemindController();
    const char* className() const override { return "ATAuthRemindController"; }

    void setAuthBtnClickBlock(std::function<void()> block) { authBtnClickBlock_ = std::move(block); }
    const std::function<void()>& authBtnClickBlock() const { return authBtnClickBlock_; }
    void navCloseClick();
    void authBtnClicked();

    // The sheet's height: 299 on a phone with a home indicator, else 265.
    static double sheetHeight();
    const std::shared_ptr<UIView>& sheetView() const { return sheet_; }
    const std::shared_ptr<ATGradientButton>& authBtn() const { return authBtn_; }
    const std::shared_ptr<UIButton>& closeBtn() const { return closeBtn_; }

    // The work-task pages' gate on the signed-in member's `authStatus`: 0 presents the sheet from `page`, whose
    // action presents the ID-card step from `page` (held weakly); 2 shows "等待审核中" for 1.2 s; other values
    // nothing.
    static void runRealNameGate(const std::shared_ptr<UIViewController>& page);
    // The ID-card step as the root of a new navigation container, presented from `page`, animated.
    static void presentAuthCardFrom(UIViewController& page);

protected:
    void viewDidLoad() override;

private:
    void createUI();
    std::function<void()> authBtnClickBlock_;
    std::shared_ptr<UIView> sheet_;
    std::shared_ptr<ATGradientButton> authBtn_;
    std::shared_ptr<UIButton> closeBtn_;
};

// ATPrivacyPolicyController: "账号服务与隐私协议", the two documents the member accepted, each row opening its page
// (without sharing) on the page's navigation container. Main thread only.
#pragma once

#include "Shared/ATGeneralSubTitleCell.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"

#include <memory>
#include <vector>

class ATPrivacyPolicyController : public UIViewController {
public:
    const char* className() const override { return "ATPrivacyPolicyController"; }
    void viewDidLoad() override;

    static constexpr std::size_t numberOfRows = 2;
    void didSelectRow(std::size_t row);
    const std::vector<std::shared_ptr<ATGeneralSubTitleCell>>& rows() const { return rows_; }

private:
    std::vector<std::shared_ptr<ATGeneralSubTitleCell>> rows_;
    std::vector<std::shared_ptr<UIButton>> taps_;
};

// The screens the shell and the page-link router open whose own pages live in other modules of the app. Each is a
// plain page named after its screen class, with the settings its openers hand it (ids, selected tab), showing its
// title, those settings and a line that says it is a stand-in for that class, so that the shell's tabs and every
// link lead somewhere a person can see.
//
// Main thread only, like every controller.
#pragma once

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <memory>
#include <string>

#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"

// The real-name flow's first step and its reminder are the app's own pages.
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthRemindController.h"

class ATPlaceholderScreen : public UIViewController {
public:
    void viewDidLoad() override;
    // The page's heading ("首页").
    virtual std::string screenTitle() const = 0;
    // A second line naming the settings the page was opened with ("" for none).
    virtual std::string settingsLine() const { return {}; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // "占位页面 · <class name>": the page says it stands in for the screen of that class.
    const std::shared_ptr<UILabel>& standInLabel() const { return standInLabel_; }

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> settingsLabel_;
    std::shared_ptr<UILabel> standInLabel_;
};

#define AT_PLACEHOLDER_SCREEN(Name, Title)                                                                             \
    const char* className() const override {                                                                           \
        return #Name;                                                                                                  \
    }                                                                                                                  \
    std::string screenTitle() const override {                                                                         \
        return Title;                                                                                                  \
    }

#undef AT_PLACEHOLDER_SCREEN

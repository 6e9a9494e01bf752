// The large-title bar of the chat list: a bold 17 pt title, a clear button right of it, and, by type, scan and
// search buttons (types 0 and 2), a search button only (type 1) or neither (any other type), on mainColor.
// Taps run the stored blocks when there are any. Main thread only; the owner lays the bar out.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>

class ATBigTitleNavigationView : public UIView {
public:
    static std::shared_ptr<ATBigTitleNavigationView> initWithTitle(const std::string& title, unsigned long naviType);
    const char* className() const override { return "ATBigTitleNavigationView"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // Reports the list's sync state; the bar keeps the title it was given.
    void configTitle(const std::string& title, bool syncSuc);
    unsigned long naviType() const { return naviType_; }
    void setDidClickSearchBtnBlock(std::function<void()> b) { search_ = std::move(b); }
    void setDidClickScanBtnBlock(std::function<void()> b) { scan_ = std::move(b); }
    void setDidClickClearBtnBlock(std::function<void()> b) { clear_ = std::move(b); }
    std::shared_ptr<UILabel> bigTitleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<UIButton> clearBtn() const { return clearBtn_; }
    std::shared_ptr<UIButton> scanBtn() const { return scanBtn_; }
    std::shared_ptr<UIButton> searchBtn() const { return searchBtn_; }

private:
    void build();
    std::string title_;
    unsigned long naviType_ = 0;
    std::function<void()> search_, scan_, clear_;
    std::weak_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> clearBtn_, scanBtn_, searchBtn_;
};

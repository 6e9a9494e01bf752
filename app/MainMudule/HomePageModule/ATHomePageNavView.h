// ATHomePageNavView: the home tab's yellow top bar: the fixed city "合肥" (a button), the white rounded search field
// (a button whose title is the suggested search word) and a hidden scan button. Each tap calls its callback when
// set. Laid out by frames from the bar's bottom edge: the search field and the city are centred 24.5 above it, so
// the bar works at 88 (phone with a home indicator) and 64.
//
// Main thread only; the view tree owns the subviews.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ATHomePageNavView : public UIView {
public:
    static std::shared_ptr<ATHomePageNavView> create(CGRect frame = CGRectZero);
    explicit ATHomePageNavView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATHomePageNavView"; }

    std::function<void()> navCityClickBlock;
    std::function<void()> navSearchClickBlock;
    std::function<void()> navScanClickBlock;

    // The search field's title; none leaves the icon alone.
    void updateSearchPlaceholderText(const std::optional<std::string>& text);

    void didClickCityChooseBtn();
    void didClickSearchBtn();
    void didClickNavRight();

    const std::shared_ptr<UILabel>& cityTitleLabel() const { return cityTitleLabel_; }
    const std::shared_ptr<UIButton>& cityButton() const { return cityBtn_; }
    const std::shared_ptr<UIButton>& searchBtn() const { return searchBtn_; }
    const std::shared_ptr<UIButton>& navScannerBtn() const { return navScannerBtn_; }

    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<UIButton> cityBtn_;
    std::shared_ptr<UILabel> cityTitleLabel_;
    std::shared_ptr<UIImageView> arrowView_;
    std::shared_ptr<UIButton> searchBtn_;
    std::shared_ptr<UIButton> navScannerBtn_;
};

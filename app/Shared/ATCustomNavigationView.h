// The top bar screens draw themselves when they hide the platform's bar: a back button at the left, a title and
// a right button (hidden until it has images), laid out by constraints along the bar's bottom. Style 1 is light
// (white title and back icons); any other style is dark. Taps run the stored blocks when there are any.
// Main thread only; the owner lays the bar out.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

#include <functional>

class ATCustomNavigationView : public UIView {
public:
    static std::shared_ptr<ATCustomNavigationView> initWithTitle(const std::string& title, long style);
    const char* className() const override { return "ATCustomNavigationView"; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    void setupRightBtnWithNormalImage(const std::string& normal, const std::string& high);
    void setDidClickBackBtnBlock(std::function<void()> block) { back_ = std::move(block); }
    void setDidClickRightBtnBlock(std::function<void()> block) { right_ = std::move(block); }
    const std::shared_ptr<UILabel>& titleLabel();
    const std::shared_ptr<UIButton>& backBtn();
    const std::shared_ptr<UIButton>& rightBtn();
    long style() const { return style_; }

private:
    void applyStyle();
    void installConstraints();
    std::string title_;
    long style_ = 0;
    std::function<void()> back_, right_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> backBtn_, rightBtn_;
};

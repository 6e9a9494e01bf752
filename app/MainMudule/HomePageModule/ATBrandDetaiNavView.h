// ATBrandDetaiNavView: the brand detail's own top bar, laid over the top of the page in place of the navigation
// bar: back (42 wide, 5 from the left), message (42 wide, 5 from the right) and collect (92 wide, 8 left of message),
// all 44 high on the bar's bottom edge. Two looks: clear (transparent, circled icons) over the photos and opaque
// (white, plain icons) once the page has scrolled under it; the collect icon follows the collected flag in both.
// Each button calls its callback when one is set. Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATBrandDetaiNavView : public UIView {
public:
    ATBrandDetaiNavView();
    static std::shared_ptr<ATBrandDetaiNavView> create();
    const char* className() const override { return "ATBrandDetaiNavView"; }

    std::function<void()> navBackClickBlock;
    std::function<void()> navMsgClickBlock;
    std::function<void()> navCollectClickBlock;
    void setNavBackClickBlock(std::function<void()> block) { navBackClickBlock = std::move(block); }
    void setNavMsgClickBlock(std::function<void()> block) { navMsgClickBlock = std::move(block); }
    void setNavCollectClickBlock(std::function<void()> block) { navCollectClickBlock = std::move(block); }

    void configStateWithClearColor(bool clear);
    void configCollectStatus(bool collected);
    bool clearColor() const { return clearColor_; }
    bool isCollected() const { return isCollected_; }
    // The collect button takes taps only while enabled (the screen enables it once the brand has loaded).
    void setCollectEnabled(bool enabled);

    const std::shared_ptr<UIButton>& backBtn() const { return backBtn_; }
    const std::shared_ptr<UIButton>& msgBtn() const { return msgBtn_; }
    const std::shared_ptr<UIButton>& collectBtn() const { return collectBtn_; }

    void layoutSubviews() override;

private:
    void applyIcons();

    bool clearColor_ = true;
    bool isCollected_ = false;
    std::shared_ptr<UIButton> backBtn_;
    std::shared_ptr<UIButton> msgBtn_;
    std::shared_ptr<UIButton> collectBtn_;
};

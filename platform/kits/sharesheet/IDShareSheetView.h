// The service's share sheet: a panel that slides up from the bottom of the key window over a dimmed cover, with a
// title, a row of share targets (scrolling sideways when they do not fit), a row of functions and a "取消" button.
// Choosing an item hides the sheet and then runs the item's action; a tap on the cover or on "取消" hides it.
// When the slide-down has ended the sheet leaves the window and the disappear callback runs, once per showing.
// Translucent, the panel is white at 90 % over the cover; otherwise opaque white (the default).
//
// Main thread only. The window keeps the sheet while it is shown; the maker may keep it to show it again.
#pragma once

#include "kits/sharesheet/IDShareSheetItem.h"

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDShareSheetView : public UIView {
public:
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kRowHeight = 106;
    static constexpr double kItemWidth = 76;
    static constexpr double kTitleHeight = 46;
    static constexpr double kCancelHeight = 50;

    IDShareSheetView(std::vector<std::shared_ptr<IDShareSheetItem>> shareItems,
                     std::vector<std::shared_ptr<IDShareSheetItem>> functionItems, std::string title);
    // Either list may be empty; an empty row is left out.
    static std::shared_ptr<IDShareSheetView>
    shareViewWithShareItems(std::vector<std::shared_ptr<IDShareSheetItem>> shareItems,
                            std::vector<std::shared_ptr<IDShareSheetItem>> functionItems, std::string titleS);
    const char* className() const override { return "IDShareSheetView"; }

    bool translucentEnable() const { return translucent_; }
    void setTranslucentEnable(bool enable);
    void setDidShareSheetViewDisappearBlock(std::function<void()> block) { disappear_ = std::move(block); }

    // Covers the key window (nothing without one, or while already shown) and slides the panel up.
    void show();
    // Slides the panel down and leaves the window; nothing when not shown or already hiding.
    void hide();
    bool isShowing() const { return showing_; }

    const std::shared_ptr<UIView>& panel() const { return panel_; }
    // The button made for an item, in row order (share targets, then functions); nullptr past the end.
    std::shared_ptr<UIButton> buttonAtIndex(std::size_t index) const;
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    std::shared_ptr<UIScrollView> makeRow(const std::vector<std::shared_ptr<IDShareSheetItem>>& items);
    void choose(const std::shared_ptr<IDShareSheetItem>& item);
    double panelHeight() const;

    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<UIScrollView>> rows_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::shared_ptr<UIView> separator_;
    std::shared_ptr<UIButton> cancel_;
    std::function<void()> disappear_;
    bool translucent_ = false;
    bool showing_ = false;
    bool hiding_ = false;
};

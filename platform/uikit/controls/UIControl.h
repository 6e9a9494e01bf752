// A control: enabled, selected and highlighted states, and target-action for control events. A target is held
// weakly: an action whose target died is skipped. Touch tracking sends these events; code may send them too
// (sendActionsForControlEvents). Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <functional>

enum UIControlState : unsigned {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1 << 0,
    UIControlStateDisabled = 1 << 1,
    UIControlStateSelected = 1 << 2,
};

enum UIControlEvents : unsigned {
    UIControlEventTouchDown = 1 << 0,
    UIControlEventTouchDownRepeat = 1 << 1,
    UIControlEventTouchDragInside = 1 << 2,
    UIControlEventTouchDragOutside = 1 << 3,
    UIControlEventTouchDragEnter = 1 << 4,
    UIControlEventTouchDragExit = 1 << 5,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventTouchUpOutside = 1 << 7,
    UIControlEventTouchCancel = 1 << 8,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventEditingDidBegin = 1 << 16,
    UIControlEventEditingChanged = 1 << 17,
    UIControlEventEditingDidEnd = 1 << 18,
    UIControlEventAllTouchEvents = 0x0FFF,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

enum class UIControlContentHorizontalAlignment { center, left, right, fill };
enum class UIControlContentVerticalAlignment { center, top, bottom, fill };

class UIControl : public UIView {
public:
    using Action = std::function<void(UIControl& sender)>;
    explicit UIControl(CGRect frame = CGRectZero) : UIView(frame) {}
    const char* className() const override { return "UIControl"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    // normal, or a combination of highlighted, disabled and selected.
    unsigned state() const;

    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) {
        hAlign_ = a;
        setNeedsLayout();
    }
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment a) {
        vAlign_ = a;
        setNeedsLayout();
    }

    // `target` only identifies the action (for removal) and is held weakly; the action runs only while it lives.
    void addTarget(const std::shared_ptr<void>& target, Action action, unsigned events);
    // An action with no target: runs while the control lives.
    void addAction(Action action, unsigned events);
    // Removes the target's actions for the events (all targets when target is null).
    void removeTarget(const void* target, unsigned events);
    std::size_t actionCount(unsigned events) const;
    // Runs every action registered for any of the events, in the order added. A disabled control sends nothing.
    void sendActionsForControlEvents(unsigned events);

    // Touch tracking (UIControlTracking.cpp): down highlights and sends touch-down; moves send drag inside or
    // outside (and enter/exit) and follow the highlight; up sends touch-up inside or outside; a cancel sends
    // touch-cancel. "Inside" is the bounds grown by 70 points, as a finger is wide. Touches stop at the control.
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

private:
    struct Entry {
        std::weak_ptr<void> target;
        const void* targetId;
        bool hasTarget;
        Action action;
        unsigned events;
    };
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    UIControlContentHorizontalAlignment hAlign_ = UIControlContentHorizontalAlignment::center;
    UIControlContentVerticalAlignment vAlign_ = UIControlContentVerticalAlignment::center;
    std::vector<Entry> actions_;
    bool tracking_ = false;
    bool touchInside_ = false;
};

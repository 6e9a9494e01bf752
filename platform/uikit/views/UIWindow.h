// The window: the root of a view tree on the screen. It reports the screen's safe area, and runs one layout pass
// (constraints, then layoutSubviews) and one display pass per run-loop turn after anything in it asked for one.
// Main thread only; windows live in std::shared_ptr like every view.
#pragma once

#include "uikit/views/UIView.h"

class UIViewController;

class UIWindow : public UIView {
public:
    explicit UIWindow(CGRect frame);
    UIWindow();
    ~UIWindow() override;
    static std::shared_ptr<UIWindow> create() { return std::make_shared<UIWindow>(); }

    UIWindow* window() const override { return const_cast<UIWindow*>(this); }
    const char* className() const override { return "UIWindow"; }

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    // The key window, or nullptr.
    static UIWindow* keyWindow();

    // The screen's safe-area insets, for a window that covers the screen's height; zero otherwise.
    UIEdgeInsets safeAreaInsets() const override;

    // The root controller: its view fills the window and appears when set (UIViewController.cpp).
    std::shared_ptr<UIViewController> rootViewController() const;
    void setRootViewController(const std::shared_ptr<UIViewController>& controller);

    // Asks for a layout and display pass at the next run-loop turn (once, however often asked).
    void scheduleUpdate();
    // Runs the pending layout and display passes now.
    void updateIfNeeded();

private:
    bool updateScheduled_ = false;
};

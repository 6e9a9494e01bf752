// The window and its per-turn update pass.
#include "uikit/views/UIWindow.h"

#include "foundation/RunLoop.h"
#include "uikit/drawing/UIScreen.h"

namespace {
UIWindow*& keyWindowSlot() {
    static UIWindow* key = nullptr;
    return key;
}
} // namespace

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}
UIWindow::UIWindow() : UIView(UIScreen::mainScreen().bounds()) {}

UIWindow::~UIWindow() {
    if (keyWindowSlot() == this)
        keyWindowSlot() = nullptr;
}

void UIWindow::makeKeyWindow() {
    keyWindowSlot() = this;
}

void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    scheduleUpdate();
}

UIWindow* UIWindow::keyWindow() {
    return keyWindowSlot();
}

UIEdgeInsets UIWindow::safeAreaInsets() const {
    const auto& screen = UIScreen::mainScreen();
    if (frame().size.height + 0.5 < screen.bounds().size.height)
        return UIEdgeInsetsZero;
    return screen.safeAreaInsets();
}

void UIWindow::scheduleUpdate() {
    if (updateScheduled_)
        return;
    std::weak_ptr<UIResponder> weakSelf = weak_from_this();
    if (weakSelf.expired())
        return; // still being made: the first layoutIfNeeded will do the work
    updateScheduled_ = true;
    std::weak_ptr<UIView> weak = strongSelf(this);
    RunLoop::main().post([weak] {
        if (auto w = std::static_pointer_cast<UIWindow>(weak.lock()))
            w->updateIfNeeded();
    });
}

void UIWindow::updateIfNeeded() {
    updateScheduled_ = false;
    layoutIfNeeded();
    // Drawing happens when the tree is rendered; the display pass only settles the marks.
}

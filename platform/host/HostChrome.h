// HostChrome: what the phone itself draws over an app, made of views of our own so the layer renderer draws it and
// the damage tracker sees it change: the status bar (time, signal, battery; hidden and light or dark as the
// application asks), the home indicator bar (on screens that have one) and the on-screen keyboard as a plain panel
// of the keyboard's height at the frame the keyboard model announces.
//
// Main thread only. Owned by the compositor; `root()` covers the screen, is transparent and never hit-tested.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <string>

class HostChrome {
public:
    explicit HostChrome(CGSize screen);

    // Follows the application's status-bar settings, the keyboard model and the time of day (`hhmm`, e.g. "9:41").
    void update(const std::string& hhmm);
    const std::shared_ptr<UIView>& root() const { return root_; }
    const std::shared_ptr<UIView>& keyboardPanel() const { return keyboard_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return time_; }

    // The local time as the status bar shows it.
    static std::string currentTimeText();

private:
    std::shared_ptr<UIView> root_;
    std::shared_ptr<UIView> statusBar_;
    std::shared_ptr<UILabel> time_;
    std::shared_ptr<UIView> battery_;
    std::shared_ptr<UIView> batteryLevel_;
    std::shared_ptr<UIView> signal_[4];
    std::shared_ptr<UIView> homeIndicator_;
    std::shared_ptr<UIView> keyboard_;
    bool light_ = false;
};

// The application: its delegate, life-cycle state with the platform's notifications, the key window, touch
// delivery (sendEvent, the hook point subclasses override), URL opening against a settable list of installed
// schemes, the icon badge, the idle timer, the status bar with its orientation, and process exit through an
// interceptable hook.
//
// The status-bar orientation is the interface's: setting it (UIDevice::changeInterfaceOrientationTo does, tests
// may) posts UIApplicationWillChangeStatusBarOrientationNotification, stores the value and posts
// UIApplicationDidChangeStatusBarOrientationNotification; setting the orientation in force posts nothing. The
// window does not rotate: its frame and every layout stay as they are.
//
// One process-wide instance (sharedApplication); a test or the app may install a subclass with setShared before
// first use. Main thread only. The delegate is held weakly.
#pragma once

#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/controllers/UIInterfaceOrientation.h"
#include "uikit/views/UITouch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class UIApplication;
class UIGestureRecognizer;

enum class UIApplicationState { active, inactive, background };
enum class UIStatusBarStyle { defaultStyle, lightContent, darkContent };

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(UIApplication&, const nlohmann::json& /*options*/) { return true; }
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication&) {}
    // A URL handed to the app from outside; true when handled.
    virtual bool openURL(UIApplication&, const std::string& /*url*/, const nlohmann::json& /*options*/) {
        return false;
    }
};

// The address that opens the app's own page of the system settings.
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";

class UIApplication {
public:
    UIApplication() = default;
    virtual ~UIApplication() = default;
    static UIApplication& sharedApplication();
    // Installs the process-wide instance (null puts a plain one back).
    static void setShared(std::shared_ptr<UIApplication> app);

    std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIApplicationDelegate>& d) { delegate_ = d; }

    // Life cycle: launch calls the delegate and posts the launch notification, then becomes active.
    bool launch(const nlohmann::json& options = nlohmann::json::object());
    UIApplicationState applicationState() const { return state_; }
    // Moves to background (resign active, enter background) or back (enter foreground, become active), calling the
    // delegate and posting each notification.
    void enterBackground();
    void enterForeground();
    void resignActive();
    void becomeActive();
    void terminate();
    // The process is short of memory (the host's watch of its resident size, or a script): empties the process's
    // caches (MemoryPressure: every NSCache), calls the delegate, then posts
    // UIApplicationDidReceiveMemoryWarningNotification.
    void didReceiveMemoryWarning();

    UIWindow* keyWindow() const;

    // Touches: delivered to the gesture recognisers of the touched view and its ancestors, then to the view.
    virtual void sendEvent(UIEvent& event);

    // App-wide event hooks: each observer runs after sendEvent has delivered an event, in the order added. They are
    // process-wide (setShared keeps them). addEventObserver answers the handle removeEventObserver takes.
    static std::uint64_t addEventObserver(std::function<void(UIEvent&)> observer);
    static void removeEventObserver(std::uint64_t handle);

    // URLs: canOpenURL answers from the installed schemes ("http", "https" and the settings page always); openURL
    // records the URL and completes with whether it could be opened.
    void setInstalledSchemes(std::set<std::string> schemes) { schemes_ = std::move(schemes); }
    bool canOpenURL(const std::string& url) const;
    void openURL(const std::string& url, const nlohmann::json& options = nlohmann::json::object(),
                 std::function<void(bool success)> completion = nullptr);
    const std::vector<std::string>& openedURLs() const { return opened_; }

    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long n) { badge_ = n < 0 ? 0 : n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
    UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(UIStatusBarStyle s) { statusBarStyle_ = s; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h) { statusBarHidden_ = h; }
    UIInterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    // Posts the will-change and did-change broadcasts around the change; `unknown` and the value in force do nothing.
    void setStatusBarOrientation(UIInterfaceOrientation orientation);
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }

    // Ends the process through the exit hook (std::exit unless a test installed one). Returns only when a hook
    // returns.
    void exitProcess(int code);
    static void setExitHook(std::function<void(int code)> hook);

private:
    struct Tracked {
        std::shared_ptr<UITouch> touch;
        std::shared_ptr<UIView> view;
        std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
        bool cancelledForView = false;
    };
    void post(const std::string& name);
    static void notifyEventObservers(UIEvent& event);
    void beginTouch(const std::shared_ptr<UITouch>& touch, bool newSequence);
    Tracked* find(const UITouch* touch);
    void cancelViewTouchesIfClaimed(Tracked& t, UIEvent& event);

    std::weak_ptr<UIApplicationDelegate> delegate_;
    UIApplicationState state_ = UIApplicationState::inactive;
    std::set<std::string> schemes_;
    std::vector<std::string> opened_;
    long badge_ = 0;
    bool idleTimerDisabled_ = false;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::defaultStyle;
    bool statusBarHidden_ = false;
    UIInterfaceOrientation statusBarOrientation_ = UIInterfaceOrientation::portrait;
    bool networkActivity_ = false;
    std::vector<Tracked> tracked_;
};

// AppDelegate: the application delegate. On launch it brings the service clients, logging and reachability up in a
// fixed order, installs the tab bar shell as the window's root and shows the four-page introduction on the first
// launch. For the whole process it is the callback receiver of the IM channel and of the request channel: it writes
// their log lines, hands IM packets to the message parser, switches the parser's state on connection changes, signs
// the account out locally when the IM library reports a sign-out, and raises the forced sign-out for the request
// codes "100010" and "110111".
//
// Main thread for launch and the introduction; the IM library's thread for imClientDidTimeout and
// imClientDidReceiveMessage (they touch only the parser, which has its own lock); any thread for the log lines and
// udpNetworkCommonReqErrorCallback (its notification is always posted on the main thread).
#pragma once

#include "Classes/Network/ATIMClientCallbackDelegate.h"
#include "Classes/Network/ATUdpNetworkCallbackDelegate.h"
#include "packages/intro/IntroductionView.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/views/UIWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* ATUserDefaultsOfLaunchGuideDisplayed = "ATUserDefaultsOfLaunchGuideDisplayed";

class AppDelegate : public UIApplicationDelegate,
                    public ATIMClientCallbackDelegate,
                    public ATUdpNetworkCallbackDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    bool didFinishLaunchingWithOptions(UIApplication& application, const nlohmann::json& options) override;
    void displayLaunchGuide();

    const std::shared_ptr<UIWindow>& window() const { return window_; }
    std::shared_ptr<IntroductionView> introductionView() const { return introductionView_.lock(); }

    // The names of the start-up steps in the order they ran (tests).
    const std::vector<std::string>& startUpSteps() const { return steps_; }

    // ATIMClientCallbackDelegate.
    void imClientDidOutputLog(const std::string& line) override;
    void imClientDidOk() override;
    void imClientDidTimeout() override;
    void imClientDidLoginOut() override;
    void imClientDidReceiveMessage(const std::string& packet) override;

    // ATUdpNetworkCallbackDelegate (udpNetworkPreParamer is left out: no common parameters).
    void udpNetworkOutputLog(const std::string& line) override;
    void udpNetworkCommonReqErrorCallback(const std::string& code) override;

private:
    void step(const char* name) { steps_.push_back(name); }

    std::shared_ptr<UIWindow> window_;
    std::weak_ptr<IntroductionView> introductionView_;
    std::vector<std::string> steps_;
};

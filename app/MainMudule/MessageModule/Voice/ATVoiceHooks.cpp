// Default hooks of the voice screens.
#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"

#include "Classes/Network/Messaging/ATChatLoadManager.h"
#include "MainMudule/MessageModule/Voice/ATVoiceRecorder.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UITabBarController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIWindow.h"

namespace {

// Supplies the default page lookup and voice download behind two replaceable hooks. Each hook
// lives in a function-local static returned by reference, so assigning to it changes what later
// callers use, and reset assigns fresh defaults to the same objects. The lookup starts at the key
// window's root and descends with visibleIn, while the download passes straight to
// ATChatLoadManager.
std::shared_ptr<UIViewController> visibleIn(std::shared_ptr<UIViewController> controller) {
    while (controller) {
        // A presented page covers its presenter, so it is followed before tabs or navigation. A
        // tab bar leads to its selected navigation controller, then to that one's top page, where
        // the loop ends.
        if (auto presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto* tabs = dynamic_cast<UITabBarController*>(controller.get());
                   tabs && tabs->selectedViewController()) {
            controller = tabs->selectedViewController();
        } else if (auto* nav = dynamic_cast<UINavigationController*>(controller.get());
                   nav && nav->topViewController()) {
            controller = nav->topViewController();
        } else {
            // A tab bar without a selection or an empty navigation controller also ends here and
            // is returned itself.
            break;
        }
    }
    return controller;
}

ATVoiceHooks::TopController defaultTop() {
    return [] {
        UIWindow* window = UIWindow::keyWindow();
        // Null without a key window, so callers must check the result.
        return window ? visibleIn(window->rootViewController()) : nullptr;
    };
}

ATVoiceHooks::Download defaultDownload() {
    return [](const std::string& url, const std::string& savePath, std::function<void(bool)> completion) {
        ATChatLoadManager::shared().loadVoiceFile(url, savePath, std::move(completion));
    };
}

} // namespace

ATVoiceHooks::TopController& ATVoiceHooks::topDisplayController() {
    static TopController* hook = new TopController(defaultTop());
    return *hook;
}

ATVoiceHooks::Download& ATVoiceHooks::downloadVoice() {
    static Download* hook = new Download(defaultDownload());
    return *hook;
}

void ATVoiceHooks::installVoiceDurationReader() {
    ATChatLoadManager::shared().setDurationReader(
        [](const std::string& path) { return ATVoiceRecorder::audioDurationWithFilepath(path); });
}

void ATVoiceHooks::reset() {
    topDisplayController() = defaultTop();
    downloadVoice() = defaultDownload();
}

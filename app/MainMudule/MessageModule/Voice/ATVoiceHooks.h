// The voice screens' two links to the rest of the app, as replaceable hooks:
// - topDisplayController: the page that alerts and banners are shown on. The default follows the key window's root
//   controller through tab bars, navigation stacks and presented pages; the app points it at
//   ATControllerPushHelper::getTopDisplayCtl.
// - downloadVoice: fetches a voice file into a local path and completes once on the main queue. The default queues
//   it on the messaging core's voice download queue (ATChatLoadManager::loadVoiceFile), behind the conversation's
//   own voices and with their retries.
// installVoiceDurationReader gives that queue the voice recorder's length reader (the app calls it once at start).
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class UIViewController;

struct ATVoiceHooks {
    using TopController = std::function<std::shared_ptr<UIViewController>()>;
    using Download = std::function<void(const std::string& url, const std::string& savePath,
                                        std::function<void(bool success)> completion)>;

    static TopController& topDisplayController();
    static Download& downloadVoice();
    static void installVoiceDurationReader();
    // Puts both defaults back.
    static void reset();
};

// Start-up and shut-down steps of the desktop app.
#include "AppEntry/AppRun.h"

#include "AppEntry/AppDelegate.h"

#include "Classes/Manager/ATLoggerManager.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"
#include "MainMudule/MessageModule/Files/ATChatFilesWiring.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "host/HostWindow.h"
#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"

#include <cstdio>
#include <cstdlib>

bool prepareSandbox() {
    for (const std::string& folder :
         {Sandbox::documents(), Sandbox::library(), Sandbox::preferences(), Sandbox::caches(), Sandbox::tmp()}) {
        if (auto made = NSFileManager::defaultManager().createDirectoryAtPath(folder); !made) {
            std::fprintf(stderr, "quillory: cannot create %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}

void startLogging() {
    ATLoggerManager::startServer();
    const std::string version =
        NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("?");
    LOG_INFO("Quillory {} started, sandbox {}", version, Sandbox::home());
    std::printf("quillory: sandbox %s\n", Sandbox::home().c_str());
    std::printf("quillory: log written to %s\n", ATLoggerManager::getCurrentLogFilePath().c_str());
}

Result<std::unique_ptr<ATEmbeddedService>, std::string> chooseService() {
    if (const char* host = std::getenv("QUILLORY_SERVICE_HOST"); host && *host) {
        const char* port = std::getenv("QUILLORY_SERVICE_PORT");
        std::printf("quillory: service %s:%s (from QUILLORY_SERVICE_HOST)\n", host, port && *port ? port : "9410");
        LOG_INFO("service {} from the environment", host);
        return std::unique_ptr<ATEmbeddedService>();
    }
    auto started = ATEmbeddedService::start(ATEmbeddedService::defaultFixturesFolder());
    if (!started)
        return failure(started.error());
    std::printf("quillory: %s\n", started.value()->summary().c_str());
    LOG_INFO("{}", started.value()->summary());
    return std::move(started.value());
}

std::shared_ptr<UIWindow> showInKeyWindow(const std::shared_ptr<UIViewController>& root) {
    ATWebImageFetcher::install(); // pictures by address come over the app's HTTP session
    auto window = UIWindow::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    UIApplication::sharedApplication().launch();
    return window;
}

std::shared_ptr<AppDelegate> launchApp() {
    ATWebImageFetcher::install();    // pictures by address come over the app's HTTP session
    IDConversationWiring::install(); // the message rows' services: pictures, upload progress, chat partners
    ATChatFilesWiring::install();    // a tapped file row opens the received-file page
    // The conversation's call button asks for the masked number of the contact.
    IDMT_BaseChatController::virtualPhoneCall() = ATControllerPushHelper::reqForVirtualPhoneWithContactId;
    // Forwarding from the conversation opens the chat list's forwarding page.
    IDConversationServices::shared().makeForwardController =
        [](const std::vector<std::shared_ptr<ATMessageItem>>& messages,
           std::function<void()> finish) -> std::shared_ptr<UIViewController> {
        auto page = std::make_shared<ATForwardMessageController>();
        page->messageList = messages;
        page->forwardMessageFinishBlock = std::move(finish);
        return page;
    };
    // Links in messages get the session only on the hosts the web page screen trusts: one setting for both.
    IDMessageLinkOpener::serviceWebHosts() = ATWebViewController::serviceWebHosts();
    static std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    UIApplication::sharedApplication().setDelegate(delegate);
    UIApplication::sharedApplication().launch();
    return delegate;
}

int runHost(const std::shared_ptr<UIWindow>& window, const HostOptions& options) {
    const bool unattended = options.screenshot || options.script || options.headless;
    if (!unattended && !HostOptions::displayAvailable()) {
        std::fprintf(stderr,
                     "quillory: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open.\n"
                     "  A picture of the start screen without a display:  quillory --screenshot window.png\n"
                     "  The window on a virtual display:                  xvfb-run -a quillory\n"
                     "  A scripted run (see docs/host.md):                quillory --script steps.txt\n");
        closeApp();
        return 2;
    }
    auto host = HostWindow::open(window, options, closeApp);
    if (!host) {
        std::fprintf(stderr, "quillory: %s\n", host.error().c_str());
        closeApp();
        return 2;
    }
    return host.value()->run();
}

void closeApp() {
    LOG_INFO("Quillory ends");
    // The screens go now, while the services they let go of at the end still exist (not among the statics at exit).
    if (UIWindow* window = UIApplication::sharedApplication().keyWindow())
        window->setRootViewController(nullptr);
    ATDatabaseManager::closeUserTableDatabase();
    Log::flush();
}

// Start-up and shut-down steps of the desktop app.
#include "AppEntry/AppRun.h"

#include "AppEntry/AppDelegate.h"
#include "AppEntry/AppWiring.h"

#include "Classes/Manager/ATLoggerManager.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "MainMudule/MessageModule/Chatting/IDConversationFonts.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "host/HostWindow.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/views/UIWindow.h"

#include <cstdio>
#include <cstdlib>

// Carries the process from an empty sandbox to its clean end. The folders come first because
// logging and the stored state write into them; then a service is chosen, and a window is launched
// either bare or through the application delegate. chooseService and closeApp share one raw
// pointer to the embedded service, whose owner is the caller. runHost hands closeApp to the host
// window and calls it itself when no window opens, while releaseApp takes the view tree apart.
bool prepareSandbox() {
    for (const std::string& folder :
         {Sandbox::documents(), Sandbox::library(), Sandbox::preferences(), Sandbox::caches(), Sandbox::tmp()}) {
        if (auto made = NSFileManager::defaultManager().createDirectoryAtPath(folder); !made) {
            // Goes to stderr because the loggers start only after this step. The first folder that
            // fails ends the loop.
            std::fprintf(stderr, "quillory: cannot create %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}

void startLogging() {
    // AppDelegate calls startServer again during launch, so it has to bear a repeated call.
    ATLoggerManager::startServer();
    const std::string version =
        NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("?");
    LOG_INFO("Quillory {} started, sandbox {}", version, Sandbox::home());
    std::printf("quillory: sandbox %s\n", Sandbox::home().c_str());
    std::printf("quillory: log written to %s\n", ATLoggerManager::getCurrentLogFilePath().c_str());
}

namespace {

// The embedded service chooseService started (owned by its caller), for closeApp to stop.
ATEmbeddedService* startedService = nullptr;

} // namespace

Result<std::unique_ptr<ATEmbeddedService>, std::string> chooseService() {
    // A variable that is set but empty counts as unset and leads to the embedded service.
    if (const char* host = std::getenv("QUILLORY_SERVICE_HOST"); host && *host) {
        const char* port = std::getenv("QUILLORY_SERVICE_PORT");
        // The fallback "9410" serves this message only; nothing here passes a port on.
        std::printf("quillory: service %s:%s (from QUILLORY_SERVICE_HOST)\n", host, port && *port ? port : "9410");
        LOG_INFO("service {} from the environment", host);
        // A success holding null: no embedded service was needed. Callers must tell it apart from
        // the failure result, which carries the reason.
        return std::unique_ptr<ATEmbeddedService>();
    }
    // A local run goes on from the last run's service: its chats, roles and wallet stay across launches.
    auto started =
        ATEmbeddedService::start(ATEmbeddedService::defaultFixturesFolder(), ATEmbeddedService::defaultStateFolder());
    if (!started)
        return failure(started.error());
    // Taken before the move below; the object's address stays the same when ownership passes to
    // the caller. The caller must keep it alive until closeApp has run, or this pointer dangles.
    startedService = started.value().get();
    std::printf("quillory: %s\n", started.value()->summary().c_str());
    LOG_INFO("{}", started.value()->summary());
    return std::move(started.value());
}

// Builds the window itself and sets no application delegate, so unlike launchApp it does not set
// up AppDelegate's start-up sequence.
std::shared_ptr<UIWindow> showInKeyWindow(const std::shared_ptr<UIViewController>& root) {
    AppWiring::installImageService();
    auto window = UIWindow::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    UIApplication::sharedApplication().launch();
    return window;
}

std::shared_ptr<AppDelegate> launchApp(const nlohmann::json& launchOptions) {
    AppWiring::installAll();
    IDConversationFonts::prepareAhead();
    auto delegate = std::make_shared<AppDelegate>();
    // Set before launch, which is what calls the delegate's start-up method. The local shared_ptr
    // keeps it alive meanwhile.
    UIApplication::sharedApplication().setDelegate(delegate);
    UIApplication::sharedApplication().launch(launchOptions);
    return delegate;
}

void releaseApp(std::shared_ptr<AppDelegate> delegate) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!delegate)
        return;
    if (auto window = delegate->window()) {
        if (auto root = window->rootViewController()) {
            if (root->presentedViewController())
                root->dismissViewControllerAnimated(false);
            window->setRootViewController(nullptr);
        }
        // A copy, because removeFromSuperview changes the window's own list while the loop runs.
        const auto views = window->subviews();
        for (const auto& view : views)
            view->removeFromSuperview();
    }
    UIApplication::sharedApplication().setDelegate(nullptr);
    // Drops this function's reference only. The caller has to move its own in for the delegate to
    // be destroyed here.
    delegate.reset();
    // Work still queued holds controllers too (delayed steps keep their page alive): it goes now, while everything
    // it may touch on release still exists.
    RunLoop::main().discardPendingWork();
}

int runHost(const std::shared_ptr<UIWindow>& window, const HostOptions& options) {
    // Any one of the three options is enough to run without a display.
    const bool unattended = options.screenshot || options.script || options.headless;
    if (!unattended && !HostOptions::displayAvailable()) {
        std::fprintf(stderr,
                     "quillory: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open.\n"
                     "  A picture of the start screen without a display:  quillory --screenshot window.png\n"
                     "  The window on a virtual display:                  xvfb-run -a quillory\n"
                     "  A scripted run (see docs/host.md):                quillory --script steps.txt\n");
        // No host exists yet to call closeApp, so both early exits do it before they return 2.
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
    // A failed write is only logged, so the database, the service and the log are still closed.
    if (!NSUserDefaults::standardUserDefaults().synchronize())
        LOG_ERROR("the user defaults could not be written at the end");
    ATDatabaseManager::closeUserTableDatabase();
    // Null when the service came from the environment or never started.
    if (startedService)
        startedService->stop();
    // Last, so that lines logged by the steps above are written too.
    Log::flush();
}

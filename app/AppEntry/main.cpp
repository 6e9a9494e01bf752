// Process entry of the Quillory app: the sandbox and the loggers, the service, the key window with the root
// controller, then the desktop host's window until the app ends (see AppRun.h, docs/host.md).
#include "AppEntry/AppDelegate.h"
#include "AppEntry/AppRun.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"
#include "host/HostWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
    RunLoop::main();                // claims the main thread before anything else runs
    HostWindow::prepareProcess();   // the environment SDL reads, while this is the only thread
    at_installScreenWideDefaults(); // the presentation rule and orientation defaults, before any screen exists

    auto options = HostOptions::parse(argc, argv);
    if (!options || options.value().help) {
        std::fputs(HostOptions::usage("quillory").c_str(), options ? stdout : stderr);
        if (!options)
            std::fprintf(stderr, "quillory: %s\n", options.error().c_str());
        return options ? 0 : 2;
    }
    if (!prepareSandbox())
        return 1;
    startLogging();
    auto service = chooseService(); // the embedded fake service unless QUILLORY_SERVICE_HOST is set
    if (!service) {
        std::fprintf(stderr, "quillory: %s\n", service.error().c_str());
        return 1;
    }
    auto delegate = launchApp(); // the composition root's installs, then the application delegate's start-up
    const int code = runHost(delegate->window(), options.value());
    releaseApp(std::move(delegate)); // the view tree before the process-wide objects it uses
    ProcessEnd::settleBackgroundWork();
    ProcessEnd::runEndSteps();
    return code;
}

// Process entry of the Quillory app: sets up the sandbox and logging, then runs the main loop.
//
// At this stage the app has no screens yet: it prepares its sandbox under QUILLORY_HOME, starts the loggers, writes
// its first log line and tells where the log went.
#include <cstdio>
#include <string>

#include "Classes/Manager/ATLoggerManager.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/FileLogger.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

int main(int, char**) {
    RunLoop::main();                // claims the main thread before anything else runs
    at_installScreenWideDefaults(); // the presentation rule and orientation defaults, before any screen exists

    // Every folder of the sandbox is made up front so that later writes can assume it.
    for (const std::string& folder :
         {Sandbox::documents(), Sandbox::library(), Sandbox::preferences(), Sandbox::caches(), Sandbox::tmp()}) {
        if (auto made = NSFileManager::defaultManager().createDirectoryAtPath(folder); !made) {
            std::fprintf(stderr, "quillory: cannot create %s\n", folder.c_str());
            return 1;
        }
    }

    ATLoggerManager::startServer();
    const std::string version =
        NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("?");
    LOG_INFO("Quillory {} started, sandbox {}", version, Sandbox::home());
    Log::flush();

    std::printf("quillory: sandbox %s\n", Sandbox::home().c_str());
    std::printf("quillory: log written to %s\n", ATLoggerManager::getCurrentLogFilePath().c_str());
    return 0;
}

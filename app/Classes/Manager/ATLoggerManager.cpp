// The app's logger set-up.
#include "Classes/Manager/ATLoggerManager.h"

#include <limits>

#include "Classes/Manager/ATLogFileManager.h"
#include "Classes/Manager/ATLogFormatter.h"
#include "foundation/ConsoleLogger.h"
#include "foundation/FileLogger.h"
#include "foundation/Log.h"

namespace {
constexpr double kRollingFrequency = 86400; // one file a day
constexpr std::size_t kMaximumLogFiles = 7;
} // namespace

ATLoggerManager::ATLoggerManager() {
    auto console = ConsoleLogger::sharedInstance();
    Log::addLogger(console, LOG_LEVEL_ALL);
    auto formatter = std::make_shared<ATLogFormatter>(true);
    console->setLogFormatter(formatter);

    // Made without a folder, so the files follow the sandbox.
    auto fileManager = std::make_shared<ATLogFileManager>();
    fileLogger_ = std::make_shared<FileLogger>(fileManager);
    fileLogger_->setRollingFrequency(kRollingFrequency);
    fileManager->setMaximumNumberOfLogFiles(kMaximumLogFiles);
    // The largest possible limit leaves the daily roll as what starts a new file, not the size.
    fileLogger_->setMaximumFileSize(std::numeric_limits<std::uint64_t>::max());
    fileLogger_->setLogFormatter(formatter);
    // Added last, once folder, limits and formatter are set, so no line reaches a half-configured
    // file logger.
    Log::addLogger(fileLogger_, LOG_LEVEL_DEBUG);
}

void ATLoggerManager::startServer() {
    // Called for its side effect: the first use runs the constructor, which registers the loggers.
    sharedManager();
}

const std::shared_ptr<ATLoggerManager>& ATLoggerManager::sharedManager() {
    // Each construction registers loggers with Log, so it should happen once; the local static
    // ensures that here even when several threads arrive first together.
    static const std::shared_ptr<ATLoggerManager> shared = std::make_shared<ATLoggerManager>();
    return shared;
}

std::shared_ptr<FileLogger> ATLoggerManager::getCurrentFileLogger() {
    return sharedManager()->fileLogger();
}

std::string ATLoggerManager::getCurrentLogFilePath() {
    return getCurrentFileLogger()->currentLogFilePath();
}

// ATLoggerManager: sets up the app's logging once: the console logger and the rolling file logger, both writing
// the ATLogFormatter line with icons; the file takes error, warning, info and debug, rolls daily, keeps 7 files and
// has no size limit.
//
// The shared manager is made on first use (start-up calls startServer()) and lives for the whole process; its
// accessors are thread-safe.
#pragma once

#include <memory>
#include <string>

class FileLogger;

class ATLoggerManager {
public:
    // Makes the shared manager, and so the loggers. Calling it again changes nothing.
    static void startServer();
    static const std::shared_ptr<ATLoggerManager>& sharedManager();
    // The shared manager's file logger (the log upload lists its files and folder).
    static std::shared_ptr<FileLogger> getCurrentFileLogger();
    // The path of the file logger's current file.
    static std::string getCurrentLogFilePath();

    const std::shared_ptr<FileLogger>& fileLogger() const { return fileLogger_; }

    ATLoggerManager();
    ATLoggerManager(const ATLoggerManager&) = delete;
    ATLoggerManager& operator=(const ATLoggerManager&) = delete;

private:
    std::shared_ptr<FileLogger> fileLogger_;
};

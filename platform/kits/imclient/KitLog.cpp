// KitLog: the process-wide log sink of the service client library.
#include "kits/imclient/KitLog.h"

#include <memory>
#include <mutex>

namespace imclient {

namespace {

std::mutex& sinkMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::shared_ptr<LogSink>& sinkSlot() {
    static auto* slot = new std::shared_ptr<LogSink>;
    return *slot;
}

} // namespace

void setLogSink(LogSink sink) {
    auto next = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(next);
}

void kitLog(unsigned level, const std::string& line) {
    std::shared_ptr<LogSink> sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = sinkSlot();
    }
    // Called outside the lock, so a sink may log or replace itself.
    if (sink)
        (*sink)(level, line);
}

std::string maskSecret(const std::string& secret) {
    if (secret.size() <= 4)
        return "***";
    return secret.substr(0, 2) + "***" + secret.substr(secret.size() - 2);
}

} // namespace imclient

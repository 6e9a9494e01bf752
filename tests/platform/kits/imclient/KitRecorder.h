// KitRecorder: delegates for the service client that record every call and let a test wait for one.
//
// The library calls these on its I/O thread; the test thread waits on a condition variable for an event that
// the service is about to cause (never for a timer: time-outs are driven by the manual clock).
#pragma once

#include "kits/imclient/IMClientDelegate.h"
#include "kits/imclient/ReqClientDelegate.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct RecordedAnswer {
    std::uint32_t id;
    std::uint32_t code;
    std::string body;
};

class KitRecorder : public ReqClientDelegate, public IMClientDelegate {
public:
    void onResponce(std::uint32_t id, std::uint32_t code, std::string data) override {
        std::lock_guard lock(mutex_);
        answers.push_back({id, code, std::move(data)});
        changed_.notify_all();
    }
    void onNetStat(unsigned state) override {
        std::lock_guard lock(mutex_);
        states.push_back(state);
        changed_.notify_all();
    }
    void onMessage(const std::string& packet) override {
        std::lock_guard lock(mutex_);
        packets.push_back(packet);
        changed_.notify_all();
    }
    void onOtherLogin(const std::string&) override {
        std::lock_guard lock(mutex_);
        ++otherLogins;
        changed_.notify_all();
    }

    // Waits (at most `limit`) until `done` holds; `done` runs under the recorder's lock.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, done);
    }

    // Copies taken under the lock.
    std::vector<RecordedAnswer> answerList() {
        std::lock_guard lock(mutex_);
        return answers;
    }
    std::vector<unsigned> stateList() {
        std::lock_guard lock(mutex_);
        return states;
    }

    // Read these only inside waitUntil's predicate or through the copies above.
    std::vector<RecordedAnswer> answers;
    std::vector<unsigned> states;
    std::vector<std::string> packets;
    int otherLogins = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

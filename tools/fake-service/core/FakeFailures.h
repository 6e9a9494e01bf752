// FakeFailures: the scripted failures of a fake service: "the next `count` calls of this method fail". Each fake asks
// it once per call whether that call is one to fail. Thread-safe (its own lock, never held while calling out).
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fakeservice {

class FakeFailures {
public:
    // The next `count` calls of `method` fail (added to what is already scripted for it).
    void add(const std::string& method, int count) {
        std::lock_guard lock(mutex_);
        scripted_.emplace_back(method, count);
    }
    // Whether this call of `method` is one to fail; a yes uses one of the scripted failures up.
    bool take(const std::string& method) {
        std::lock_guard lock(mutex_);
        for (auto& [name, left] : scripted_) {
            if (name == method && left > 0) {
                --left;
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        scripted_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, int>> scripted_;
};

} // namespace fakeservice

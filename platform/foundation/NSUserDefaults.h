// NSUserDefaults: small typed settings that survive relaunches, kept in <preferences>/<bundle id>.json.
//
// Two domains are searched in order: the stored values, then the registered defaults (registerDefaults, memory
// only, never written). Every change is written through to the file at once (atomically); synchronize() retries a
// write that failed and reports the outcome. The file is read on first use and again after the sandbox home changes
// or resetForTesting() (a relaunch). A file that cannot be read as our format is moved aside to
// "<file>.unreadable" (kept, never deleted) and the store starts empty.
//
// Typed getters and wrong types: a value of another type reads as absent. The optional getters (stringForKey,
// dataForKey, arrayForKey, dictionaryForKey) answer std::nullopt; the scalar getters answer the platform's default:
//   boolForKey     false   (accepts true/false and numbers; non-zero is true)
//   integerForKey  0       (accepts integer numbers and doubles within range, cut toward zero)
//   doubleForKey   0.0     (accepts any number)
// Texts are never read as numbers or flags. Bytes (setData) are their own type and read back only with dataForKey.
// setDouble ignores NaN and infinities, which the JSON file cannot hold.
// Thread-safe: every member takes the store's lock. NOTE: a failed write is logged while that lock is held, so a
// logger must never read user defaults.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class NSUserDefaults {
public:
    static NSUserDefaults& standardUserDefaults();

    // The value of `key` as JSON (bytes come back as a binary value); std::nullopt when absent.
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<std::vector<uint8_t>> dataForKey(const std::string& key) const;
    std::optional<nlohmann::json> arrayForKey(const std::string& key) const;
    std::optional<nlohmann::json> dictionaryForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    // Stores a JSON value (a null value removes the key). Binary values are stored as bytes.
    void setObject(const nlohmann::json& value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setData(const std::vector<uint8_t>& value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Merges `dictionary` (a JSON object) into the registered defaults; other values are ignored.
    void registerDefaults(const nlohmann::json& dictionary);

    // Writes pending changes; true when the file on disk holds every stored value.
    [[nodiscard]] bool synchronize();

    // Forgets everything held in memory (registered defaults included) and reads the file again, as a new launch
    // of the app would.
    void resetForTesting();

    // Where the values are kept.
    std::string filePath() const;

private:
    NSUserDefaults() = default;
    void ensureLoadedLocked() const;
    void loadLocked() const;
    const nlohmann::json* findLocked(const std::string& key) const;
    void changedLocked();
    bool writeLocked();

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable uint64_t generation_ = 0;
    mutable std::string path_;
    mutable nlohmann::json values_ = nlohmann::json::object();     // stored domain
    mutable nlohmann::json registered_ = nlohmann::json::object(); // registration domain
    mutable bool dirty_ = false;
};

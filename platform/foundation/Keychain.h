// Keychain: generic-password items by (service, account), the stand-in for the platform keychain.
//
// Items are kept in <library>/Keychain/keychain.json: the folder has mode 0700 and the file 0600, and every change
// rewrites the file atomically before the call returns. A change that cannot be written is undone in memory and
// reported, so memory and disk never disagree. Secrets are never logged; error messages name the file, never an
// item's data. The file is read on first use and again after the sandbox home changes or resetForTesting(). A file
// that cannot be read as our format is moved aside to "keychain.json.unreadable" (kept, never deleted) and the
// keychain starts empty. Thread-safe: every member takes the keychain's lock. NOTE: a failed write is logged while
// that lock is held, so a logger must never use the keychain.
#pragma once

#include "foundation/Result.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

struct KeychainError {
    enum class Code { InvalidArgument, WriteFailed };
    Code code = Code::WriteFailed;
    std::string message;
};

template <class T>
using KeychainResult = Result<T, KeychainError>;

class Keychain {
public:
    static Keychain& shared();

    // Stores `secret` (any bytes) for the item, replacing an earlier value. An empty service or account is refused.
    [[nodiscard]] KeychainResult<void> setPassword(const std::string& service, const std::string& account,
                                                   const std::string& secret);
    // The item's secret; std::nullopt when there is no such item.
    std::optional<std::string> password(const std::string& service, const std::string& account) const;
    // Removes the item; removing an item that does not exist succeeds.
    [[nodiscard]] KeychainResult<void> deletePassword(const std::string& service, const std::string& account);

    // Forgets what is held in memory and reads the file again on next use, as a new launch would.
    void resetForTesting();

    // Where the items are kept.
    std::string filePath() const;

private:
    Keychain() = default;
    void ensureLoadedLocked() const;
    bool writeLocked(std::string& error);

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable uint64_t generation_ = 0;
    mutable std::string path_;
    mutable std::map<std::pair<std::string, std::string>, std::string> items_;
};

// The keychain stand-in: generic-password items in a private JSON file, rewritten atomically on every change.
//
// File format (our own): {"format":"quillory.keychain","version":1,
//                         "items":[{"service":"...","account":"...","data":"<base64 of the secret>"}]}.
// Protection comes from the file's mode (0600) inside a 0700 folder, as the sandbox is the app's alone.
#include "foundation/Keychain.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr const char* kFormat = "quillory.keychain";
constexpr int kVersion = 1;

// Worked out afresh on each call, because the library folder can change while the process runs.
std::string folderPath() {
    return Sandbox::library() + "/Keychain";
}

// Clears a buffer that held secrets before its memory is given back.
void wipe(std::string& text) {
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace

// The static local is built on the first call, and C++ makes that thread-safe, so callers share
// one lock and one set of items.
Keychain& Keychain::shared() {
    static Keychain keychain;
    return keychain;
}

std::string Keychain::filePath() const {
    std::lock_guard lock(mutex_);
    // path_ is only set by a load, so asking for the path has to load first.
    ensureLoadedLocked();
    return path_;
}

// The caller must already hold mutex_, which is not recursive. The method is const so that reads
// can trigger a load, which is why the fields it fills are mutable. It does nothing while the
// loaded state still belongs to the current sandbox generation.
void Keychain::ensureLoadedLocked() const {
    uint64_t generation = Sandbox::generation();
    if (loaded_ && generation == generation_)
        return;
    // Set before the file is touched, so each early return below also counts as loaded. A failed
    // read is therefore not tried again until the generation changes or resetForTesting() runs.
    loaded_ = true;
    generation_ = generation;
    // Cleared before any early return, so items from an earlier sandbox home can't show up in the
    // new one.
    items_.clear();
    path_ = folderPath() + "/keychain.json";

    auto& files = NSFileManager::defaultManager();
    if (!files.fileExistsAtPath(path_))
        return;
    auto attributes = files.attributesOfItemAtPath(path_);
    // Any group or other bit triggers the repair: 0644 & 077 is 044, so the mode is reset, while
    // 0600 & 077 is 0 and is left alone.
    if (attributes && (attributes->permissions & 077) != 0)
        (void)files.setPermissions(path_, 0600);
    auto text = files.stringContentsAtPath(path_);
    if (!text) {
        // Unreadable now: leave the file alone, answer nothing.
        LOG_ERROR("cannot read keychain: {} ({})", text.error().message, path_);
        return;
    }
    auto parsed = Json::parse(*text);
    wipe(*text);
    // This points into parsed, so parsed has to stay alive until the loop below has finished.
    const nlohmann::json* items = parsed ? Json::getArray(*parsed, "items") : nullptr;
    // A missing format compares unequal to the expected name, and a missing version becomes 0, so
    // both make the file invalid.
    bool valid = items && Json::getString(*parsed, "format") == std::string(kFormat) &&
                 Json::getInt64(*parsed, "version").value_or(0) >= 1;
    if (!valid) {
        // Keep the unreadable file for inspection; the next write would otherwise replace it.
        std::string aside = path_ + ".unreadable";
        // Clears the name for the move, so only the latest unreadable file is kept.
        if (files.fileExistsAtPath(aside))
            (void)files.removeItemAtPath(aside);
        auto moved = files.moveItemAtPath(path_, aside);
        LOG_ERROR("keychain file {} is unreadable; {} and starting empty", path_,
                  moved.ok() ? "moved it to " + aside : "could not move it aside (" + moved.error().message + ")");
        return;
    }
    for (const auto& item : *items) {
        auto service = Json::getString(item, "service");
        auto account = Json::getString(item, "account");
        auto data = Json::getString(item, "data");
        // One malformed entry is skipped without giving up the rest. It never enters items_, so
        // the next write leaves it out.
        if (!service || !account || !data)
            continue;
        auto bytes = Base64::decode(*data);
        if (!bytes)
            continue;
        // If the file repeats a service and account pair, the later entry wins.
        items_[{*service, *account}] = std::string(bytes->begin(), bytes->end());
        std::memset(bytes->data(), 0, bytes->size());
    }
}

// Writes the whole of items_, so the caller makes its change first, with the lock held and the
// load done. On false, error holds the reason and the caller must undo that change.
bool Keychain::writeLocked(std::string& error) {
    auto& files = NSFileManager::defaultManager();
    std::string folder = folderPath();
    auto made = files.createDirectoryAtPath(folder, true, 0700);
    if (!made) {
        error = made.error().message;
        return false;
    }
    (void)files.setPermissions(folder, 0700);

    nlohmann::json items = nlohmann::json::array();
    // The map is ordered, so items are written sorted by service and then account.
    for (const auto& [key, secret] : items_)
        items.push_back({{"service", key.first}, {"account", key.second}, {"data", Base64::encode(secret)}});
    nlohmann::json file = {{"format", kFormat}, {"version", kVersion}, {"items", std::move(items)}};
    std::string text = Json::dump(file);
    // Drops the JSON tree, which also holds the encoded secrets, before the file is written.
    file = nullptr;
    auto written = files.writeAtomically(path_, text, 0600);
    // Comes before the result check so that it runs on failure too.
    wipe(text);
    if (!written) {
        error = written.error().message + " (" + written.error().path + ")";
        LOG_ERROR("cannot write keychain: {}", error); // names the file only, never an item
        return false;
    }
    return true;
}

KeychainResult<void> Keychain::setPassword(const std::string& service, const std::string& account,
                                           const std::string& secret) {
    if (service.empty() || account.empty())
        return failure(KeychainError{KeychainError::Code::InvalidArgument, "an item needs a service and an account"});
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    auto key = std::make_pair(service, account);
    auto it = items_.find(key);
    // An optional tells a new item apart from one whose stored secret was empty, which the
    // rollback below depends on.
    std::optional<std::string> previous;
    if (it != items_.end())
        previous = it->second;
    items_[key] = secret;
    std::string error;
    if (!writeLocked(error)) {
        // Puts memory back as it was: the old secret returns, or an item that did not exist before
        // is removed.
        if (previous)
            items_[key] = std::move(*previous);
        else
            items_.erase(key);
        return failure(KeychainError{KeychainError::Code::WriteFailed, "cannot write keychain: " + error});
    }
    return {};
}

std::optional<std::string> Keychain::password(const std::string& service, const std::string& account) const {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    auto it = items_.find({service, account});
    if (it == items_.end())
        return std::nullopt;
    // Returns a copy made under the lock. An item stored with an empty secret gives an empty
    // string, not std::nullopt.
    return it->second;
}

KeychainResult<void> Keychain::deletePassword(const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    auto it = items_.find({service, account});
    // Nothing changed, so the file is not rewritten.
    if (it == items_.end())
        return {};
    // Taken out before the erase, which invalidates the iterator, so that a failed write can
    // restore it.
    std::string previous = std::move(it->second);
    items_.erase(it);
    std::string error;
    if (!writeLocked(error)) {
        items_[{service, account}] = std::move(previous);
        return failure(KeychainError{KeychainError::Code::WriteFailed, "cannot write keychain: " + error});
    }
    return {};
}

void Keychain::resetForTesting() {
    std::lock_guard lock(mutex_);
    // Only memory is dropped. The file stays, and the next call that needs items loads it again.
    loaded_ = false;
    items_.clear();
}

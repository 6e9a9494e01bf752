// User defaults: a stored domain written through to a JSON file, over a registration domain kept in memory.
//
// File format (our own): {"format":"quillory.defaults","version":1,"values":{...},"data":{"key":"<base64>"}}.
// "values" holds the JSON values as they are; byte values, which JSON cannot tell from texts, sit apart in "data".
#include "foundation/NSUserDefaults.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <cmath>
#include <limits>

namespace {

// Keeps one process-wide store of settings in memory and mirrors its stored half to disk. Each
// public method takes the mutex and then works through the Locked helpers, which expect it to be
// held already. Those helpers first check that the cached values belong to the current sandbox and
// load them if not. Getters look a key up and copy the result out before the lock is released.
// Setters funnel into setObject, which changes the map and rewrites the whole file before
// returning.
constexpr const char* kFormat = "quillory.defaults";
constexpr int kVersion = 1;

// Moves an unreadable file aside so a later write cannot destroy what it held.
void setAside(const std::string& path) {
    auto& files = NSFileManager::defaultManager();
    // There is one aside name per defaults file, so a second unreadable file replaces the one set
    // aside earlier.
    std::string aside = path + ".unreadable";
    if (files.fileExistsAtPath(aside))
        (void)files.removeItemAtPath(aside);
    auto moved = files.moveItemAtPath(path, aside);
    LOG_ERROR("user defaults file {} is unreadable; {} and starting empty", path,
              moved.ok() ? "moved it to " + aside : "could not move it aside (" + moved.error().message + ")");
}

} // namespace

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
    static NSUserDefaults defaults;
    return defaults;
}

std::string NSUserDefaults::filePath() const {
    // Loading comes first because path_ is filled by loadLocked, and a sandbox change moves it.
    // Asking for the path can therefore read the file.
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    return path_;
}

// Caller holds mutex_. Every access passes through here before touching values_ or path_, so a
// sandbox switch takes effect on the next call. The mutex is not recursive, so nothing reached
// from here may call a public member.
void NSUserDefaults::ensureLoadedLocked() const {
    uint64_t generation = Sandbox::generation();
    if (loaded_ && generation == generation_)
        return;
    if (loaded_)
        registered_ = nlohmann::json::object(); // a new sandbox is a new launch
    generation_ = generation;
    loadLocked();
}

void NSUserDefaults::loadLocked() const {
    // Set before anything can fail: a missing or unreadable file counts as loaded and empty, and
    // is not tried again on each lookup.
    loaded_ = true;
    dirty_ = false;
    values_ = nlohmann::json::object();
    path_ = Sandbox::preferences() + "/" + NSBundle::mainBundle().bundleIdentifier() + ".json";
    auto& files = NSFileManager::defaultManager();
    if (!files.fileExistsAtPath(path_))
        return;
    auto text = files.stringContentsAtPath(path_);
    if (!text) {
        // Unreadable now (permissions, I/O): keep the file untouched and start empty.
        LOG_ERROR("cannot read user defaults: {} ({})", text.error().message, path_);
        return;
    }
    auto parsed = Json::parse(*text);
    // Short-circuit order matters: the lookups run only on a parsed object. A missing version
    // reads as 0 and fails, while 1 or anything higher passes. "values" is required; "data" may be
    // absent.
    bool valid = parsed && parsed->is_object() && Json::getString(*parsed, "format") == std::string(kFormat) &&
                 Json::getInt64(*parsed, "version").value_or(0) >= 1 && Json::getObject(*parsed, "values");
    if (!valid) {
        setAside(path_);
        return;
    }
    values_ = *Json::getObject(*parsed, "values");
    if (const nlohmann::json* data = Json::getObject(*parsed, "data")) {
        for (auto it = data->begin(); it != data->end(); ++it) {
            if (!it.value().is_string())
                continue;
            // Runs after values_ is filled, so a key present in both sections ends up as bytes.
            // Entries that do not decode are skipped without rejecting the rest.
            if (auto bytes = Base64::decode(it.value().get_ref<const std::string&>()))
                values_[it.key()] = nlohmann::json::binary(std::move(*bytes));
        }
    }
}

// The pointer aims into values_ or registered_, so it is good only while the lock is held and
// neither map changes. The stored domain wins whatever its type: with the text "5" stored over a
// registered 5, integerForKey answers 0, not 5.
const nlohmann::json* NSUserDefaults::findLocked(const std::string& key) const {
    ensureLoadedLocked();
    if (const nlohmann::json* v = Json::find(values_, key))
        return v;
    return Json::find(registered_, key);
}

// Rebuilds the complete file from values_, so the cost of one change grows with the whole store.
// With a = 1 and b = bytes, a lands in "values" and b in "data"; loadLocked joins them again.
// Registered defaults are left out.
bool NSUserDefaults::writeLocked() {
    nlohmann::json values = nlohmann::json::object();
    nlohmann::json data = nlohmann::json::object();
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        if (it.value().is_binary()) {
            const auto& bytes = it.value().get_binary();
            data[it.key()] = Base64::encode(bytes.data(), bytes.size());
        } else {
            values[it.key()] = it.value();
        }
    }
    nlohmann::json file = {
        {"format", kFormat}, {"version", kVersion}, {"values", std::move(values)}, {"data", std::move(data)}};
    // The folder may have been removed since the file was read (a cleared cache, a test): make it again.
    (void)NSFileManager::defaultManager().createDirectoryAtPath(path_.substr(0, path_.find_last_of('/')));
    auto written = NSFileManager::defaultManager().writeAtomically(path_, Json::dump(file, 2) + "\n");
    // The only place that clears dirty_ after a change, and only on success, which is what lets
    // synchronize() retry.
    dirty_ = !written.ok();
    if (!written)
        LOG_ERROR("cannot write user defaults: {} ({})", written.error().message, path_);
    return written.ok();
}

void NSUserDefaults::changedLocked() {
    dirty_ = true;
    // Written through at once: a crash or a missing synchronize() must not lose a setting. A failure stays dirty
    // and the next change or synchronize() tries again.
    (void)writeLocked();
}

std::optional<nlohmann::json> NSUserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v)
        return std::nullopt;
    return *v;
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return v->get<std::string>();
}

std::optional<std::vector<uint8_t>> NSUserDefaults::dataForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_binary())
        return std::nullopt;
    const auto& bytes = v->get_binary();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<nlohmann::json> NSUserDefaults::arrayForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_array())
        return std::nullopt;
    return *v;
}

std::optional<nlohmann::json> NSUserDefaults::dictionaryForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_object())
        return std::nullopt;
    return *v;
}

// A number counts by its exact value: 0.5 is true here although integerForKey cuts it to 0. Texts,
// arrays and objects are false, even "true".
bool NSUserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0.0;
    return false;
}

int64_t NSUserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_number())
        return 0;
    // A number that toInt64 cannot give as an int64_t becomes 0, the same answer as an absent key;
    // objectForKey tells the two apart.
    return Json::toInt64(*v).value_or(0);
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = findLocked(key);
    if (!v || !v->is_number())
        return 0.0;
    // Integers beyond 2^53 are rounded: 9007199254740993 reads as 9007199254740992.
    return v->get<double>();
}

void NSUserDefaults::setObject(const nlohmann::json& value, const std::string& key) {
    if (value.is_null() || value.is_discarded()) {
        // Must run before the lock below is taken, since removeObjectForKey locks the same
        // non-recursive mutex. A discarded value is what nlohmann yields for a failed parse
        // without exceptions.
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    values_[key] = value;
    // No comparison with the old value is made, so storing an equal one still rewrites the file.
    changedLocked();
}

void NSUserDefaults::setString(const std::string& value, const std::string& key) {
    setObject(value, key);
}
void NSUserDefaults::setData(const std::vector<uint8_t>& value, const std::string& key) {
    // The binary wrapper is needed: a plain byte vector would convert to a JSON array of numbers,
    // which dataForKey does not accept.
    setObject(nlohmann::json::binary(value), key);
}
void NSUserDefaults::setBool(bool value, const std::string& key) {
    setObject(value, key);
}
void NSUserDefaults::setInteger(int64_t value, const std::string& key) {
    setObject(value, key);
}
void NSUserDefaults::setDouble(double value, const std::string& key) {
    // JSON has no text for NaN or infinity; such a value would come back as null, so it is not stored.
    if (!std::isfinite(value))
        return;
    setObject(value, key);
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    // Only the stored domain is touched, so a registered default for the key shows through again.
    // An absent key costs no write.
    if (values_.erase(key) == 0)
        return;
    changedLocked();
}

void NSUserDefaults::registerDefaults(const nlohmann::json& dictionary) {
    if (!dictionary.is_object())
        return;
    std::lock_guard lock(mutex_);
    // Needed before merging: after a sandbox change, the next access would otherwise clear
    // registered_ and lose what was just added.
    ensureLoadedLocked();
    // Merges key by key at the top level; a later registration replaces the earlier value, nested
    // objects included. Nothing becomes dirty, as this domain is not saved.
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
        registered_[it.key()] = it.value();
}

bool NSUserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    ensureLoadedLocked();
    // With nothing pending, true is answered without touching the disk.
    if (!dirty_)
        return true;
    return writeLocked();
}

// Leaves the file alone, so changes whose write failed are lost here.
void NSUserDefaults::resetForTesting() {
    std::lock_guard lock(mutex_);
    registered_ = nlohmann::json::object();
    values_ = nlohmann::json::object();
    loaded_ = false; // read again on next use, from whatever sandbox is current then
    dirty_ = false;
}

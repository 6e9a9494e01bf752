// The app bundle: Info.json values and resource lookup inside the resource folder.
#include "foundation/NSBundle.h"

#include "foundation/Json.h"
#include "foundation/Log.h"

#include <cerrno>
#include <cstdlib>

#ifndef QUILLORY_RESOURCE_DIR
// A relative fallback, so it resolves against the process's working directory. It applies only
// when the build has not defined the macro itself.
#define QUILLORY_RESOURCE_DIR "resources"
#endif

namespace {

constexpr const char* kDefaultBundleIdentifier = "com.morvane.quillory";

// A resource name part may not climb out of the resource folder or name an absolute path.
bool safePart(const std::string& part) {
    // Type and directory are optional, so an empty part passes here; pathForResource() refuses an
    // empty name itself.
    if (part.empty())
        return true;
    if (part.front() == '/')
        return false;
    // Compares whole segments between slashes, so "a..b" passes while "images/../x" splits into
    // "images", ".." and "x" and is refused at the second.
    size_t start = 0;
    while (start <= part.size()) {
        size_t slash = part.find('/', start);
        std::string_view segment(part.data() + start, (slash == std::string::npos ? part.size() : slash) - start);
        if (segment == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // A std::string can hold a NUL, but a C path ends at the first one, so the file opened could
    // differ from the name checked.
    return part.find('\0') == std::string::npos;
}

} // namespace

NSBundle& NSBundle::mainBundle() {
    static NSBundle bundle;
    return bundle;
}

NSBundle::NSBundle() {
    // No lock is needed: the object is still being built inside mainBundle()'s static, which other
    // threads wait for.
    loadLocked();
}

// Runs under mutex_, or from the constructor. The mutex is not recursive, so nothing called from
// here may come back to the bundle.
void NSBundle::loadLocked() {
    const char* env = std::getenv("QUILLORY_RESOURCES");
    bool useEnvironment = env && *env && NSFileManager::defaultManager().isDirectoryAtPath(env);
    resourcePath_ = useEnvironment ? env : QUILLORY_RESOURCE_DIR;
    // Drops trailing slashes so that joining with "/" gives one separator ("res//" becomes "res");
    // the size test keeps the root "/" whole.
    while (resourcePath_.size() > 1 && resourcePath_.back() == '/')
        resourcePath_.pop_back();
    // Emptied before reading, so a reload that fails leaves an empty object rather than the values
    // of the former folder.
    info_ = nlohmann::json::object();
    auto text = NSFileManager::defaultManager().stringContentsAtPath(resourcePath_ + "/Info.json");
    if (!text) {
        LOG_WARN("bundle has no readable Info.json: {} ({})", text.error().message, text.error().path);
        return;
    }
    auto parsed = Json::parse(*text);
    if (parsed && parsed->is_object())
        info_ = std::move(*parsed);
    else
        LOG_WARN("bundle Info.json is not a JSON object ({}/Info.json)", resourcePath_);
}

void NSBundle::reload() {
    std::lock_guard lock(mutex_);
    loadLocked();
}

std::string NSBundle::resourcePath() const {
    std::lock_guard lock(mutex_);
    return resourcePath_;
}

nlohmann::json NSBundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    return info_;
}

nlohmann::json NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // The pointer leads into info_, which reload() replaces, so the value is copied out while the
    // lock is still held.
    const nlohmann::json* value = Json::find(info_, key);
    return value ? *value : nlohmann::json();
}

std::optional<std::string> NSBundle::stringForInfoDictionaryKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return Json::getString(info_, key);
}

std::string NSBundle::bundleIdentifier() const {
    // Takes no lock here, since the call locks mutex_ itself and a second lock on the same thread
    // would deadlock. An empty identifier counts as missing.
    auto identifier = stringForInfoDictionaryKey("CFBundleIdentifier");
    return identifier && !identifier->empty() ? *identifier : kDefaultBundleIdentifier;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type) const {
    return pathForResource(name, type, "");
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name, const std::string& type,
                                                     const std::string& directory) const {
    if (name.empty() || !safePart(name) || !safePart(type) || !safePart(directory))
        return std::nullopt;
    // Name and directory may contain subfolders, but a type is only a suffix; a slash in it would
    // turn the name into a folder.
    if (type.find('/') != std::string::npos)
        return std::nullopt;
    std::string path = resourcePath();
    if (!directory.empty())
        path += "/" + directory;
    path += "/" + name;
    // With root "resources", directory "images" and name "logo", both "png" and ".png" give
    // "resources/images/logo.png".
    if (!type.empty())
        path += (type.front() == '.' ? "" : ".") + type;
    bool isDirectory = false;
    if (!NSFileManager::defaultManager().fileExistsAtPath(path, isDirectory) || isDirectory)
        return std::nullopt;
    return path;
}

FileResult<std::vector<uint8_t>> NSBundle::dataForResource(const std::string& name, const std::string& type) const {
    auto path = pathForResource(name, type);
    // A refused name and a missing file give the same ENOENT, with the requested name in place of
    // a full path.
    if (!path)
        return failure(FileError{ENOENT, "no such resource", name + (type.empty() ? "" : "." + type)});
    return NSFileManager::defaultManager().contentsAtPath(*path);
}

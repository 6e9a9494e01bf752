// NSBundle: the app bundle, that is its information values and its resource folder.
//
// The resource folder is QUILLORY_RESOURCES when that names a folder, otherwise the build's QUILLORY_RESOURCE_DIR.
// The information values come from <resources>/Info.json, read once on first use. Thread-safe; the one instance
// lives for the whole process. Resource names never leave the resource folder: a name or type with a ".." part or
// a leading "/" finds nothing.
#pragma once

#include "foundation/NSFileManager.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

class NSBundle {
public:
    static NSBundle& mainBundle();

    // The folder resources are read from.
    std::string resourcePath() const;
    // Info.json as read; an empty object when the file is missing or unreadable.
    nlohmann::json infoDictionary() const;
    // One information value (null when absent), e.g. "CFBundleShortVersionString".
    nlohmann::json objectForInfoDictionaryKey(const std::string& key) const;
    // A text information value; std::nullopt when absent or not text.
    std::optional<std::string> stringForInfoDictionaryKey(const std::string& key) const;
    // "CFBundleIdentifier"; "com.morvane.quillory" when Info.json lacks it, so the files named after it stay stable.
    std::string bundleIdentifier() const;

    // Path of "<name>.<type>" in the resource folder (type may be empty, or carry its dot), std::nullopt when no
    // such file exists. `directory` is a subfolder of the resource folder ("images").
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type) const;
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                               const std::string& directory) const;
    // The bytes of a resource.
    [[nodiscard]] FileResult<std::vector<uint8_t>> dataForResource(const std::string& name,
                                                                   const std::string& type) const;

    // Reads the environment and Info.json again (tests that point QUILLORY_RESOURCES elsewhere).
    void reload();

private:
    NSBundle();
    void loadLocked();

    mutable std::mutex mutex_;
    std::string resourcePath_;
    nlohmann::json info_ = nlohmann::json::object();
};

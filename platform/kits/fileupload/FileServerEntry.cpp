// Reading a file-server list.
#include "kits/fileupload/FileServerEntry.h"

#include "foundation/Json.h"

#include <nlohmann/json.hpp>

// Turns the list text into entries in the array's order, which is the order sendOne tries the
// servers in; an unusable item is dropped without losing the rest.
std::vector<FileServerEntry> FileServerEntry::parseList(const std::string& listText) {
    std::vector<FileServerEntry> entries;
    auto parsed = Json::parse(listText);
    if (!parsed || !parsed->is_array())
        return entries;
    const nlohmann::json& list = *parsed;
    for (const auto& item : list) {
        if (!item.is_object())
            continue;
        FileServerEntry entry;
        // The type check keeps get from throwing: a host that is not text counts as absent, and
        // the ip alone can still carry the entry.
        if (auto it = item.find("host"); it != item.end() && it->is_string())
            entry.host = it->get<std::string>();
        if (auto it = item.find("ip"); it != item.end() && it->is_string())
            entry.ip = it->get<std::string>();
        // Range-checked before narrowing: a port such as 4294967297 must not wrap into a valid one.
        std::optional<std::int64_t> port = Json::getInt64(item, "port");
        // Port 65535 passes while 0 and 65536 drop the item, so the cast below loses nothing.
        if ((entry.host.empty() && entry.ip.empty()) || !port || *port < 1 || *port > 65535)
            continue;
        entry.port = static_cast<int>(*port);
        entries.push_back(std::move(entry));
    }
    return entries;
}

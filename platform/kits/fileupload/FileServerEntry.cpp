// Reading a file-server list.
#include "kits/fileupload/FileServerEntry.h"

#include <nlohmann/json.hpp>

std::vector<FileServerEntry> FileServerEntry::parseList(const std::string& listText)
{
    std::vector<FileServerEntry> entries;
    auto list = nlohmann::json::parse(listText, nullptr, false);
    if (!list.is_array())
        return entries;
    for (const auto& item : list) {
        if (!item.is_object())
            continue;
        FileServerEntry entry;
        if (auto it = item.find("host"); it != item.end() && it->is_string())
            entry.host = it->get<std::string>();
        if (auto it = item.find("ip"); it != item.end() && it->is_string())
            entry.ip = it->get<std::string>();
        if (auto it = item.find("port"); it != item.end() && it->is_number_integer())
            entry.port = it->get<int>();
        if ((entry.host.empty() && entry.ip.empty()) || entry.port < 1 || entry.port > 65535)
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

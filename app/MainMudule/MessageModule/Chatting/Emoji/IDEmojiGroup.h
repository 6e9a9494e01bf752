// IDEmojiGroup: one tab of the emoji panel: its kind, its tab icons and its items. The face group also carries the
// recently used items and the Unicode emoji. A shared record; the panel reads it on the main thread, and the data
// manager replaces `recentData` there only (its lists are built elsewhere and handed over whole).
#pragma once

#include "Classes/Model/IDEmoji.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using IDEmojiList = std::vector<std::shared_ptr<IDEmoji>>;

struct IDEmojiGroup {
    enum : std::int64_t { kTypeFace = 0, kTypeMonkey = 2, kTypeFun = 3, kTypeCollect = 4 };

    std::int64_t type = 0; // 0 face page; any other value a picture page
    std::string groupID;
    std::string groupName;
    std::string groupIcon;
    std::string groupIconHigh;
    std::string groupIconUrl;
    IDEmojiList data; // the group's main items (the named faces of the face group)
    // Face group: the recently used items; missing until the first load (the face page then shows no sections).
    std::optional<IDEmojiList> recentData;
    IDEmojiList emojiData; // face group: the Unicode emoji
    std::uint64_t pageItemCount = 0, pageNumber = 0, rowNumber = 0, colNumber = 0;
};

using IDEmojiGroupPtr = std::shared_ptr<IDEmojiGroup>;
using IDEmojiGroupList = std::vector<IDEmojiGroupPtr>;

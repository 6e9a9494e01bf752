// ATContactProtocol: the four fields every chat partner record offers (conversation id, peer id, name, avatar), as a
// small value made from a contact or from a chat-list row, so that operations taking "a contact" accept either.
#pragma once

#include <cstdint>
#include <string>

#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATContactItem.h"

struct ATContactProtocol {
    std::int64_t groupId = 0;
    std::int64_t contactId = 0;
    std::string nickname;
    std::string avatarUrl;
    // The kind of chat-list row this partner stands for: 0 a chat (every contact), 1 a notice group.
    std::uint64_t categoryType = 0;

    ATContactProtocol() = default;
    ATContactProtocol(const ATContactItem& c)
        : groupId(c.groupId), contactId(c.contactId), nickname(c.nickname()), avatarUrl(c.avatarUrl) {}
    ATContactProtocol(const ATChatListItem& r)
        : groupId(r.groupId), contactId(r.contactId), nickname(r.nickname), avatarUrl(r.avatarUrl),
          categoryType(r.categoryType) {}
};

// ATChatListItem: one row of the message tab, a one-to-one chat (categoryType 0, keyed by the conversation id) or a
// notice group (categoryType 1, keyed by the notice group number), stored in "ChatListTable".
// A plain record owned by whoever made it; no lock.
#pragma once

#include <cstdint>
#include <string>

#include "packages/orm/Binding.h"

struct ATChatListItem {
    enum : std::uint64_t { kCategoryChat = 0, kCategoryNotice = 1 };

    std::int64_t contactId = 0;
    std::int64_t groupId = 0;
    std::uint64_t categoryType = 0;
    std::string nickname;
    std::string community;
    std::string avatarUrl;
    bool sort = false; // pinned
    std::int32_t unReadCount = 0;
    bool markUnRead = false;
    bool audioChat = false;
    std::string content;
    std::int64_t msgid = 0;
    std::uint64_t remindState = 0; // 1: `content` holds the draft the user left
    std::uint64_t msgStatus = 0;
    bool isMyMsg = false;
    bool isRead = false;
    std::int64_t lastMsgTime = 0;
    std::string guid;

    // Not stored: set by the post-connect sync on rows it found already present.
    bool chatlistExisted = false;

    // The eighteen columns in field order; constraint "MUTIPRIMARY" PRIMARY KEY (groupId, categoryType).
    static const orm::Binding<ATChatListItem>& binding();
};

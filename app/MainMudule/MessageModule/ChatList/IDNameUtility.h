// IDNameUtility: the one place the chat screens ask which name to show for a person or a group.
//
// Class-level, no state. The record operations answer the record's nickname (an empty text for no record). The id
// look-ups read the signed-in user's contact records (any thread: single table reads) and answer the nickname of the
// first contact with that user id; without one (or with nobody signed in) they answer kUnknownName.
#pragma once

#include <cstdint>
#include <string>

struct ATContactItem;

class IDNameUtility {
public:
    static inline const std::string kUnknownName = "未知用户";

    static std::string selectNameShow(const ATContactItem* contact);
    static std::string selectCompanyListNameShow(const ATContactItem* contact);
    static std::string selectNameShowInDiscussWithModel(const ATContactItem* contact);

    static std::string selectNameShowInPerson(std::int32_t uid);
    static std::string selectNameShowInDiscuss(std::int64_t uid, std::int64_t discussId);
    static std::string selectDiscussionName(std::int64_t discussId);

    // The name of a quoted sender: the stored account's nickname for the member's own uid, else these look-ups.
    // The composition root makes it the rows' `displayName` in the app's conversation context.
    static std::string quotedSenderName(std::int64_t uid, std::int64_t groupId);
    // Makes quotedSenderName the chat cache's name source of the quoted-reply headers.
    static void installAsQuoteNameSource();
};

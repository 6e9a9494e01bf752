// ATContactItem: one chat partner: the peer's user id (`contactId`), the conversation id of the chat with that peer
// (`groupId`), name, phone, avatar, contact group and two pinyin search keys of the name; stored in
// "ContactListTable" keyed by (contactId, groupId). A shared record without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

struct ATContactItem {
    std::string phone;
    std::int64_t branchId = 0;
    bool isDelete = false; // not stored
    std::string mSearchPinYin;
    std::string mSearchPinYinHead;
    std::int64_t groupId = 0;
    std::int64_t contactId = 0;
    std::string avatarUrl;

    const std::string& nickname() const { return nickname_; }
    // Stores the name and recomputes both search keys.
    void setNickname(const std::string& name);
    // Recomputes `mSearchPinYin` (the whole name in pinyin) and `mSearchPinYinHead` (the first letter of each
    // character's reading, stopping at the first character without one) from the current name.
    void setUserSearchPinYin();

    // A contact read from the server's object (search keys computed); null when `object` is not an object.
    static std::shared_ptr<ATContactItem> contactWithJson(const nlohmann::json& object);

    static const JsonMapper<ATContactItem>& keyTable();
    // Eight columns; constraint "MUTIPRIMARY" PRIMARY KEY (contactId, groupId). Loading takes both keys from their
    // columns after the name.
    static const orm::Binding<ATContactItem>& binding();

private:
    std::string nickname_;
};

// ATContactItem: one chat partner: the peer's user id (`contactId`), the conversation id of the chat with that peer
// (`groupId`), name, phone, avatar, contact group and two pinyin search keys of the name; stored in
// "ContactListTable" keyed by (contactId, groupId). A shared record without a lock.
//
// The search keys are worked out where search or the store needs them, not when the name is set: pinyin goes
// through ICU's transliterator, whose set-up costs a first caller over 100 ms, and opening a chat sets a name
// without ever searching it.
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
    std::int64_t groupId = 0;
    std::int64_t contactId = 0;
    std::string avatarUrl;

    const std::string& nickname() const { return nickname_; }
    // Stores the name; the search keys follow it from now on (worked out when read, see below).
    void setNickname(const std::string& name);
    // Works out both search keys from the current name and keeps them, so later reads are plain copies.
    void setUserSearchPinYin();

    // The whole name in pinyin ("张三" gives "zhangsan"). Kept keys (stored, loaded or set up by
    // setUserSearchPinYin) are returned as they are; after setNickname, the key is worked out from the name on each
    // read. Reading changes nothing, so readers on several threads never race.
    std::string searchPinYin() const;
    // The first letter of each character's reading, stopping at the first character without one ("张三" gives
    // "zs"); kept or worked out as searchPinYin().
    std::string searchPinYinHead() const;

    // A contact read from the server's object (search keys computed); null when `object` is not an object.
    static std::shared_ptr<ATContactItem> contactWithJson(const nlohmann::json& object);

    static const JsonMapper<ATContactItem>& keyTable();
    // Eight columns; constraint "MUTIPRIMARY" PRIMARY KEY (contactId, groupId). Loading takes both keys from their
    // columns after the name.
    static const orm::Binding<ATContactItem>& binding();

private:
    std::string nickname_;
    std::string mSearchPinYin;
    std::string mSearchPinYinHead;
    bool searchKeysKept_ = true; // the two keys above belong to nickname_
};

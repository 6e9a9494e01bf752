// ATUserProfessionItem: one role (trade) of the member as the server records it, read from the account JSON and kept
// inside the account's row as part of a keyed archive. Plain value; no threading rules of its own.
#pragma once

#include <optional>
#include <string>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

class KeyedArchiver;
class KeyedUnarchiver;

struct ATUserProfessionItem {
    std::optional<std::string> mId;
    std::optional<std::string> uid;
    std::optional<std::string> roleFid;
    std::optional<std::string> roleId;
    std::optional<std::string> ctime;
    std::optional<std::string> isdel;

    bool operator==(const ATUserProfessionItem&) const = default;

    // JSON keys: plain top-level members of one element of "user_profession".
    static const JsonMapper<ATUserProfessionItem>& keyTable();
    // Keyed coding under the keys "mId", "uid", "roleFid", "roleId", "ctime", "isdel"; absent fields stay absent.
    void encodeWithCoder(KeyedArchiver& coder) const;
    static std::optional<ATUserProfessionItem> initWithCoder(const KeyedUnarchiver& coder);
    // The six text columns with `mId` as primary key. No table of either database uses it.
    static const orm::Binding<ATUserProfessionItem>& binding();
};

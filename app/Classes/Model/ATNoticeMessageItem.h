// ATNoticeMessageItem: one system notice (a templated message of a notice group), read from a notice packet or a
// sync page, stored in "NoticeTable" keyed by `messageId`. A shared record without a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

struct ATNoticeMessageItem {
    std::string tplId;
    nlohmann::json tplParamer;  // dictionary, null when absent
    nlohmann::json tplLinkList; // array of dictionaries, null when absent
    nlohmann::json linkParamer; // dictionary, null when absent
    std::string title;
    std::int32_t msgType = 0; // the notice group
    double time = 0;          // seconds since 1970
    std::int64_t messageId = 0;
    bool viewed = false; // not stored
    std::int64_t versionId = 0;
    std::uint64_t messageCode = 0;
    std::string noticeName;
    std::string noticeAvatar;
    bool timeDisplayStatus = false; // not stored

    // Reads a notice packet or sync item whose "content" is already a decoded object; null when `dict` is not one.
    // Elements of "content.tpl_data.key_link" that are not objects are dropped.
    static std::shared_ptr<ATNoticeMessageItem> noticeWithJson(const nlohmann::json& dict);

    // "HH:mm" today, "昨天 HH:mm" yesterday, "EEEE HH:mm" (Chinese weekday) up to 5 whole days back, otherwise
    // "yyyy年MM月dd日 HH:mm"; in the device's time zone.
    std::string displayTime() const;

    static const JsonMapper<ATNoticeMessageItem>& keyTable();
    // Twelve columns, `messageId` the primary key, index "_multiIndexSubfix" on (msgType, messageId).
    static const orm::Binding<ATNoticeMessageItem>& binding();
};

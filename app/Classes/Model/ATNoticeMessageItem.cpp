// Key table, column binding and display time of the notice record.
#include "Classes/Model/ATNoticeMessageItem.h"

#include <cmath>

#include "foundation/NSCalendar.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSLocale.h"
#include "packages/orm/ArchivedJson.h"

namespace {

// Keeps only the dictionaries of a link list; anything that is not an array reads as absent.
nlohmann::json objectsOnly(const nlohmann::json& list) {
    if (!list.is_array())
        return nullptr;
    nlohmann::json out = nlohmann::json::array();
    for (const auto& e : list)
        if (e.is_object())
            out.push_back(e);
    return out;
}

} // namespace

std::shared_ptr<ATNoticeMessageItem> ATNoticeMessageItem::noticeWithJson(const nlohmann::json& dict) {
    auto notice = std::make_shared<ATNoticeMessageItem>();
    if (!keyTable().read(dict, *notice))
        return nullptr;
    if (!notice->tplParamer.is_object())
        notice->tplParamer = nullptr;
    if (!notice->linkParamer.is_object())
        notice->linkParamer = nullptr;
    notice->tplLinkList = objectsOnly(notice->tplLinkList);
    return notice;
}

std::string ATNoticeMessageItem::displayTime() const {
    NSDate when = NSDate::dateWithTimeIntervalSince1970(time);
    NSDate now = NSDate::date();
    NSCalendar calendar;
    NSDateFormatter formatter;
    if (calendar.isDateInSameDayAsDate(when, now)) {
        formatter.setDateFormat("HH:mm");
        return formatter.stringFromDate(when);
    }
    auto yesterday = calendar.dateByAddingUnit(NSCalendarUnit::Day, -1, now);
    if (yesterday && calendar.isDateInSameDayAsDate(when, *yesterday)) {
        formatter.setDateFormat("昨天 HH:mm");
        return formatter.stringFromDate(when);
    }
    // Whole days passed from that moment to now, truncated.
    double days = std::trunc(now.timeIntervalSinceDate(when) / 86400.0);
    if (days > 5) {
        formatter.setDateFormat("yyyy年MM月dd日 HH:mm");
        return formatter.stringFromDate(when);
    }
    formatter.setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    formatter.setDateFormat("EEEE HH:mm");
    return formatter.stringFromDate(when);
}

const JsonMapper<ATNoticeMessageItem>& ATNoticeMessageItem::keyTable() {
    using N = ATNoticeMessageItem;
    static const JsonMapper<ATNoticeMessageItem> table{
        {&N::tplId, {"content.tpl_id"}},
        {&N::tplParamer, {"content.tpl_data"}},
        {&N::tplLinkList, {"content.tpl_data.key_link"}},
        {&N::linkParamer, {"content.link_data"}},
        {&N::title, {"content.title"}},
        {&N::msgType, {"content.msg_type"}},
        {&N::time, {"content.time"}},
        {&N::messageId, {"msgid"}},
        {&N::viewed, {"read_state"}},
        {&N::versionId, {"version"}},
        {&N::messageCode, {"code"}},
        {&N::noticeName, {"content.msg_type_name"}},
        {&N::noticeAvatar, {"content.msg_type_ico"}},
    };
    return table;
}

const orm::Binding<ATNoticeMessageItem>& ATNoticeMessageItem::binding() {
    using N = ATNoticeMessageItem;
    static const auto b = orm::Binding<ATNoticeMessageItem>()
                              .column("tplId", &N::tplId)
                              .blobColumn("tplParamer", &N::tplParamer, orm::archiveJson, orm::unarchiveJson)
                              .blobColumn("tplLinkList", &N::tplLinkList, orm::archiveJson, orm::unarchiveJson)
                              .blobColumn("linkParamer", &N::linkParamer, orm::archiveJson, orm::unarchiveJson)
                              .column("title", &N::title)
                              .column("msgType", &N::msgType)
                              .column("time", &N::time)
                              .column("messageId", &N::messageId)
                              .primaryKey()
                              .column("versionId", &N::versionId)
                              .column("messageCode", &N::messageCode)
                              .column("noticeName", &N::noticeName)
                              .column("noticeAvatar", &N::noticeAvatar)
                              .index("_multiIndexSubfix", {"msgType", "messageId"});
    return b;
}

// ATDateHelper: the texts screens show for a time (fixed formats, chat-list time, relative times, dotted dates).
//
// Class-level operations only, callable from any thread. A time input is the decimal text of seconds since 1970
// (fractions allowed); text that is not a number, the empty text and a number beyond +-1e14 s (past what a calendar
// can show) read as 0, that is 1970-01-01 00:00:00 UTC. Dates are shown in the device time zone with the device
// locale, on one shared Gregorian calendar whose weeks start on Monday; "now" is the foundation clock's wall time.
// The shared calendar and formatter are made once and follow later changes of the device time zone.
#pragma once

#include <string>
#include <string_view>

#include "foundation/NSCalendar.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"

class ATDateHelper {
public:
    // The time formatted with the pattern of `type`: 1 "yyyy-MM-dd", 2 "HH:mm:ss", 3 "HH:mm", 4 "yyyy-MM",
    // 5 "MM-dd HH:mm:ss", 6 "MM-dd HH:mm", 7 "yyyy-MM-dd HH:mm:ss", any other value "yyyy-MM-dd HH:mm".
    static std::string dateWithTimestamp(std::string_view timestamp, long type);

    // "2024年3月7日 09:05".
    static std::string dateForChineseWithTimestamp(std::string_view timestamp);

    // The chat-list time: "09:05" today, "昨天 21:07" yesterday, "星期三" another day of the current week (the week
    // of the year and the year it belongs to both equal now's), else "2024-03-07".
    static std::string cellDisplayTime(std::string_view timestamp);

    // "刚刚", "5分钟前", "2小时前", "3天前", "1月前" (30 days) or "1年前" (360 days) before now.
    static std::string timeForActivityLuckyDisplay(std::string_view timestamp);

    // Today relative ("刚刚", "5分钟前", "2小时前"), "昨天 21:07", "一天前 21:07" (the day before yesterday), else
    // "2024-03-07".
    static std::string timeForVideoCommentsListDisplay(std::string_view timestamp);

    // "3月7日 周四".
    static std::string orderDisplayTime(std::string_view timestamp);

    // "周日" for 1 ... "周六" for 7; the empty text for any other number.
    static std::string weekTranslateWithWeekday(long weekday);

    // "2024.3.7", or "2024.3.7 09:05" with `existTime`.
    static std::string commonDisplayTime(std::string_view timestamp, bool existTime);

    static bool isSameDay(std::string_view timestamp1, std::string_view timestamp2);
    static bool isSameMonth(std::string_view timestamp1, std::string_view timestamp2);

    // The shared calendar (first weekday Monday) and the shared "yyyy-MM-dd" formatter; both are thread-safe.
    static NSCalendar& mCalendar();
    static NSDateFormatter& mDateFormatter();

    // The date a time input stands for (the reading rule above).
    static NSDate dateFromTimestamp(std::string_view timestamp);
};

// The date display rules, on one shared calendar and one shared formatter for the list times.
#include "Shared/ATDateHelper.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Beyond this many seconds from 1970 a calendar can no longer place the date (ICU stops near 5.8e12 s; 1e14 is
// a round bound that keeps every later computation finite).
constexpr double kLargestTimestamp = 1e14;

NSDate now() {
    return NSDate::date();
}

bool sameDay(const NSDateComponents& a, const NSDateComponents& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The "HH:mm" clock text: two digits each, as 09:05.
std::string clockText(const NSDateComponents& c) {
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d", c.hour, c.minute);
    return out;
}

// The integer value of a text as the platform reads it: leading blanks, a sign and digits; saturates.
int intValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

// A formatted "yyyy-MM-dd[ HH:mm]" text rewritten with year, month and day as integers. With `withTime` the date
// part is the first blank-separated piece and the time part the last. `dateFormat` takes the three integers (and a
// trailing text); the empty text when the date part is not three "-"-separated pieces.
std::string rewriteDate(const std::string& formatted, bool withTime, const char* dateFormat) {
    std::string_view datePart = formatted;
    std::string_view timePart;
    if (withTime) {
        const auto pieces = split(formatted, ' ');
        datePart = pieces.front();
        timePart = pieces.back();
    }
    const auto fields = split(datePart, '-');
    if (fields.size() != 3)
        return {};
    char out[96];
    std::snprintf(out, sizeof out, dateFormat, intValue(fields[0]), intValue(fields[1]), intValue(fields[2]));
    std::string result = out;
    if (withTime && !timePart.empty()) {
        result += ' ';
        result += timePart;
    }
    return result;
}

std::string formatWithNewFormatter(std::string_view timestamp, const char* pattern) {
    const NSDateFormatter formatter(pattern);
    return formatter.stringFromDate(ATDateHelper::dateFromTimestamp(timestamp));
}

// Whole minutes from the date to now; nothing when that is less than one minute (the future included).
std::optional<long long> wholeMinutesAgo(NSDate date) {
    const double minutes = now().timeIntervalSinceDate(date) / 60.0;
    if (minutes < 1)
        return std::nullopt;
    return static_cast<long long>(minutes);
}

} // namespace

NSDate ATDateHelper::dateFromTimestamp(std::string_view timestamp) {
    std::size_t i = 0;
    while (i < timestamp.size() && (timestamp[i] == ' ' || timestamp[i] == '\t' || timestamp[i] == '\n'))
        ++i;
    if (i < timestamp.size() && timestamp[i] == '+')
        ++i;
    double seconds = 0;
    const auto [end, error] = std::from_chars(timestamp.data() + i, timestamp.data() + timestamp.size(), seconds);
    (void)end;
    if (error != std::errc() || !std::isfinite(seconds) || std::fabs(seconds) > kLargestTimestamp)
        seconds = 0;
    return NSDate{seconds};
}

NSCalendar& ATDateHelper::mCalendar() {
    static NSCalendar* calendar = [] {
        auto* made = new NSCalendar(); // lives for the whole process, like every shared helper object
        made->setFirstWeekday(2);
        return made;
    }();
    return *calendar;
}

NSDateFormatter& ATDateHelper::mDateFormatter() {
    static NSDateFormatter* formatter = new NSDateFormatter("yyyy-MM-dd");
    return *formatter;
}

std::string ATDateHelper::dateWithTimestamp(std::string_view timestamp, long type) {
    const char* pattern = "yyyy-MM-dd HH:mm";
    switch (type) {
        case 1:
            pattern = "yyyy-MM-dd";
            break;
        case 2:
            pattern = "HH:mm:ss";
            break;
        case 3:
            pattern = "HH:mm";
            break;
        case 4:
            pattern = "yyyy-MM";
            break;
        case 5:
            pattern = "MM-dd HH:mm:ss";
            break;
        case 6:
            pattern = "MM-dd HH:mm";
            break;
        case 7:
            pattern = "yyyy-MM-dd HH:mm:ss";
            break;
        default:
            break;
    }
    return formatWithNewFormatter(timestamp, pattern);
}

std::string ATDateHelper::dateForChineseWithTimestamp(std::string_view timestamp) {
    return rewriteDate(formatWithNewFormatter(timestamp, "yyyy-MM-dd HH:mm"), true, "%d年%d月%d日");
}

std::string ATDateHelper::cellDisplayTime(std::string_view timestamp) {
    NSCalendar& calendar = mCalendar();
    const NSDate date = dateFromTimestamp(timestamp);
    const NSDate current = now();
    const NSDateComponents c = calendar.components(date);
    const NSDateComponents n = calendar.components(current);
    if (sameDay(c, n))
        return clockText(c);
    if (const auto yesterday = calendar.dateByAddingUnit(NSCalendarUnit::Day, -1, current);
        yesterday && sameDay(calendar.components(*yesterday), c)) {
        return "昨天 " + clockText(c);
    }
    // The week and the year it belongs to: a date of week 1 a year ago is not this week, and the last days of
    // December that fall in week 1 of the new year are.
    if (c.weekOfYear == n.weekOfYear && c.yearForWeekOfYear == n.yearForWeekOfYear) {
        static constexpr const char* kNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
        if (c.weekday >= 1 && c.weekday <= 7)
            return kNames[c.weekday - 1];
    }
    return mDateFormatter().stringFromDate(date);
}

std::string ATDateHelper::timeForActivityLuckyDisplay(std::string_view timestamp) {
    const auto minutes = wholeMinutesAgo(dateFromTimestamp(timestamp));
    if (!minutes)
        return "刚刚";
    const long long n = *minutes;
    if (n <= 59)
        return std::to_string(n) + "分钟前";
    if (n <= 1439)
        return std::to_string(n / 60) + "小时前";
    if (n <= 43199)
        return std::to_string(n / 1440) + "天前";
    if (n < 518400)
        return std::to_string(n / 43200) + "月前";
    return std::to_string(n / 518400) + "年前";
}

std::string ATDateHelper::timeForVideoCommentsListDisplay(std::string_view timestamp) {
    NSCalendar& calendar = mCalendar();
    const NSDate date = dateFromTimestamp(timestamp);
    const NSDate current = now();
    const NSDateComponents c = calendar.components(date);
    if (sameDay(c, calendar.components(current))) {
        const auto minutes = wholeMinutesAgo(date);
        if (!minutes)
            return "刚刚";
        if (*minutes <= 59)
            return std::to_string(*minutes) + "分钟前";
        if (*minutes <= 1439)
            return std::to_string(*minutes / 60) + "小时前";
        return "今天"; // more than 1439 minutes ago and still today: only on a day longer than 24 hours
    }
    const auto dayBefore = [&](int days) {
        const auto then = calendar.dateByAddingUnit(NSCalendarUnit::Day, -days, current);
        return then && sameDay(calendar.components(*then), c);
    };
    if (dayBefore(1))
        return "昨天 " + clockText(c);
    if (dayBefore(2))
        return "一天前 " + clockText(c);
    return mDateFormatter().stringFromDate(date);
}

std::string ATDateHelper::orderDisplayTime(std::string_view timestamp) {
    const NSDateComponents c = mCalendar().components(dateFromTimestamp(timestamp));
    return std::to_string(c.month) + "月" + std::to_string(c.day) + "日 " + weekTranslateWithWeekday(c.weekday);
}

std::string ATDateHelper::weekTranslateWithWeekday(long weekday) {
    static constexpr const char* kNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

std::string ATDateHelper::commonDisplayTime(std::string_view timestamp, bool existTime) {
    const std::string formatted = formatWithNewFormatter(timestamp, existTime ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd");
    return rewriteDate(formatted, existTime, "%d.%d.%d");
}

bool ATDateHelper::isSameDay(std::string_view timestamp1, std::string_view timestamp2) {
    NSCalendar& calendar = mCalendar();
    return sameDay(calendar.components(dateFromTimestamp(timestamp1)),
                   calendar.components(dateFromTimestamp(timestamp2)));
}

bool ATDateHelper::isSameMonth(std::string_view timestamp1, std::string_view timestamp2) {
    NSCalendar& calendar = mCalendar();
    const NSDateComponents a = calendar.components(dateFromTimestamp(timestamp1));
    const NSDateComponents b = calendar.components(dateFromTimestamp(timestamp2));
    return a.year == b.year && a.month == b.month;
}

// NSDateFormatter: dates to text and back with a Unicode date pattern ("yyyy-MM-dd HH:mm"), over ICU.
//
// Thread-safe: each call takes the formatter's own lock, so one formatter may be shared by every thread. The
// pattern syntax is ICU's ("EEEE" gives 星期四 and "EEE" 周四 in zh_CN, "MMMM" 三月). The locale is the device locale
// when the formatter is made; unless a zone is set with setTimeZone, the formatter follows the device time zone
// (NSTimeZone::setDefaultTimeZone) at every call. A pattern ICU rejects formats as the empty text and parses nothing.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/NSDate.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

class NSDateFormatter {
public:
    NSDateFormatter();
    explicit NSDateFormatter(std::string_view dateFormat);
    ~NSDateFormatter();
    NSDateFormatter(const NSDateFormatter&) = delete;
    NSDateFormatter& operator=(const NSDateFormatter&) = delete;

    std::string dateFormat() const;
    void setDateFormat(std::string_view pattern);
    NSLocale locale() const;
    void setLocale(const NSLocale& locale);
    NSTimeZone timeZone() const;
    // Pins the formatter to `zone`: it no longer follows the device time zone.
    void setTimeZone(const NSTimeZone& zone);

    // Dates beyond ICU's range are written at the nearest end of it; a date that is not a number as 1970.
    std::string stringFromDate(NSDate date) const;
    // The date the whole text spells with the pattern (strict: "2024-02-30" and trailing text give nothing).
    [[nodiscard]] std::optional<NSDate> dateFromString(std::string_view text) const;

private:
    // Remakes the ICU formatter from pattern and locale. Caller holds lock_.
    void rebuild();
    // Brings the zone up to the device's when the formatter follows it. Caller holds lock_.
    void followDeviceZone() const;

    mutable std::mutex lock_;
    std::string pattern_;                           // guarded by lock_
    NSLocale locale_;                               // guarded by lock_
    std::optional<NSTimeZone> pinnedZone_;          // guarded by lock_
    std::unique_ptr<icu::SimpleDateFormat> format_; // guarded by lock_; null when ICU rejected the pattern
    mutable std::uint64_t zoneGeneration_ = 0;      // guarded by lock_
};

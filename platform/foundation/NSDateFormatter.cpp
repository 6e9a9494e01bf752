// A non-lenient icu::SimpleDateFormat behind a lock, remade when pattern or locale change.
#include "foundation/NSDateFormatter.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>

#include "foundation/Utf16.h"

namespace {

// Turns dates into text and back through one ICU formatter object that is kept between calls and
// used under lock_. A change of pattern or locale goes through rebuild(), which either installs a
// complete new object or leaves format_ null, and both conversions test for null first. A change
// of zone is applied to the existing object, by setTimeZone or by followDeviceZone() when a
// conversion starts.
constexpr double kMaxMillis = 183882168921600000.0;

icu::UnicodeString toIcu(std::string_view text) {
    const std::u16string units = Utf16::fromUtf8(text);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

} // namespace

NSDateFormatter::NSDateFormatter() : NSDateFormatter(std::string_view()) {}

NSDateFormatter::NSDateFormatter(std::string_view dateFormat)
    : pattern_(Utf16::sanitize(dateFormat)), locale_(NSLocale::currentLocale()) {
    std::lock_guard guard(lock_);
    rebuild();
}

NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::rebuild() {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern_),
                                                          icu::Locale(locale_.localeIdentifier().c_str()), status);
    if (U_FAILURE(status)) {
        // The previous object is dropped too, so a rejected pattern cannot go on formatting with
        // the old one.
        format_.reset();
        return;
    }
    format->setLenient(false);
    format->setTimeZone(pinnedZone_ ? pinnedZone_->icuTimeZone() : NSTimeZone::systemTimeZone().icuTimeZone());
    zoneGeneration_ = NSTimeZone::deviceZoneGeneration();
    format_ = std::move(format);
}

void NSDateFormatter::followDeviceZone() const {
    if (pinnedZone_ || !format_)
        return;
    // The generation is read before the zone: if the device zone changes in between, the older
    // number is stored and the next call applies the zone again.
    const std::uint64_t generation = NSTimeZone::deviceZoneGeneration();
    if (generation == zoneGeneration_)
        return;
    zoneGeneration_ = generation;
    format_->setTimeZone(NSTimeZone::systemTimeZone().icuTimeZone());
}

std::string NSDateFormatter::dateFormat() const {
    std::lock_guard guard(lock_);
    return pattern_;
}

void NSDateFormatter::setDateFormat(std::string_view pattern) {
    std::lock_guard guard(lock_);
    const std::string clean = Utf16::sanitize(pattern);
    // An equal pattern is skipped only while a formatter exists, so setting a rejected pattern
    // again retries it.
    if (clean == pattern_ && format_)
        return;
    pattern_ = clean;
    rebuild();
}

NSLocale NSDateFormatter::locale() const {
    std::lock_guard guard(lock_);
    return locale_;
}

void NSDateFormatter::setLocale(const NSLocale& locale) {
    std::lock_guard guard(lock_);
    if (locale == locale_)
        return;
    locale_ = locale;
    rebuild();
}

NSTimeZone NSDateFormatter::timeZone() const {
    std::lock_guard guard(lock_);
    return pinnedZone_ ? *pinnedZone_ : NSTimeZone::systemTimeZone();
}

void NSDateFormatter::setTimeZone(const NSTimeZone& zone) {
    std::lock_guard guard(lock_);
    // Stored even when format_ is null, so that a later rebuild() picks the zone up.
    pinnedZone_ = zone;
    if (format_)
        format_->setTimeZone(zone.icuTimeZone());
}

std::string NSDateFormatter::stringFromDate(NSDate date) const {
    std::lock_guard guard(lock_);
    if (!format_)
        return {};
    followDeviceZone();
    double millis = date.timeIntervalSince1970 * 1000.0;
    // This must come before the clamp, whose comparisons are false for NaN and would let it
    // through.
    if (std::isnan(millis))
        millis = 0;
    millis = std::clamp(millis, -kMaxMillis, kMaxMillis);
    icu::UnicodeString out;
    format_->format(millis, out);
    return Utf16::toUtf8(std::u16string_view(out.getBuffer(), static_cast<std::size_t>(out.length())));
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const {
    std::lock_guard guard(lock_);
    if (!format_ || text.empty())
        return std::nullopt;
    followDeviceZone();
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    const UDate millis = format_->parse(input, position);
    // ICU stops quietly at the first character it cannot use. With "yyyy-MM-dd", "2024-03-05x"
    // gives no error but ends at index 10 of 11, so the length check rejects it.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return NSDate{millis / 1000.0};
}

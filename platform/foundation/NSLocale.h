// NSLocale: a locale identifier ("zh_CN"), and the device locale that new calendars and date formatters take.
//
// Plain value type, any thread. The device locale is "zh_CN" unless the app or a test sets another; a calendar or
// formatter takes it when it is made and keeps it.
#pragma once

#include <string>
#include <string_view>

class NSLocale {
public:
    // Any identifier; one ICU does not know behaves as its nearest known parent (or the root locale).
    static NSLocale localeWithLocaleIdentifier(std::string_view identifier);

    static NSLocale currentLocale();
    static void setCurrentLocale(const NSLocale& locale);

    const std::string& localeIdentifier() const { return identifier_; }

    bool operator==(const NSLocale&) const = default;

private:
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

// Sets the device locale for its lifetime and restores the previous one (tests).
class ScopedCurrentLocale {
public:
    explicit ScopedCurrentLocale(std::string_view identifier);
    ~ScopedCurrentLocale();
    ScopedCurrentLocale(const ScopedCurrentLocale&) = delete;
    ScopedCurrentLocale& operator=(const ScopedCurrentLocale&) = delete;

private:
    NSLocale previous_;
};

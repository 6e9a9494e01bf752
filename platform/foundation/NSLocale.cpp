// The device locale, one shared value behind a mutex.
#include "foundation/NSLocale.h"

#include <mutex>

namespace {

// Holds one process-wide locale that is copied in and out under its mutex, so callers get their
// own value. ScopedCurrentLocale swaps it and later puts the old one back, so nested scopes must
// end in reverse order.
struct DeviceLocale {
    std::mutex lock;
    NSLocale locale = NSLocale::localeWithLocaleIdentifier("zh_CN");
};

DeviceLocale& device() {
    static DeviceLocale shared;
    return shared;
}

} // namespace

NSLocale NSLocale::localeWithLocaleIdentifier(std::string_view identifier) {
    return NSLocale(std::string(identifier));
}

NSLocale NSLocale::currentLocale() {
    DeviceLocale& d = device();
    std::lock_guard guard(d.lock);
    return d.locale;
}

void NSLocale::setCurrentLocale(const NSLocale& locale) {
    DeviceLocale& d = device();
    std::lock_guard guard(d.lock);
    d.locale = locale;
}

// previous_ is initialised before the body runs, so it holds the locale from before the change.
ScopedCurrentLocale::ScopedCurrentLocale(std::string_view identifier) : previous_(NSLocale::currentLocale()) {
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier(identifier));
}

ScopedCurrentLocale::~ScopedCurrentLocale() {
    NSLocale::setCurrentLocale(previous_);
}

// ATKeyChain: the device identifier, made once and kept in the keychain.
//
// The item is a generic password whose service is the bundle identifier and whose account is "user"; its data is
// a UUID text. A stored value is never replaced. Any thread (the keychain takes its own lock).
#pragma once

#include <string>

class ATKeyChain {
public:
    // The device identifier in lower case; made from the per-vendor identifier on first use. Empty when none is
    // stored and none could be made (nothing is stored then, so the next call tries again).
    static std::string gen_uuid();
};

// NSCharacterSet: the set of ASCII characters left as they are when a URL component is percent-escaped.
//
// Immutable value type, any thread. Only ASCII characters can be members: every byte of a character beyond ASCII is
// always escaped, as URL escaping requires. The URL sets hold exactly the characters the platform's sets of the
// same names allow.
#pragma once

#include <bitset>
#include <string_view>

class NSCharacterSet {
public:
    // The characters of `ascii` (bytes beyond ASCII are ignored).
    static NSCharacterSet characterSetWithCharactersInString(std::string_view ascii);

    static NSCharacterSet URLQueryAllowedCharacterSet();
    static NSCharacterSet URLFragmentAllowedCharacterSet();
    static NSCharacterSet URLPathAllowedCharacterSet();
    static NSCharacterSet URLHostAllowedCharacterSet();
    static NSCharacterSet URLUserAllowedCharacterSet();
    static NSCharacterSet URLPasswordAllowedCharacterSet();
    // A-Z, a-z and 0-9.
    static NSCharacterSet alphanumericASCIICharacterSet();

    bool characterIsMember(char32_t c) const { return c < 128 && members_.test(c); }

    NSCharacterSet setByAddingCharactersInString(std::string_view ascii) const;
    NSCharacterSet setByRemovingCharactersInString(std::string_view ascii) const;

    bool operator==(const NSCharacterSet&) const = default;

private:
    std::bitset<128> members_;
};

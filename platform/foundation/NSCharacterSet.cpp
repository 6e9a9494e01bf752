// The URL component sets: the unreserved characters plus the delimiters each component may carry unescaped.
#include "foundation/NSCharacterSet.h"

namespace {

// The base of every URL set below. '%' and '#' are added to none of them, so text that is already
// escaped is escaped again: "%20" becomes "%2520".
constexpr std::string_view kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

NSCharacterSet urlSet(std::string_view extra) {
    return NSCharacterSet::alphanumericASCIICharacterSet().setByAddingCharactersInString(extra);
}

} // namespace

NSCharacterSet NSCharacterSet::characterSetWithCharactersInString(std::string_view ascii) {
    return NSCharacterSet().setByAddingCharactersInString(ascii);
}

NSCharacterSet NSCharacterSet::alphanumericASCIICharacterSet() {
    return characterSetWithCharactersInString(kAlphanumeric);
}

NSCharacterSet NSCharacterSet::URLQueryAllowedCharacterSet() {
    // '&', '=' and '+' stay unescaped, which suits a whole query; for a single value, take them
    // out with setByRemovingCharactersInString().
    return urlSet("-._~!$&'()*+,;=:@/?");
}

NSCharacterSet NSCharacterSet::URLFragmentAllowedCharacterSet() {
    return urlSet("-._~!$&'()*+,;=:@/?");
}

NSCharacterSet NSCharacterSet::URLPathAllowedCharacterSet() {
    // Leaves out '?', which would start the query, and also ';'.
    return urlSet("-._~!$&'()*+,=:@/");
}

NSCharacterSet NSCharacterSet::URLHostAllowedCharacterSet() {
    // The brackets and ':' are there for IPv6 literals such as "[::1]".
    return urlSet("-._~!$&'()*+,;=:[]");
}

NSCharacterSet NSCharacterSet::URLUserAllowedCharacterSet() {
    // ':', '@' and '/' are left out because they end the user part of a URL.
    return urlSet("-._~!$&'()*+,;=");
}

NSCharacterSet NSCharacterSet::URLPasswordAllowedCharacterSet() {
    return urlSet("-._~!$&'()*+,;=");
}

NSCharacterSet NSCharacterSet::setByAddingCharactersInString(std::string_view ascii) const {
    NSCharacterSet result = *this;
    for (const char c : ascii) {
        // Where char is signed, a byte beyond ASCII is negative and would become a huge index, on
        // which bitset::set() throws; the cast and the test below prevent that.
        const auto b = static_cast<unsigned char>(c);
        if (b < 128)
            result.members_.set(b);
    }
    return result;
}

NSCharacterSet NSCharacterSet::setByRemovingCharactersInString(std::string_view ascii) const {
    NSCharacterSet result = *this;
    for (const char c : ascii) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 128)
            result.members_.reset(b);
    }
    return result;
}

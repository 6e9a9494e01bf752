// ATRequestSignature: numeric-aware key order, joined fields, salted MD5.
#include "Classes/Network/ATRequestSignature.h"

#include "foundation/MD5.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#ifndef QUILLORY_DEFAULT_SIGNING_SALT
#define QUILLORY_DEFAULT_SIGNING_SALT "quillory"
#endif

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int ATRequestSignature::compareKeys(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the two digit runs by value: skip leading zeros, then the longer run is larger, then digits.
            std::size_t ei = i;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            std::size_t ej = j;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            std::size_t si = i;
            while (si + 1 < ei && a[si] == '0')
                ++si;
            std::size_t sj = j;
            while (sj + 1 < ej && b[sj] == '0')
                ++sj;
            std::size_t li = ei - si;
            std::size_t lj = ej - sj;
            if (li != lj)
                return li < lj ? -1 : 1;
            int c = a.substr(si, li).compare(b.substr(sj, lj));
            if (c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal by value ("a01" and "a1"): fall back to the plain byte order so the sort is still total.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string ATRequestSignature::valueText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return value.dump();
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ATRequestSignature::sign(const nlohmann::json& fields) {
    return sign(fields, signingSalt());
}

std::string ATRequestSignature::sign(const nlohmann::json& fields, std::string_view salt) {
    std::vector<std::string> keys;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            keys.push_back(it.key());
    }
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return compareKeys(a, b) < 0; });
    std::string text(salt);
    for (const auto& key : keys) {
        text += key;
        text += valueText(fields.at(key));
    }
    text += salt;
    std::string digest = md5Hex(text);
    std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::toupper(c); });
    return digest;
}

const std::string& ATRequestSignature::signingSalt() {
    static const std::string salt = [] {
        const char* fromEnvironment = std::getenv("QUILLORY_SIGNING_SALT");
        return std::string(fromEnvironment && *fromEnvironment ? fromEnvironment : QUILLORY_DEFAULT_SIGNING_SALT);
    }();
    return salt;
}

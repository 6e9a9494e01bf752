// ATRequestSignature: the MD5 signature that the service checks on signed calls, and the signing salt setting.
//
// Stateless; any thread. The rule: sort the field names ascending, case-sensitively, with runs of decimal digits
// compared by their numeric value ("B" < "a2" < "a10"); join each name immediately followed by the text of its
// value, with no separator; put the salt in front and again behind; the MD5 digest of those UTF-8 bytes as 32
// upper-case hexadecimal digits. The request channel signs the caller's parameters with it (app type 2) and the
// HTTP command layer its whole field set.
//
// The salt is shared with the service: a setting, QUILLORY_SIGNING_SALT in the environment, else the build's
// default (QUILLORY_DEFAULT_SIGNING_SALT).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

class ATRequestSignature {
public:
    // The signature of `fields` (a JSON object; anything else signs as an empty set) with the configured salt.
    static std::string sign(const nlohmann::json& fields);
    // The same with an explicit salt.
    static std::string sign(const nlohmann::json& fields, std::string_view salt);

    // The text a value contributes: a text as it stands, a whole number in decimal, anything else as compact JSON.
    static std::string valueText(const nlohmann::json& value);

    // The key order of the rule: negative, zero or positive like strcmp.
    static int compareKeys(std::string_view a, std::string_view b);

    // The salt setting, read once.
    static const std::string& signingSalt();
};

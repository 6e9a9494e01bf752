// ATNetworkUtils: small helpers of the HTTP layer — digests, the answer's text encoding, resume-data checks and
// form encoding.
//
// Stateless, any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ATNetworkUtils {
public:
    // MD5 of the text's UTF-8 bytes, 32 lower-case hexadecimal digits.
    static std::string md5StringFromString(const std::string& text);
    // The character set an answer names in its Content-Type ("utf-8" when it names none or one that is unknown).
    static std::string stringEncodingWithHeaders(const std::map<std::string, std::string>& lowerCaseHeaders);
    // The body decoded from that character set into UTF-8; bytes that do not decode become U+FFFD.
    static std::string decodeBody(const std::vector<std::uint8_t>& body, const std::string& encoding);
    // True when the bytes are a resume record (HttpResumeRecord) the agent can continue from.
    static bool validateResumeData(const std::vector<std::uint8_t>& data);
    // The text a form sends for a value: a text as it stands, a number or a flag as JSON writes it, anything else as
    // compact JSON.
    static std::string formValueText(const nlohmann::json& value);
    // "a=1&b=x%20y" for a JSON object (keys in their sorted order); empty for anything else.
    static std::string queryStringFromArguments(const nlohmann::json& arguments);
};

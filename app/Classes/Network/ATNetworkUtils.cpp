// Helpers of the HTTP layer.
#include "Classes/Network/ATNetworkUtils.h"

#include "foundation/MD5.h"
#include "foundation/NSURL.h"
#include "foundation/TextEncoding.h"
#include "kits/http/HttpResumeRecord.h"

#include <algorithm>
#include <cctype>

std::string ATNetworkUtils::md5StringFromString(const std::string& text) {
    return md5Hex(text);
}

std::string ATNetworkUtils::stringEncodingWithHeaders(const std::map<std::string, std::string>& lowerCaseHeaders) {
    auto it = lowerCaseHeaders.find("content-type");
    if (it == lowerCaseHeaders.end())
        return "utf-8";
    std::string type = it->second;
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto at = type.find("charset=");
    if (at == std::string::npos)
        return "utf-8";
    std::string name = type.substr(at + 8);
    name = name.substr(0, name.find_first_of("; "));
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    return TextEncoding::isKnown(name) ? name : "utf-8";
}

std::string ATNetworkUtils::decodeBody(const std::vector<std::uint8_t>& body, const std::string& encoding) {
    return TextEncoding::toUtf8(body, encoding);
}

bool ATNetworkUtils::validateResumeData(const std::vector<std::uint8_t>& data) {
    return HttpResumeRecord::decode(data).has_value();
}

std::string ATNetworkUtils::formValueText(const nlohmann::json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    return value.dump();
}

std::string ATNetworkUtils::queryStringFromArguments(const nlohmann::json& arguments) {
    if (!arguments.is_object())
        return {};
    // Everything but the unreserved characters of RFC 3986 is escaped, "&", "=" and "+" included.
    static const NSCharacterSet unreserved = NSCharacterSet::characterSetWithCharactersInString(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    auto escape = [](const std::string& text) {
        return stringByAddingPercentEncodingWithAllowedCharacters(text, unreserved);
    };
    std::string query;
    for (const auto& [key, value] : arguments.items()) {
        if (!query.empty())
            query += '&';
        query += escape(key) + "=" + escape(formValueText(value));
    }
    return query;
}

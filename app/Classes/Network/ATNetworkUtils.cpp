// Helpers of the HTTP layer.
#include "Classes/Network/ATNetworkUtils.h"

#include "Classes/Network/ATResumeRecord.h"
#include "foundation/MD5.h"

#include <curl/curl.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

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
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return "utf-8";
    ucnv_close(converter);
    return name;
}

std::string ATNetworkUtils::decodeBody(const std::vector<std::uint8_t>& body, const std::string& encoding) {
    icu::UnicodeString text(reinterpret_cast<const char*>(body.data()), static_cast<int32_t>(body.size()),
                            encoding.c_str());
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool ATNetworkUtils::validateResumeData(const std::vector<std::uint8_t>& data) {
    return ATResumeRecord::decode(data).has_value();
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
    std::string query;
    for (const auto& [key, value] : arguments.items()) {
        auto escape = [](const std::string& text) {
            char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
            std::string out = escaped ? escaped : "";
            curl_free(escaped);
            return out;
        };
        if (!query.empty())
            query += '&';
        query += escape(key) + "=" + escape(formValueText(value));
    }
    return query;
}

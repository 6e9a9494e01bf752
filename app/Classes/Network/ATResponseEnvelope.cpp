// Reading the answer envelope.
#include "Classes/Network/ATResponseEnvelope.h"

#include "foundation/Json.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

std::optional<std::string> codeTextOf(const nlohmann::json& code) {
    if (code.is_string())
        return code.get<std::string>();
    if (code.is_number_integer())
        return code.dump();
    if (code.is_number_float()) {
        double value = code.get<double>();
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
            return std::to_string(static_cast<long long>(value));
        return code.dump();
    }
    return std::nullopt;
}

std::optional<long long> codeNumberOf(const nlohmann::json& code) {
    // Unsigned first: is_number_integer() also holds for unsigned values, which get<long long>() would wrap.
    if (code.is_number_unsigned()) {
        auto value = code.get<unsigned long long>();
        return value <= static_cast<unsigned long long>(LLONG_MAX) ? std::optional<long long>(value) : std::nullopt;
    }
    if (code.is_number_integer())
        return code.get<long long>();
    if (code.is_number_float()) {
        double value = std::trunc(code.get<double>());
        if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
            return std::nullopt;
        return static_cast<long long>(value);
    }
    if (code.is_string()) {
        const std::string& text = code.get_ref<const std::string&>();
        if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
            return std::nullopt;
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end != text.c_str() + text.size())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> messageOf(const nlohmann::json& envelope) {
    auto msg = envelope.find("msg");
    if (msg == envelope.end() || msg->is_null())
        return std::nullopt;
    if (msg->is_string())
        return msg->get<std::string>();
    // A message of another type is handed on as its JSON text, so callers can always show it as text.
    return msg->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::optional<ATResponseEnvelope> ATResponseEnvelope::read(std::string_view body) {
    // The bounded reader: a body nested deeper than Json::kMaxDepth is refused here, before any recursive copy.
    auto parsed = Json::parse(body);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    nlohmann::json object = std::move(parsed).value();
    ATResponseEnvelope envelope;
    if (auto code = object.find("code"); code != object.end()) {
        envelope.codeText = codeTextOf(*code);
        envelope.codeNumber = codeNumberOf(*code);
    }
    envelope.message = messageOf(object);
    if (auto data = object.find("data"); data != object.end())
        envelope.data = std::move(*data);
    return envelope;
}

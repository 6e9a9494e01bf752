// ATResponseEnvelope: the server's answer envelope {"code", "msg", "data"}, read the same way for the request
// channel (ATUdpNetwork) and the HTTP commands (ATNetwork). Each channel then applies its own rule to the code:
// the request channel compares its text form with "0" and takes the leading number of that text; the HTTP commands
// take the code as a whole number.
//
// Value type, any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

struct ATResponseEnvelope {
    // "code" in its text form: a text as it stands, a whole number in decimal (2001.0 reads "2001"), another number
    // as JSON writes it ("2001.5"). None when "code" is missing or neither a number nor a text.
    std::optional<std::string> codeText;
    // "code" as a whole number: a number cut towards zero (2001.7 gives 2001), or a text that is one decimal integer
    // ("-3", "00"). None when missing, out of range, or any other text or type.
    std::optional<long long> codeNumber;
    // "msg": a text as it stands, any other value as its compact JSON text; none when missing or null.
    std::optional<std::string> message;
    // "data" as it stands; none when missing.
    std::optional<nlohmann::json> data;

    // None when the body is not a JSON object (or nests deeper than the JSON reader allows).
    [[nodiscard]] static std::optional<ATResponseEnvelope> read(std::string_view body);
};

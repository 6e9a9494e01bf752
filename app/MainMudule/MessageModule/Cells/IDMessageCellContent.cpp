// Reading text pieces, quotes and file names.
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"

#include "Classes/Model/ATMessageTextSegments.h"
#include "Shared/ATDateHelper.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

using ATMessageTextSegments::valueOf;

} // namespace

// Turns a message's stored content into what the rows need: readable text, the text of its quotes
// and the quoted message's id; it also cuts a received file name down to its last part. Splitting
// content into pieces and reading their fields is left to ATMessageTextSegments. The functions
// share no state and can be called in any order.
std::string IDMessageCellContent::readableText(const std::string& content) {
    return ATMessageTextSegments::readableText(content);
}

std::string IDMessageCellContent::quoteText(const std::string& content, std::int64_t groupId,
                                            const DisplayName& displayName) {
    if (content.empty())
        return {};
    std::string tail, out;
    for (const auto& p : ATMessageTextSegments::split(content, &tail)) {
        if (!ATMessageTextSegments::isQuote(p.object))
            continue;
        std::string uidText = valueOf(p.object, "uid");
        std::int64_t uid = std::strtoll(uidText.c_str(), nullptr, 10);
        // A uid that is not a number parses as 0, so its quote is dropped here.
        if (uid <= 0)
            continue;
        std::string name = displayName ? displayName(uid, groupId < 1 ? 0 : groupId) : "";
        std::string time = ATDateHelper::cellDisplayTime(valueOf(p.object, "time"));
        // A quote written before its text was made readable may hold pieces of its own.
        out += "\u201C" + name + " " + time + "\n" + ATMessageTextSegments::readableText(valueOf(p.object, "msg"));
    }
    return out;
}

std::int64_t IDMessageCellContent::quotedMessageId(const std::string& content) {
    // The cut falls before the closing brace, which is then added back: {...}.^|hello is parsed as
    // {...}. Content that opens with plain text does not parse and gives 0.
    const std::size_t end = content.find("}" + ATMessageTextSegments::kDelimiter);
    std::string first = (end == std::string::npos ? content : content.substr(0, end)) + "}";
    auto parsed = nlohmann::json::parse(first, nullptr, false);
    if (parsed.is_discarded() || !ATMessageTextSegments::isQuote(parsed))
        return 0;
    std::string id = valueOf(parsed, "id");
    // strtoll reports overflow through errno, so it is cleared first: 9223372036854775808 gives 0,
    // not the clamped maximum.
    errno = 0;
    long long v = std::strtoll(id.c_str(), nullptr, 10);
    return errno ? 0 : v;
}

std::string IDMessageCellContent::bareFileName(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string clean;
    // Read as unsigned, so UTF-8 bytes from 0x80 up are kept and not taken for negative values.
    for (unsigned char c : base)
        if (c >= 0x20 && c != 0x7F)
            clean += char(c);
    // Tested after the control characters are gone, because removing them can leave a bare "..".
    if (clean == "." || clean == "..")
        return {};
    return clean;
}

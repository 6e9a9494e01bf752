// Reading text pieces, quotes and file names.
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"

#include "MainMudule/MessageModule/Cells/IDMessageCellServices.h"
#include "Shared/ATDateHelper.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

const std::string kDelimiter = "}.^|";

struct Piece {
    std::string before; // plain text before the object
    nlohmann::json object;
};

std::string stringOf(const nlohmann::json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<std::int64_t>());
    return {};
}

// Splits at "}.^|"; in each part the object starts at the first "{" from which the part (with "}") parses.
std::vector<Piece> pieces(const std::string& content, std::string* tail) {
    std::vector<Piece> out;
    std::size_t at = 0;
    while (true) {
        std::size_t end = content.find(kDelimiter, at);
        if (end == std::string::npos)
            break;
        std::string part = content.substr(at, end - at) + "}";
        Piece piece;
        bool found = false;
        for (std::size_t brace = part.find('{'); brace != std::string::npos; brace = part.find('{', brace + 1)) {
            auto parsed = nlohmann::json::parse(part.substr(brace), nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object()) {
                piece.before = part.substr(0, brace);
                piece.object = std::move(parsed);
                found = true;
                break;
            }
        }
        if (!found)
            piece.before = content.substr(at, end - at + kDelimiter.size());
        out.push_back(std::move(piece));
        at = end + kDelimiter.size();
    }
    *tail = content.substr(at);
    return out;
}

} // namespace

std::string IDMessageCellContent::readableText(const std::string& content) {
    std::string tail;
    auto parts = pieces(content, &tail);
    std::string out;
    for (const auto& p : parts) {
        out += p.before;
        if (!p.object.is_object())
            continue;
        std::string type = stringOf(p.object.value("type", nlohmann::json()));
        if (type == "0")
            out += stringOf(p.object.value("msg", nlohmann::json()));
        else if (type == "2")
            out += "[" + stringOf(p.object.value("msg", nlohmann::json())) + "]";
        else if (type == "10")
            out += "@" + stringOf(p.object.value("name", nlohmann::json()));
    }
    return out + tail;
}

std::string IDMessageCellContent::quoteText(const std::string& content, std::int64_t groupId) {
    if (content.empty())
        return {};
    std::string tail, out;
    for (const auto& p : pieces(content, &tail)) {
        if (!p.object.is_object() || stringOf(p.object.value("type", nlohmann::json())) != "9")
            continue;
        std::string uidText = stringOf(p.object.value("uid", nlohmann::json()));
        std::int64_t uid = std::strtoll(uidText.c_str(), nullptr, 10);
        if (uid <= 0)
            continue;
        auto& services = IDMessageCellServices::shared();
        std::string name = services.displayName ? services.displayName(uid, groupId < 1 ? 0 : groupId) : "";
        std::string time = ATDateHelper::cellDisplayTime(stringOf(p.object.value("time", nlohmann::json())));
        out += "\u201C" + name + " " + time + "\n" + stringOf(p.object.value("msg", nlohmann::json()));
    }
    return out;
}

std::int64_t IDMessageCellContent::quotedMessageId(const std::string& content) {
    std::size_t end = content.find(kDelimiter);
    std::string first = (end == std::string::npos ? content : content.substr(0, end)) + "}";
    auto parsed = nlohmann::json::parse(first, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || stringOf(parsed.value("type", nlohmann::json())) != "9")
        return 0;
    std::string id = stringOf(parsed.value("id", nlohmann::json()));
    errno = 0;
    long long v = std::strtoll(id.c_str(), nullptr, 10);
    return errno ? 0 : v;
}

std::string IDMessageCellContent::bareFileName(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string clean;
    for (unsigned char c : base)
        if (c >= 0x20 && c != 0x7F)
            clean += char(c);
    if (clean == "." || clean == "..")
        return {};
    return clean;
}

#include "MainMudule/MessageModule/ChatList/ATReadableText.h"

#include "Shared/NSObject+ATJSON.h"

namespace {

constexpr const char* kSeparator = ".^|";

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The readable form of one JSON piece, or nothing when it is not one.
std::optional<std::string> readablePiece(const std::string& piece) {
    if (piece.empty() || piece.front() != '{' || piece.back() != '}')
        return std::nullopt;
    auto object = at_JSONObject(piece);
    if (!object || !object->is_object())
        return std::nullopt;
    const std::string type = textOf(*object, "type");
    if (type == "2")
        return "[" + textOf(*object, "msg") + "]";
    if (type == "10")
        return "@" + textOf(*object, "name");
    if (type == "9")
        return std::string();
    return std::nullopt;
}

} // namespace

std::string ATReadableText::fromPieces(const std::string& content) {
    if (content.find(kSeparator) == std::string::npos)
        return content;
    std::string out;
    std::size_t start = 0;
    while (start < content.size()) {
        // A JSON piece ends in "}" right before the separator; plain text runs up to the next JSON piece.
        const auto open = content.find('{', start);
        if (open == std::string::npos) {
            out += content.substr(start);
            break;
        }
        const auto close = content.find(std::string("}") + kSeparator, open);
        if (close == std::string::npos) {
            out += content.substr(start);
            break;
        }
        out += content.substr(start, open - start);
        const std::string piece = content.substr(open, close + 1 - open);
        if (auto readable = readablePiece(piece))
            out += *readable;
        else
            out += piece + kSeparator;
        start = close + 1 + std::char_traits<char>::length(kSeparator);
    }
    return out;
}

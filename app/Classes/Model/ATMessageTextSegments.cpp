// Writing and reading text pieces.
#include "Classes/Model/ATMessageTextSegments.h"

namespace {
const std::string kEnd = "}" + ATMessageTextSegments::kDelimiter;

bool escapedQuote(const std::string& text, std::size_t quote) {
    std::size_t backslashes = 0;
    while (quote > backslashes && text[quote - backslashes - 1] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// The "{" matching the part's final "}", read backwards: the only place an object ending there can start, since a
// valid object's own text brings the backward count of brackets outside strings to zero exactly at its first brace.
// npos when the brackets never balance.
std::size_t matchingOpenBrace(const std::string& part) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = part.size(); i-- > 0;) {
        const char c = part[i];
        if (c == '"' && !escapedQuote(part, i))
            inString = !inString;
        if (inString)
            continue;
        if (c == '}' || c == ']') {
            ++depth;
        } else if (c == '{' || c == '[') {
            if (depth == 0)
                return std::string::npos;
            if (--depth == 0)
                return c == '{' ? i : std::string::npos;
        }
    }
    return std::string::npos;
}
} // namespace

// A compact flat object holds "}" only inside its values, except for the closing brace.
std::string ATMessageTextSegments::escapeValueBraces(const std::string& compact) {
    std::string out;
    out.reserve(compact.size() + 8);
    for (std::size_t i = 0; i < compact.size(); ++i)
        out += compact[i] == '}' && i + 1 < compact.size() ? std::string("\\u007d") : std::string(1, compact[i]);
    return out;
}

std::string ATMessageTextSegments::write(const nlohmann::json& object) {
    return escapeValueBraces(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + kDelimiter;
}

std::string ATMessageTextSegments::write(const nlohmann::ordered_json& object) {
    return escapeValueBraces(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + kDelimiter;
}

std::vector<ATMessageTextSegments::Piece> ATMessageTextSegments::split(const std::string& content, std::string* tail) {
    std::vector<Piece> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = content.find(kEnd, at);
        if (end == std::string::npos)
            break;
        const std::string part = content.substr(at, end - at) + "}";
        Piece piece;
        // The object starting at the first "{" from which the part parses: only one "{" can start it.
        if (const std::size_t brace = matchingOpenBrace(part); brace != std::string::npos) {
            auto parsed = nlohmann::json::parse(part.begin() + std::ptrdiff_t(brace), part.end(), nullptr, false);
            if (!parsed.is_discarded() && parsed.is_object()) {
                piece.before = part.substr(0, brace);
                piece.object = std::move(parsed);
            }
        }
        if (piece.object.is_null())
            piece.before = content.substr(at, end - at + kEnd.size());
        out.push_back(std::move(piece));
        at = end + kEnd.size();
    }
    if (tail)
        *tail = content.substr(at);
    return out;
}

std::string ATMessageTextSegments::valueOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    return {};
}

bool ATMessageTextSegments::isQuote(const nlohmann::json& object) {
    if (!object.is_object())
        return false;
    auto it = object.find("type");
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == "9";
}

std::string ATMessageTextSegments::readableText(const std::string& content) {
    std::string tail;
    std::string out;
    for (const auto& p : split(content, &tail)) {
        out += p.before;
        const std::string type = valueOf(p.object, "type");
        if (type == "0")
            out += valueOf(p.object, "msg");
        else if (type == "2")
            out += "[" + valueOf(p.object, "msg") + "]";
        else if (type == "10")
            out += "@" + valueOf(p.object, "name");
    }
    return out + tail;
}

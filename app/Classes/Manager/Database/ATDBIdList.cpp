// Splitting of comma-joined id lists.
#include "Classes/Manager/Database/ATDBIdList.h"

#include <charconv>

namespace {

// Every piece between commas, empty ones included: "" is one empty piece, "a," is "a" and "".
std::vector<std::string> pieces(const std::string& joined) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t comma = joined.find(',', start);
        if (comma == std::string::npos)
            comma = joined.size();
        out.push_back(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

} // namespace

std::vector<orm::Value> ATDBIdList::guids(const std::string& joined) {
    std::vector<orm::Value> out;
    for (auto& p : pieces(joined))
        out.emplace_back(std::move(p));
    return out;
}

std::vector<orm::Value> ATDBIdList::ids(const std::string& joined) {
    std::vector<orm::Value> out;
    for (const auto& p : pieces(joined)) {
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        if (ec == std::errc() && end == p.data() + p.size())
            out.emplace_back(v);
    }
    return out;
}

std::vector<orm::Value> ATDBIdList::ids(const std::vector<std::int64_t>& ids) {
    std::vector<orm::Value> out;
    out.reserve(ids.size());
    for (auto id : ids)
        out.emplace_back(id);
    return out;
}

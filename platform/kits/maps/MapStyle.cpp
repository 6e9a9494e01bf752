// Reading a map style.
#include "kits/maps/MapStyle.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"

#include <algorithm>
#include <cctype>

namespace {

// "#RRGGBB" or "#RRGGBBAA".
bool isColour(const std::string& text) {
    // The length is tested first, so text[0] is never read from an empty string. The short form
    // "#FFF" is refused.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // The parameter is unsigned char because isxdigit is undefined for negative values, which a
    // plain char can hold.
    return std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Reads one key into `out`; false when the key is present but unusable.
bool readColour(const nlohmann::json& doc, const char* key, std::string& out) {
    const auto* v = Json::find(doc, key);
    // An absent key is no error; `out` keeps the default it came with.
    if (!v)
        return true;
    if (!v->is_string() || !isColour(v->get<std::string>()))
        return false;
    out = v->get<std::string>();
    return true;
}

// Follows readColour's contract for numbers from 0 to 64 inclusive: a primaryWidth of 65 returns
// false and leaves the default 9.
bool readWidth(const nlohmann::json& doc, const char* key, double& out) {
    const auto* v = Json::find(doc, key);
    if (!v)
        return true;
    if (!v->is_number() || v->get<double>() < 0 || v->get<double>() > 64)
        return false;
    out = v->get<double>();
    return true;
}

} // namespace

// Starts from the defaults and overwrites them key by key, so one bad value costs only its own
// field.
MapStyle MapStyle::fromJsonText(const std::string& text, const std::string& origin) {
    MapStyle style;
    auto doc = Json::parse(text);
    if (!doc || !doc.value().is_object()) {
        LOG_WARN("map style {} is not a JSON object; the default style is used", origin);
        return style;
    }
    const auto& d = doc.value();
    bool ok = true;
    // The read stands to the left of `&& ok`; the other way round, the first bad value would stop
    // the later keys from being read.
    for (auto [key, field] : {std::pair{"background", &style.background},
                              {"block", &style.block},
                              {"park", &style.park},
                              {"water", &style.water},
                              {"roadCasing", &style.roadCasing},
                              {"primary", &style.primary},
                              {"secondary", &style.secondary},
                              {"residential", &style.residential},
                              {"label", &style.label}})
        ok = readColour(d, key, *field) && ok;
    for (auto [key, field] : {std::pair{"primaryWidth", &style.primaryWidth},
                              {"secondaryWidth", &style.secondaryWidth},
                              {"residentialWidth", &style.residentialWidth}})
        ok = readWidth(d, key, *field) && ok;
    if (const auto* v = Json::find(d, "labels")) {
        if (v->is_boolean())
            style.labels = v->get<bool>();
        else
            ok = false;
    }
    // One flag gathers all bad values, which keeps it to a single log line.
    if (!ok)
        LOG_WARN("map style {} has values of the wrong kind; their defaults are used", origin);
    return style;
}

MapStyle MapStyle::fromFile(const std::string& path) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    if (!bytes) {
        LOG_WARN("map style {} cannot be read; the default style is used", path);
        return {};
    }
    return fromJsonText(std::string(bytes.value().begin(), bytes.value().end()), path);
}

// A new field that changes the look must be added here, or tiles drawn with different values would
// share a cache key. Widths are written with six decimals, so 9 gives "9.000000".
std::string MapStyle::fingerprint() const {
    return background + block + park + water + roadCasing + primary + secondary + residential + label +
           std::to_string(primaryWidth) + std::to_string(secondaryWidth) + std::to_string(residentialWidth) +
           (labels ? "L" : "-");
}

// MapStyleFuzz: a map style file as the map kit reads it (MapStyle::fromJsonText), then one tile drawn with it
// through mapnik (the style's values become mapnik's style sheet).
//
// Input: the file's text. Properties: reading never crashes; every colour read is "#RRGGBB" or "#RRGGBBAA" and every
// width lies in 0-64 points, whatever the file says; reading the same text twice gives the same fingerprint; the
// tile is drawn.
#include "FuzzCheck.h"
#include "kits/maps/MapStyle.h"
#include "kits/maps/MapTileRenderer.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

bool isColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MapStyle style = MapStyle::fromJsonText(text, "fuzz");
    for (const std::string* colour : {&style.background, &style.block, &style.park, &style.water, &style.roadCasing,
                                      &style.primary, &style.secondary, &style.residential, &style.label})
        FUZZ_CHECK(isColour(*colour));
    for (double width : {style.primaryWidth, style.secondaryWidth, style.residentialWidth})
        FUZZ_CHECK(width >= 0 && width <= 64);
    FUZZ_CHECK(MapStyle::fromJsonText(text, "fuzz").fingerprint() == style.fingerprint());

    // No city package: the style sheet is still read and the background drawn.
    MapTileRenderer renderer("/nonexistent/city.geojson", style);
    FUZZ_CHECK(renderer.renderTile(16, 54518, 26474, 1) != nullptr);
    return 0;
}

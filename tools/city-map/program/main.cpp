// quillory-city-map OUTDIR [SEED]: writes the generated city into OUTDIR (city.geojson, city.osm, places.db,
// track.json). Exit code 1 when a file cannot be written.
#include "city-map/CityMap.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Generates one City from the seed and passes that same object to the four writers, so the files
// in the folder agree with each other. The writers run in a fixed order and the first failure
// stops the rest, leaving the files written before it in place.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillory-city-map OUTDIR [SEED]\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Text that does not start with a number parses as 0, and 0 is then the seed; only a missing
    // argument selects the default.
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20231031u);
    const citymap::City city = citymap::generate(seed);
    std::string error;
    if (!writeText(dir + "/city.geojson", citymap::geoJson(city)) ||
        !writeText(dir + "/city.osm", citymap::osmXml(city)) ||
        !writeText(dir + "/track.json", citymap::trackJson(city)) ||
        !citymap::writePlacesDatabase(city, dir + "/places.db", error)) {
        std::fprintf(stderr, "quillory-city-map: cannot write into %s %s\n", dir.c_str(), error.c_str());
        return 1;
    }
    std::printf("quillory-city-map: %zu roads, %zu places into %s\n", city.roads.size(), city.places.size(),
                dir.c_str());
    return 0;
}

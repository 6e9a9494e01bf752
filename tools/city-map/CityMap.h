// The generated city the maps read: a street grid around Hefei's centre with made-up street names, blocks, parks
// and a lake, and places (communities, offices, malls, schools) with address, district and a BD-09 point. One
// network in memory, written in the forms its readers want:
//   city.geojson  roads, areas and places for drawing ([longitude, latitude] in BD-09),
//   city.osm      the same roads as OSM XML for routino's planetsplitter,
//   places.db     SQLite: table places and the R*Tree places_rtree over their points,
//   track.json    a short WGS-84 track near the centre for the location kit.
// The same seed gives the same city. Plain values; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace citymap {

struct Node {
    std::int64_t id = 0;
    double lat = 0, lon = 0;
};

struct Road {
    std::int64_t id = 0;
    std::string name;
    std::string kind; // "primary", "secondary", "residential"
    std::vector<std::int64_t> nodes;
};

struct Area {
    std::string name;
    std::string kind;                            // "park", "water", "block"
    std::vector<std::pair<double, double>> ring; // (lat, lon), closed
};

struct Place {
    std::int64_t id = 0;
    std::string name, address, district, kind;
    double lat = 0, lon = 0;
};

struct City {
    std::string name = "合肥市";
    double centreLat = 31.820591, centreLon = 117.227219;
    std::vector<Node> nodes;
    std::vector<Road> roads;
    std::vector<Area> areas;
    std::vector<Place> places;
    const Node& node(std::int64_t id) const { return nodes.at(static_cast<std::size_t>(id - 1)); }
};

// A city of `placeCount` places on a grid of `streets` x `streets` roads.
City generate(std::uint32_t seed, int placeCount = 300, int streets = 14);

std::string geoJson(const City& city);
std::string osmXml(const City& city);
std::string trackJson(const City& city);
// Writes places.db at `path` (replacing it); false with a message on failure.
bool writePlacesDatabase(const City& city, const std::string& path, std::string& error);

} // namespace citymap

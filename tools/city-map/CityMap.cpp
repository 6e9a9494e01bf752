// The city generator and its writers.
#include "city-map/CityMap.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <set>

namespace citymap {
namespace {

// Draws a made-up city from a seed and writes it out in four forms. The grid comes first:
// crossings, then the roads that list them by id, then the areas between; places are set along
// those roads afterwards. One Dice runs through all of it, so an added or dropped draw changes
// everything generated after it. The writers read the finished City without changing it: GeoJSON,
// OSM XML, a short position track and an SQLite database of the places.
const char* const kStreetSyllables[] = {"青", "松", "兰", "荷", "桂", "柳", "枫", "榆", "安", "和", "宁", "泰",
                                        "康", "华", "明", "德", "兴", "平", "云", "溪", "梅", "竹", "杏", "枣",
                                        "锦", "绣", "景", "秀", "嘉", "丰", "禾", "瑞", "清", "澜", "翠", "微"};
// The draws use a literal 20 as the bound, so it has to change together with this list.
const char* const kPlaceWords[] = {"金桂", "香樟", "翠湖", "明珠", "锦绣", "滨湖", "书香", "阳光", "春晓", "绿洲",
                                   "万和", "嘉园", "星河", "水岸", "东方", "蓝湾", "紫荆", "银杏", "望湖", "云栖"};
// Ordered by quadrant: north-west, north-east, south-west, south-east, as placePlaces computes the
// index.
const char* const kDistricts[] = {"庐阳区", "瑶海区", "蜀山区", "包河区"};

struct Kind {
    const char* kind;
    const char* suffixes[3];
};
// The order matters, as placePlaces picks by position and its special case takes index 3, the
// schools.
const Kind kKinds[] = {{"community", {"小区", "花园", "苑"}},
                       {"office", {"大厦", "中心", "写字楼"}},
                       {"mall", {"广场", "商场", "购物中心"}},
                       {"school", {"小学", "中学", "实验学校"}}};

// Each call takes exactly one engine output. below() needs a bound above 0, because it divides by
// it.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // 0 <= n < bound, from the engine's raw output so that the city is the same with any library.
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }
    // Dividing by 2 to the 32nd gives 0 <= x < 1, and a double holds the quotient exactly.
    double unit() { return static_cast<double>(engine_()) / 4294967296.0; }

private:
    std::mt19937 engine_;
};

constexpr double kMetresPerDegreeLat = 111320.0;

// Draws until a name is new. The suffix is part of what is compared, so 青松路 and 青松街 can both
// exist. Two different syllables out of 36 give 36 x 35 = 1260 names for a suffix, and the loop
// ends only while one of them is free.
std::string streetName(Dice& dice, std::set<std::string>& used, const char* suffix) {
    for (;;) {
        const std::size_t n = std::size(kStreetSyllables);
        std::string name = std::string(kStreetSyllables[dice.below(n)]) + kStreetSyllables[dice.below(n)];
        // Each syllable is one character of 3 bytes in UTF-8, so this drops doubled ones such as
        // 青青. A syllable of another length would break the comparison.
        if (name.substr(0, 3) == name.substr(3))
            continue;
        name += suffix;
        if (used.insert(name).second)
            return name;
    }
}

void buildGrid(City& city, Dice& dice, int streets) {
    const double spacing = 420.0; // metres between parallel roads
    const double dLat = spacing / kMetresPerDegreeLat;
    // A degree of longitude shrinks with the cosine of the latitude; dividing by it keeps blocks
    // about as wide as they are high.
    const double dLon = spacing / (kMetresPerDegreeLat * std::cos(city.centreLat * M_PI / 180));
    // Centres the grid: 5 streets run from -2 to 2 spacings, 4 streets from -1.5 to 1.5.
    const double half = (streets - 1) / 2.0;
    for (int i = 0; i < streets; ++i)
        for (int j = 0; j < streets; ++j) {
            Node n;
            n.id = static_cast<std::int64_t>(city.nodes.size()) + 1;
            // Each crossing is shifted by up to 6% of the spacing, about 25 m, either way, too
            // little for neighbours to change places.
            n.lat = city.centreLat + (i - half) * dLat + (dice.unit() - 0.5) * dLat * 0.12;
            n.lon = city.centreLon + (j - half) * dLon + (dice.unit() - 0.5) * dLon * 0.12;
            city.nodes.push_back(n);
        }
    std::set<std::string> used;
    // Mirrors the order in which the crossings were added: with 5 streets, row 2 and column 3 give
    // id 14. Changing the loop above means changing this too.
    auto at = [streets](int i, int j) { return static_cast<std::int64_t>(i * streets + j) + 1; };
    for (int i = 0; i < streets; ++i) {
        Road r;
        r.id = static_cast<std::int64_t>(city.roads.size()) + 1;
        // Rows 1, 5, 9 are primary, the other odd rows secondary, the even ones residential. The
        // columns below shift the primary ones to 2, 6, 10.
        r.kind = i % 4 == 1 ? "primary" : (i % 2 ? "secondary" : "residential");
        r.name = streetName(dice, used, r.kind == "primary" ? "大道" : "路");
        for (int j = 0; j < streets; ++j)
            r.nodes.push_back(at(i, j));
        city.roads.push_back(r);
    }
    for (int j = 0; j < streets; ++j) {
        Road r;
        r.id = static_cast<std::int64_t>(city.roads.size()) + 1;
        r.kind = j % 4 == 2 ? "primary" : (j % 2 ? "secondary" : "residential");
        r.name = streetName(dice, used, r.kind == "primary" ? "大道" : "街");
        for (int i = 0; i < streets; ++i)
            r.nodes.push_back(at(i, j));
        city.roads.push_back(r);
    }
    // Blocks between the roads; a few are parks and one is the lake.
    for (int i = 0; i + 1 < streets; ++i)
        for (int j = 0; j + 1 < streets; ++j) {
            // The corners run south-west, south-east, north-east, north-west, which is
            // counter-clockwise, as GeoJSON expects of an outer ring.
            const Node& a = city.node(at(i, j));
            const Node& b = city.node(at(i, j + 1));
            const Node& c = city.node(at(i + 1, j + 1));
            const Node& d = city.node(at(i + 1, j));
            // Each corner moves 8% of the way to the middle of the block, which leaves a strip for
            // the road.
            const double inset = 0.08;
            auto lerp = [&](const Node& p, const Node& q, double t) {
                return std::pair{p.lat + (q.lat - p.lat) * t, p.lon + (q.lon - p.lon) * t};
            };
            const double cLat = (a.lat + b.lat + c.lat + d.lat) / 4, cLon = (a.lon + b.lon + c.lon + d.lon) / 4;
            Area area;
            // With 10 streets this is row 2, column 7. Fewer than 7 streets have no such block and
            // so no lake.
            const bool lake = i == streets / 2 - 3 && j == streets / 2 + 2;
            // The lake takes no draw, a block one, a park a second one for its name.
            area.kind = lake ? "water" : (dice.below(9) == 0 ? "park" : "block");
            area.name =
                lake ? "翡翠湖" : (area.kind == "park" ? std::string(kPlaceWords[dice.below(20)]) + "公园" : "");
            for (const Node* p : {&a, &b, &c, &d}) {
                const auto [lat, lon] = lerp(*p, Node{0, cLat, cLon}, inset);
                area.ring.emplace_back(lat, lon);
            }
            // A polygon ring has to end on the point it started from.
            area.ring.push_back(area.ring.front());
            city.areas.push_back(area);
        }
}

// Needs roads with at least two crossings each, otherwise the bounds of the draws would be 0; the
// minimum of 2 streets in generate sees to that.
void placePlaces(City& city, Dice& dice, int count, int streets) {
    std::set<std::string> used;
    for (int k = 0; k < count; ++k) {
        // A point on a road between two crossings, set back a little, so that every place can be reached.
        const Road& road = city.roads[dice.below(static_cast<std::uint32_t>(city.roads.size()))];
        const std::size_t seg = dice.below(static_cast<std::uint32_t>(road.nodes.size() - 1));
        const Node& p = city.node(road.nodes[seg]);
        const Node& q = city.node(road.nodes[seg + 1]);
        // Stays between 15% and 85% of the stretch, away from the crossings. The offsets below add
        // up to 0.0004 degrees, about 45 m of latitude, either way.
        const double t = 0.15 + dice.unit() * 0.7;
        Place place;
        place.id = k + 1;
        place.lat = p.lat + (q.lat - p.lat) * t + (dice.unit() - 0.5) * 0.0008;
        place.lon = p.lon + (q.lon - p.lon) * t + (dice.unit() - 0.5) * 0.0008;
        // Of 20 places in a row, 8 are schools and 4 each of the other kinds: k = 3 gives a school
        // by k % 4, k = 4 by the special case.
        const Kind& kind = kKinds[k % 5 == 4 ? 3 : k % 4];
        place.kind = kind.kind;
        // A kind has just 60 plain names, so repeated clashes lengthen the name: from the fifth
        // try with the road's two syllables, from the eighth with the place's number. That number
        // differs for each k, which is what ends the loop.
        for (int tries = 0;; ++tries) {
            std::string name = std::string(kPlaceWords[dice.below(20)]) + kind.suffixes[dice.below(3)];
            if (tries > 3 || count > 400)
                name = road.name.substr(0, 6) + name;
            if (tries > 6)
                name += std::to_string(k + 1) + "号";
            if (used.insert(name).second) {
                place.name = name;
                break;
            }
        }
        // A place exactly on a centre line counts as south or west.
        const int quadrant = (place.lat > city.centreLat ? 0 : 2) + (place.lon > city.centreLon ? 1 : 0);
        place.district = kDistricts[quadrant];
        // Each stretch of road has its own house numbers: stretch 3 has 61 to 79, and k = 25 gets
        // 1 + 60 + 6 = 67.
        place.address =
            "安徽省" + city.name + place.district + road.name + std::to_string(1 + seg * 20 + k % 19) + "号";
        city.places.push_back(place);
    }
    (void)streets;
}

// Writes seven digits after the point; the last is worth about 1 cm of latitude.
std::string sixDecimals(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7f", v);
    return buffer;
}

} // namespace

// Raises streets to at least 2, the smallest grid with a block (4 crossings, 4 roads), and treats
// a negative place count as 0. Places come second because they are drawn from the roads.
City generate(std::uint32_t seed, int placeCount, int streets) {
    City city;
    Dice dice(seed);
    buildGrid(city, dice, std::max(streets, 2));
    placePlaces(city, dice, std::max(placeCount, 0), streets);
    return city;
}

// Areas come first, then roads, then places, so a reader that draws in file order puts the blocks
// underneath. The layer property tells the three apart.
std::string geoJson(const City& city) {
    using nlohmann::json;
    json features = json::array();
    for (const Area& a : city.areas) {
        json ring = json::array();
        // GeoJSON puts longitude first, the reverse of the pairs held in the ring.
        for (const auto& [lat, lon] : a.ring)
            ring.push_back({lon, lat});
        features.push_back({{"type", "Feature"},
                            {"properties", {{"layer", "area"}, {"kind", a.kind}, {"name", a.name}}},
                            {"geometry", {{"type", "Polygon"}, {"coordinates", json::array({ring})}}}});
    }
    for (const Road& r : city.roads) {
        json line = json::array();
        for (auto id : r.nodes)
            line.push_back({city.node(id).lon, city.node(id).lat});
        features.push_back({{"type", "Feature"},
                            {"properties", {{"layer", "road"}, {"kind", r.kind}, {"name", r.name}}},
                            {"geometry", {{"type", "LineString"}, {"coordinates", line}}}});
    }
    for (const Place& p : city.places)
        features.push_back({{"type", "Feature"},
                            {"properties", {{"layer", "place"}, {"kind", p.kind}, {"name", p.name}}},
                            {"geometry", {{"type", "Point"}, {"coordinates", {p.lon, p.lat}}}}});
    return json{{"type", "FeatureCollection"}, {"name", city.name}, {"features", features}}.dump();
}

// Writes nodes before the ways that refer to them; areas and places are left out. Names go in
// unescaped, so words added to the tables above must not contain quotes, ampersands or angle
// brackets.
std::string osmXml(const City& city) {
    std::string out = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version='0.6' generator='quillory-city-map'>\n";
    for (const Node& n : city.nodes)
        out += "  <node id='" + std::to_string(n.id) + "' lat='" + sixDecimals(n.lat) + "' lon='" + sixDecimals(n.lon) +
               "' version='1'/>\n";
    for (const Road& r : city.roads) {
        out += "  <way id='" + std::to_string(r.id) + "' version='1'>\n";
        for (auto id : r.nodes)
            out += "    <nd ref='" + std::to_string(id) + "'/>\n";
        out += "    <tag k='highway' v='" + r.kind + "'/>\n    <tag k='name' v='" + r.name + "'/>\n  </way>\n";
    }
    return out + "</osm>\n";
}

std::string trackJson(const City& city) {
    // The points are written in WGS-84, as a receiver would report them: the national and the map kit's shifts
    // (about 0.0065 and 0.0060 degrees together near Hefei) are taken off the BD-09 centre.
    const double lat = city.centreLat - 0.0060 - 0.0019, lon = city.centreLon - 0.0065 + 0.0046;
    nlohmann::json points = nlohmann::json::array();
    for (int k = 0; k < 3; ++k)
        points.push_back({{"t", k * 30}, {"lat", lat + k * 0.0004}, {"lon", lon + k * 0.0003}, {"accuracy", 12}});
    // An entry with a heading but no position. It stands last although its t is 1, so the array is
    // not in order of t.
    points.push_back({{"t", 1}, {"heading", 30}});
    return nlohmann::json{{"datum", "wgs84"}, {"points", points}}.dump(1);
}

// Builds the file anew in one transaction and returns false with a message in error on failure.
// Once a step fails, ok skips the ones after it, and closing without COMMIT rolls the rows back.
bool writePlacesDatabase(const City& city, const std::string& path, std::string& error) {
    // An older file would make CREATE TABLE fail on the existing table.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        // SQLite can hand out a handle even when opening fails, and it has to be closed; closing
        // null does nothing.
        sqlite3_close(db);
        return false;
    }
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = exec("BEGIN") &&
              exec("CREATE TABLE places(id INTEGER PRIMARY KEY, name TEXT NOT NULL, address TEXT NOT NULL, "
                   "district TEXT NOT NULL, city TEXT NOT NULL, kind TEXT NOT NULL, lat REAL NOT NULL, "
                   "lon REAL NOT NULL)") &&
              exec("CREATE VIRTUAL TABLE places_rtree USING rtree(id, minLat, maxLat, minLon, maxLon)");
    sqlite3_stmt* place = nullptr;
    sqlite3_stmt* box = nullptr;
    // Preparing checks the table names, so both inserts have to wait until the tables exist.
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO places VALUES(?,?,?,?,?,?,?,?)", -1, &place, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO places_rtree VALUES(?,?,?,?,?)", -1, &box, nullptr) == SQLITE_OK;
    for (const Place& p : city.places) {
        if (!ok)
            break;
        sqlite3_bind_int64(place, 1, p.id);
        sqlite3_bind_text(place, 2, p.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 3, p.address.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 4, p.district.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 5, city.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 6, p.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(place, 7, p.lat);
        sqlite3_bind_double(place, 8, p.lon);
        // The index row shares the place's id, which joins the two tables. A point is a box whose
        // minimum equals its maximum; the rtree rounds these to 32-bit floats, so the exact
        // position is the one in places.
        sqlite3_bind_int64(box, 1, p.id);
        sqlite3_bind_double(box, 2, p.lat);
        sqlite3_bind_double(box, 3, p.lat);
        sqlite3_bind_double(box, 4, p.lon);
        sqlite3_bind_double(box, 5, p.lon);
        ok = sqlite3_step(place) == SQLITE_DONE && sqlite3_step(box) == SQLITE_DONE;
        // A stepped statement has to be reset before it takes new values.
        sqlite3_reset(place);
        sqlite3_reset(box);
    }
    // Open statements would keep sqlite3_close from closing. Finalizing null is harmless, so this
    // also serves when a prepare failed or was skipped.
    sqlite3_finalize(place);
    sqlite3_finalize(box);
    ok = ok && exec("COMMIT");
    // The message belongs to the connection and has to be copied before the close.
    if (!ok)
        error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return ok;
}

} // namespace citymap

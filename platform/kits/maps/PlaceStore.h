// The city's places in SQLite (places.db of tools/city-map): the nearest places to a point through the R*Tree,
// and places whose name or address holds a key (a plain substring scan: two-character Chinese keys defeat full-text
// indexes). Every value is a bound parameter, so no key can change what the SQL does.
//
// One store belongs to one queue at a time (the kit's search queue); open() answers nullptr for a missing, empty or
// damaged file, and a query on a damaged page answers no places.
#pragma once

#include "kits/location/CLLocation.h"

#include <memory>
#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

struct BMKPoiInfo {
    std::string uid;
    std::string name;
    std::string address;
    std::string city;
    std::string district;
    std::string kind;
    CLLocationCoordinate2D pt; // BD-09
    double distance = 0;       // metres from the asked point, for nearby answers
};

class PlaceStore {
public:
    static std::unique_ptr<PlaceStore> open(const std::string& path);
    ~PlaceStore();
    PlaceStore(const PlaceStore&) = delete;
    PlaceStore& operator=(const PlaceStore&) = delete;

    // Up to `limit` places within `radius` metres of `point`, nearest first.
    std::vector<BMKPoiInfo> nearest(CLLocationCoordinate2D point, std::size_t limit, double radius = 2000) const;
    // Places of `city` whose name or address contains `key` (case-sensitive), names first, then by id; an empty key
    // finds nothing.
    std::vector<BMKPoiInfo> keyword(const std::string& city, const std::string& key, std::size_t limit,
                                    std::size_t offset = 0) const;
    // The city the places belong to ("" when the store has none).
    std::string cityName() const;

private:
    explicit PlaceStore(sqlite3* db) : db_(db) {}
    sqlite3* db_;
};

// Where the map kit finds the city: a folder holding city.geojson (drawing), places.db (search) and routing/
// (routino's database). The bundle's maps folder unless QUILLORY_MAPS names another; tests point it elsewhere.
// Thread-safe.
#pragma once

#include <string>

class MapData {
public:
    static std::string folder();
    // Another folder, or "" for the default again (tests). Kit objects made afterwards read it.
    static void setFolder(const std::string& folder);
    static std::string geoJsonPath() { return folder() + "/city.geojson"; }
    static std::string placesPath() { return folder() + "/places.db"; }
    static std::string routingFolder() { return folder() + "/routing"; }
};

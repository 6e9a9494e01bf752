// The look of the drawn map: colours and widths read from a small JSON object, every key optional:
//   {"background": "#F3F1EC", "block": "#ECE8DF", "park": "#CDE8B5", "water": "#A9CFEF",
//    "roadCasing": "#D9D2C3", "primary": "#FFE3A1", "secondary": "#FFFFFF", "residential": "#FFFFFF",
//    "primaryWidth": 9, "secondaryWidth": 7, "residentialWidth": 5, "label": "#5A5A5A", "labels": true}
// Widths are points at zoom 16 and scale with the zoom. A missing, empty or malformed file, or a value of the wrong
// kind, gives the default for what it cannot read, with one log line per file. Plain value; any thread.
#pragma once

#include <string>

struct MapStyle {
    std::string background = "#F3F1EC";
    std::string block = "#ECE8DF";
    std::string park = "#CDE8B5";
    std::string water = "#A9CFEF";
    std::string roadCasing = "#D9D2C3";
    std::string primary = "#FFE3A1";
    std::string secondary = "#FFFFFF";
    std::string residential = "#FFFFFF";
    double primaryWidth = 9;
    double secondaryWidth = 7;
    double residentialWidth = 5;
    std::string label = "#5A5A5A";
    bool labels = true;

    static MapStyle defaultStyle() { return {}; }
    static MapStyle fromJsonText(const std::string& text, const std::string& origin);
    static MapStyle fromFile(const std::string& path);
    // A short text that differs whenever the look differs (tiles of different styles never mix in the cache).
    std::string fingerprint() const;
};

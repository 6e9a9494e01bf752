// Drawing the city with mapnik's Cairo renderer: tiles of the Web-Mercator grid (256 points a side) at a screen
// scale, or any box of the map as one picture (the message row's static map).
//
// The city package is the GeoJSON of MapData, read once into memory; a package that is missing or cannot be read
// draws the background only. One renderer per style; it keeps one mapnik renderer (with its FreeType faces) per
// zoom level drawn, until releaseFonts() (which frees the faces only once Cairo lets go of them). A renderer is used on one queue at a time (the kit uses its
// tile queue); the pictures it returns are immutable and safe to share.
#pragma once

#include "kits/maps/BMKGeometry.h"
#include "kits/maps/MapStyle.h"
#include "uikit/drawing/CGImage.h"

#include <memory>
#include <string>

class MapTileRenderer {
public:
    // The city's drawing from `geoJsonPath` (read once per path and process).
    MapTileRenderer(const std::string& geoJsonPath, MapStyle style);
    ~MapTileRenderer();
    MapTileRenderer(const MapTileRenderer&) = delete;
    MapTileRenderer& operator=(const MapTileRenderer&) = delete;

    // The tile (x, y) of zoom level `zoom` (0 to 21) at `scale` pixels per point; nullptr only when the bitmap
    // cannot be made.
    CGImageRef renderTile(int zoom, int x, int y, double scale);
    // `size` points around `center` at a (fractional) zoom level.
    CGImageRef renderRegion(CLLocationCoordinate2D center, double zoom, double widthPoints, double heightPoints,
                            double scale);
    // False when the city could not be read (only the background is drawn).
    bool hasCity() const;
    // Lets go of the fonts loaded for drawing (each zoom level keeps its own until then); the next picture loads
    // them again and looks the same.
    void releaseFonts();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

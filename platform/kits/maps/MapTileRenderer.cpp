// The city in mapnik: memory datasources built from the GeoJSON, styles from MapStyle as mapnik XML, one map per
// whole zoom level (line widths follow the zoom), rendered by the Cairo renderer.
//
// Each map keeps one Cairo renderer for all its pictures, drawing straight into each new picture. A mapnik renderer
// makes a FreeType library and faces of its own, and Cairo's recently released fonts hold those faces after the
// renderer goes (256 of them), so a renderer a tile would keep a face of the CJK font for every recent tile.
#include "kits/maps/MapTileRenderer.h"

#include "foundation/Json.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"

#include <mapnik/cairo/cairo_context.hpp>
#include <mapnik/cairo/cairo_renderer.hpp>
#include <mapnik/feature_factory.hpp>
#include <mapnik/font_engine_freetype.hpp>
#include <mapnik/geometry.hpp>
#include <mapnik/label_collision_detector.hpp>
#include <mapnik/layer.hpp>
#include <mapnik/load_map.hpp>
#include <mapnik/map.hpp>
#include <mapnik/memory_datasource.hpp>
#include <mapnik/unicode.hpp>
#include <mapnik/view_transform.hpp>

#include <cairo.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <type_traits>

// Frees the HarfBuzz font kept on a FreeType face (FreeType calls it with the face when the face goes).
static void releaseShapingFont(void* object) {
    auto* face = static_cast<FT_Face>(object);
    hb_font_destroy(static_cast<hb_font_t*>(face->generic.data));
    face->generic.data = nullptr;
}

// NOTE: mapnik shapes every label through a HarfBuzz font it makes anew from the label's FreeType face and destroys
// straight after, and HarfBuzz keeps what it works out about a font (its checked layout tables, the shaping plans)
// on that font's face: so each label of the CJK font set all of that up again, a sixth of a tile's time. This
// definition comes before HarfBuzz's own in the process (the program's symbols are looked up first; mapnik is the
// only caller): it keeps one HarfBuzz font per FreeType face, in the face's `generic` slot, freed with the face, and
// brings it to the face's current size on each call, so the shaping is the same. A face that already holds
// something there, or a call with a destroy function, gets a font of its own as before. The faces are mapnik's,
// each used on one thread at a time (see ReusableCairoRenderer).
extern "C" hb_font_t* hb_ft_font_create(FT_Face face, hb_destroy_func_t destroy) {
    using Create = hb_font_t* (*)(FT_Face, hb_destroy_func_t);
    static const auto harfbuzz = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "hb_ft_font_create"));
    if (!harfbuzz)
        return hb_font_get_empty();
    if (!face || destroy)
        return harfbuzz(face, destroy);
    if (face->generic.finalizer == releaseShapingFont) {
        auto* kept = static_cast<hb_font_t*>(face->generic.data);
        hb_ft_font_changed(kept); // the face's size may have changed since
        return hb_font_reference(kept);
    }
    hb_font_t* font = harfbuzz(face, nullptr);
    if (!face->generic.data && !face->generic.finalizer) {
        face->generic.data = hb_font_reference(font);
        face->generic.finalizer = releaseShapingFont;
    }
    return font;
}

namespace {

const char* const kFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* const kFace = "Noto Sans CJK SC Regular";

// The parsed city, shared by every renderer of the same file.
struct CityLayers {
    std::shared_ptr<mapnik::memory_datasource> areas, roads, places;
    bool ok = false;
};

mapnik::geometry::point<double> mercator(const nlohmann::json& lonLat) {
    if (!lonLat.is_array() || lonLat.size() < 2 || !lonLat[0].is_number() || !lonLat[1].is_number())
        return {NAN, NAN};
    const auto p = BMKMapPointForCoordinate({lonLat[1].get<double>(), lonLat[0].get<double>()});
    return {p.x, p.y};
}

bool finite(const mapnik::geometry::point<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::shared_ptr<mapnik::memory_datasource> emptySource() {
    mapnik::parameters params;
    params["type"] = "memory";
    return std::make_shared<mapnik::memory_datasource>(params);
}

// One feature's geometry, or an empty one when it cannot be read.
mapnik::geometry::geometry<double> geometryOf(const nlohmann::json& g) {
    const auto* type = Json::find(g, "type");
    const auto* coords = Json::find(g, "coordinates");
    if (!type || !type->is_string() || !coords)
        return mapnik::geometry::geometry_empty();
    const std::string t = type->get<std::string>();
    if (t == "Point") {
        auto p = mercator(*coords);
        return finite(p) ? mapnik::geometry::geometry<double>(p) : mapnik::geometry::geometry_empty();
    }
    if (t == "LineString" && coords->is_array()) {
        mapnik::geometry::line_string<double> line;
        for (const auto& c : *coords)
            if (auto p = mercator(c); finite(p))
                line.push_back(p);
        return line.size() >= 2 ? mapnik::geometry::geometry<double>(std::move(line))
                                : mapnik::geometry::geometry_empty();
    }
    if (t == "Polygon" && coords->is_array() && !coords->empty() && (*coords)[0].is_array()) {
        mapnik::geometry::polygon<double> poly;
        for (const auto& c : (*coords)[0])
            if (auto p = mercator(c); finite(p))
                poly.exterior_ring.push_back(p);
        return poly.exterior_ring.size() >= 4 ? mapnik::geometry::geometry<double>(std::move(poly))
                                              : mapnik::geometry::geometry_empty();
    }
    return mapnik::geometry::geometry_empty();
}

std::string text(const nlohmann::json& props, const char* key) {
    const auto* v = Json::find(props, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::shared_ptr<const CityLayers> readCity(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const CityLayers>> cities;
    std::lock_guard lock(mutex);
    if (auto it = cities.find(path); it != cities.end())
        return it->second;
    auto city = std::make_shared<CityLayers>();
    city->areas = emptySource();
    city->roads = emptySource();
    city->places = emptySource();
    auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
    auto doc = bytes ? Json::parse(bytes.value()) : Result<nlohmann::json, JsonError>(failure(JsonError{"missing"}));
    const nlohmann::json* features = doc ? Json::find(doc.value(), "features") : nullptr;
    if (!features || !features->is_array()) {
        LOG_WARN("city drawing {} cannot be read; the map shows its background only", path);
    } else {
        auto context = std::make_shared<mapnik::context_type>();
        context->push("kind");
        context->push("name");
        mapnik::transcoder utf8("utf-8");
        mapnik::value_integer id = 0;
        for (const auto& f : *features) {
            const auto* props = Json::find(f, "properties");
            const auto* geometry = Json::find(f, "geometry");
            if (!props || !geometry)
                continue;
            auto g = geometryOf(*geometry);
            if (g.is<mapnik::geometry::geometry_empty>())
                continue;
            auto feature = mapnik::feature_factory::create(context, ++id);
            feature->set_geometry(std::move(g));
            feature->put("kind", utf8.transcode(text(*props, "kind").c_str()));
            feature->put("name", utf8.transcode(text(*props, "name").c_str()));
            const std::string layer = text(*props, "layer");
            (layer == "road" ? city->roads : layer == "place" ? city->places : city->areas)->push(feature);
        }
        city->ok = true;
    }
    cities[path] = city;
    return city;
}

void registerFontsOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!mapnik::freetype_engine::register_font(kFontFile))
            LOG_WARN("map labels: the font {} is missing; the map is drawn without labels", kFontFile);
    });
}

std::string width(double points, int zoom) {
    const double factor = std::clamp(std::pow(2.0, (zoom - 16) * 0.7), 0.2, 3.0);
    return std::to_string(points * factor);
}

// The styles for one zoom level as mapnik XML.
std::string stylesXml(const MapStyle& s, int zoom, bool withLabels) {
    std::string xml = "<Map srs='epsg:3857' background-color='" + s.background + "'>";
    xml += "<Style name='areas'>"
           "<Rule><Filter>[kind]='block'</Filter><PolygonSymbolizer fill='" +
           s.block +
           "'/></Rule>"
           "<Rule><Filter>[kind]='park'</Filter><PolygonSymbolizer fill='" +
           s.park +
           "'/></Rule>"
           "<Rule><Filter>[kind]='water'</Filter><PolygonSymbolizer fill='" +
           s.water + "'/></Rule></Style>";
    xml += "<Style name='casings'>";
    for (auto [kind, w] :
         {std::pair{"residential", s.residentialWidth}, {"secondary", s.secondaryWidth}, {"primary", s.primaryWidth}})
        xml += std::string("<Rule><Filter>[kind]='") + kind + "'</Filter><LineSymbolizer stroke='" + s.roadCasing +
               "' stroke-width='" + width(w + 2, zoom) + "' stroke-linecap='round' stroke-linejoin='round'/></Rule>";
    xml += "</Style><Style name='roads'>";
    for (auto [kind, colour, w] : {std::tuple{"residential", s.residential, s.residentialWidth},
                                   {"secondary", s.secondary, s.secondaryWidth},
                                   {"primary", s.primary, s.primaryWidth}})
        xml += std::string("<Rule><Filter>[kind]='") + kind + "'</Filter><LineSymbolizer stroke='" + colour +
               "' stroke-width='" + width(w, zoom) + "' stroke-linecap='round' stroke-linejoin='round'/></Rule>";
    xml += "</Style>";
    if (withLabels) {
        xml += "<Style name='road-labels'><Rule><TextSymbolizer face-name='" + std::string(kFace) +
               "' size='11' fill='" + s.label +
               "' halo-fill='#FFFFFF' halo-radius='1.5' placement='line' spacing='260' "
               "max-char-angle-delta='30'>[name]</TextSymbolizer></Rule></Style>";
        xml += "<Style name='place-labels'><Rule><MarkersSymbolizer fill='#8C8C8C' width='5' height='5' "
               "stroke-width='0' allow-overlap='true'/><TextSymbolizer face-name='" +
               std::string(kFace) +
               "' size='10' fill='#7A7A7A' halo-fill='#FFFFFF' halo-radius='1.2' dy='8' "
               "placement='point'>[name]</TextSymbolizer></Rule></Style>";
    }
    return xml + "</Map>";
}

void addLayer(mapnik::Map& map, const char* name, const std::shared_ptr<mapnik::memory_datasource>& source,
              std::initializer_list<const char*> styles) {
    mapnik::layer layer(name, "epsg:3857");
    layer.set_datasource(source);
    for (const char* s : styles)
        layer.add_style(s);
    map.add_layer(layer);
}

// Makes `object` anew in its place: for members that mapnik gives no way to assign (their type holds constants).
template <typename T, typename... Args>
void rebuild(T& object, Args&&... args) {
    object.~T();
    ::new (static_cast<void*>(&object)) T(std::forward<Args>(args)...);
}

// The Cairo context a mapnik renderer draws through. mapnik's cairo_context holds nothing but its cairo_ptr and has
// no way to be pointed at another context (nor an exported constructor), so the renderer's is reached through its
// layout, which the assertions pin down: a standard-layout class shares its address with its one member.
static_assert(std::is_standard_layout_v<mapnik::cairo_context>);
static_assert(sizeof(mapnik::cairo_context) == sizeof(mapnik::cairo_ptr));
mapnik::cairo_ptr& cairoOf(mapnik::cairo_context& context) {
    return *reinterpret_cast<mapnik::cairo_ptr*>(&context);
}

// A Cairo renderer drawn again for every picture of its map, so its fonts are loaded once. Used on one thread at a
// time (its FreeType faces are not thread-safe), like the MapTileRenderer that owns it.
//
// mapnik binds a renderer to the Cairo context it is made with; each draw points it at a context of the picture
// instead, so it draws straight into the picture's bitmap, and back at a 1 x 1 bitmap of its own afterwards, so it
// holds no picture between draws.
class ReusableCairoRenderer : public mapnik::cairo_renderer<mapnik::cairo_ptr> {
public:
    ReusableCairoRenderer(const mapnik::Map& map, int w, int h, double scale)
        : cairo_renderer(map, idleContext(), scale), width_(w), height_(h) {}

    bool fits(int w, int h, double scale) const {
        return width_ == w && height_ == h && common_.scale_factor_ == scale;
    }

    // Draws the map at its current extent into `target`, a transparent bitmap of the renderer's size, as a new
    // renderer would.
    void draw(cairo_surface_t* target) {
        struct Unbind {
            mapnik::cairo_ptr& cairo;
            ~Unbind() { cairo = idleContext(); }
        } unbind{cairoOf(context_)};
        unbind.cairo = mapnik::cairo_ptr(cairo_create(target), mapnik::cairo_closer());
        restart();
        apply();
    }

private:
    // A context of a 1 x 1 bitmap for the renderer between draws (mapnik wants one to be made with).
    static mapnik::cairo_ptr idleContext() {
        mapnik::cairo_surface_ptr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1),
                                          mapnik::cairo_surface_closer());
        return mapnik::cairo_ptr(cairo_create(surface.get()), mapnik::cairo_closer());
    }

    // Forgets the placed labels, takes the map's extent, and paints the background.
    void restart() {
        const auto w = m_.width();
        const auto h = m_.height();
        const double buffer = m_.buffer_size();
        common_.width_ = w;
        common_.height_ = h;
        rebuild(common_.t_, static_cast<int>(w), static_cast<int>(h), m_.get_current_extent());
        common_.query_extent_ = mapnik::box2d<double>();
        common_.detector_ = std::make_shared<mapnik::label_collision_detector4>(
            mapnik::box2d<double>(-buffer, -buffer, w + buffer, h + buffer));
        setup(m_);
    }

    int width_, height_;
};

} // namespace

struct MapTileRenderer::Impl {
    std::shared_ptr<const CityLayers> city;
    MapStyle style;
    bool fonts = false;
    std::array<std::unique_ptr<mapnik::Map>, 23> maps;                // one per whole zoom level, made on first use
    std::array<std::unique_ptr<ReusableCairoRenderer>, 23> renderers; // the maps' renderers, made on first draw

    mapnik::Map& mapFor(int zoom) {
        zoom = std::clamp(zoom, 0, 22);
        auto& slot = maps[static_cast<std::size_t>(zoom)];
        if (slot)
            return *slot;
        slot = std::make_unique<mapnik::Map>(256, 256, "epsg:3857");
        const bool labels = style.labels && fonts && zoom >= 14;
        try {
            mapnik::load_map_string(*slot, stylesXml(style, zoom, labels));
        } catch (const std::exception& e) {
            LOG_ERROR("map style cannot be built: {}", e.what());
        }
        addLayer(*slot, "areas", city->areas, {"areas"});
        addLayer(*slot, "roads", city->roads,
                 labels ? std::initializer_list<const char*>{"casings", "roads", "road-labels"}
                        : std::initializer_list<const char*>{"casings", "roads"});
        if (labels && zoom >= 16)
            addLayer(*slot, "places", city->places, {"place-labels"});
        slot->set_buffer_size(48);
        return *slot;
    }

    // The kept renderer of the map in `slot`; a new one when there is none yet or the size or scale differs.
    ReusableCairoRenderer& rendererFor(std::size_t slot, const mapnik::Map& map, int w, int h, double scale) {
        auto& renderer = renderers[slot];
        if (!renderer || !renderer->fits(w, h, scale))
            renderer = std::make_unique<ReusableCairoRenderer>(map, w, h, scale);
        return *renderer;
    }

    CGImageRef render(int zoom, const mapnik::box2d<double>& box, int pxW, int pxH, double scale) {
        auto image = CGImage::create(pxW, pxH);
        if (!image)
            return nullptr;
        const auto slot = static_cast<std::size_t>(std::clamp(zoom, 0, 22));
        mapnik::Map& map = mapFor(zoom);
        map.resize(static_cast<unsigned>(pxW), static_cast<unsigned>(pxH));
        map.zoom_to_box(box);
        try {
            rendererFor(slot, map, pxW, pxH, scale).draw(image->surface());
        } catch (const std::exception& e) {
            renderers[slot].reset();
            LOG_ERROR("map tile cannot be drawn: {}", e.what());
        }
        cairo_surface_flush(image->surface());
        return image;
    }
};

MapTileRenderer::MapTileRenderer(const std::string& geoJsonPath, MapStyle style) : impl_(std::make_unique<Impl>()) {
    registerFontsOnce();
    impl_->fonts = !mapnik::freetype_engine::face_names().empty();
    impl_->city = readCity(geoJsonPath);
    impl_->style = std::move(style);
}

MapTileRenderer::~MapTileRenderer() = default;

void MapTileRenderer::releaseFonts() {
    for (auto& renderer : impl_->renderers)
        renderer.reset();
}

bool MapTileRenderer::hasCity() const {
    return impl_->city->ok;
}

CGImageRef MapTileRenderer::renderTile(int zoom, int x, int y, double scale) {
    const double tiles = std::pow(2.0, zoom);
    const double size = 2 * MapWorld::kEarthHalf / tiles;
    const double minX = -MapWorld::kEarthHalf + x * size;
    const double maxY = MapWorld::kEarthHalf - y * size;
    const int px = static_cast<int>(std::lround(MapWorld::kTileSize * scale));
    return impl_->render(zoom, {minX, maxY - size, minX + size, maxY}, px, px, scale);
}

CGImageRef MapTileRenderer::renderRegion(CLLocationCoordinate2D center, double zoom, double w, double h, double scale) {
    const BMKMapPoint c = BMKMapPointForCoordinate(center);
    const double metresPerPoint = 2 * MapWorld::kEarthHalf / MapWorld::worldSize(zoom);
    const mapnik::box2d<double> box(c.x - w / 2 * metresPerPoint, c.y - h / 2 * metresPerPoint,
                                    c.x + w / 2 * metresPerPoint, c.y + h / 2 * metresPerPoint);
    return impl_->render(static_cast<int>(std::lround(zoom)), box, static_cast<int>(std::lround(w * scale)),
                         static_cast<int>(std::lround(h * scale)), scale);
}

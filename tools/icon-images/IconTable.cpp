// Reading the picture table and rendering its glyphs.
#include "icon-images/IconTable.h"

#include <algorithm>
#include <cctype>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string_view>

namespace icons {

namespace {

// Turns a JSON table of named pictures into PNG files at two and three pixels per point. readTable
// and parseTable check the rows and gather errors beside the good ones, so one bad row does not
// stop the rest. readCodepoints maps glyph names to characters, and renderAll takes both results,
// picks a renderer for each row and writes its files. The renderers rely on the ranges that
// parseTable enforces, so a row built by other means must keep to them. Empty bytes from a
// renderer mean failure. The functions share no mutable data of their own; what they need arrives
// as arguments.
constexpr double kGlyphOnShape = 0.56; // the glyph's share of the side when it sits on a shape

// A file that is missing or cannot be opened reads as an empty string, with no error raised. The
// callers build on that: readTable then reports "not JSON", and readCodepoints returns an empty
// map.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Encodes one code point in one to four bytes: the lead byte tells the length and each further
// byte carries six bits. For example U+E5C4 takes the three-byte branch: 0xE0 | 0xE gives EE, the
// middle six bits 0x17 give 97, and the low six bits 0x04 give 84.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Cairo calls this repeatedly while it encodes a PNG, handing over one chunk at a time, so the
// bytes must be appended and not assigned. `closure` is the vector whose address the renderer
// passed along with this function.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo expects components from 0 to 1, not premultiplied by alpha, which is the range parseColour
// produces.
void setColour(cairo_t* cr, const Colour& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Writes `bytes` to `path` unless the file holds them already (so rebuilding touches nothing that did not change).
bool writeIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string old = readText(path);
    if (old.size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), old.begin()))
        return true;
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system. The target itself is never opened for truncation.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out)
            return false;
    }
    // The error_code overload reports a failed rename through `ec` instead of throwing, so it
    // reaches renderAll as a plain false.
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

// Accepts # followed by exactly six or eight hex digits, in either case. "#FF800040" gives r =
// 255/255 = 1, g = 128/255 (about 0.50), b = 0 and a = 64/255 (about 0.25); with six digits alpha
// is 1.
std::optional<Colour> parseColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Checking each digit first is what keeps std::stoi below from throwing, or from accepting a
    // pair such as "+1" or "1g".
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    auto part = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return Colour{part(1), part(3), part(5), text.size() == 9 ? part(7) : 1.0};
}

namespace {

// A value of the wrong type counts as absent and gives the fallback without an error. Where a
// wrong type must reject the row, the caller has to test for it itself, as parseTable does for
// "size" and "width".
double numberOr(const nlohmann::json& object, const char* key, double fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

// Missing and non-text values both come back as an empty string, so the caller cannot tell them
// apart.
std::string textOr(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The illustration of a row, or the reason it does not read.
std::optional<Illustration> parseIllustration(const nlohmann::json& value, std::string* why) {
    // `why` must not be null: each path that returns nullopt writes its reason there, and
    // parseTable puts the row's name in front. A value that is not an object has no width to find,
    // so it fails at the size check below.
    Illustration ill;
    ill.width = numberOr(value, "width", 0);
    ill.height = numberOr(value, "height", 0);
    if (ill.width < 16 || ill.width > 1024 || ill.height < 16 || ill.height > 1024) {
        *why = "\"illustration\" needs a \"width\" and \"height\" from 16 to 1024 points";
        return std::nullopt;
    }
    // An absent key takes the fallback, while a key that is present but unreadable yields nullopt
    // and sets `why`. The contains test must come first, because operator[] on a const object
    // requires the key to exist.
    auto colour = [&](const nlohmann::json& object, const char* key, Colour fallback) -> std::optional<Colour> {
        if (!object.contains(key))
            return fallback;
        auto c = object[key].is_string() ? parseColour(object[key].get<std::string>()) : std::nullopt;
        if (!c)
            *why = std::string("\"") + key + "\" is not #RRGGBB or #RRGGBBAA";
        return c;
    };
    // All three colours are read before any is tested, so when several are bad `why` names the
    // last of them.
    auto background = colour(value, "background", ill.background);
    auto title = colour(value, "titleColour", ill.titleColour);
    auto subtitle = colour(value, "subtitleColour", ill.subtitleColour);
    if (!background || !title || !subtitle)
        return std::nullopt;
    ill.background = *background;
    ill.titleColour = *title;
    ill.subtitleColour = *subtitle;
    ill.title = textOr(value, "title");
    ill.subtitle = textOr(value, "subtitle");
    // The default depends on the height, which has been checked by now: a picture 400 points high
    // gets its caption at 240.
    ill.captionY = numberOr(value, "captionY", ill.height * 0.6);
    const auto glyphs = value.find("glyphs");
    if (glyphs == value.end() || !glyphs->is_array() || glyphs->empty()) {
        *why = "\"illustration\" has no \"glyphs\"";
        return std::nullopt;
    }
    for (const auto& g : *glyphs) {
        IllustrationGlyph glyph;
        // An entry that is not an object is folded into the empty name, so it is refused by the
        // same test as a missing glyph. The lookups further down can then take `g` to be an
        // object.
        glyph.glyph = g.is_object() ? textOr(g, "glyph") : std::string();
        if (glyph.glyph.empty()) {
            *why = "an illustration glyph has no \"glyph\"";
            return std::nullopt;
        }
        auto c = colour(g, "colour", glyph.colour);
        if (!c)
            return std::nullopt;
        glyph.colour = *c;
        glyph.size = numberOr(g, "size", glyph.size);
        // Without coordinates a glyph sits in the middle of the picture; x and y are its centre,
        // not its corner.
        glyph.x = numberOr(g, "x", ill.width / 2);
        glyph.y = numberOr(g, "y", ill.height / 2);
        if (g.contains("disc")) {
            // The key is known to be present here, so the empty Colour is never used as a
            // fallback; it only fills the argument.
            auto d = colour(g, "disc", Colour{});
            if (!d)
                return std::nullopt;
            glyph.disc = d;
            // Falls back to a diameter half as large again as the glyph: 72 points for the default
            // size of 48.
            glyph.discSize = numberOr(g, "discSize", glyph.size * 1.5);
        }
        ill.glyphs.push_back(glyph);
    }
    return ill;
}

} // namespace

// Each entry ends either as one row or as one error that starts with its name; a refused entry
// leaves nothing behind in `rows`. An "illustration" is looked for first, then a "demonstration",
// then a "glyph", and the first one present decides the kind, so keys belonging to the other kinds
// are ignored. Unknown keys are ignored too.
IconTableFile parseTable(const nlohmann::json& table) {
    IconTableFile file;
    if (!table.is_object() || !table.contains("images") || !table["images"].is_object()) {
        file.errors.push_back("the table has no \"images\" object");
        return file;
    }
    // nlohmann::json keeps object members sorted by key, so rows and errors come out in name
    // order, not in the order of the source text.
    for (const auto& item : table["images"].items()) {
        const std::string& name = item.key();
        const nlohmann::json& value = item.value();
        auto bad = [&](const std::string& why) { file.errors.push_back(name + ": " + why); };
        if (!value.is_object()) {
            bad("not an object");
            continue;
        }
        IconRow row;
        row.name = name;
        if (value.contains("illustration")) {
            std::string why;
            row.illustration = parseIllustration(value["illustration"], &why);
            if (!row.illustration) {
                bad(why);
                continue;
            }
            file.rows.push_back(row);
            continue;
        }
        if (value.contains("demonstration")) {
            // value() returns a copy, whose life is extended by the const reference. A missing
            // "frames" becomes a null, which the integer test below refuses.
            const nlohmann::json& frames = value.value("frames", nlohmann::json());
            if (!value["demonstration"].is_string() ||
                !isDemonstratedAction(value["demonstration"].get<std::string>())) {
                bad("\"demonstration\" is not eye, mouth, headRight, headLeft, headUp, headDown or yaw");
                continue;
            }
            // The type test must stay in front: get<int>() throws on a null or a string. The upper
            // limit of 99 keeps the frame numbers in pictureNames at two digits.
            if (!frames.is_number_integer() || frames.get<int>() < 2 || frames.get<int>() > 99) {
                bad("a demonstration needs \"frames\" from 2 to 99");
                continue;
            }
            row.demonstration = value["demonstration"].get<std::string>();
            row.frames = frames.get<int>();
            file.rows.push_back(row);
            continue;
        }
        if (!value.contains("glyph") || !value["glyph"].is_string() || value["glyph"].get<std::string>().empty()) {
            bad("no \"glyph\"");
            continue;
        }
        row.glyph = value["glyph"].get<std::string>();
        if (value.contains("colour")) {
            auto c = value["colour"].is_string() ? parseColour(value["colour"].get<std::string>()) : std::nullopt;
            if (!c) {
                bad("\"colour\" is not #RRGGBB or #RRGGBBAA");
                continue;
            }
            row.colour = *c;
        }
        // The size has to be settled before "width" and "capInsets", since both are measured
        // against row.size, be it the given value or the default of 24.
        if (value.contains("size")) {
            if (!value["size"].is_number() || value["size"].get<double>() < 4 || value["size"].get<double>() > 512) {
                bad("\"size\" is not a number of points from 4 to 512");
                continue;
            }
            row.size = value["size"].get<double>();
        }
        if (value.contains("shape")) {
            // A shape that is not text becomes an empty string, which the next test refuses along
            // with unknown names.
            row.shape = value["shape"].is_string() ? value["shape"].get<std::string>() : "";
            if (row.shape != "none" && row.shape != "circle" && row.shape != "rounded") {
                bad("\"shape\" is not none, circle or rounded");
                continue;
            }
        }
        // Comes after "shape" because it tests row.shape: with no shape there would be nothing to
        // fill, so the row is refused. The reverse is allowed, and a shape with no background
        // still shrinks the glyph in renderPNG.
        if (value.contains("background")) {
            auto c =
                value["background"].is_string() ? parseColour(value["background"].get<std::string>()) : std::nullopt;
            if (!c || row.shape == "none") {
                bad("\"background\" needs a colour and a shape");
                continue;
            }
            row.background = c;
        }
        if (value.contains("width")) {
            // The width may not be below the size, so a picture is never narrower than it is high.
            // The corner arcs in renderPNG count on that: their radius is at most half the height,
            // so left and right corners cannot overlap.
            if (!value["width"].is_number() || value["width"].get<double>() < row.size ||
                value["width"].get<double>() > 1024) {
                bad("\"width\" is not a number of points from the size to 1024");
                continue;
            }
            row.width = value["width"].get<double>();
        }
        if (value.contains("caption")) {
            if (!value["caption"].is_string()) {
                bad("\"caption\" is not text");
                continue;
            }
            row.caption = value["caption"].get<std::string>();
        }
        // Any count given here, even 1, switches the row to numbered names: one frame is written
        // as <name>1, not <name>.
        if (value.contains("frames")) {
            if (!value["frames"].is_number_integer() || value["frames"].get<int>() < 1 ||
                value["frames"].get<int>() > 120) {
                bad("\"frames\" is not a count from 1 to 120");
                continue;
            }
            row.frames = value["frames"].get<int>();
        }
        if (value.contains("capInsets")) {
            const auto& caps = value["capInsets"];
            // The element test runs only once the value is known to be an array of four, and it
            // must pass before the numbers are fetched below.
            bool ok = caps.is_array() && caps.size() == 4 &&
                      std::all_of(caps.begin(), caps.end(),
                                  [](const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0; });
            std::array<double, 4> insets{};
            if (ok) {
                for (std::size_t i = 0; i < 4; ++i)
                    insets[i] = caps[i].get<double>();
                // Opposite edges are paired, top with bottom and left with right, and must sum to
                // strictly less than the side. With a size of 24, [10, 8, 10, 8] passes (20 and
                // 16), while [12, 8, 12, 8] fails because 24 leaves nothing to stretch.
                ok = insets[0] + insets[2] < row.size && insets[1] + insets[3] < row.size;
            }
            if (!ok) {
                bad("\"capInsets\" is not four points [top, left, bottom, right] that leave part of the side");
                continue;
            }
            row.capInsets = insets;
        }
        file.rows.push_back(row);
    }
    return file;
}

IconTableFile readTable(const std::string& path) {
    const std::string text = readText(path);
    // With exceptions switched off, bad input yields a discarded value instead of a throw. It has
    // to be tested before use. Empty text from an unreadable file ends up there as well.
    const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_discarded()) {
        IconTableFile file;
        file.errors.push_back(path + ": not JSON");
        return file;
    }
    return parseTable(table);
}

namespace {

// Skips spaces, tabs and line breaks from `at`.
std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// Reads `expected` at `at` (after blanks); npos when it is not there.
std::size_t expect(std::string_view text, std::size_t at, std::string_view expected) {
    // `at` must not lie beyond the end of the text, since substr throws for that; passing npos
    // from an earlier failure would do so. Exactly at the end is fine and simply does not match.
    at = skipBlanks(text, at);
    return text.substr(at, expected.size()) == expected ? at + expected.size() : std::string_view::npos;
}

} // namespace

// Rules of the form `.material-icons.NAME:before { content: "\XXXX"`, read in one pass over the style sheet.
std::map<std::string, char32_t> readCodepoints(const std::string& cssPath) {
    std::map<std::string, char32_t> points;
    const std::string css = readText(cssPath);
    const std::string_view text(css);
    constexpr std::string_view kPrefix = ".material-icons.";
    // Each search resumes one character after the last match, so a rule that does not fit the form
    // is passed over and the scan goes on.
    for (std::size_t at = text.find(kPrefix); at != std::string_view::npos; at = text.find(kPrefix, at + 1)) {
        std::size_t end = at + kPrefix.size();
        while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) ||
                                     std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        const std::string name(text.substr(at + kPrefix.size(), end - at - kPrefix.size()));
        // For `.material-icons.home:before { content: "\e88a"; }` the name is "home", `next` steps
        // over the seven characters of :before, then the brace, the property and the quote with
        // its backslash, and stops at e88a.
        std::size_t next = text.substr(end, 7) == ":before" ? end + 7 : std::string_view::npos;
        for (std::string_view part : {"{", "content:", "\"\\"})
            if (next != std::string_view::npos)
                next = expect(text, next, part);
        std::size_t digits = next;
        while (digits != std::string_view::npos && digits < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        // Up to eight hex digits fit in 32 bits, so the conversion below can neither overflow
        // char32_t nor throw. A name in a group of selectors is dropped unless a brace follows its
        // own :before.
        if (name.empty() || next == std::string_view::npos || digits == next || digits - next > 8)
            continue;
        // Assignment lets a later rule for the same name replace an earlier one.
        points[name] = char32_t(std::stoul(std::string(text.substr(next, digits - next)), nullptr, 16));
    }
    return points;
}

// The order matters: renderAll uses the index in this list as the frame number, so the first name
// belongs to frame 0. A row "spin" with 12 frames gives spin1 to spin12; as a demonstration it
// gives spin_01 to spin_12.
std::vector<std::string> pictureNames(const IconRow& row) {
    if (row.frames == 0)
        return {row.name};
    std::vector<std::string> names;
    for (int i = 1; i <= row.frames; ++i)
        names.push_back(row.demonstration.empty() ? row.name + std::to_string(i)
                                                  : row.name + (i < 10 ? "_0" : "_") + std::to_string(i));
    return names;
}

// Draws the background shape, then the glyph, then the caption on a surface that starts fully
// transparent. All lengths here are pixels, points times `scale`: a size of 24 at scale 2 gives a
// side of 48. `frame` counts from 0 and matters only when the row has frames.
std::vector<std::uint8_t> renderPNG(const IconRow& row, char32_t codepoint, int scale, int frame) {
    // The font library set up here, before Pango's first font map would set it up on a thread of its own.
    static const bool fontLibraryReady = FcInit();
    (void)fontLibraryReady;
    const int side = int(std::lround(row.size * scale));
    const int wide = row.width ? int(std::lround(*row.width * scale)) : side;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, wide, side);
    cairo_t* cr = cairo_create(surface);
    if (row.background) {
        setColour(cr, *row.background);
        if (row.shape == "circle" && wide == side) {
            cairo_arc(cr, side / 2.0, side / 2.0, side / 2.0, 0, 2 * std::numbers::pi);
        } else {
            // A circle on a wider picture uses half the height as its radius, which turns the ends
            // into half circles and makes a pill. "rounded" uses 22 percent of the side, about
            // 10.6 pixels for a side of 48.
            const double r = row.shape == "circle" ? side / 2.0 : side * 0.22;
            cairo_new_sub_path(cr);
            // The four arcs run from the top right corner clockwise, and cairo joins each one to
            // the next with a straight line. Changing their order would make those edges cross the
            // shape.
            cairo_arc(cr, wide - r, r, r, -std::numbers::pi / 2, 0);
            cairo_arc(cr, wide - r, side - r, r, 0, std::numbers::pi / 2);
            cairo_arc(cr, r, side - r, r, std::numbers::pi / 2, std::numbers::pi);
            cairo_arc(cr, r, r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    }
    // With a side of 48 the glyph is set at 48 pixels with no shape and at 26.88 on one.
    const double glyphSide = row.shape == "none" ? side : side * kGlyphOnShape;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Material Icons");
    // An absolute size is in device units, so the glyph's size does not depend on a screen
    // resolution as a size in typographic points would.
    pango_font_description_set_absolute_size(font, glyphSide * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    std::string text;
    appendUtf8(text, codepoint);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // With a caption the glyph and the text are centred together; alone, the glyph's em box is centred (the font
    // draws each icon centred in its em box).
    PangoLayout* caption = nullptr;
    PangoRectangle captionInk{}, captionLogical{};
    if (!row.caption.empty()) {
        caption = pango_cairo_create_layout(cr);
        PangoFontDescription* sans = pango_font_description_from_string("Noto Sans CJK SC Bold");
        pango_font_description_set_absolute_size(sans, side * 0.62 * PANGO_SCALE);
        pango_layout_set_font_description(caption, sans);
        // The layout keeps its own copy of the description, so it can be freed at once.
        pango_font_description_free(sans);
        pango_layout_set_text(caption, row.caption.c_str(), -1);
        pango_layout_get_pixel_extents(caption, &captionInk, &captionLogical);
    }
    const double gap = caption ? side * 0.08 : 0;
    const double total = logical.width + (caption ? gap + captionLogical.width : 0);
    // Glyph, gap and caption are centred as one strip. If they are wider than the picture `left`
    // turns negative, and the strip is cut off equally at both ends.
    const double left = (wide - total) / 2.0;
    // Set after the background is filled, so the shape stands still while the glyph and caption
    // turn about the picture's centre. With 8 frames, frame 2 is turned a quarter clockwise. The
    // last frame stops one step short of a full turn, so the sequence can repeat without showing
    // the same position twice. The test also avoids dividing by zero for still pictures.
    if (row.frames > 0) {
        cairo_translate(cr, wide / 2.0, side / 2.0);
        cairo_rotate(cr, 2 * std::numbers::pi * frame / row.frames);
        cairo_translate(cr, -wide / 2.0, -side / 2.0);
    }
    cairo_move_to(cr, left, (side - logical.height) / 2.0);
    setColour(cr, row.colour);
    pango_cairo_show_layout(cr, layout);
    if (caption) {
        cairo_move_to(cr, left + logical.width + gap, (side - captionLogical.height) / 2.0);
        pango_cairo_show_layout(cr, caption);
        g_object_unref(caption);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    std::vector<std::uint8_t> bytes;
    cairo_surface_flush(surface);
    // A failed encoding may have delivered some chunks already; clearing them gives the caller the
    // empty result that it treats as failure.
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return bytes;
}

namespace {

// A wrapped, centred layout of `text` at the picture's scale; the caller unrefs it.
PangoLayout* textLayout(cairo_t* cr, const std::string& text, const char* font, double size, double wrapWidth,
                        int scale) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_font_description_set_absolute_size(description, size * scale * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    // Pango takes the wrap width in its own units, hence PANGO_SCALE. The width is also what
    // centring works against: lines are centred within this box, not around the point where the
    // layout is drawn.
    pango_layout_set_width(layout, int(wrapWidth * scale * PANGO_SCALE));
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    // Breaks between words where possible and inside a word that is too long for a line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Draws the text from `top` (points) and answers the height it took.
double showText(cairo_t* cr, const std::string& text, const char* font, double size, const Colour& colour,
                double centreX, double top, double wrapWidth, int scale) {
    PangoLayout* layout = textLayout(cr, text, font, size, wrapWidth, scale);
    // The layout is placed by its top left corner, so it starts half the wrap width left of the
    // centre. With centreX 150 and wrapWidth 220 the box covers points 40 to 260.
    cairo_move_to(cr, (centreX - wrapWidth / 2) * scale, top * scale);
    setColour(cr, colour);
    pango_cairo_show_layout(cr, layout);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    // Converts pixels back to points, since the caller adds up positions in points: 105 pixels at
    // scale 3 are 35. The cast keeps fractions that integer division would drop.
    return double(height) / scale;
}

} // namespace

std::vector<std::uint8_t> renderIllustrationPNG(const IconRow& row, const std::map<std::string, char32_t>& codepoints,
                                                int scale) {
    // Same set-up as in renderPNG, repeated because either function may be the first to run. A
    // local static is initialised once, and other threads arriving meanwhile wait for it.
    static const bool fontLibraryReady = FcInit();
    (void)fontLibraryReady;
    // The row must carry an illustration, since it is dereferenced without a test; renderAll calls
    // this only for rows that do.
    const Illustration& ill = *row.illustration;
    // Looking up all the glyphs before creating anything means the early return has no surface to
    // release, and at() further down cannot throw.
    for (const auto& g : ill.glyphs)
        if (!codepoints.count(g.glyph))
            return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(ill.width * scale)),
                                                          int(std::lround(ill.height * scale)));
    cairo_t* cr = cairo_create(surface);
    setColour(cr, ill.background);
    cairo_paint(cr);
    // Glyphs are painted in table order, each on top of its own disc, so a later one covers an
    // earlier one where they overlap.
    for (const auto& g : ill.glyphs) {
        if (g.disc) {
            setColour(cr, *g.disc);
            cairo_arc(cr, g.x * scale, g.y * scale, g.discSize * scale / 2, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("Material Icons");
        pango_font_description_set_absolute_size(font, g.size * scale * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        std::string text;
        appendUtf8(text, codepoints.at(g.glyph));
        pango_layout_set_text(layout, text.c_str(), -1);
        PangoRectangle ink, logical;
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // Centres the glyph's logical box on (x, y), as the layout is drawn from its top left
        // corner.
        cairo_move_to(cr, g.x * scale - logical.width / 2.0, g.y * scale - logical.height / 2.0);
        setColour(cr, g.colour);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    const double wrap = ill.width - 80;
    double top = ill.captionY;
    // The title pushes the subtitle down by its real height, wrapped lines included, plus 12
    // points. With captionY 240 and a title 35 points high the subtitle starts at 287; without a
    // title it starts at captionY itself.
    if (!ill.title.empty())
        top +=
            showText(cr, ill.title, "Noto Sans CJK SC Bold", 24, ill.titleColour, ill.width / 2, top, wrap, scale) + 12;
    if (!ill.subtitle.empty())
        showText(cr, ill.subtitle, "Noto Sans CJK SC", 15, ill.subtitleColour, ill.width / 2, top, wrap, scale);
    std::vector<std::uint8_t> bytes;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return bytes;
}

std::string capInsetsManifest(const IconTableFile& table) {
    // Starting from an explicit object makes a table with no insets come out as {} and not as
    // null.
    nlohmann::json manifest = nlohmann::json::object();
    for (const IconRow& row : table.rows) {
        if (!row.capInsets)
            continue;
        // Each frame is a picture of its own by name, so the row's insets are repeated under every
        // one of them.
        for (const std::string& name : pictureNames(row))
            manifest[name] = *row.capInsets;
    }
    return manifest.dump(1) + "\n";
}

// Keeps going after a failure and collects the messages, so one run reports all the problems. The
// folder must exist already, since nothing here creates it.
std::vector<std::string> renderAll(const IconTableFile& table, const std::map<std::string, char32_t>& codepoints,
                                   const std::string& folder) {
    std::vector<std::string> errors;
    const std::string manifest = capInsetsManifest(table);
    if (!writeIfChanged(folder + "/capinsets.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end())))
        errors.push_back("cannot write " + folder + "/capinsets.json");
    for (const IconRow& row : table.rows) {
        // Demonstration and illustration rows leave `glyph` empty, so both have to be handled
        // before the glyph lookup below, which would otherwise report them as unknown.
        if (!row.demonstration.empty()) {
            const std::vector<std::string> names = pictureNames(row);
            for (std::size_t i = 0; i < names.size(); ++i)
                for (int scale : {2, 3}) {
                    const std::string path = folder + "/" + names[i] + "@" + std::to_string(scale) + "x.png";
                    // The index is the frame number from 0, while the name beside it counts from
                    // 1: <name>_01 shows frame 0.
                    auto bytes = renderDemonstrationPNG(row, scale, int(i));
                    if (bytes.empty() || !writeIfChanged(path, bytes))
                        errors.push_back(row.name + ": cannot write " + path);
                }
            continue;
        }
        if (row.illustration) {
            for (int scale : {2, 3}) {
                auto bytes = renderIllustrationPNG(row, codepoints, scale);
                const std::string path = folder + "/" + row.name + "@" + std::to_string(scale) + "x.png";
                if (bytes.empty())
                    errors.push_back(row.name + ": an illustration glyph is not in the font");
                else if (!writeIfChanged(path, bytes))
                    errors.push_back(row.name + ": cannot write " + path);
            }
            continue;
        }
        // Looked up once per row, so an unknown glyph gives a single message, whereas failed
        // writes give one for each file.
        auto found = codepoints.find(row.glyph);
        if (found == codepoints.end()) {
            errors.push_back(row.name + ": the font has no glyph \"" + row.glyph + "\"");
            continue;
        }
        const std::vector<std::string> names = pictureNames(row);
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (int scale : {2, 3}) {
                auto bytes = renderPNG(row, found->second, scale, int(i));
                const std::string path = folder + "/" + names[i] + "@" + std::to_string(scale) + "x.png";
                if (bytes.empty() || !writeIfChanged(path, bytes))
                    errors.push_back(row.name + ": cannot write " + path);
            }
        }
    }
    return errors;
}

} // namespace icons

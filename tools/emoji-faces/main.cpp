// emoji_faces: writes the bundle's face resources from the two tables beside this file.
//
//   emoji_faces <faces.txt> <emojis.txt> <resources folder>
//
// From the face table it writes "FaceList.plist" (an XML array of face tokens "[name]", in table order) and one
// picture per face, images/<name>.png, @2x.png and @3x.png, drawn from the colour emoji font (Noto Color Emoji) at a
// 40-point square. From the emoji table it writes "EmojisList.plist" (an XML dictionary from the keys "1", "2"...
// to the emoji texts). A file whose bytes would not change is left alone, so several builds can share the folder.
// Exits with 1 and a message on a malformed table line, a name that is not ideographs, or a font that draws nothing.
#include "foundation/NSFileManager.h"
#include "foundation/NSPropertyListSerialization.h"
#include "foundation/Utf16.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPicturePoints = 40;
constexpr const char* kFontFamily = "Noto Color Emoji";

struct Entry {
    std::string name; // empty for the emoji table
    std::string text; // the emoji
    int line = 0;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "emoji_faces: %s\n", message.c_str());
    std::exit(1);
}

// "1F642 FE0F" -> the UTF-8 text of those code points.
std::string textOfCodePoints(const std::string& field, const std::string& where) {
    std::istringstream in(field);
    std::string hex, out;
    while (in >> hex) {
        char* end = nullptr;
        unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
        if (!end || *end || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail(where + ": \"" + hex + "\" is not a code point");
        Utf16::appendUtf8(out, char32_t(cp));
    }
    if (out.empty())
        fail(where + ": no code points");
    return out;
}

bool isFaceName(const std::string& name) {
    if (name.empty())
        return false;
    std::size_t at = 0;
    while (at < name.size()) {
        char32_t c = Utf16::decodeNext(name, at);
        if (c < 0x4E00 || c > 0x9FA5)
            return false;
    }
    return true;
}

std::vector<Entry> readTable(const std::string& path, bool named) {
    std::ifstream in(path);
    if (!in)
        fail("cannot read " + path);
    std::vector<Entry> entries;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = path + ":" + std::to_string(number);
        Entry e;
        e.line = number;
        if (named) {
            auto tab = line.find('\t');
            if (tab == std::string::npos)
                fail(where + ": expected <name><TAB><code points>");
            e.name = line.substr(0, tab);
            if (!isFaceName(e.name))
                fail(where + ": face names are ideographs U+4E00-U+9FA5");
            e.text = textOfCodePoints(line.substr(tab + 1), where);
        } else {
            e.text = textOfCodePoints(line, where);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

void writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    auto& files = NSFileManager::defaultManager();
    if (auto old = files.contentsAtPath(path); old && *old == bytes)
        return;
    if (auto w = files.writeAtomically(path, bytes); !w)
        fail("cannot write " + path + ": " + w.error().message);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The emoji drawn centred in a square of `pixels`, scaled so its ink fills 92 % of the side.
std::vector<uint8_t> renderPicture(const std::string& text, int pixels, const std::string& where) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    pango_font_description_set_absolute_size(font, 100.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    if (ink.width <= 0 || ink.height <= 0)
        fail(where + ": the emoji font draws nothing for this entry");
    const double side = std::max(ink.width, ink.height);
    const double scale = pixels * 0.92 / side;
    cairo_translate(cr, pixels / 2.0, pixels / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    std::vector<uint8_t> png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return png;
}

std::vector<uint8_t> xmlOf(const nlohmann::json& value) {
    auto bytes = NSPropertyListSerialization::dataWithPropertyList(value, NSPropertyListFormat::xml);
    if (!bytes)
        fail(bytes.error().message);
    return *bytes;
}

} // namespace

int main(int argc, char** argv) {
    // The font library is set up here, before Pango starts its own set-up thread, so that thread finds it ready
    // (and a thread checker sees no race between the two).
    FcInit();
    if (argc != 4)
        fail("usage: emoji_faces <faces.txt> <emojis.txt> <resources folder>");
    const std::string resources = argv[3];
    const auto faces = readTable(argv[1], true);
    const auto emojis = readTable(argv[2], false);
    if (auto made = NSFileManager::defaultManager().createDirectoryAtPath(resources + "/images"); !made)
        fail("cannot make " + resources + "/images: " + made.error().message);

    nlohmann::json faceList = nlohmann::json::array();
    for (const auto& f : faces) {
        const std::string where = std::string(argv[1]) + ":" + std::to_string(f.line);
        faceList.push_back("[" + f.name + "]");
        for (int scale : {1, 2, 3}) {
            const std::string suffix = scale == 1 ? ".png" : "@" + std::to_string(scale) + "x.png";
            writeIfChanged(resources + "/images/" + f.name + suffix,
                           renderPicture(f.text, int(kPicturePoints * scale), where));
        }
    }
    nlohmann::json emojiList = nlohmann::json::object();
    for (std::size_t i = 0; i < emojis.size(); ++i)
        emojiList[std::to_string(i + 1)] = emojis[i].text;

    writeIfChanged(resources + "/FaceList.plist", xmlOf(faceList));
    writeIfChanged(resources + "/EmojisList.plist", xmlOf(emojiList));
    return 0;
}

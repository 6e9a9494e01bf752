// IconTable: the app's pictures as one table (image name -> glyph of the Material Icons font, colour, size,
// background shape) and their rendering into PNG files at the phone's scales.
//
// The table is a JSON object {"images": {"<name>": {row}, ...}}; a row holds
//   "glyph"       the icon's name in the font (its CSS class name, e.g. "arrow_back_ios"), required
//   "colour"      "#RRGGBB" or "#RRGGBBAA" of the glyph (default "#333333")
//   "size"        the picture's side in points (default 24)
//   "background"  colour of the shape behind the glyph (none by default)
//   "shape"       "none", "circle" or "rounded" (default "none"; a background needs a shape)
//   "frames"      an animation's frame count: pictures <name>1 ... <name>N, the glyph turned a step further each
//   "capInsets"   [top, left, bottom, right] in points: the picture stretches between these edges and keeps its
//                 corners (a bubble or a field background); each pair must leave part of the side to stretch
//   "width"       points: a picture wider than high (size is then its height), for a badge or a band; a "circle"
//                 shape becomes a pill
//   "caption"     a short text drawn after the glyph in the glyph's colour (a badge such as "今日"), in a sans font
// or, in place of "glyph", a "demonstration": the name of a facial action ("eye", "mouth", "headRight", "headLeft",
//   "headUp", "headDown", "yaw") drawn as a face doing it over "frames" pictures of 87 x 113 points, named
//   <name>_01 ... <name>_09, <name>_10 ... (the face check's demonstration frames)
// or, in place of "glyph", an "illustration": a picture composed for its place, a drawing with its caption
//   "width", "height"   the picture's size in points (each 16 to 1024)
//   "background"        its colour
//   "glyphs"            the drawing: [{"glyph", "colour", "size", "x", "y", "disc", "discSize"}...], each glyph
//                       centred at (x, y), over an optional disc of colour "disc" and diameter "discSize"
//   "title", "subtitle" the caption, centred under the drawing at "captionY" (points from the top), wrapped to
//                       the width less 40 points each side: the title bold in "titleColour", the subtitle below it
//                       in "subtitleColour"
// A row that does not read is an error naming it; rendering writes <name>@2x.png and <name>@3x.png (per frame) and
// capinsets.json ({"<name>": [top, left, bottom, right]}, read by UIImage::imageNamed), and leaves a file alone
// when its bytes would not change. Plain functions, any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace icons {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

struct IllustrationGlyph {
    std::string glyph;
    Colour colour{0.08, 0.09, 0.1, 1};
    double size = 48, x = 0, y = 0;
    std::optional<Colour> disc;
    double discSize = 0;
};

struct Illustration {
    double width = 0, height = 0;
    Colour background{1, 1, 1, 1};
    std::vector<IllustrationGlyph> glyphs;
    std::string title, subtitle;
    Colour titleColour{0.08, 0.09, 0.1, 1}, subtitleColour{0.4, 0.4, 0.4, 1};
    double captionY = 0;
};

struct IconRow {
    std::string name;
    std::string glyph;
    Colour colour{0.2, 0.2, 0.2, 1};
    double size = 24;
    std::optional<Colour> background;
    std::string shape = "none";
    int frames = 0;                                 // 0: one picture named `name`
    std::optional<std::array<double, 4>> capInsets; // top, left, bottom, right in points
    std::optional<double> width;                    // a picture wider than `size` high
    std::string caption;                            // text after the glyph
    std::optional<Illustration> illustration;       // set: a composed picture (no glyph of its own)
    std::string demonstration;                      // set: a face doing this action, over `frames` pictures
};

struct IconTableFile {
    std::vector<IconRow> rows;
    std::vector<std::string> errors;
};

std::optional<Colour> parseColour(const std::string& text);
IconTableFile parseTable(const nlohmann::json& table);
IconTableFile readTable(const std::string& path);

// Glyph names to code points, read from the font package's stylesheet (".material-icons.NAME:before { content:
// "\eXXX"; }"). Empty when the file is missing.
std::map<std::string, char32_t> readCodepoints(const std::string& cssPath = QUILLORY_ICON_CSS);

// The picture names a row gives (its name, name1 ... nameN for frames, name_01 ... for a demonstration).
std::vector<std::string> pictureNames(const IconRow& row);

// PNG bytes of one picture of the row at `scale` (frame 0 for a still picture); empty when it cannot be drawn.
std::vector<std::uint8_t> renderPNG(const IconRow& row, char32_t codepoint, int scale, int frame = 0);

// Whether a demonstration row can draw `action` (one of the seven names above).
bool isDemonstratedAction(const std::string& action);

// PNG bytes of frame `frame` (from 0) of a demonstration row at `scale`; empty for an unknown action.
std::vector<std::uint8_t> renderDemonstrationPNG(const IconRow& row, int scale, int frame);

// PNG bytes of an illustration row at `scale`; empty when one of its glyphs is not in `codepoints`.
std::vector<std::uint8_t> renderIllustrationPNG(const IconRow& row, const std::map<std::string, char32_t>& codepoints,
                                                int scale);

// The capinsets.json text of the table's stretchable rows.
std::string capInsetsManifest(const IconTableFile& table);

// Renders every row into `folder`, with its capinsets.json; returns one line per row that could not be rendered.
std::vector<std::string> renderAll(const IconTableFile& table, const std::map<std::string, char32_t>& codepoints,
                                   const std::string& folder);

} // namespace icons

// The picture table: every image name the app asks for has a row (or a hand-made picture), every row reads and
// names a glyph of the font, the rendered pictures are real and found by imageNamed at the phone's scales.
#include "icon-images/IconTable.h"

#include "foundation/NSBundle.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct NamesUsed {
    std::set<std::string> names;    // whole image names
    std::set<std::string> prefixes; // names that code completes with a number ("frame" + std::to_string(i))
};

bool looksLikeImageName(const std::string& s) {
    for (const char* prefix : {"icon_", "btn_", "pic_"})
        if (s.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Every string literal inside the parentheses of an imageNamed( call, and every literal shaped like an image name
// anywhere (names handed to helpers that load them); a literal followed by "+" is a prefix, one that follows a "+"
// is a suffix of a name built elsewhere (a face name + ".gif") and names nothing by itself.
void scanSource(const std::string& text, NamesUsed& used) {
    auto literalAt = [&](std::size_t open, std::size_t& end) {
        std::string value;
        std::size_t i = open + 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size())
                ++i;
            value += text[i];
        }
        end = i;
        return value;
    };
    // `open` and `end` are the places of the literal's quotes; a literal wrapped as std::string("...") counts as
    // the literal itself.
    auto take = [&](const std::string& value, std::size_t open, std::size_t end) {
        std::size_t before = open == 0 ? std::string::npos : text.find_last_not_of(" \t\n", open - 1);
        if (before != std::string::npos && text[before] == '+')
            return;
        if (value.front() == '_' || value.front() == '.')
            return; // a fragment of a name built elsewhere ("_get", ".gif"), never a whole name
        std::size_t next = text.find_first_not_of(" \t\n", end + 1);
        if (next != std::string::npos && text[next] == ')')
            next = text.find_first_not_of(" \t\n", next + 1);
        const bool prefix = next != std::string::npos && text[next] == '+';
        (prefix ? used.prefixes : used.names).insert(value);
    };
    for (std::size_t at = text.find("imageNamed("); at != std::string::npos; at = text.find("imageNamed(", at + 1)) {
        int depth = 0;
        for (std::size_t i = at + 10; i < text.size(); ++i) {
            if (text[i] == '(')
                ++depth;
            else if (text[i] == ')' && --depth == 0)
                break;
            else if (text[i] == '"') {
                std::size_t end = 0;
                const std::string value = literalAt(i, end);
                if (!value.empty())
                    take(value, i, end);
                i = end;
            }
        }
    }
    for (std::size_t i = text.find('"'); i != std::string::npos; i = text.find('"', i + 1)) {
        std::size_t end = 0;
        const std::string value = literalAt(i, end);
        if (looksLikeImageName(value))
            take(value, i, end);
        i = end;
    }
}

std::string sourceDir() {
    const char* dir = std::getenv("QUILLORY_SOURCE_DIR");
    return dir ? dir : "";
}

TEST(IconTable, ScannerFindsNamesPrefixesAndTernaries) {
    NamesUsed used;
    scanSource(R"(b->setImage(UIImage::imageNamed(light ? "a_white" : "a_dark"), 0);
                  auto f = UIImage::imageNamed("frame_" + std::to_string(i));
                  show(view, "icon_empty", 3); label->setText("not a picture");)",
               used);
    EXPECT_EQ(used.names, (std::set<std::string>{"a_white", "a_dark", "icon_empty"}));
    EXPECT_EQ(used.prefixes, (std::set<std::string>{"frame_"}));
}

TEST(IconTable, EveryImageNameTheAppAsksForHasAPicture) {
    if (sourceDir().empty())
        GTEST_SKIP() << "QUILLORY_SOURCE_DIR is not set";
    const std::string images = sourceDir() + "/resources/images";
    const icons::IconTableFile table = icons::readTable(images + "/icons.json");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    std::map<std::string, const icons::IconRow*> rows;
    std::set<std::string> pictures;
    for (const auto& row : table.rows) {
        rows[row.name] = &row;
        for (const auto& name : icons::pictureNames(row))
            pictures.insert(name);
    }

    NamesUsed used;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() + "/app")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        // The records' key tables name JSON keys ("pic_url"), never pictures.
        if (entry.path().parent_path().filename() == "Model")
            continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        scanSource(text.str(), used);
    }
    ASSERT_FALSE(used.names.empty()) << "the scan found no image names at all";
    for (const auto& name : used.names) {
        const bool handMade = !rows.count(name) && (fs::exists(images + "/" + name + "@2x.png") ||
                                                    fs::exists(images + "/" + name + "@3x.png"));
        EXPECT_TRUE(pictures.count(name) || handMade)
            << "\"" << name << "\" is used in app/ but resources/images/icons.json has no row for it";
    }
    // A prefix is met by a row with frames, or by rows of its own that complete it (level or side pictures).
    for (const auto& prefix : used.prefixes) {
        auto row = rows.find(prefix);
        const bool framed = row != rows.end() && row->second->frames > 0;
        const bool completed = std::any_of(pictures.begin(), pictures.end(), [&](const std::string& name) {
            return name.size() > prefix.size() && name.rfind(prefix, 0) == 0;
        });
        EXPECT_TRUE(framed || completed) << "\"" << prefix
                                         << "\" + more is used in app/; icons.json needs a row with \"frames\" "
                                            "or rows that complete it";
    }

    const auto codepoints = icons::readCodepoints();
    ASSERT_FALSE(codepoints.empty()) << "fonts-material-design-icons-iconfont is not installed";
    for (const auto& row : table.rows) {
        if (row.illustration) {
            for (const auto& g : row.illustration->glyphs)
                EXPECT_TRUE(codepoints.count(g.glyph)) << row.name << ": no glyph \"" << g.glyph << "\"";
            continue;
        }
        if (!row.demonstration.empty())
            continue; // drawn, no glyph
        EXPECT_TRUE(codepoints.count(row.glyph)) << row.name << ": no glyph \"" << row.glyph << "\"";
    }
}

TEST(IconTable, RowsThatDoNotReadAreNamed) {
    const auto file = icons::parseTable(nlohmann::json::parse(R"({"images": {
        "ok": {"glyph": "search"},
        "no_glyph": {"colour": "#FFFFFF"},
        "bad_colour": {"glyph": "search", "colour": "white"},
        "bad_size": {"glyph": "search", "size": -3},
        "shapeless_background": {"glyph": "search", "background": "#FFFFFF"},
        "bad_shape": {"glyph": "search", "shape": "star"},
        "bad_frames": {"glyph": "search", "frames": 0},
        "caps_too_wide": {"glyph": "stop", "size": 20, "capInsets": [4, 10, 4, 10]},
        "caps_not_four": {"glyph": "stop", "capInsets": [4, 4]},
        "caps_negative": {"glyph": "stop", "capInsets": [4, -1, 4, 4]}}})"));
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows.front().name, "ok");
    EXPECT_EQ(file.errors.size(), 9u);
    EXPECT_FALSE(icons::parseTable(nlohmann::json::array()).errors.empty());
}

TEST(IconTable, StretchableRowsAreListedForTheImageLoader) {
    const auto file = icons::parseTable(nlohmann::json::parse(R"({"images": {
        "bubble": {"glyph": "stop", "size": 40, "capInsets": [14, 12, 14, 12]},
        "spinner": {"glyph": "autorenew", "frames": 2, "capInsets": [2, 2, 2, 2]},
        "plain": {"glyph": "search"}}})"));
    ASSERT_TRUE(file.errors.empty());
    const auto manifest = nlohmann::json::parse(icons::capInsetsManifest(file));
    EXPECT_EQ(manifest, nlohmann::json::parse(
                            R"({"bubble": [14, 12, 14, 12], "spinner1": [2, 2, 2, 2], "spinner2": [2, 2, 2, 2]})"));

    // The build's table: every message bubble stretches, so wide bubbles keep round corners.
    ScopedScreen screen{ScreenProfile{}};
    for (const char* name : {"icon_image_my_message_bg_normal", "icon_image_you_message_bg_normal",
                             "icon_file_my_message_bg_normal", "bg_chat_input_container"}) {
        auto image = UIImage::imageNamed(name);
        ASSERT_TRUE(image);
        EXPECT_GT(image->capInsets().left, 0) << name;
        EXPECT_GT(image->capInsets().top, 0) << name;
    }
}

TEST(IconTable, RenderedPicturesAreRealAndFoundByName) {
    const auto codepoints = icons::readCodepoints();
    if (codepoints.empty())
        GTEST_SKIP() << "fonts-material-design-icons-iconfont is not installed";
    icons::IconRow row;
    row.name = "probe";
    row.glyph = "search";
    row.size = 20;
    row.colour = {1, 0, 0, 1};
    auto png = icons::renderPNG(row, codepoints.at("search"), 3);
    auto image = UIImage::imageWithData(png, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->CGImage()->width(), 60u);
    int inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            inked += (image->CGImage()->pixelRGBA(x, y) & 0xFF) > 128; // opaque enough
    EXPECT_GT(inked, 100) << "the glyph drew nothing";

    // The build rendered the table into the bundle: a row's name is a real picture at the screen's scale, a name
    // missing from the table is the placeholder.
    ScopedScreen screen{ScreenProfile{}};
    auto back = UIImage::imageNamed("icon_nav_back_normal");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isPlaceholder());
    EXPECT_DOUBLE_EQ(back->scale(), 3);
    EXPECT_EQ(back->size(), (CGSize{24, 24}));
    auto frame = UIImage::imageNamed("pic_placeholder_loading11");
    EXPECT_FALSE(frame->isPlaceholder());
    EXPECT_TRUE(UIImage::imageNamed("no_such_picture_anywhere")->isPlaceholder());
}

// The introduction's pages are composed pictures: the screen's size, a drawing in the upper half and a caption
// under it, both inked on the page's own background; a row with a missing part is named.
TEST(IconTable, IllustrationsAreComposedForTheScreenWithTheirCaption) {
    const auto broken = icons::parseTable(nlohmann::json::parse(R"({"images": {
        "no_size": {"illustration": {"glyphs": [{"glyph": "home"}]}},
        "no_glyphs": {"illustration": {"width": 100, "height": 100}},
        "bad_colour": {"illustration": {"width": 100, "height": 100, "background": "cream",
                                        "glyphs": [{"glyph": "home"}]}}}})"));
    EXPECT_TRUE(broken.rows.empty());
    EXPECT_EQ(broken.errors.size(), 3u);

    const auto codepoints = icons::readCodepoints();
    if (codepoints.empty())
        GTEST_SKIP() << "fonts-material-design-icons-iconfont is not installed";
    ScopedScreen screen{ScreenProfile{}};
    for (const char* name :
         {"icon_launch_guide_01", "icon_launch_guide_02", "icon_launch_guide_03", "icon_launch_guide_04"}) {
        auto page = UIImage::imageNamed(name);
        ASSERT_TRUE(page && !page->isPlaceholder()) << name;
        EXPECT_EQ(page->size(), UIScreen::mainScreen().bounds().size) << name << ": drawn for the screen";
        const auto& pixels = *page->CGImage();
        const std::uint32_t background = pixels.pixelRGBA(3, 3);
        // Rows of the picture (in points) that hold something besides the background.
        auto inkedBetween = [&](double top, double bottom) {
            int inked = 0;
            for (int y = int(top * 3); y < int(bottom * 3); y += 3)
                for (int x = 0; x < int(pixels.width()); x += 3)
                    inked += pixels.pixelRGBA(x, y) != background;
            return inked;
        };
        EXPECT_GT(inkedBetween(150, 450), 2000) << name << ": the drawing";
        EXPECT_GT(inkedBetween(470, 600), 300) << name << ": the caption";
        EXPECT_EQ(inkedBetween(0, 120), 0) << name << ": the top stays clear";
    }
}

} // namespace

// A demonstration row is a face doing one action over its frames, named as the face check asks ("0_01" ... "0_16"):
// the face moves and comes back, so the middle frame differs from the first and the last frame closes the loop.
TEST(IconTable, DemonstrationFramesAreNamedByActionAndFrameAndShowTheFaceMoving) {
    const auto table = icons::parseTable(nlohmann::json::parse(R"({"images": {
        "0": {"demonstration": "eye", "frames": 16},
        "2": {"demonstration": "headRight", "frames": 18},
        "wink": {"demonstration": "wink", "frames": 16},
        "one": {"demonstration": "mouth", "frames": 1}}})"));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.errors.size(), 2u) << "an unknown action and a single frame are named";
    for (const auto& row : table.rows) {
        const auto names = icons::pictureNames(row);
        ASSERT_EQ(names.size(), std::size_t(row.frames)) << row.name;
        EXPECT_EQ(names[0], row.name + "_01");
        EXPECT_EQ(names[8], row.name + "_09");
        EXPECT_EQ(names[9], row.name + "_10");
        const auto first = icons::renderDemonstrationPNG(row, 2, 0);
        const auto middle = icons::renderDemonstrationPNG(row, 2, row.frames / 2);
        const auto last = icons::renderDemonstrationPNG(row, 2, row.frames - 1);
        ASSERT_FALSE(first.empty()) << row.name;
        EXPECT_NE(first, middle) << row.name << ": the face moves";
        EXPECT_EQ(first, last) << row.name << ": and comes back";
    }
    EXPECT_TRUE(icons::renderDemonstrationPNG(table.rows[0], 2, 16).empty()) << "past the last frame";
}

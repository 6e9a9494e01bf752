// The document container litehtml draws through: Pango fonts on the context's Cairo surface.
#include "web/HtmlPainter.h"

#include "foundation/Log.h"
#include "uikit/text/FontLibrary.h"
#include "web/HtmlOutline.h"

#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

namespace {

// The default look of elements; litehtml brings none of its own.
const char* const kMasterStyles = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, main { display: block; }
head, script, style, title, link, meta { display: none; }
li { display: list-item; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
body { margin: 8px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1.12em 0; font-weight: bold; }
p, ul, ol, dl, blockquote { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
a { color: #0645ad; text-decoration: underline; }
pre { white-space: pre; font-family: monospace; }
br { display: block; }
img { display: inline-block; }
)CSS";

// Said above the text when a page was too large, too deep or too slow to lay out.
const char* const kFallbackNotice = "此页面内容过多，仅显示文字";

// Scales litehtml's 0 to 255 channels to Cairo's 0 to 1, so 51 becomes 0.2.
void setSource(cairo_t* cr, const litehtml::web_color& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

} // namespace

// litehtml calls back into this class to make fonts, measure text and paint. Every hdc it passes
// is the CGContext pointer that HtmlPainter::draw handed to the document, and every font handle is
// a Font made by create_font, so the casts below hold only for those two. The container has to
// outlive the document, which returns its fonts here.
class HtmlPainter::Container final : public litehtml::document_container {
public:
    // Starts as the page's own URL and changes when the page names another base, so links are
    // resolved against this one.
    std::string baseUrl;
    // Set by HtmlPainter::layout. Reading a document already asks for it, so until the first
    // layout 320 stands in.
    double width = 320;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        auto* font = new Font;
        font->description = pango_font_description_new();
        pango_font_description_set_family(font->description, faceName && *faceName ? faceName : "sans-serif");
        // An absolute size is in device units, so no font resolution is applied: size 16 is passed
        // as 16 times PANGO_SCALE and gives 16 pixels.
        pango_font_description_set_absolute_size(font->description, size * PANGO_SCALE);
        // CSS and Pango number their weights alike (400 normal, 700 bold), so a cast is enough.
        pango_font_description_set_weight(font->description, static_cast<PangoWeight>(weight));
        pango_font_description_set_style(font->description,
                                         italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        font->decoration = decoration;
        // Fonts are made while the document is read, before there is a surface to draw on, so the
        // context comes from the default font map.
        PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        PangoFontMetrics* metrics = pango_context_get_metrics(context, font->description, nullptr);
        if (fm) {
            // Pango units are divided down to whole pixels and the fraction is dropped. The height
            // is summed from the rounded parts so that the three figures agree; x_height is an
            // estimate of half the ascent.
            fm->ascent = pango_font_metrics_get_ascent(metrics) / PANGO_SCALE;
            fm->descent = pango_font_metrics_get_descent(metrics) / PANGO_SCALE;
            fm->height = fm->ascent + fm->descent;
            fm->x_height = fm->ascent / 2;
            // Decorated fonts have their spaces drawn too, so that an underline runs on between
            // words.
            fm->draw_spaces = decoration != 0;
        }
        pango_font_metrics_unref(metrics);
        g_object_unref(context);
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }
    void delete_font(litehtml::uint_ptr hFont) override {
        auto* font = reinterpret_cast<Font*>(hFont);
        if (!font)
            return;
        // Font has no destructor, so the Pango description must be freed before the struct that
        // points to it.
        pango_font_description_free(font->description);
        delete font;
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        // A null Cairo context makes makeLayout measure without a surface.
        PangoLayout* layout = makeLayout(nullptr, text, hFont);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        return w;
    }
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        auto* ctx = reinterpret_cast<CGContext*>(hdc);
        cairo_t* cr = ctx->cairo();
        PangoLayout* layout = makeLayout(cr, text, hFont);
        // The save and restore keep this text's colour, line width and current point from leaking
        // into what is drawn next.
        cairo_save(cr);
        setSource(cr, color);
        // Pango takes the layout's top left corner here, not the baseline, so the box's origin is
        // used as it is.
        cairo_move_to(cr, pos.x, pos.y);
        pango_cairo_show_layout(cr, layout);
        auto* font = reinterpret_cast<Font*>(hFont);
        if (font && (font->decoration & litehtml::font_decoration_underline)) {
            cairo_set_line_width(cr, 1);
            // A 1 unit line is centred on its path, so the half unit keeps it inside the box: with
            // the bottom at 40 it covers 39 to 40.
            cairo_move_to(cr, pos.x, pos.bottom() - 0.5);
            cairo_line_to(cr, pos.right(), pos.bottom() - 0.5);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        g_object_unref(layout);
        // A recording context also gets the text as an operation, with litehtml's box as its
        // bounds; the other painting methods here record nothing themselves.
        if (ctx->isRecording()) {
            CGDrawOp op;
            op.kind = CGDrawOp::Kind::text;
            op.text = text;
            op.bounds = CGRectMake(pos.x, pos.y, pos.width, pos.height);
            op.color =
                UIColor::colorWithRed(color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
            ctx->record(op);
        }
    }
    int pt_to_px(int pt) const override { return pt; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        cairo_t* cr = reinterpret_cast<CGContext*>(hdc)->cairo();
        cairo_save(cr);
        setSource(cr, marker.color);
        const auto& p = marker.pos;
        // The dot sits in the middle of the marker's box with a radius of its width over 2.5, at
        // least 1: a box 10 wide gives 4.
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::max(1.0, p.width / 2.5), 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    // Images are not loaded and report no size, so one takes up room only if the page itself gives
    // it dimensions.
    void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& sz) override {
        sz.width = 0;
        sz.height = 0;
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        cairo_t* cr = reinterpret_cast<CGContext*>(hdc)->cairo();
        // A fully transparent background is left out before the Cairo state is saved, so the early
        // return leaves no save without its restore.
        if (bg.color.alpha == 0)
            return;
        cairo_save(cr);
        setSource(cr, bg.color);
        cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& box,
                      bool) override {
        cairo_t* cr = reinterpret_cast<CGContext*>(hdc)->cairo();
        // Each side is a filled rectangle in its own colour, whatever the visible line style.
        // Sides without width, or with style none or hidden, are skipped.
        auto side = [&](const litehtml::border& b, double x, double y, double w, double h) {
            if (b.width <= 0 || b.style == litehtml::border_style_none || b.style == litehtml::border_style_hidden)
                return;
            setSource(cr, b.color);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        };
        cairo_save(cr);
        // The sides overlap at the corners and the later ones paint over the earlier, so left and
        // right own the corners. Bottom and right are measured back from the far edge: a box
        // ending at 60 with a 2 pixel bottom border starts it at 58.
        side(borders.top, box.x, box.y, box.width, borders.top.width);
        side(borders.bottom, box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width);
        side(borders.left, box.x, box.y, borders.left.width, box.height);
        side(borders.right, box.right() - borders.right.width, box.y, borders.right.width, box.height);
        cairo_restore(cr);
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base) override {
        // The new base may itself be relative, so it is resolved against the current one; an empty
        // one changes nothing.
        if (base && *base)
            baseUrl = HtmlPainter::resolveUrl(base, baseUrl);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        // Works byte by byte. The cast to unsigned char matters because a negative char, as UTF-8
        // bytes can be, is outside what toupper and tolower accept.
        for (auto& ch : text) {
            if (tt == litehtml::text_transform_uppercase)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (tt == litehtml::text_transform_lowercase)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
    }
    // Outside style sheets are not fetched: a page's own <style> is what it gets.
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    void get_client_rect(litehtml::position& client) const override {
        // The viewport follows the width of the last layout, cut to whole pixels, while its height
        // is fixed and does not follow the view.
        client = litehtml::position(0, 0, static_cast<int>(width), 10000);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to create its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        // Media queries see a screen as wide as the current layout width; the other figures are
        // constants.
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = static_cast<int>(width);
        media.height = media.device_height = 800;
        media.color = 8;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "zh";
        culture = "CN";
    }

private:
    // What a litehtml font handle points to. The decoration is kept here because draw_text
    // receives only the handle and Pango's description does not carry it.
    struct Font {
        PangoFontDescription* description = nullptr;
        unsigned decoration = 0;
    };
    // Builds the layout for both measuring and drawing. The caller owns the result and must unref
    // it. The text has to end in a zero byte, and a null font handle leaves Pango's default font
    // in place.
    PangoLayout* makeLayout(cairo_t* cr, const char* text, litehtml::uint_ptr hFont) {
        PangoLayout* layout = nullptr;
        if (cr) {
            layout = pango_cairo_create_layout(cr);
        } else {
            PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
            layout = pango_layout_new(context);
            // The layout holds its own reference to the context, so ours can be released at once.
            g_object_unref(context);
        }
        if (auto* font = reinterpret_cast<Font*>(hFont))
            pango_layout_set_font_description(layout, font->description);
        pango_layout_set_text(layout, text, -1);
        return layout;
    }
};

HtmlPainter::HtmlPainter() : HtmlPainter(Limits{}) {}

HtmlPainter::HtmlPainter(Limits limits)
    : container_(std::make_unique<Container>()), context_(std::make_unique<litehtml::context>()), limits_(limits) {
    uikit::setUpFontLibrary(); // before litehtml asks Pango for its first font
    // Loaded once per painter; each document created with this context gets these styles beneath
    // its own.
    context_->load_master_stylesheet(kMasterStyles);
}

HtmlPainter::~HtmlPainter() {
    document_.reset(); // fonts go back to the container before it goes
}

// Replaces the page and decides how it is shown. From here on document_ alone makes the choice:
// when set, litehtml lays out and draws; when null, draw shows plainText_. The early returns
// therefore leave it null on purpose, after title and text have been stored.
void HtmlPainter::setDocument(const std::string& html, const std::string& baseUrl) {
    document_.reset();
    baseUrl_ = baseUrl;
    // Also undoes a base that the previous page had set for itself.
    container_->baseUrl = baseUrl;
    width_ = 0;
    readingTime_ = {};
    fallbackNotice_.clear();
    // The clock starts before the outline pass, so scanning counts towards the budget too.
    const auto start = std::chrono::steady_clock::now();
    const HtmlOutline outline = outlineOfHtml(html, limits_);
    title_ = outline.title;
    plainText_ = outline.plainText;
    if (!outline.hasMarkup)
        return; // not markup: drawn as text
    // Checked before litehtml sees the page, so an oversized one costs no more than the outline
    // pass.
    if (const std::string refusal = outline.refusal(limits_); !refusal.empty()) {
        LOG_WARN("web page drawn as plain text: {}", refusal);
        fallbackNotice_ = kFallbackNotice;
        return;
    }
    // Reads the outline's copy, in which runs of blanks are folded, so that litehtml has fewer
    // pieces to lay out than in the raw page.
    document_ = litehtml::document::createFromUTF8(outline.layoutSource.c_str(), container_.get(), context_.get());
    readingTime_ = std::chrono::steady_clock::now() - start;
    if (readingTime_ > limits_.layoutBudget)
        dropSlowDocument(readingTime_);
}

void HtmlPainter::dropSlowDocument(std::chrono::steady_clock::duration spent) {
    // Too slow to lay out again on every resize: the text view from here on.
    LOG_WARN("web page drawn as plain text: reading and laying it out took {} ms",
             std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
    // The text taken in setDocument remains, so draw can go on at once. Callers must not use
    // document_ after this.
    document_.reset();
    fallbackNotice_ = kFallbackNotice;
}

// Lays the page out for a width and returns its height, or 0 when the text view is in use. The
// width is stored even without a document, because draw wraps the plain text to it.
double HtmlPainter::layout(double width) {
    container_->width = width;
    width_ = width;
    if (!document_)
        return 0;
    const auto start = std::chrono::steady_clock::now();
    document_->render(static_cast<int>(width));
    // The first layout's budget also covers reading the document.
    const auto spent = std::chrono::steady_clock::now() - start + readingTime_;
    // Cleared so that reading is charged once. If reading took 300 ms and the first layout 200,
    // that layout counts as 500, and a later one counts only its own time.
    readingTime_ = {};
    if (spent > limits_.layoutBudget) {
        dropSlowDocument(spent);
        return 0;
    }
    // A page with text but no height would show up blank, so it falls back to the text without a
    // notice. A page with neither keeps its document.
    if (document_->height() <= 0 && !plainText_.empty())
        document_.reset(); // nothing laid out: the text fallback
    return document_ ? document_->height() : 0;
}

void HtmlPainter::draw(CGContext& context, CGRect clip) {
    if (!document_) {
        cairo_t* cr = context.cairo();
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_from_string("sans-serif 14px");
        pango_layout_set_font_description(layout, font);
        // Leaves 8 pixels free on each side, matching the start point at 8, 8 below: a width of
        // 320 wraps at 304. Widths of 16 or less are used whole, so the wrap width never turns
        // negative.
        pango_layout_set_width(layout, static_cast<int>((width_ > 16 ? width_ - 16 : width_) * PANGO_SCALE));
        // Breaks between words where it can and inside a word that is too long for a line, such as
        // a bare URL.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        const std::string text = fallbackNotice_.empty() ? plainText_ : fallbackNotice_ + "\n\n" + plainText_;
        pango_layout_set_text(layout, text.c_str(), -1);
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 8, 8);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        pango_font_description_free(font);
        g_object_unref(layout);
        return;
    }
    litehtml::position area(static_cast<int>(clip.origin.x), static_cast<int>(clip.origin.y),
                            static_cast<int>(std::ceil(clip.size.width)),
                            static_cast<int>(std::ceil(clip.size.height)));
    // The context's address travels through litehtml as the hdc and is cast back in the
    // container's drawing methods. Elements outside the area can be skipped.
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &area);
}

namespace {

// An inline element has no box of its own: its frame is the union of its pieces' boxes.
CGRect boxOf(const litehtml::element::ptr& el) {
    auto place = el->get_placement();
    CGRect box = CGRectMake(place.x, place.y, place.width, place.height);
    // An element with an area of its own is done; otherwise its children are searched, and theirs
    // in turn, for nested inline markup.
    if (place.width > 0 && place.height > 0)
        return box;
    bool any = false;
    for (size_t i = 0; i < el->get_children_count(); ++i) {
        CGRect part = boxOf(el->get_child(static_cast<int>(i)));
        if (CGRectIsEmpty(part))
            continue;
        // The first piece replaces the element's own empty box instead of joining it, since that
        // box's position could stretch the union. With no pieces, the empty box is returned.
        box = any ? CGRectUnion(box, part) : part;
        any = true;
    }
    return box;
}

} // namespace

// Collects the links in document order from the current layout, so the frames mean something only
// after layout has run and go stale with the next one. The text view has no links.
std::vector<HtmlPainter::Link> HtmlPainter::links() const {
    std::vector<Link> found;
    if (!document_ || !document_->root())
        return found;
    for (const auto& el : document_->root()->select_all(litehtml::tstring("a[href]"))) {
        const char* href = el->get_attr("href");
        if (!href)
            continue;
        // Uses the container's base, not baseUrl_, so that a base set by the page counts.
        found.push_back({resolveUrl(href, container_->baseUrl), boxOf(el)});
    }
    return found;
}

// Builds the link list anew on each call, so it matches the latest layout. Where frames overlap,
// the first link in the document wins; a point outside them all gives an empty string.
std::string HtmlPainter::linkAt(CGPoint point) const {
    for (const auto& link : links())
        if (CGRectContainsPoint(link.frame, point))
            return link.url;
    return "";
}

namespace {

// The length of a URL scheme with its ':' at the start of `text` ("https:" gives 6), 0 when there is none.
std::size_t schemeLength(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return i + 1;
        // A character that no scheme may hold ends the search, so a colon later in a path does not
        // count: "a/b:c" gives 0.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '.' && c != '-')
            return 0;
    }
    return 0;
}

} // namespace

std::string HtmlPainter::resolveUrl(const std::string& href, const std::string& baseUrl) {
    // An href with its own scheme is already complete; this covers "mailto:" as well as web
    // addresses.
    if (schemeLength(href) > 0)
        return href;
    // Without a scheme in the base there is nothing to complete the href with, so it comes back
    // unchanged.
    const std::size_t scheme = schemeLength(baseUrl);
    if (scheme == 0)
        return href;
    std::size_t originEnd = scheme;
    if (baseUrl.compare(scheme, 2, "//") == 0)
        originEnd = std::min(baseUrl.find_first_of("/?#", scheme + 2), baseUrl.size());
    const std::string origin = baseUrl.substr(0, originEnd);
    // Must be tested before the single slash below, which would match too: "//other/x" names a new
    // host and takes only the scheme from the base.
    if (href.rfind("//", 0) == 0)
        return baseUrl.substr(0, scheme) + href;
    if (!href.empty() && href[0] == '/')
        return origin + href;
    // A fragment stays on the same page: path and query are kept and only an old fragment is
    // replaced.
    if (!href.empty() && href[0] == '#')
        return baseUrl.substr(0, baseUrl.find('#')) + href;
    // Query and fragment go first, because a slash inside them would be taken for the end of the
    // directory.
    std::string base = baseUrl.substr(0, baseUrl.find_first_of("?#"));
    auto slash = base.rfind('/');
    if (slash == std::string::npos || slash < origin.size())
        return origin + "/" + href;
    return base.substr(0, slash + 1) + href;
}

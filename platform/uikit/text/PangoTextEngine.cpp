// Pango-backed text engine. Attributed runs become a Pango attribute list over the UTF-8 text; UTF-16 indices
// are mapped to byte offsets and back through tables built per call. Measured lines and line breaks are kept by
// their shaping key (TextMeasureCache), so each text is shaped once.
#include "uikit/text/PangoTextEngine.h"

#include "foundation/Utf16.h"

#include "uikit/drawing/CGContext.h"
#include "uikit/text/FontLibrary.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextMeasureCache.h"

#include <pango/pangocairo.h>

#include <dlfcn.h>

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

// Pango sets up the system font library (fontconfig) on a thread of its own when the process makes its first font
// map, and hands the result over with glib's own locks, which a thread checker cannot see; the library's set-up
// there would then race, as far as the checker knows, with this thread's calls into it. So the library is set up
// here, once, when the engine is made (before any font map exists) and again defensively before each thread's
// first font map: Pango's thread then finds it ready and touches nothing. (Looked up in the process, where Pango's font backend has already loaded it, so the engine
// needs no link of its own to the library.)
void initialiseFontLibrary() {
    uikit::setUpFontLibrary();
}

struct PangoState {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_font_options_t* options = nullptr;
    std::map<std::tuple<std::string, int, double>, FontMetrics> metrics;
    // Some thousand rows of labels each (a few MB); a line's entry holds one caret offset per character.
    TextMeasureCache<LineMeasure> lines{8192};
    TextMeasureCache<std::vector<NSRange>> breaks{8192};

    PangoState() {
        initialiseFontLibrary();
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        pango_cairo_context_set_resolution(context, 72);
        pango_context_set_language(context, pango_language_from_string("zh-cn"));
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    ~PangoState() {
        cairo_font_options_destroy(options);
        g_object_unref(context);
        g_object_unref(fontMap);
    }
};

// A state made ahead on a thread of its own for the thread that asked (prepareFontsAhead), handed over whole through
// the future: the font map and context are only ever used by one thread at a time.
struct PreparedState {
    std::mutex mutex;
    std::thread::id owner;
    std::future<std::unique_ptr<PangoState>> state;
};

PreparedState& prepared() {
    static auto* p = new PreparedState();
    return *p;
}

// The calling thread's first state: the one prepared for it (waiting for it if it is not ready yet), or a new one.
thread_local bool t_hasState = false;

std::unique_ptr<PangoState> takeOrMakeState() {
    t_hasState = true;
    std::future<std::unique_ptr<PangoState>> ahead;
    {
        std::lock_guard lock(prepared().mutex);
        if (prepared().state.valid() && prepared().owner == std::this_thread::get_id())
            ahead = std::move(prepared().state);
    }
    return ahead.valid() ? ahead.get() : std::make_unique<PangoState>();
}

std::unique_ptr<PangoState>& threadState() {
    thread_local std::unique_ptr<PangoState> s = takeOrMakeState();
    return s;
}

PangoState& state() {
    return *threadState();
}

PangoFontDescription* describe(const UIFont& f) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.familyName().c_str());
    pango_font_description_set_weight(d, PangoWeight(f.cssWeight()));
    pango_font_description_set_absolute_size(d, std::max(1.0, f.pointSize()) * PANGO_SCALE);
    return d;
}

bool isHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-8 text with index tables: byteAt[u16 index] (size n+1) and u16At[byte] (size bytes+1).
struct Mapped {
    std::string utf8;
    std::vector<std::size_t> byteAt;
    std::vector<std::size_t> u16At;
};

Mapped mapText(const std::u16string& t) {
    Mapped m;
    m.byteAt.resize(t.size() + 1);
    for (std::size_t i = 0; i < t.size(); ++i) {
        m.byteAt[i] = m.utf8.size();
        char32_t c = t[i];
        if (isHigh(t[i]) && i + 1 < t.size() && isLow(t[i + 1])) {
            c = 0x10000 + ((char32_t(t[i]) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            m.byteAt[i + 1] = m.utf8.size();
            Utf16::appendUtf8(m.utf8, c);
            ++i;
            continue;
        }
        if (isHigh(t[i]) || isLow(t[i]))
            c = 0xFFFD; // a lone half
        // Line breaks inside one line are shown as spaces (callers split paragraphs first).
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            c = u' ';
        Utf16::appendUtf8(m.utf8, c);
    }
    m.byteAt[t.size()] = m.utf8.size();
    // Each byte maps to the index of the code point it belongs to (a pair maps to its first half).
    m.u16At.assign(m.utf8.size() + 1, t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::size_t owner = (i > 0 && isLow(t[i]) && isHigh(t[i - 1])) ? i - 1 : i;
        for (std::size_t b = m.byteAt[i]; b < m.byteAt[i + 1]; ++b)
            m.u16At[b] = owner;
    }
    return m;
}

void applyAttributes(PangoLayout* layout, const NSAttributedString& s, const Mapped& m, bool colours) {
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : s.runs()) {
        const auto& a = run.attributes;
        guint start = guint(m.byteAt[run.range.location]);
        guint end = guint(m.byteAt[NSMaxRange(run.range)]);
        auto add = [&](PangoAttribute* attr) {
            attr->start_index = start;
            attr->end_index = end;
            pango_attr_list_insert(list, attr);
        };
        if (a.font) {
            PangoFontDescription* d = describe(*a.font);
            add(pango_attr_font_desc_new(d));
            pango_font_description_free(d);
        }
        if (a.kern && *a.kern != 0)
            add(pango_attr_letter_spacing_new(int(*a.kern * PANGO_SCALE)));
        if (a.baselineOffset && *a.baselineOffset != 0)
            add(pango_attr_rise_new(int(*a.baselineOffset * PANGO_SCALE)));
        if (colours && a.foregroundColor) {
            const UIColor& c = *a.foregroundColor;
            add(pango_attr_foreground_new(guint16(c.red() * 65535), guint16(c.green() * 65535),
                                          guint16(c.blue() * 65535)));
            add(pango_attr_foreground_alpha_new(guint16(std::max(1.0, c.alpha() * 65535))));
        }
        if (a.attachment) {
            const double lineHeight = (a.font ? *a.font : UIFont::systemFontOfSize(12)).lineHeight();
            CGRect b = a.attachment->boundsForLineHeight(lineHeight, {}, run.range.location);
            double rise = a.baselineOffset.value_or(0);
            PangoRectangle r{0, int(-(b.origin.y + b.size.height + rise) * PANGO_SCALE),
                             int(b.size.width * PANGO_SCALE), int(b.size.height * PANGO_SCALE)};
            for (std::size_t i = run.range.location; i < NSMaxRange(run.range); ++i) {
                if (s.utf16()[i] != NSAttachmentCharacter)
                    continue;
                PangoAttribute* shape = pango_attr_shape_new(&r, &r);
                shape->start_index = guint(m.byteAt[i]);
                shape->end_index = guint(m.byteAt[i + 1]);
                pango_attr_list_insert(list, shape);
            }
        }
    }
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

PangoLayout* makeLayout(const NSAttributedString& s, const Mapped& m, bool colours) {
    PangoLayout* layout = pango_layout_new(state().context);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, m.utf8.c_str(), int(m.utf8.size()));
    applyAttributes(layout, s, m, colours);
    return layout;
}

} // namespace

PangoTextEngine::PangoTextEngine() {
    initialiseFontLibrary();
}

FontMetrics PangoTextEngine::metrics(const UIFont& font) {
    auto key = std::make_tuple(font.familyName(), font.cssWeight(), font.pointSize());
    auto& cache = state().metrics;
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    PangoFontDescription* d = describe(font);
    PangoFontMetrics* pm = pango_context_get_metrics(state().context, d, pango_language_from_string("zh-cn"));
    FontMetrics m;
    m.ascent = pango_font_metrics_get_ascent(pm) / double(PANGO_SCALE);
    m.descent = pango_font_metrics_get_descent(pm) / double(PANGO_SCALE);
    m.leading = 0;
    m.capHeight = m.ascent * 0.7;
    pango_font_metrics_unref(pm);
    pango_font_description_free(d);
    cache[key] = m;
    return m;
}

std::vector<NSRange> PangoTextEngine::breakLines(const NSAttributedString& p, double width, bool charWrap) {
    std::string key = textMeasureKey(p);
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    key += charWrap ? 'c' : 'w';
    if (const auto* kept = state().breaks.find(key))
        return *kept;
    return state().breaks.store(key, shapeLineBreaks(p, width, charWrap));
}

LineMeasure PangoTextEngine::measureLine(const NSAttributedString& line) {
    const std::string key = textMeasureKey(line);
    if (const auto* kept = state().lines.find(key))
        return *kept;
    return state().lines.store(key, shapeLine(line));
}

std::vector<NSRange> PangoTextEngine::shapeLineBreaks(const NSAttributedString& p, double width, bool charWrap) {
    Mapped m = mapText(p.utf16());
    PangoLayout* layout = makeLayout(p, m, false);
    pango_layout_set_width(layout, int(std::min(width, 1e6) * PANGO_SCALE));
    pango_layout_set_wrap(layout, charWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    std::vector<NSRange> out;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        std::size_t s = m.u16At[std::min<std::size_t>(line->start_index, m.utf8.size())];
        std::size_t e = m.u16At[std::min<std::size_t>(line->start_index + line->length, m.utf8.size())];
        if (e > s)
            out.push_back(NSMakeRange(s, e - s));
    }
    g_object_unref(layout);
    // Keep the ranges contiguous whatever Pango did with spaces.
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        out[i].length = out[i + 1].location - out[i].location;
    if (!out.empty())
        out.back().length = p.length() - out.back().location;
    if (out.empty() && p.length())
        out.push_back(NSMakeRange(0, p.length()));
    return out;
}

LineMeasure PangoTextEngine::shapeLine(const NSAttributedString& line) {
    const auto& t = line.utf16();
    Mapped m = mapText(t);
    PangoLayout* layout = makeLayout(line, m, false);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    LineMeasure out;
    double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    out.width = logical.width / double(PANGO_SCALE);
    out.ascent = baseline;
    out.descent = logical.height / double(PANGO_SCALE) - baseline;
    out.caretX.resize(t.size() + 1);
    PangoLayoutLine* pl = pango_layout_get_line_readonly(layout, 0);
    for (std::size_t i = 0; i < t.size(); ++i) {
        int x = 0;
        if (pl)
            pango_layout_line_index_to_x(pl, int(m.byteAt[i]), FALSE, &x);
        out.caretX[i] = x / double(PANGO_SCALE);
    }
    out.caretX[t.size()] = out.width;
    // The low half of a pair has no caret of its own: it sits at the pair's end, as the fixed engine has it.
    for (std::size_t i = t.size(); i-- > 1;)
        if (isLow(t[i]) && isHigh(t[i - 1]))
            out.caretX[i] = out.caretX[i + 1];
    std::size_t e = t.size();
    while (e > 0 && (t[e - 1] == u' ' || t[e - 1] == u'\t' || t[e - 1] == 0x3000))
        --e;
    out.trailingWhitespace = out.width - out.caretX[e];
    g_object_unref(layout);
    return out;
}

void PangoTextEngine::drawLine(const NSAttributedString& line, CGContext& ctx, CGPoint baseline) {
    if (line.length() == 0)
        return;
    Mapped m = mapText(line.utf16());
    cairo_t* cr = ctx.cairo();
    // A context of the engine's own font map, so drawing finds the font sets measuring already sorted.
    PangoContext* pc = pango_font_map_create_context(state().fontMap);
    pango_cairo_update_context(cr, pc);
    pango_cairo_context_set_font_options(pc, state().options);
    pango_cairo_context_set_resolution(pc, 72);
    pango_context_set_language(pc, pango_language_from_string("zh-cn"));
    pango_context_set_round_glyph_positions(pc, FALSE);
    PangoLayout* layout = pango_layout_new(pc);
    g_object_unref(pc);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, m.utf8.c_str(), int(m.utf8.size()));
    applyAttributes(layout, line, m, true);
    double top = baseline.y - pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_move_to(cr, baseline.x, top);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

namespace {

// Measures and draws `sample` once in each font on this thread's state, so that its font sets are sorted and its
// faces loaded.
void warmFonts(const std::vector<UIFont>& fonts, const std::string& sample, double scale) {
    auto ctx = CGContext::createBitmap(CGSizeMake(32, 32), scale);
    for (const UIFont& font : fonts) {
        NSAttributes attributes;
        attributes.font = font;
        const NSAttributedString line(sample, attributes);
        (void)TextEngine::pango().measureLine(line);
        TextEngine::pango().drawLine(line, *ctx, CGPointMake(0, 16));
    }
}

} // namespace

void PangoTextEngine::prepareFontsAhead(std::vector<UIFont> fonts, std::string sample, double scale) {
    std::lock_guard lock(prepared().mutex);
    if (prepared().state.valid() || t_hasState)
        return;
    prepared().owner = std::this_thread::get_id();
    prepared().state = std::async(std::launch::async, [fonts = std::move(fonts), sample = std::move(sample), scale] {
        warmFonts(fonts, sample, scale);
        return std::move(threadState());
    });
}

void uikit::setUpFontLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Init = int (*)();
        if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
            (void)init();
    });
}

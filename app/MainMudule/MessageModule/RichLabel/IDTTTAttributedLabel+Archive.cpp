// The rich-text label's and its links' keyed archives. Attributes, texts and text-checking results are written as
// JSON values of our own shape; a value of another shape reads as absent, so a damaged archive gives a label with
// its defaults for the keys it could not read, never a crash.
#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabel.h"

#include "foundation/Contract.h"
#include "foundation/KeyedArchive.h"

#include <cstdio>

using nlohmann::json;

namespace {

// Turns the label and its links into keyed values and back, through pairs of helpers: one builds
// the JSON for a type, its partner checks the shape and returns nothing when it does not fit.
// Links nest a checking result and up to three attribute sets; the label nests its links, its
// styled text and its own attribute sets. Keys and value shapes must match on both sides, so a
// change to a writer needs the same change in its reader. While decoding the label, the styled
// text goes in before the links, whose ranges are measured against it.
double number(const json& object, const char* key, double fallback = 0) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json colourJson(const UIColor& c) {
    return IDTTTAttributedLabel::colorValue(c);
}

// Colours travel as the string made by IDTTTAttributedLabel::colorValue; a value that is not a
// string gives no colour.
std::optional<UIColor> colourFrom(const json& value) {
    return value.is_string() ? IDTTTAttributedLabel::colorFromValue(value.get<std::string>()) : std::nullopt;
}

json rangeJson(NSRange r) {
    return json::array({r.location, r.length});
}

// Reads the pair written by rangeJson, so [3, 5] is location 3, length 5. Negative and fractional
// numbers are not unsigned integers in the JSON library and are refused here, before a conversion
// to size_t could turn them into a different range.
std::optional<NSRange> rangeFrom(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_unsigned() || !value[1].is_number_unsigned())
        return std::nullopt;
    return NSMakeRange(value[0].get<std::size_t>(), value[1].get<std::size_t>());
}

json resultJson(const NSTextCheckingResult& r) {
    json ranges = json::array();
    for (NSRange range : r.ranges)
        ranges.push_back(rangeJson(range));
    json out{{"ranges", ranges},
             {"resultType", r.resultType},
             {"URL", r.URL},
             {"phoneNumber", r.phoneNumber},
             {"replacementString", r.replacementString},
             {"components", r.components},
             {"duration", r.duration}};
    // The date and time zone are optional, and their keys are left out when unset so that they
    // read back as unset and not as zero or an empty string.
    if (r.date)
        out["date"] = *r.date;
    if (r.timeZone)
        out["timeZone"] = *r.timeZone;
    return out;
}

std::optional<NSTextCheckingResult> resultFrom(const json& value) {
    if (!value.is_object() || !value.contains("ranges") || !value["ranges"].is_array())
        return std::nullopt;
    NSTextCheckingResult r;
    for (const auto& range : value["ranges"]) {
        auto parsed = rangeFrom(range);
        // One unreadable range rejects the whole result, because keeping the rest would shift the
        // places of the ranges after it. The fields further down are treated more mildly: each
        // falls back to its default on its own.
        if (!parsed)
            return std::nullopt;
        r.ranges.push_back(*parsed);
    }
    if (auto type = value.find("resultType"); type != value.end() && type->is_number_unsigned())
        r.resultType = type->get<std::uint64_t>();
    r.URL = text(value, "URL");
    r.phoneNumber = text(value, "phoneNumber");
    r.replacementString = text(value, "replacementString");
    if (auto c = value.find("components"); c != value.end() && c->is_object())
        for (const auto& [k, v] : c->items())
            if (v.is_string())
                r.components[k] = v.get<std::string>();
    if (auto d = value.find("date"); d != value.end() && d->is_number())
        r.date = d->get<double>();
    if (auto z = value.find("timeZone"); z != value.end() && z->is_string())
        r.timeZone = z->get<std::string>();
    r.duration = number(value, "duration");
    return r;
}

// Only attributes that are set get a key. The reader can then tell an attribute that was never set
// from one set to zero, such as a kern of 0.
json attributesJson(const NSAttributes& a) {
    json out = json::object();
    if (a.font)
        out["font"] = {{"name", a.font->fontName()}, {"size", a.font->pointSize()}, {"weight", a.font->cssWeight()}};
    if (a.foregroundColor)
        out["foregroundColor"] = colourJson(*a.foregroundColor);
    if (a.backgroundColor)
        out["backgroundColor"] = colourJson(*a.backgroundColor);
    if (a.paragraphStyle) {
        const NSParagraphStyle& p = *a.paragraphStyle;
        out["paragraphStyle"] = {{"lineSpacing", p.lineSpacing},
                                 {"paragraphSpacing", p.paragraphSpacing},
                                 {"alignment", int(p.alignment)},
                                 {"lineBreakMode", int(p.lineBreakMode)},
                                 {"minimumLineHeight", p.minimumLineHeight},
                                 {"maximumLineHeight", p.maximumLineHeight},
                                 {"lineHeightMultiple", p.lineHeightMultiple},
                                 {"firstLineHeadIndent", p.firstLineHeadIndent},
                                 {"headIndent", p.headIndent}};
    }
    if (a.kern)
        out["kern"] = *a.kern;
    if (a.baselineOffset)
        out["baselineOffset"] = *a.baselineOffset;
    if (a.link)
        out["link"] = *a.link;
    // The attachment's own archive is stored as a binary JSON value, and attributesFrom accepts
    // nothing else. The coder therefore has to carry binary values through; plain JSON text has no
    // such type, and the attachment would read back as absent.
    if (a.attachment)
        out["attachment"] = json::binary(NSTextAttachment::archivedDataWithAttachment(*a.attachment));
    if (a.underlineStyle)
        out["underlineStyle"] = *a.underlineStyle;
    if (a.strikethroughStyle)
        out["strikethroughStyle"] = *a.strikethroughStyle;
    if (!a.custom.empty())
        out["custom"] = a.custom;
    return out;
}

std::optional<UIFont> fontFrom(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    const double size = number(value, "size", 17);
    // The font is looked up by name first. When this device has no font of that name, the system
    // font of the same size stands in, bold from weight 600 up: 700 gives bold, 500 gives regular.
    if (auto named = UIFont::fontWithName(text(value, "name"), size))
        return named;
    return number(value, "weight", 400) >= 600 ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size);
}

// Reads an enum stored as its integer, with last as the highest accepted value. The bounds are
// checked before the cast, so a number beyond them becomes the fallback: with last = 4, a stored 2
// is kept while 7 or -1 gives the fallback.
template <class Enum>
Enum enumFrom(const json& object, const char* key, int last, Enum fallback) {
    const double v = number(object, key, double(int(fallback)));
    return v >= 0 && v <= last ? Enum(int(v)) : fallback;
}

// Returns nothing only when the value is not an object. Otherwise each attribute is read by
// itself, and one of the wrong type stays unset without costing the others.
std::optional<NSAttributes> attributesFrom(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    NSAttributes a;
    if (auto f = value.find("font"); f != value.end())
        a.font = fontFrom(*f);
    if (auto c = value.find("foregroundColor"); c != value.end())
        a.foregroundColor = colourFrom(*c);
    if (auto c = value.find("backgroundColor"); c != value.end())
        a.backgroundColor = colourFrom(*c);
    if (auto p = value.find("paragraphStyle"); p != value.end() && p->is_object()) {
        // A paragraph style that is present gets all its fields: measures missing from the archive
        // become 0, the alignment natural and the line breaking by word. The limits 4 and 5 have
        // to grow if larger enum values are ever archived.
        NSParagraphStyle s;
        s.lineSpacing = number(*p, "lineSpacing");
        s.paragraphSpacing = number(*p, "paragraphSpacing");
        s.alignment = enumFrom(*p, "alignment", 4, NSTextAlignment::natural);
        s.lineBreakMode = enumFrom(*p, "lineBreakMode", 5, NSLineBreakMode::byWordWrapping);
        s.minimumLineHeight = number(*p, "minimumLineHeight");
        s.maximumLineHeight = number(*p, "maximumLineHeight");
        s.lineHeightMultiple = number(*p, "lineHeightMultiple");
        s.firstLineHeadIndent = number(*p, "firstLineHeadIndent");
        s.headIndent = number(*p, "headIndent");
        a.paragraphStyle = s;
    }
    if (value.contains("kern") && value["kern"].is_number())
        a.kern = value["kern"].get<double>();
    if (value.contains("baselineOffset") && value["baselineOffset"].is_number())
        a.baselineOffset = value["baselineOffset"].get<double>();
    if (value.contains("link") && value["link"].is_string())
        a.link = value["link"].get<std::string>();
    if (auto at = value.find("attachment"); at != value.end() && at->is_binary())
        a.attachment = NSTextAttachment::unarchiveAttachmentWithData(at->get_binary());
    if (value.contains("underlineStyle") && value["underlineStyle"].is_number_integer())
        a.underlineStyle = value["underlineStyle"].get<int>();
    if (value.contains("strikethroughStyle") && value["strikethroughStyle"].is_number_integer())
        a.strikethroughStyle = value["strikethroughStyle"].get<int>();
    if (auto c = value.find("custom"); c != value.end() && c->is_object())
        for (const auto& [k, v] : c->items())
            if (v.is_string())
                a.custom[k] = v.get<std::string>();
    return a;
}

// Stores the plain string once and the styling as runs, each a range with its attributes. Text and
// runs stay in one value because the ranges mean nothing without the string they were taken from.
json attributedJson(const NSAttributedString& s) {
    json runs = json::array();
    for (const auto& run : s.runs())
        runs.push_back({{"range", rangeJson(run.range)}, {"attributes", attributesJson(run.attributes)}});
    return {{"string", s.string()}, {"runs", runs}};
}

// Without a string there is nothing to style, so the result is absent. Missing runs still give the
// bare text.
std::optional<NSAttributedString> attributedFrom(const json& value) {
    if (!value.is_object() || !value.contains("string") || !value["string"].is_string())
        return std::nullopt;
    NSAttributedString s(value["string"].get<std::string>());
    if (auto runs = value.find("runs"); runs != value.end() && runs->is_array())
        for (const auto& run : *runs) {
            // A run lacking either part is passed over, so damage to one run costs only its own
            // styling.
            if (!run.is_object() || !run.contains("range") || !run.contains("attributes"))
                continue;
            auto range = rangeFrom(run["range"]);
            auto attributes = attributesFrom(run["attributes"]);
            // A run outside the text is dropped.
            if (range && attributes && range->location + range->length <= s.length() && range->location <= s.length())
                s.setAttributes(*attributes, *range);
        }
    return s;
}

// Writes no key for an absent set, while an empty set is written as an empty object.
// readAttributes gives both back as they were, so a link with no attributes of its own stays
// distinct from one whose set is empty.
void putAttributes(KeyedArchiver& coder, const char* key, const std::optional<NSAttributes>& a) {
    if (a)
        coder.encodeJson(key, attributesJson(*a));
}

std::optional<NSAttributes> readAttributes(const KeyedUnarchiver& coder, const char* key) {
    auto value = coder.decodeJson(key);
    return value ? attributesFrom(*value) : std::nullopt;
}

std::optional<UIEdgeInsets> insetsFromString(const std::string& s) {
    UIEdgeInsets i{};
    // Parses the text form of the insets, in the order top, left, bottom, right: "{1, 2, 3, 4}"
    // gives top 1 and right 4. sscanf returns how many numbers it stored, so "{1, 2, 3}" yields 3
    // and is rejected whole.
    if (std::sscanf(s.c_str(), "{%lf, %lf, %lf, %lf}", &i.top, &i.left, &i.bottom, &i.right) != 4)
        return std::nullopt;
    return i;
}

json insetsJson(UIEdgeInsets i) {
    return json::array({i.top, i.left, i.bottom, i.right});
}

// Accepts exactly four numbers, in the order insetsJson writes them. One bad entry refuses all
// four, so the label never mixes stored and current insets.
std::optional<UIEdgeInsets> insetsFrom(const json& v) {
    if (!v.is_array() || v.size() != 4)
        return std::nullopt;
    for (const auto& n : v)
        if (!n.is_number())
            return std::nullopt;
    return UIEdgeInsets{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
}

} // namespace

// --- The link record -----------------------------------------------------------------------------------------------

void IDTTTAttributedLabelLink::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeJson("result", resultJson(result_));
    putAttributes(coder, "attributes", attributes_);
    putAttributes(coder, "activeAttributes", activeAttributes_);
    putAttributes(coder, "inactiveAttributes", inactiveAttributes_);
    coder.encode("accessibilityValue", accessibilityValue_);
}

std::optional<IDTTTAttributedLabelLink> IDTTTAttributedLabelLink::initWithCoder(const KeyedUnarchiver& coder) {
    auto resultValue = coder.decodeJson("result");
    auto result = resultValue ? resultFrom(*resultValue) : std::nullopt;
    // The checking result is the one required part, since it carries the ranges that place the
    // link in the text. The attribute sets and the accessibility value may all be missing.
    if (!result)
        return std::nullopt;
    IDTTTAttributedLabelLink link(readAttributes(coder, "attributes"), readAttributes(coder, "activeAttributes"),
                                  readAttributes(coder, "inactiveAttributes"), std::move(*result));
    link.accessibilityValue_ = coder.decodeString("accessibilityValue").value_or("");
    return link;
}

// --- The label -----------------------------------------------------------------------------------------------------

void IDTTTAttributedLabel::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encode("enabledTextCheckingTypes", enabledTextCheckingTypes_);
    // The label holds shared pointers, but the coder is given the links by value, so they are
    // copied out here. Null entries are dropped, and the archived list can be shorter than
    // linkModels_.
    std::vector<IDTTTAttributedLabelLink> links;
    for (const auto& link : linkModels_)
        if (link)
            links.push_back(*link);
    coder.encodeObjects("linkModels", links);
    coder.encodeJson("linkAttributes", attributesJson(linkAttributes));
    coder.encodeJson("activeLinkAttributes", attributesJson(activeLinkAttributes));
    coder.encodeJson("inactiveLinkAttributes", attributesJson(inactiveLinkAttributes));
    coder.encode("shadowRadius", shadowRadius);
    coder.encode("highlightedShadowRadius", highlightedShadowRadius);
    coder.encodeJson("highlightedShadowOffset",
                     json::array({highlightedShadowOffset.width, highlightedShadowOffset.height}));
    if (highlightedShadowColor)
        coder.encodeJson("highlightedShadowColor", colourJson(*highlightedShadowColor));
    coder.encode("kern", kern);
    coder.encode("firstLineIndent", firstLineIndent);
    coder.encode("lineSpacing", lineSpacing);
    coder.encode("lineHeightMultiple", lineHeightMultiple);
    coder.encodeJson("textInsets", insetsJson(textInsets));
    coder.encode("verticalAlignment", std::int64_t(verticalAlignment));
    coder.encode("truncationTokenString", truncationTokenString);
    // These insets are stored as a string, unlike textInsets above, which is a JSON array. Each
    // has its own reader, insetsFromString and insetsFrom, and the two forms are not
    // interchangeable.
    coder.encode("linkBackgroundEdgeInset", NSStringFromUIEdgeInsets(linkBackgroundEdgeInset));
    if (attributedText_)
        coder.encodeJson("attributedText", attributedJson(*attributedText_));
    // The plain text is written even when styled text was, which gives the decoder something to
    // fall back on if the styled value cannot be read. Within the class, text() is the label's own
    // method and hides the JSON helper of that name.
    coder.encode("text", text());
}

// Fills in a label that already exists: a key missing from the archive leaves the field as it
// stands, so the result depends on the label's state before the call.
void IDTTTAttributedLabel::initWithCoder(const KeyedUnarchiver& coder) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (auto mask = coder.decodeUInt64("enabledTextCheckingTypes"))
        setEnabledTextCheckingTypes(*mask);
    if (auto a = readAttributes(coder, "linkAttributes"))
        linkAttributes = *a;
    if (auto a = readAttributes(coder, "activeLinkAttributes"))
        activeLinkAttributes = *a;
    if (auto a = readAttributes(coder, "inactiveLinkAttributes"))
        inactiveLinkAttributes = *a;
    // The attributed text comes last, so the links of "links" and "linkModels" are laid over an empty text first
    // only when the archive holds no text; a range outside the text is refused by addLinks.
    const auto archivedText = coder.decodeJson("attributedText");
    auto attributed = archivedText ? attributedFrom(*archivedText) : std::nullopt;
    // The text must be in place before the links below, because their ranges are compared with
    // textLength(), the length of what the label holds at that moment.
    if (attributed)
        setAttributedText(attributed);
    if (auto results = coder.decodeJson("links"); results && results->is_array()) {
        std::vector<NSTextCheckingResult> found;
        // A result that does not parse is left out and the others are still added.
        for (const auto& r : *results)
            if (auto parsed = resultFrom(r))
                found.push_back(std::move(*parsed));
        addLinksWithTextCheckingResults(found, std::nullopt);
    }
    if (auto models = coder.decodeObjects<IDTTTAttributedLabelLink>("linkModels")) {
        std::vector<IDTTTAttributedLabelLinkPtr> links;
        for (auto& m : *models)
            if (m.range().location + m.range().length <= textLength())
                links.push_back(std::make_shared<IDTTTAttributedLabelLink>(std::move(m)));
        setLinkModels(std::move(links));
    }
    if (auto v = coder.decodeDouble("shadowRadius"))
        shadowRadius = float(*v);
    if (auto v = coder.decodeDouble("highlightedShadowRadius"))
        highlightedShadowRadius = float(*v);
    if (auto v = coder.decodeJson("highlightedShadowOffset");
        v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        highlightedShadowOffset = CGSizeMake((*v)[0].get<double>(), (*v)[1].get<double>());
    if (auto v = coder.decodeJson("highlightedShadowColor"))
        highlightedShadowColor = colourFrom(*v);
    // Pairs each key with the field it fills. Going through float rounds the value: an archived
    // 0.1 comes back as about 0.1000000015, while 0.5 returns unchanged. Code comparing these
    // fields after decoding should allow for that.
    for (auto [key, field] : {std::pair<const char*, double*>{"kern", &kern},
                              {"firstLineIndent", &firstLineIndent},
                              {"lineSpacing", &lineSpacing},
                              {"minimumLineHeight", &minimumLineHeight},
                              {"maximumLineHeight", &maximumLineHeight},
                              {"lineHeightMultiple", &lineHeightMultiple}})
        if (auto v = coder.decodeDouble(key))
            *field = float(*v); // read as 32-bit floats
    if (auto v = coder.decodeJson("textInsets"))
        if (auto insets = insetsFrom(*v))
            textInsets = *insets;
    // The range is checked before the cast so that the enum holds one of the values 0 to 2; a
    // stored 3 leaves the current alignment.
    if (auto v = coder.decodeInt64("verticalAlignment"); v && *v >= 0 && *v <= 2)
        verticalAlignment = TTTAttributedLabelVerticalAlignment(*v);
    if (auto v = coder.decodeString("truncationTokenString"))
        truncationTokenString = *v;
    if (auto v = coder.decodeString("linkBackgroundEdgeInset"))
        if (auto insets = insetsFromString(*v))
            linkBackgroundEdgeInset = *insets;
    // Used only when no styled text was decoded; setting the plain string as well would replace
    // the styled text and its runs.
    if (!attributed)
        if (auto plain = coder.decodeString("text"))
            setText(IDTTTText(*plain));
    // Most fields above are assigned directly, including spacing and insets that affect layout, so
    // the layout and the drawing are both marked stale once at the end.
    setNeedsFramesetter();
    setNeedsDisplay();
}

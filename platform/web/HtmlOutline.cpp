// One pass over a document: tags are read by hand (no regular expression ever sees the page), raw-text elements are
// skipped to their closing tag, and open elements are kept on a stack no deeper than the limit.
#include "web/HtmlOutline.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr auto npos = std::string_view::npos;

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold content.
bool isVoidElement(std::string_view name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                          "track", "wbr"});
}

// Elements a parser closes when one of the same kind opens right inside them ("<li>a<li>b").
bool closesItsOwnKind(std::string_view name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "tr", "td", "th", "option"});
}

// Elements whose text keeps every blank.
bool keepsBlanks(std::string_view name) {
    return isOneOf(name, {"pre", "textarea", "listing", "xmp"});
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Block elements: their opening and closing tags end a line of the plain text.
bool endsALine(std::string_view name) {
    return isOneOf(name, {"p", "div", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4", "h5", "h6", "dt", "dd"});
}

// Where "</name" (any case) starts at or after `from`; npos when the document never closes it.
std::size_t findClosingTag(std::string_view html, std::size_t from, std::string_view name) {
    for (std::size_t at = html.find("</", from); at != npos; at = html.find("</", at + 2)) {
        if (at + 2 + name.size() > html.size())
            return npos;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = lower(html[at + 2 + k]) == name[k];
        if (same)
            return at;
    }
    return npos;
}

// The position just past the '>' that ends the tag starting at `from`, or the document's end.
std::size_t pastTagEnd(std::string_view html, std::size_t from) {
    const std::size_t end = html.find('>', from);
    return end == npos ? html.size() : end + 1;
}

// Runs of spaces, tabs and returns become one space; a line break swallows the blanks around it.
std::string foldWhitespace(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    bool afterBreak = false;
    bool pendingSpace = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t' || c == '\r') {
            pendingSpace = !afterBreak;
            continue;
        }
        if (c == '\n') {
            if (!afterBreak)
                out += '\n';
            afterBreak = true;
            pendingSpace = false;
            continue;
        }
        if (afterBreak && (c == '\f' || c == '\v'))
            continue;
        if (pendingSpace)
            out += ' ';
        pendingSpace = false;
        afterBreak = false;
        out += c;
    }
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const auto first = std::find_if_not(out.begin(), out.end(), blank);
    const auto last = std::find_if_not(out.rbegin(), out.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string foldTitle(std::string_view raw) {
    std::string out;
    for (char c : raw) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Cuts UTF-8 text to at most `bytes`, never inside a character.
void cutUtf8(std::string& text, std::size_t bytes) {
    if (text.size() <= bytes)
        return;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

class Scanner {
public:
    Scanner(std::string_view html, const HtmlLimits& limits) : html_(html), limits_(limits) {}

    HtmlOutline run() {
        outline_.bytes = html_.size();
        outline_.hasMarkup = html_.find('<') != npos;
        outline_.layoutSource.reserve(html_.size());
        std::size_t at = 0;
        while (at < html_.size()) {
            if (html_[at] == '<') {
                const std::size_t next = std::min(readMarkup(at), html_.size());
                outline_.layoutSource.append(html_.substr(at, next - at));
                at = next;
            } else {
                at = readText(at);
            }
        }
        finish();
        return std::move(outline_);
    }

private:
    std::size_t readText(std::size_t at) {
        const std::size_t next = std::min(html_.find('<', at), html_.size());
        const std::string_view text = html_.substr(at, next - at);
        if (!inHead_)
            emit(text);
        copyText(text);
        return next;
    }

    // Text for the layout engine: a run of blanks becomes its first blank unless an open element keeps blanks.
    void copyText(std::string_view text) {
        std::string& out = outline_.layoutSource;
        bool inBlanks = false;
        bool inWord = false;
        for (char c : text) {
            if (!isBlank(c)) {
                outline_.textPieces += inWord ? 0 : 1;
                inWord = true;
                inBlanks = false;
                out += c;
                continue;
            }
            inWord = false;
            if (inBlanks && keepingBlanks_ == 0)
                continue;
            ++outline_.textPieces;
            inBlanks = true;
            out += c;
        }
    }

    std::size_t readMarkup(std::size_t at) {
        const std::string_view rest = html_.substr(at);
        if (rest.starts_with("<!--")) {
            const std::size_t end = html_.find("-->", at + 4);
            return end == npos ? html_.size() : end + 3;
        }
        if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?'))
            return pastTagEnd(html_, at);
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameStart = at + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html_.size() && isNameChar(html_[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameStart) { // "<" that starts no tag is text
            if (!inHead_)
                emit("<");
            return at + 1;
        }
        std::string name(html_.substr(nameStart, nameEnd - nameStart));
        std::transform(name.begin(), name.end(), name.begin(), lower);
        const std::size_t end = pastTagEnd(html_, nameEnd);
        const bool selfClosing = end >= 2 && end <= html_.size() && html_[end - 1] == '>' && html_[end - 2] == '/';
        return closing ? closeElement(name, end) : openElement(name, end, selfClosing);
    }

    std::size_t openElement(const std::string& name, std::size_t end, bool selfClosing) {
        ++outline_.elements;
        if (name == "script" || name == "style" || name == "title")
            return skipRawText(name, end);
        if (name == "head")
            inHead_ = true;
        else if (name == "body")
            inHead_ = false;
        else if ((name == "br" || endsALine(name)) && !inHead_)
            emit("\n");
        if (!isVoidElement(name) && !selfClosing)
            push(name);
        return end;
    }

    std::size_t closeElement(const std::string& name, std::size_t end) {
        if (name == "head")
            inHead_ = false;
        else if (endsALine(name) && !inHead_)
            emit("\n");
        pop(name);
        return end;
    }

    // Script, style and title hold text that is not the page's own; the title is kept apart.
    std::size_t skipRawText(const std::string& name, std::size_t contentStart) {
        const std::size_t close = findClosingTag(html_, contentStart, name);
        const std::size_t contentEnd = close == npos ? html_.size() : close;
        if (name == "title" && !titleSeen_) {
            titleSeen_ = true;
            outline_.title = foldTitle(html_.substr(contentStart, contentEnd - contentStart));
        }
        if (!inHead_)
            emit(" ");
        return close == npos ? html_.size() : pastTagEnd(html_, close);
    }

    void push(const std::string& name) {
        if (depthExceeded_)
            return;
        if (closesItsOwnKind(name) && !open_.empty() && open_.back() == name)
            open_.pop_back();
        open_.push_back(name);
        outline_.depth = std::max(outline_.depth, open_.size());
        if (open_.size() > limits_.maxDepth) { // refused already: stop keeping the stack
            depthExceeded_ = true;
            open_.clear();
        }
        countKeepingBlanks();
    }

    void pop(const std::string& name) {
        const auto found = std::find(open_.rbegin(), open_.rend(), name);
        if (found != open_.rend())
            open_.erase(std::prev(found.base()), open_.end());
        countKeepingBlanks();
    }

    // The stack holds at most maxDepth names, so counting again stays linear in the document.
    void countKeepingBlanks() {
        keepingBlanks_ = static_cast<std::size_t>(
            std::count_if(open_.begin(), open_.end(), [](const std::string& n) { return keepsBlanks(n); }));
    }

    void emit(std::string_view text) {
        // Folding only shrinks the text, so four times the fallback's size is kept before it is folded and cut.
        const std::size_t keep = limits_.maxPlainTextBytes * 4;
        const std::size_t room = keep > raw_.size() ? keep - raw_.size() : 0;
        if (text.size() > room)
            textCut_ = true;
        raw_.append(text.substr(0, room));
    }

    void finish() {
        outline_.plainText = foldWhitespace(raw_);
        if (textCut_ || outline_.plainText.size() > limits_.maxPlainTextBytes) {
            cutUtf8(outline_.plainText, limits_.maxPlainTextBytes);
            outline_.plainText += "…";
        }
    }

    std::string_view html_;
    const HtmlLimits& limits_;
    HtmlOutline outline_;
    std::vector<std::string> open_;
    std::string raw_;
    std::size_t keepingBlanks_ = 0;
    bool inHead_ = false;
    bool titleSeen_ = false;
    bool depthExceeded_ = false;
    bool textCut_ = false;
};

} // namespace

std::string HtmlOutline::refusal(const HtmlLimits& limits) const {
    if (bytes > limits.maxBytes)
        return "the page is larger than " + std::to_string(limits.maxBytes) + " bytes";
    if (elements > limits.maxElements)
        return "the page has more than " + std::to_string(limits.maxElements) + " elements";
    if (depth > limits.maxDepth)
        return "the page nests elements deeper than " + std::to_string(limits.maxDepth);
    if (textPieces > limits.maxTextPieces)
        return "the page has more than " + std::to_string(limits.maxTextPieces) + " words and blanks";
    return "";
}

HtmlOutline outlineOfHtml(std::string_view html, const HtmlLimits& limits) {
    return Scanner(html, limits).run();
}

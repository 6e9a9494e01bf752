// URL parsing and resolution over libcurl's URL API (curl_url), with the platform's stricter alphabet check first.
#include "foundation/NSURL.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

#include "foundation/Utf16.h"

namespace {

struct UrlHandleFree {
    void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleFree>;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// RFC 3986's characters: unreserved, reserved, and "%" starting a two-digit escape.
bool isUrlText(std::string_view text) {
    static const NSCharacterSet alphabet =
        NSCharacterSet::alphanumericASCIICharacterSet().setByAddingCharactersInString("-._~:/?#[]@!$&'()*+,;=");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                return false;
            i += 2;
        } else if (!alphabet.characterIsMember(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The length of a leading "scheme:" (without the colon), or 0 when the text does not start with one.
std::size_t schemeLength(std::string_view text) {
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isAlpha(text[0]))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return i;
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string decodedOrRaw(std::string_view raw) {
    return stringByRemovingPercentEncoding(raw).value_or(std::string(raw));
}

std::optional<std::string> part(CURLU* h, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(h, which, &value, flags) != CURLUE_OK || value == nullptr)
        return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

// The whole address held by `h` as text. curl keeps the host decoded ("%E4%B8%AD.com" as raw UTF-8, "%AD" as a
// raw byte); the host is escaped again so the text stays within the URL alphabet and parses back to the same host.
std::optional<std::string> addressText(CURLU* h) {
    return part(h, CURLUPART_URL, CURLU_URLENCODE);
}

} // namespace

std::optional<NSURL> NSURL::URLWithString(std::string_view text) {
    if (text.empty() || !isUrlText(text))
        return std::nullopt;
    const std::size_t schemeEnd = schemeLength(text);
    if (schemeEnd == 0)
        return std::nullopt; // a relative reference needs a base
    const std::string_view rest = text.substr(schemeEnd + 1);
    if (rest.starts_with("//"))
        return parseHierarchical(std::string(text), false);

    // An opaque address: the rest splits into path, query and fragment by the first "?" and "#".
    NSURL url;
    url.absolute_ = std::string(text);
    url.scheme_ = lower(text.substr(0, schemeEnd));
    url.resourceSpecifier_ = std::string(rest);
    std::string_view body = rest;
    if (const auto hash = body.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(body.substr(hash + 1));
        body = body.substr(0, hash);
    }
    if (const auto question = body.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(body.substr(question + 1));
        body = body.substr(0, question);
    }
    url.path_ = decodedOrRaw(body);
    return url;
}

std::optional<NSURL> NSURL::URLWithString(std::string_view text, const NSURL& base) {
    if (text.empty())
        return base; // the empty reference is the base itself
    if (!isUrlText(text))
        return std::nullopt;
    if (schemeLength(text) != 0)
        return URLWithString(text);
    if (base.host_.empty() && !base.resourceSpecifier_.starts_with("//"))
        return std::nullopt;
    UrlHandle h(curl_url());
    if (!h || curl_url_set(h.get(), CURLUPART_URL, base.absolute_.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    if (text.front() == '#') {
        // A fragment alone keeps the whole base but its fragment (curl would drop the last path segment). The base
        // comes back from curl with its dot segments removed, as every resolved address does ("t://o/." + "#" is
        // "t://o/#"), so the text agrees with the path it parses to.
        curl_url_set(h.get(), CURLUPART_FRAGMENT, nullptr, 0);
        const auto whole = addressText(h.get());
        if (!whole)
            return std::nullopt;
        return parseHierarchical(*whole + std::string(text), true);
    }
    // A relative path whose first segment holds a ":" (".x:/y") is no scheme, since a scheme starts with a letter;
    // "./" in front keeps curl from reading one there and leaves the path the same.
    std::string reference(text);
    if (reference.front() != '/' && reference.front() != '?') {
        const std::size_t segmentEnd = reference.find_first_of("/?#");
        if (reference.find(':') < segmentEnd)
            reference.insert(0, "./");
    }
    if (curl_url_set(h.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto resolved = addressText(h.get());
    if (!resolved)
        return std::nullopt;
    return parseHierarchical(*resolved, true);
}

std::optional<NSURL> NSURL::parseHierarchical(const std::string& text, bool resolved) {
    UrlHandle h(curl_url());
    // Dot segments stay as written in an address given whole; resolution removes them, as RFC 3986 merges paths.
    const unsigned flags = CURLU_NON_SUPPORT_SCHEME | (resolved ? 0 : CURLU_PATH_AS_IS);
    if (!h || curl_url_set(h.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK)
        return std::nullopt;

    NSURL url;
    url.absolute_ = text;
    url.scheme_ = lower(part(h.get(), CURLUPART_SCHEME).value_or(""));
    url.resourceSpecifier_ = text.substr(text.find(':') + 1);
    url.host_ = part(h.get(), CURLUPART_HOST).value_or("");
    if (url.host_.size() >= 2 && url.host_.front() == '[' && url.host_.back() == ']') {
        url.host_ = url.host_.substr(1, url.host_.size() - 2);
    }
    if (const auto port = part(h.get(), CURLUPART_PORT)) {
        // curl has checked that the port is a number from 0 to 65535.
        int value = 0;
        std::from_chars(port->data(), port->data() + port->size(), value);
        url.port_ = value;
    }
    url.path_ = decodedOrRaw(part(h.get(), CURLUPART_PATH).value_or(""));
    url.query_ = part(h.get(), CURLUPART_QUERY).value_or("");
    url.fragment_ = part(h.get(), CURLUPART_FRAGMENT).value_or("");
    return url;
}

std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string bytes = Utf16::sanitize(text);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (allowed.characterIsMember(b)) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return std::nullopt;
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    if (!Utf16::isValidUtf8(out))
        return std::nullopt;
    return out;
}

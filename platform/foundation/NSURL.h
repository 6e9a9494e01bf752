// NSURL: an absolute web or app address split into its components, and percent-escaping of URL components.
//
// Immutable value type, any thread. `URLWithString` gives nothing for text that is not a URL: characters outside
// the URL alphabet (a blank, a Chinese character, a quote), a broken "%" escape, no scheme without a base, or a
// hierarchical address ("scheme://...") that does not parse. Addresses with "//" are split by libcurl; others
// ("tel:10086", "mailto:a@b.c") are kept opaque: scheme, resource specifier, path, query and fragment only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/NSCharacterSet.h"

class NSURL {
public:
    [[nodiscard]] static std::optional<NSURL> URLWithString(std::string_view text);
    // `text` resolved against `base` as a relative reference ("../a", "?q=1", "#top", "//host/p"); an absolute
    // `text` stands alone. Nothing when either part is not a URL or the base cannot anchor a relative reference.
    [[nodiscard]] static std::optional<NSURL> URLWithString(std::string_view text, const NSURL& base);

    // The address as given, or as resolved from a base.
    const std::string& absoluteString() const { return absolute_; }
    // In lower case ("https").
    const std::string& scheme() const { return scheme_; }
    // Everything after "scheme:" ("//host/path?q" or "10086").
    const std::string& resourceSpecifier() const { return resourceSpecifier_; }
    // Empty when the address has no host; an IPv6 host comes without its brackets.
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    // Percent escapes decoded (left as written when they do not decode to UTF-8 text). "/" for "https://host".
    const std::string& path() const { return path_; }
    // Query and fragment as written, escapes kept, without the "?" or "#"; empty when absent.
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }

    bool operator==(const NSURL& o) const { return absolute_ == o.absolute_; }

private:
    NSURL() = default;
    static std::optional<NSURL> parseHierarchical(const std::string& text, bool resolved);

    std::string absolute_;
    std::string scheme_;
    std::string resourceSpecifier_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::string query_;
    std::string fragment_;
};

// The text with every UTF-8 byte that is not in `allowed` written as "%XX" (upper-case hex). Ill-formed UTF-8 is
// escaped as U+FFFD.
std::string stringByAddingPercentEncodingWithAllowedCharacters(std::string_view text, const NSCharacterSet& allowed);

// The text with every "%XX" decoded; nothing when a "%" is not followed by two hex digits or the decoded bytes are
// not well-formed UTF-8.
std::optional<std::string> stringByRemovingPercentEncoding(std::string_view text);

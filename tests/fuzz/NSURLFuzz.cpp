// NSURLFuzz: URL parsing (NSURL::URLWithString, alone and against a base) and percent escaping of arbitrary text,
// as links in messages, web pages and server answers arrive.
//
// Input: the whole text as one address; when it holds a line break, the part before it is also a base and the part
// after it a reference resolved against that base.
// Properties: parsing never throws; a parsed address has a lower-case scheme and its absolute text parses again to
// the same address; escaping gives ASCII only and, for a set without "%", unescapes to the (sanitised) text.
#include "FuzzCheck.h"
#include "foundation/NSCharacterSet.h"
#include "foundation/NSURL.h"
#include "foundation/Utf16.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

void checkUrl(const NSURL& url) {
    for (char c : url.scheme())
        FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
    if (auto port = url.port())
        FUZZ_CHECK(*port >= 0 && *port <= 65535);
    auto again = NSURL::URLWithString(url.absoluteString());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->absoluteString() == url.absoluteString());
    FUZZ_CHECK(again->scheme() == url.scheme() && again->host() == url.host() && again->path() == url.path());
}

void checkEscaping(std::string_view text) {
    const std::string sanitised = Utf16::sanitize(text);
    for (const auto& allowed :
         {NSCharacterSet::URLQueryAllowedCharacterSet(), NSCharacterSet::URLPathAllowedCharacterSet(),
          NSCharacterSet::URLHostAllowedCharacterSet(), NSCharacterSet::alphanumericASCIICharacterSet()}) {
        const std::string escaped = stringByAddingPercentEncodingWithAllowedCharacters(text, allowed);
        for (unsigned char c : escaped)
            FUZZ_CHECK(c < 0x80);
        if (!allowed.characterIsMember(U'%')) {
            auto back = stringByRemovingPercentEncoding(escaped);
            FUZZ_CHECK(back.has_value() && *back == sanitised);
        }
    }
    if (auto decoded = stringByRemovingPercentEncoding(text))
        FUZZ_CHECK(Utf16::isValidUtf8(*decoded));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto whole = NSURL::URLWithString(text);
    if (whole)
        checkUrl(*whole);

    const size_t newline = text.find('\n');
    if (newline != std::string_view::npos) {
        auto base = NSURL::URLWithString(text.substr(0, newline));
        if (base) {
            checkUrl(*base);
            auto resolved = NSURL::URLWithString(text.substr(newline + 1), *base);
            if (resolved)
                checkUrl(*resolved);
        }
    }
    checkEscaping(text);
    return 0;
}

// URL parsing, resolution against a base, and percent-escaping of components.
#include "foundation/NSURL.h"

#include <gtest/gtest.h>

namespace {

// Parses addresses from text and compares their components and their full text with expected
// values. Parsing yields an empty result for bad text, so tests assert the result before reading
// from it. The two-argument form resolves a reference against a base that has already been parsed.
// The last tests turn to the character sets and the escaping functions that work on single
// components.
TEST(NSURL, SplitsAnAddressIntoItsComponents) {
    const auto url = NSURL::URLWithString("https://h5.example.com:8443/a/b%20c?x=1&y=%E4%B8%AD#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "h5.example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a/b c");           // decoded
    // The query keeps its escapes, since decoding an escaped "&" inside a value would make it look
    // like a separator.
    EXPECT_EQ(url->query(), "x=1&y=%E4%B8%AD"); // as written
    EXPECT_EQ(url->fragment(), "frag");
    EXPECT_EQ(url->absoluteString(), "https://h5.example.com:8443/a/b%20c?x=1&y=%E4%B8%AD#frag");
}

TEST(NSURL, ReadsAppLinksOpaqueAddressesAndIpv6Hosts) {
    const auto link = NSURL::URLWithString("qly://personal/cash");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->scheme(), "qly");
    EXPECT_EQ(link->host(), "personal");
    EXPECT_EQ(link->path(), "/cash");
    EXPECT_FALSE(link->port());

    // There is no "//" here, so everything after the scheme is the resource specifier and the host
    // is empty text.
    const auto phone = NSURL::URLWithString("tel:10086");
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->scheme(), "tel");
    EXPECT_EQ(phone->resourceSpecifier(), "10086");
    EXPECT_EQ(phone->host(), "");

    const auto upper = NSURL::URLWithString("HTTP://Example.com");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->scheme(), "http");

    const auto local = NSURL::URLWithString("http://[::1]:80/");
    ASSERT_TRUE(local);
    // The brackets belong to the address syntax, not to the host; they keep the colons of the IPv6
    // address apart from the port.
    EXPECT_EQ(local->host(), "::1");
    EXPECT_EQ(local->port(), 80);
}

TEST(NSURL, GivesNothingForTextThatIsNoUrl) {
    // Among the reasons for refusal are raw spaces, quotes and non-ASCII text, broken or cut-off
    // escapes, a missing scheme or host, and a port above 65535.
    for (const char* text :
         {"", "not a url", "http://example.com/a b", "http://例子.com/", "http://x/%zz", "http://x/%4",
          "/relative/path", "http://a.com:99999/", "://x", "http://", "http://a.com/\"q\"", "http://a.com/\xFF"}) {
        EXPECT_FALSE(NSURL::URLWithString(text)) << text;
    }
}

TEST(NSURL, ResolvesRelativeReferencesAgainstABase) {
    const auto base = NSURL::URLWithString("https://h.example/a/b/c?q#f");
    ASSERT_TRUE(base);
    // With the base path /a/b/c, "d" replaces the last segment and "../d" goes up one more, giving
    // /a/d. Surplus ".." steps stop at the root. "?y=2" keeps the path, "#top" keeps path and
    // query, and an empty reference keeps everything, the fragment included.
    const struct {
        const char* reference;
        const char* expected;
    } cases[] = {
        {"d", "https://h.example/a/b/d"},          {"../d", "https://h.example/a/d"},
        {"../../../../x", "https://h.example/x"},  {"?y=2", "https://h.example/a/b/c?y=2"},
        {"#top", "https://h.example/a/b/c?q#top"}, {"//other.example/x", "https://other.example/x"},
        {"/root", "https://h.example/root"},       {"http://abs.example/", "http://abs.example/"},
        {"", "https://h.example/a/b/c?q#f"},
    };
    for (const auto& c : cases) {
        const auto url = NSURL::URLWithString(c.reference, *base);
        ASSERT_TRUE(url) << c.reference;
        EXPECT_EQ(url->absoluteString(), c.expected) << c.reference;
    }
    EXPECT_FALSE(NSURL::URLWithString("a b", *base));
    const auto opaque = NSURL::URLWithString("tel:10086");
    ASSERT_TRUE(opaque);
    // An address without a hierarchy has no path to resolve against, so a relative reference gives
    // nothing.
    EXPECT_FALSE(NSURL::URLWithString("x", *opaque));
}

// A scheme starts with a letter: a reference whose first segment holds a ":" after anything else is a relative path.
TEST(NSURL, ReferenceWithAColonButNoSchemeIsARelativePath) {
    // The first three references start with a dot, a digit and a hyphen, and in "c/d:e" a slash
    // comes before the colon, so none has a scheme. "x.y" starts with a letter and may contain a
    // dot, so it is one.
    const struct {
        const char* base;
        const char* reference;
        const char* expected;
    } cases[] = {
        {"https://example.com/a/b", ".x:/y", "https://example.com/a/.x:/y"},
        {"https://example.com/a/b", "1x:y?q", "https://example.com/a/1x:y?q"},
        {"https://example.com/a/b", "-:", "https://example.com/a/-:"},
        {"https://example.com/a/b", "c/d:e", "https://example.com/a/c/d:e"},
        {"https://example.com/a/b", "x.y:z", "x.y:z"}, // a scheme: stands alone
    };
    for (const auto& c : cases) {
        const auto base = NSURL::URLWithString(c.base);
        ASSERT_TRUE(base) << c.base;
        const auto url = NSURL::URLWithString(c.reference, *base);
        ASSERT_TRUE(url) << c.reference;
        EXPECT_EQ(url->absoluteString(), c.expected) << c.reference;
    }
    const auto base = NSURL::URLWithString("h://1");
    ASSERT_TRUE(base);
    const auto url = NSURL::URLWithString(".:/h", *base);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "h");
    // The base has no path, so a "/" has to be put in front of the reference or it would run into
    // the host. The segment ".:" is not a dot segment and stays.
    EXPECT_EQ(url->path(), "/.:/h");
}

// What a resolved address reports is what its own text parses to; dot segments of the base go in resolution.
TEST(NSURL, ResolvedAddressAgreesWithItsOwnText) {
    // Even a reference that holds only a query or fragment tidies the base path: /a/./b/../c
    // becomes /a/c. A bare "#" is kept as an empty fragment.
    const struct {
        const char* base;
        const char* reference;
        const char* expected;
        const char* path;
    } cases[] = {
        {"t://o/.", "#", "t://o/#", "/"},
        {"t://o/.", "#x", "t://o/#x", "/"},
        {"https://h.example/a/./b/../c?q#f", "#top", "https://h.example/a/c?q#top", "/a/c"},
        {"https://h.example/a/..", "?y", "https://h.example/?y", "/"},
        {"https://h.example/a/b/.", "d", "https://h.example/a/b/d", "/a/b/d"},
        {"https://%E4%B8%AD.example/a", "b", "https://%E4%B8%AD.example/b", "/b"}, // the host stays escaped
        {"https://h8%AD.example/a", "?q", "https://h8%AD.example/a?q", "/a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
        const auto base = NSURL::URLWithString(c.base);
        ASSERT_TRUE(base);
        const auto url = NSURL::URLWithString(c.reference, *base);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.expected);
        EXPECT_EQ(url->path(), c.path);
        // Parsing the result's own text again must give the same parts, which would expose a
        // component that was stored but not written out the same way.
        const auto again = NSURL::URLWithString(url->absoluteString());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->path(), url->path());
        EXPECT_EQ(again->query(), url->query());
        EXPECT_EQ(again->fragment(), url->fragment());
    }
}

TEST(NSURL, AllowedSetsHoldExactlyThePlatformCharacters) {
    auto membersOf = [](const NSCharacterSet& set) {
        std::string members;
        // Walks the codes upwards, so the expected strings below must list their characters in
        // code order. Going on to 255 would also reveal members beyond ASCII.
        for (char32_t c = 0; c < 256; ++c) {
            if (set.characterIsMember(c))
                members += static_cast<char>(c);
        }
        return members;
    };
    // "_" stands between the upper and lower case letters and "~" at the end because that is their
    // place in code order.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~";
    EXPECT_EQ(membersOf(NSCharacterSet::URLQueryAllowedCharacterSet()), "!$&'()*+,-./0123456789:;=?@" + letters);
    EXPECT_EQ(membersOf(NSCharacterSet::URLFragmentAllowedCharacterSet()), "!$&'()*+,-./0123456789:;=?@" + letters);
    // Compared with the query set, the path set lacks ";" and "?".
    EXPECT_EQ(membersOf(NSCharacterSet::URLPathAllowedCharacterSet()), "!$&'()*+,-./0123456789:=@" + letters);
    // Written out in full because "[" and "]" fall between "Z" and "_". They are allowed in a host
    // for IPv6 addresses, while "/", "?" and "@" are not.
    EXPECT_EQ(membersOf(NSCharacterSet::URLHostAllowedCharacterSet()),
              "!$&'()*+,-.0123456789:;=ABCDEFGHIJKLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrstuvwxyz~");
    EXPECT_EQ(membersOf(NSCharacterSet::URLUserAllowedCharacterSet()), "!$&'()*+,-.0123456789;=" + letters);
}

TEST(NSURL, PercentEscapesEveryByteOutsideTheAllowedSet) {
    const NSCharacterSet query = NSCharacterSet::URLQueryAllowedCharacterSet();
    EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters("a b&c=d/中", query), "a%20b&c=d/%E4%B8%AD");
    // Taking out "&", "=" and "+" makes a set for a single query value, so that its own characters
    // can't be read as separators.
    const NSCharacterSet value = query.setByRemovingCharactersInString("&=+");
    EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters("a b&c=d+1", value), "a%20b%26c%3Dd%2B1");
    // A lone 0xFF is not valid UTF-8; it is replaced by U+FFFD, whose three bytes are then
    // escaped.
    EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters("\xFF", query), "%EF%BF%BD");
    EXPECT_EQ(stringByAddingPercentEncodingWithAllowedCharacters("", query), "");
}

TEST(NSURL, RemovesPercentEscapesOnlyWhenTheyDecodeToText) {
    EXPECT_EQ(stringByRemovingPercentEncoding("a%20b%E4%B8%ADc"), "a b中c");
    EXPECT_EQ(stringByRemovingPercentEncoding("plain"), "plain");
    // One bad escape makes the whole result empty, with no partly decoded text. "%FF" is well
    // formed but not UTF-8, and "%E4%B8" holds two bytes of a three-byte character.
    for (const char* text : {"%zz", "%4", "100%", "%FF", "%E4%B8"}) {
        EXPECT_FALSE(stringByRemovingPercentEncoding(text)) << text;
    }
}

} // namespace

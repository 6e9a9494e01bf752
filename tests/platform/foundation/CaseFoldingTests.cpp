// Case folding for searches: every script folds, not only ASCII; an empty key matches nothing.
#include "foundation/CaseFolding.h"

#include <gtest/gtest.h>

TEST(CaseFolding, FoldsEveryScriptAndMatchesWholeCharacters) {
    // "ß" folds to "ss", so text and key may differ in length; final "ς" equals "σ", and
    // title-case "ǅ" equals "ǆ". An invalid byte does not stop the search in the text behind it.
    const struct {
        const char* text;
        const char* key;
        bool found;
    } cases[] = {
        {"Tom Worker", "tOM", true}, {"Straße", "STRASSE", true}, {"ΣΊΣΥΦΟΣ", "σίσυφος", true},
        {"张三Tom", "张三t", true},  {"Tom", "", false},          {"", "a", false},
        {"Tom", "Tim", false},       {"\xFFTom", "tom", true},    {"ǅ", "ǆ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        EXPECT_EQ(CaseFolding::contains(c.text, c.key), c.found);
    }
    EXPECT_EQ(CaseFolding::folded("Straße"), "strasse");
    // An invalid byte becomes U+FFFD, three bytes in UTF-8, so the folded text is well-formed.
    EXPECT_EQ(CaseFolding::folded("\xFF"), "\xEF\xBF\xBD");
}

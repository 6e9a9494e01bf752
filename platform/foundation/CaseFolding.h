// CaseFolding: Unicode full case folding (ICU), for searches that ignore case in every script. Stateless, any thread.
#pragma once

#include <string>
#include <string_view>

class CaseFolding {
public:
    // `text` case-folded, as UTF-8 ("Straße" and "STRASSE" both give "strasse"); ill-formed UTF-8 reads as U+FFFD.
    static std::string folded(std::string_view text);
    // True when folded `key` occurs in folded `text`; false for an empty key.
    static bool contains(std::string_view text, std::string_view key);
};

// IDVagueSearchHelper: the matching rule of contact search: a name as written, or a Chinese name through its full
// pinyin or pinyin initials typed in Latin letters.
//
// Class-level, no state, any thread. "Contains ignoring case" folds both texts with Unicode case folding; a person
// is matched only on strings already stored on it (no pinyin is computed per keystroke).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uikit/drawing/UIColor.h"
#include "uikit/text/NSAttributedString.h"

struct ATContactItem;

class IDVagueSearchHelper {
public:
    // The person's text is "(" + nickname + ")"; see docs/chat-list.md for the rule.
    static bool couldBeSearchFromItem(const ATContactItem& person, std::string_view key);
    // False without a full pinyin; otherwise the full pinyin or the initials contain the key ignoring case. A null
    // text is passed as nullptr.
    static bool couldBeSearchFrom(const std::string* pinyin, const std::string* pinyinHead, std::string_view key);
    // The same rule for a plain text (pinyin computed at each call); nullptr is never matched.
    static bool judgeStrCanBeVagueSearchedFrom(const std::string* text, std::string_view key);
    // The texts that match, in their order.
    static std::vector<std::string> vagueSearchFromArray(const std::vector<std::string>& texts, std::string_view key);

    static bool containsIgnoringCase(std::string_view text, std::string_view key);
};

// The result row's name: `text` with the first case-sensitive occurrence of `key` in `colour` (that range's
// attributes replaced); nothing coloured when the key is empty or absent.
NSAttributedString highlightedSearchKeyWithOriginalText(const std::string& text, const std::string& key,
                                                        const UIColor& colour);

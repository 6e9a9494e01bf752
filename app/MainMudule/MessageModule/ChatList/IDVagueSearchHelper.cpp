/*
 * Decides whether a contact or a plain text matches a typed key, and colours that key in a result.
 * Both matchers choose their path by script: a key with Chinese is compared with the text itself,
 * and another key goes to the pinyin and initials if the text holds Chinese, otherwise to the
 * text. They differ in the source of the pinyin, which is read from a person but converted on the
 * spot for a plain text.
 */
#include "MainMudule/MessageModule/ChatList/IDVagueSearchHelper.h"

#include "Classes/Model/ATContactItem.h"
#include "Shared/ChineseInclude.h"
#include "Shared/PinYinForObjc.h"
#include "foundation/CaseFolding.h"
#include "foundation/Utf16.h"

namespace {

bool contains(std::string_view text, std::string_view key) {
    return text.find(key) != std::string_view::npos;
}

} // namespace

bool IDVagueSearchHelper::containsIgnoringCase(std::string_view text, std::string_view key) {
    return CaseFolding::contains(text, key);
}

bool IDVagueSearchHelper::couldBeSearchFrom(const std::string* pinyin, const std::string* pinyinHead,
                                            std::string_view key) {
    if (!pinyin)
        return false;
    if (containsIgnoringCase(*pinyin, key))
        return true;
    return pinyinHead && containsIgnoringCase(*pinyinHead, key);
}

bool IDVagueSearchHelper::couldBeSearchFromItem(const ATContactItem& person, std::string_view key) {
    if (key.empty())
        return false;
    // The record keeps an unset name as the empty text; such a person has no searchable text.
    const std::string text = person.nickname().empty() ? std::string() : "(" + person.nickname() + ")";
    // Tried before the script tests because the pinyin path never looks at the nickname as
    // written: "Bob" finds "(王Bob)" here. The brackets are part of the text, so "(" matches every
    // person with a nickname.
    if (!text.empty() && contains(text, key))
        return true;
    if (ChineseInclude::isIncludeChineseInString(key))
        return containsIgnoringCase(text, key);
    if (ChineseInclude::isIncludeChineseInString(text)) {
        const std::string pinyin = person.searchPinYin();
        const std::string head = person.searchPinYinHead();
        return couldBeSearchFrom(&pinyin, &head, key);
    }
    return containsIgnoringCase(text, key);
}

bool IDVagueSearchHelper::judgeStrCanBeVagueSearchedFrom(const std::string* text, std::string_view key) {
    if (!text)
        return false;
    if (ChineseInclude::isIncludeChineseInString(key))
        return containsIgnoringCase(*text, key);
    if (key.empty())
        return false;
    if (ChineseInclude::isIncludeChineseInString(*text)) {
        // Both conversions run again for each Chinese text, so the cost of vagueSearchFromArray
        // with a Latin key grows with its list.
        auto pinyin = PinYinForObjc::chineseConvertToPinYin(*text);
        auto head = PinYinForObjc::chineseConvertToPinYinHead(*text);
        return couldBeSearchFrom(&pinyin, &head, key);
    }
    return containsIgnoringCase(*text, key);
}

std::vector<std::string> IDVagueSearchHelper::vagueSearchFromArray(const std::vector<std::string>& texts,
                                                                   std::string_view key) {
    std::vector<std::string> found;
    for (const auto& text : texts)
        if (judgeStrCanBeVagueSearchedFrom(&text, key))
            found.push_back(text);
    return found;
}

NSAttributedString highlightedSearchKeyWithOriginalText(const std::string& text, const std::string& key,
                                                        const UIColor& colour) {
    NSAttributedString result(text);
    if (text.empty() || key.empty())
        return result;
    auto at = text.find(key);
    if (at == std::string::npos)
        return result;
    NSAttributes attributes;
    attributes.foregroundColor = colour;
    // find gives a byte offset, while the range counts UTF-16 units, so the prefix is measured
    // again. For "Bob" in "王Bob" the offset is 3 bytes, but the range starts at 1 and has length
    // 3.
    auto start = Utf16::length(text.substr(0, at));
    result.setAttributes(attributes, NSRange{start, Utf16::length(key)});
    return result;
}

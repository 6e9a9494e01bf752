// MLEmojiLabelRegexPlistManager: the emoji labels' caches of custom face lists (by property-list file name in the
// main bundle's resource folder: a dictionary of token to image name) and of custom face patterns (by pattern text,
// compiled case-insensitive). What it answers stays valid, unchanged, for the whole process. A list that cannot be
// read and a pattern that does not compile answer nothing and are not cached, so the next request tries again.
// Main thread only.
#pragma once

#include "foundation/NSRegularExpression.h"

#include <map>
#include <string>

class MLEmojiLabelRegexPlistManager {
public:
    static MLEmojiLabelRegexPlistManager& sharedInstance();

    const std::map<std::string, std::string>* emojiDictForKey(const std::string& fileName);
    const NSRegularExpression* regularExpressionForRegex(const std::string& pattern);

private:
    MLEmojiLabelRegexPlistManager() = default;
    std::map<std::string, std::map<std::string, std::string>> emojiDictRecords_;
    std::map<std::string, NSRegularExpression> emojiRegularExpressions_;
};

// The custom face lists and patterns of the emoji labels, each read or compiled once.
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabelRegexPlistManager.h"

#include "foundation/Contract.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPropertyListSerialization.h"

MLEmojiLabelRegexPlistManager& MLEmojiLabelRegexPlistManager::sharedInstance() {
    // Made with new and not deleted, so the pointers handed to labels stay good even while static
    // objects are destroyed at exit.
    static MLEmojiLabelRegexPlistManager* manager = new MLEmojiLabelRegexPlistManager();
    return *manager;
}

const std::map<std::string, std::string>* MLEmojiLabelRegexPlistManager::emojiDictForKey(const std::string& fileName) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // A std::map does not move its entries when others are added, so the address of a cached table
    // can be handed out. Entries must not be erased or replaced, since labels hold these
    // addresses.
    if (auto found = emojiDictRecords_.find(fileName); found != emojiDictRecords_.end())
        return &found->second;
    // The bundle refuses names that would leave its resource folder.
    auto path = NSBundle::mainBundle().pathForResource(fileName, "");
    if (!path)
        return nullptr;
    auto list = NSPropertyListSerialization::propertyListWithContentsOfFile(*path);
    if (!list || !list.value().is_object())
        return nullptr;
    std::map<std::string, std::string> table;
    // Entries whose value is not a string are left out and the rest still count. A dictionary
    // without a single usable entry is cached as an empty table.
    for (const auto& [token, name] : list.value().items())
        if (name.is_string())
            table[token] = name.get<std::string>();
    return &emojiDictRecords_.emplace(fileName, std::move(table)).first->second;
}

const NSRegularExpression* MLEmojiLabelRegexPlistManager::regularExpressionForRegex(const std::string& pattern) {
    QUILLORY_ASSERT_MAIN_THREAD();
    // The key is the exact pattern text, and labels with the same pattern share one compiled
    // object.
    if (auto found = emojiRegularExpressions_.find(pattern); found != emojiRegularExpressions_.end())
        return &found->second;
    auto compiled = NSRegularExpression::regularExpressionWithPattern(pattern, NSRegularExpressionCaseInsensitive);
    if (!compiled)
        return nullptr;
    return &emojiRegularExpressions_.emplace(pattern, std::move(*compiled)).first->second;
}

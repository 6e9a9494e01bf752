// ATEmojiDBHelper: the user's recently used emoji in "RecentEmojiTable". Class-level, no state, any thread; with
// nobody signed in every operation does nothing and answers false or nothing.
#pragma once

#include <memory>
#include <vector>

struct IDEmoji;

class ATEmojiDBHelper {
public:
    using Emojis = std::vector<std::shared_ptr<IDEmoji>>;
    ATEmojiDBHelper() = delete;

    // Records one pick: a stored emoji gets useCount + 1 and addTime now; a new one is stored whole with addTime now
    // (set on `emoji` too). An empty emojiName is refused.
    static bool insertOneEmoji(IDEmoji& emoji);
    // At most 7, by useCount then addTime, both descending.
    static Emojis selectRecentEmojis();
    static bool clearAllEmojis();
};

// Recent emoji rows.
#include "Classes/Manager/Database/ATEmojiDBHelper.h"

#include <cmath>
#include <limits>

#include "Classes/Manager/Database/ATDBTable.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/IDEmoji.h"
#include "foundation/NSDate.h"

using orm::Column;
using orm::Query;

namespace {

using Store = ATDBTable<IDEmoji, &ATDatabaseManager::userTableOfRecentEmoji>;

std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::trunc(NSDate::date().timeIntervalSince1970));
}

} // namespace

bool ATEmojiDBHelper::insertOneEmoji(IDEmoji& emoji) {
    if (emoji.emojiName.empty())
        return false;
    auto t = Store::table();
    if (!t)
        return false;
    auto stored = t->selectOne(Query().where(Column("emojiName") == emoji.emojiName));
    if (stored.ok() && stored.value() && !stored.value()->emojiName.empty()) {
        IDEmoji& row = *stored.value();
        if (row.useCount < std::numeric_limits<std::int32_t>::max())
            row.useCount += 1; // a stored maximum stays
        row.addTime = nowSeconds();
        return t->update({"useCount", "addTime"}, row, Column("emojiName") == emoji.emojiName).ok();
    }
    emoji.addTime = nowSeconds();
    return t->insertOrReplace(emoji).ok();
}

ATEmojiDBHelper::Emojis ATEmojiDBHelper::selectRecentEmojis() {
    auto t = Store::table();
    if (!t)
        return {};
    auto r = t->select(Query().orderBy({Column("useCount").desc(), Column("addTime").desc()}).limit(7));
    return std::move(r).valueOr(Emojis{});
}

bool ATEmojiDBHelper::clearAllEmojis() {
    auto t = Store::table();
    return t && t->deleteAll().ok();
}

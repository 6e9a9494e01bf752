// IDEmoji: one emoji, face or sticker of the emoji panel, and the stored row of "RecentEmojiTable" keyed by
// `emojiName`. `emojiPath` follows the stored-path rule of the on-disk layout. A shared record without a lock.
#pragma once

#include <cstdint>
#include <string>

#include "packages/orm/Binding.h"

struct IDEmoji {
    enum : std::int64_t { kTypeFace = 0, kTypeUnicode = 1, kTypeSticker = 3, kTypeAddTile = 5 };

    std::string emojiName;
    std::int64_t type = 0;
    std::string groupID;
    std::string emojiID;
    std::string emojiURL;
    std::string emojiGifURL;
    std::string emojiMD5;
    std::string emojiSize;
    std::string emojiW;
    std::string emojiH;
    std::int32_t useCount = 0; // picks after the first
    std::int64_t addTime = 0;  // whole seconds since 1970 of the last pick
    bool isSelected = false;   // not stored

    // An emoji text or bundle path as it is; a file of the app's Documents folder is stored from "/Documents" on
    // and read back under the current home.
    std::string emojiPath() const;
    void setEmojiPath(const std::string& path);

    // Thirteen columns in field order, `emojiName` the primary key.
    static const orm::Binding<IDEmoji>& binding();

private:
    std::string emojiPath_;
};

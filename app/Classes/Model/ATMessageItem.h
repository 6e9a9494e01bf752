// ATMessageItem: one chat message at every stage of its life: read from an IM packet or a sync page, created locally
// for sending, stored as one row of "MessageTable", handed to the send line, the receipts and the screens.
//
// A shared record (std::shared_ptr) without a lock: one thread fills it, then hands it over by reference. Ids are
// 64-bit everywhere. `filepath` is kept in its stored form (see ATFileManagerHelper::storedPathFromPath) and read
// back under the current home.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

class UIImage;

struct ATMessageItem {
    // Message types and send states.
    enum : std::uint64_t {
        kTypeText = 0,
        kTypeImage = 3,
        kTypeLocation = 4,
        kTypeVoice = 5,
        kTypeFile = 6,
        kTypeVideo = 8,
        kTypeTip = 120
    };
    enum : std::uint64_t { kStatusDone = 0, kStatusFailed = 1, kStatusSending = 2, kStatusCreated = 3 };

    // Payload fields.
    std::uint64_t messageCode = 0;
    std::uint64_t msgType = 0;
    std::string guid;              // client message id; the table's key
    nlohmann::json contentParamer; // the whole decoded content object (null when none)
    std::string content;
    std::string filename;
    std::string fileurl;
    std::string localIdentifier;
    bool isOriginal = false;
    std::int64_t filesize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double duration = 0;
    double longitude = 0;
    double latitude = 0;
    std::string redPacketId;
    std::string giftId;
    std::string getId;
    std::string trafficId;
    std::string amount;
    std::string subTime;

    // The record's own fields.
    std::int64_t chatId = 0;
    std::int64_t fromId = 0;
    std::int64_t versionId = 0;
    bool isMyMsg = false;
    std::uint64_t status = 0;
    bool isRead = false;
    std::int64_t readTime = 0;
    bool viewed = false;
    std::int64_t recordId = 0;
    std::int64_t msgid = 0;
    std::int64_t msgTime = 0;
    std::string voiceTranslateText;
    std::uint64_t audioStatus = 0;         // not stored
    std::int64_t voiceTranslateStatus = 0; // 0 none, 1 converting, 2 shown, 3 empty text, 4 failed
    double date = 0;                       // not stored: time of a time-separator row, seconds since 1970
    bool isSelectedWhenEditing = false;    // not stored

    // Local file of the media: the absolute path under the current home, or the stored value when it is not one.
    std::string filepath() const;
    // Keeps a path inside the home's Documents folder without the home in front, so it survives a move of the
    // app's home folder (ATFileManagerHelper::storedPathFromPath).
    void setFilepath(const std::string& path);
    // The stored form of `filepath`, as the column holds it.
    const std::string& storedFilepath() const { return filepath_; }

    // 0 message, 1 time separator, 2 tip line; a stored 0 reads as 2 for a message of type 120.
    std::uint64_t categoryType() const;
    void setCategoryType(std::uint64_t value) { categoryType_ = value; }

    // May be picked in multi-select: types 0, 3, 4, 5 and 8 only.
    bool isEnableSelected() const;
    // The voice file is ready: a file exists at `filepath` and `fileurl` is not empty.
    bool audioLoaded() const;
    // The best thumbnail address of `fileurl` that the shared image cache holds on disk (qualities 0, 2, 1), else
    // the animated thumbnail of a GIF or the quality-1 thumbnail; "" without `fileurl`.
    std::string sdCacheURL() const;
    // Decoded thumbnail kept for the cell; not owned, so it reads null once the image is freed. Not stored.
    std::weak_ptr<UIImage> thumbnailForCell;

    // Card values, read from `contentParamer` on first use and kept (looked up again while absent).
    std::string cardGetId() const { return card(0, "get_id"); }
    std::string cardId() const { return card(1, "coupon_id"); }
    std::string cardAmount() const { return card(2, "coupon_amount"); }
    std::string cardExpireTime() const { return card(3, "expire_time"); }
    std::string cardFullMoney() const { return card(4, "full_money"); }
    std::string cardType() const { return card(5, "coupon_type"); }
    std::string goodsName() const { return card(6, "goods_name"); }
    std::string goodsDesc() const { return card(7, "goods_desc"); }
    std::string userName() const { return card(8, "user_name"); }
    std::string userPhone() const { return card(9, "user_phone"); }
    std::string goodsLink() const { return card(10, "link"); }

    // Reads a packet or sync item whose "content" is already a decoded object; `isMyMsg` becomes YES when the sender is
    // the signed-in user, `status` 0. Null when `dict` is not an object. Only the mapped server keys are read: the
    // device's own fields (isMyMsg, status, filepath, localIdentifier, isOriginal, the speech-to-text
    // fields) never come from the server's dictionary.
    static std::shared_ptr<ATMessageItem> parserOnlineMessage(const nlohmann::json& dict);

    static const JsonMapper<ATMessageItem>& keyTable();
    // "MessageTable": 35 columns, primary key constraint "MUTIPRIMARY" over guid, indexes chatIdIndex, guidIndex and
    // multiIndex (status, msgid, msgTime), and chatPageIndex (chatId, status, msgid, msgTime) for history pages.
    static const orm::Binding<ATMessageItem>& binding();

private:
    std::string card(int slot, const char* key) const;
    std::string filepath_;
    std::uint64_t categoryType_ = 0;
    mutable std::optional<std::string> cards_[11];
};

// One piece of a text message: plain text (0), emoji (2), quoted reply (9) or mention (10).
struct IDMessageSplitItem {
    std::uint64_t messageSplitType = 0;
    std::string content;
    std::string atUid;
    std::string atName;
    std::string applyMsgid;
    std::string applyTime;
};

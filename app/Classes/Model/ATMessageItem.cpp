// Key table, column binding and derived values of the chat message record.
#include "Classes/Model/ATMessageItem.h"

#include <cctype>

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageThumbnailURL.h"
#include "foundation/Json.h"
#include "packages/orm/ArchivedJson.h"
#include "packages/webimage/SDImageCache.h"

// Builds message records from server dictionaries, binds them to table rows and derives the values
// that screens read. parserOnlineMessage fills a record through keyTable and then resets the
// fields that belong to the device, so the resets must stay after the read. filepath_ holds the
// stored form of the path; filepath and setFilepath convert on the way out and in, while the key
// table and the binding use the stored form directly. Card getters go through card, which caches
// in cards_ even on a const record.
std::string ATMessageItem::filepath() const {
    return ATFileManagerHelper::pathFromStoredPath(filepath_);
}

void ATMessageItem::setFilepath(const std::string& path) {
    filepath_ = ATFileManagerHelper::storedPathFromPath(path);
}

// The fallback is worked out on each call and not written back, so it follows a later change of
// msgType. A value set explicitly wins: a tip with categoryType_ 1 reads as 1.
std::uint64_t ATMessageItem::categoryType() const {
    if (categoryType_ == 0 && msgType == kTypeTip)
        return 2;
    return categoryType_;
}

bool ATMessageItem::isEnableSelected() const {
    switch (msgType) {
        case kTypeText:
        case kTypeImage:
        case kTypeLocation:
        case kTypeVoice:
        case kTypeVideo:
            return true;
        // Files (6), tips (120) and unknown types end here, so a new type stays unselectable until
        // it is listed above.
        default:
            return false;
    }
}

bool ATMessageItem::audioLoaded() const {
    // The address is tested first, which spares the disk lookup for a message without one.
    return !fileurl.empty() && ATFileManagerHelper::existsItemAtPath(filepath());
}

std::string ATMessageItem::sdCacheURL() const {
    if (fileurl.empty())
        return "";
    auto& cache = SDImageCache::sharedImageCache();
    // The order is the preference: with qualities 2 and 1 both on disk and 0 absent, the address
    // for 2 is returned.
    for (std::int64_t quality : {0, 2, 1}) {
        std::string url = ATMessageThumbnailURL::resizeImageSizeWithImageUrl(fileurl, quality);
        if (cache.diskImageDataExistsWithKey(url))
            return url;
    }
    std::string lower;
    // The lower-case copy serves only the suffix test, so "A.GIF" counts as a GIF while the
    // address passed on keeps its case. The cast is needed because tolower is undefined for
    // negative char values.
    for (char c : fileurl)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The length test keeps size() - 4 from wrapping around on addresses shorter than four
    // characters.
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".gif") == 0)
        return ATMessageThumbnailURL::resizeGifImageWithUrl(fileurl);
    return ATMessageThumbnailURL::resizeImageSizeWithImageUrl(fileurl, 1);
}

std::string ATMessageItem::card(int slot, const char* key) const {
    // A filled slot is returned without another look at contentParamer, so later changes to that
    // object do not show. The cache goes by slot number, not key: each key needs its own slot,
    // from 0 to 10.
    if (!cards_[slot] && contentParamer.is_object()) {
        if (const nlohmann::json* v = Json::find(contentParamer, key)) {
            // A value without a text form leaves the slot empty, so the caller gets "" and the
            // next call tries again.
            if (auto text = Json::toText(*v))
                cards_[slot] = std::move(*text);
        }
    }
    return cards_[slot].value_or("");
}

std::shared_ptr<ATMessageItem> ATMessageItem::parserOnlineMessage(const nlohmann::json& dict) {
    auto item = std::make_shared<ATMessageItem>();
    if (!keyTable().read(dict, *item))
        return nullptr;
    // The fields that only this device knows are not taken from the server's dictionary: a local path named by a
    // packet could point anywhere, and "mine" is decided by the sender id alone.
    item->filepath_.clear();
    item->localIdentifier.clear();
    item->isOriginal = false;
    item->voiceTranslateStatus = 0;
    item->voiceTranslateText.clear();
    item->isMyMsg = false;
    // Content that is a string, number or array is dropped to null, which keeps the rule that
    // contentParamer is an object or null.
    if (!item->contentParamer.is_object())
        item->contentParamer = nullptr;
    // A uid of 0 is excluded because fromId also defaults to 0; without the test, a message
    // lacking a sender would count as mine.
    std::int64_t uid = ATCurrentAccountSource::currentUid();
    if (uid != 0 && item->fromId == uid)
        item->isMyMsg = true;
    // Replaces whatever the mapped "status" key brought in, so this has to follow the read.
    item->status = kStatusDone;
    return item;
}

// Dotted keys reach into the nested content object, while contentParamer takes that object whole;
// "content.url", for example, ends up in fileurl and inside contentParamer. categoryType_ appears
// neither here nor in the binding, so a record read back starts from 0 and categoryType() derives
// its value from msgType.
const JsonMapper<ATMessageItem>& ATMessageItem::keyTable() {
    using M = ATMessageItem;
    static const JsonMapper<ATMessageItem> table{
        {&M::chatId, {"gid"}},
        {&M::fromId, {"guid"}},
        {&M::versionId, {"version"}},
        {&M::isMyMsg, {"isMyMsg"}},
        {&M::msgType, {"content.type"}},
        {&M::voiceTranslateStatus, {"voiceTranslateStatus"}},
        {&M::voiceTranslateText, {"voiceTranslateText"}},
        {&M::contentParamer, {"content"}},
        {&M::content, {"content.content"}},
        {&M::filename, {"content.filename"}},
        {&M::fileurl, {"content.url"}},
        {&M::filepath_, {"filepath"}},
        {&M::localIdentifier, {"localIdentifier"}},
        {&M::isOriginal, {"isOriginal"}},
        {&M::filesize, {"content.size"}},
        {&M::width, {"content.width"}},
        {&M::height, {"content.height"}},
        {&M::duration, {"content.duration"}},
        {&M::longitude, {"content.longitude"}},
        {&M::latitude, {"content.latitude"}},
        {&M::redPacketId, {"content.hb_id"}},
        {&M::giftId, {"content.gift_id"}},
        {&M::getId, {"content.get_id"}},
        {&M::trafficId, {"content.coupon_id"}},
        {&M::amount, {"content.coupon_amount"}},
        {&M::subTime, {"content.expire_time"}},
        {&M::status, {"status"}},
        {&M::isRead, {"read_state"}},
        {&M::readTime, {"read_time"}},
        {&M::viewed, {"state"}},
        {&M::recordId, {"recordId"}},
        {&M::msgid, {"msgid"}},
        {&M::messageCode, {"code"}},
        {&M::msgTime, {"time"}},
        {&M::guid, {"promsgid"}},
    };
    return table;
}

// guid is the key, so it must be set and distinct before a record is stored. contentParamer passes
// through archiveJson and unarchiveJson as one blob.
const orm::Binding<ATMessageItem>& ATMessageItem::binding() {
    using M = ATMessageItem;
    static const auto b =
        orm::Binding<ATMessageItem>()
            .column("chatId", &M::chatId)
            .column("fromId", &M::fromId)
            .column("versionId", &M::versionId)
            .column("isMyMsg", &M::isMyMsg)
            .column("msgType", &M::msgType)
            .column("voiceTranslateStatus", &M::voiceTranslateStatus)
            .column("voiceTranslateText", &M::voiceTranslateText)
            .blobColumn("contentParamer", &M::contentParamer, orm::archiveJson, orm::unarchiveJson)
            .column("content", &M::content)
            .column("filename", &M::filename)
            .column("fileurl", &M::fileurl)
            .column("filepath", &M::filepath_)
            .column("localIdentifier", &M::localIdentifier)
            .column("isOriginal", &M::isOriginal)
            .column("filesize", &M::filesize)
            .column("width", &M::width)
            .column("height", &M::height)
            .column("duration", &M::duration)
            .column("longitude", &M::longitude)
            .column("latitude", &M::latitude)
            .column("redPacketId", &M::redPacketId)
            .column("giftId", &M::giftId)
            .column("getId", &M::getId)
            .column("trafficId", &M::trafficId)
            .column("amount", &M::amount)
            .column("subTime", &M::subTime)
            .column("status", &M::status)
            .column("isRead", &M::isRead)
            .column("readTime", &M::readTime)
            .column("viewed", &M::viewed)
            .column("recordId", &M::recordId)
            .column("msgid", &M::msgid)
            .column("messageCode", &M::messageCode)
            .column("msgTime", &M::msgTime)
            .column("guid", &M::guid)
            .constraint("MUTIPRIMARY", {"guid"})
            .index("chatIdIndex", {"chatId"})
            .index("guidIndex", {"guid"})
            .index("multiIndex", {"status", "msgid", "msgTime"})
            // Serves a conversation's history page (one chat, ordered by status, msgid, msgTime) without sorting.
            .index("chatPageIndex", {"chatId", "status", "msgid", "msgTime"});
    return b;
}

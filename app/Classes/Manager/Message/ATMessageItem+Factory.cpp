// The factories of outgoing messages.
#include "Classes/Manager/Message/ATMessageItem+Factory.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Model/IDAssetData.h"
#include "foundation/Clock.h"

#include <cmath>

namespace {

// Fractions of a second are dropped, so 1000.9 becomes 1000 and the stamp is never ahead of the
// clock.
std::int64_t nowSeconds() {
    return static_cast<std::int64_t>(std::floor(Clock::wallTimeNow()));
}

// A path without a slash comes back whole and one that ends in a slash gives "": "/tmp/a.m4a"
// gives "a.m4a", "a.m4a" stays as it is.
std::string lastComponent(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Fills what the outgoing records for a known contact share and stores nothing. guidText is one
// input of the guid, beside the type and the contact id; callers pass the text that best
// identifies the message and fall back to another field when it is empty.
ATMessageItemFactory::Message ATMessageItemFactory::commonMessage(const ATContactProtocol& contact,
                                                                  std::uint64_t msgType, const std::string& guidText) {
    auto m = std::make_shared<ATMessageItem>();
    m->chatId = contact.groupId;
    m->fromId = ATCurrentAccountSource::currentUid();
    m->isMyMsg = true;
    m->msgTime = nowSeconds();
    m->viewed = true;
    m->status = ATMessageItem::kStatusCreated;
    m->msgType = msgType;
    m->guid = IDMessageUtility::createGuidString(guidText, std::to_string(msgType), contact.contactId);
    return m;
}

// The insert comes first because the chat-list row is built from the message: were the row written
// before a failed insert, the list would show a message that has no record. Callers turn false
// into a null result.
bool ATMessageItemFactory::insertAndUpdateChatList(const ATMessageItem& message, const ATContactProtocol& contact) {
    if (!ATMessageDBHelper::insertMessage(message))
        return false;
    ATChatListDBHelper::insertOrUpdateChatList(contact, message);
    return true;
}

// Makes a row that carries just a date, marked by category type 1. It has no chat, sender or guid
// and is not stored.
ATMessageItemFactory::Message ATMessageItemFactory::factoryDateMessageWithDate(std::int64_t date) {
    auto m = std::make_shared<ATMessageItem>();
    m->setCategoryType(1);
    m->date = static_cast<double>(date);
    return m;
}

// The placeholder lives in memory while recording runs, with audioStatus 1 and category type 0.
// Its guid and msgTime are fixed here, and factorySendingAudioMessageWithAudioMsg later stores the
// same object under them.
ATMessageItemFactory::Message
ATMessageItemFactory::factoryRecordingAudioMessageWithContactItem(const ATContactProtocol& contact) {
    auto m = commonMessage(contact, ATMessageItem::kTypeVoice, "audio");
    m->setCategoryType(0);
    m->audioStatus = 1;
    return m;
}

ATMessageItemFactory::Message
ATMessageItemFactory::factorySendingAudioMessageWithAudioMsg(const Message& audioMsg, const ATContactProtocol& contact,
                                                             const std::string& recordPath, std::int32_t duration) {
    // A null placeholder gives null before anything is written.
    if (!audioMsg)
        return nullptr;
    // The placeholder is changed in place, so whoever already holds the pointer sees the file, the
    // duration and the sending status too. These changes remain on the object even when the insert
    // fails and null is returned. Its chatId was set when recording began, so contact has to be
    // the one it was made for.
    audioMsg->filename = lastComponent(recordPath);
    audioMsg->setFilepath(recordPath);
    audioMsg->duration = duration;
    audioMsg->audioStatus = 0;
    audioMsg->status = ATMessageItem::kStatusSending;
    return insertAndUpdateChatList(*audioMsg, contact) ? audioMsg : nullptr;
}

ATMessageItemFactory::Message ATMessageItemFactory::factoryAndInsertMessageWithMsgType(
    std::uint64_t msgType, const ATContactProtocol& contact, const std::string& content, const std::string& filename,
    const std::string& filepath, std::int64_t filesize, std::int32_t width, std::int32_t height,
    const std::string& localIdentifier, bool isOriginal, const std::string& redPacketId) {
    // Media messages often have no text, so the file path then feeds the guid.
    auto m = commonMessage(contact, msgType, content.empty() ? filepath : content);
    // An explicit filename wins; otherwise "/x/photo.jpg" gives "photo.jpg", and with both empty
    // the name stays empty.
    m->filename = filename.empty() ? lastComponent(filepath) : filename;
    m->content = content;
    m->localIdentifier = localIdentifier;
    m->isOriginal = isOriginal;
    m->filesize = filesize;
    m->setFilepath(filepath);
    m->width = width;
    m->height = height;
    m->redPacketId = redPacketId;
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

ATMessageItemFactory::Message ATMessageItemFactory::factoryAndInsertMapMessageWithContactItem(
    const ATContactProtocol& contact, const std::string& name, const std::string& address, double longitude,
    double latitude, const nlohmann::json& contentParamer) {
    auto m = commonMessage(contact, ATMessageItem::kTypeLocation, name.empty() ? address : name);
    // A location has no fields of its own for its texts: the place name travels in content and the
    // address in filename. Code that reads filename has to look at msgType first.
    m->content = name;
    m->filename = address;
    m->longitude = longitude;
    m->latitude = latitude;
    // Anything but a JSON object, such as an array or a string, is replaced by JSON null, so
    // readers meet either an object or null.
    m->contentParamer = contentParamer.is_object() ? contentParamer : nlohmann::json();
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

ATMessageItemFactory::Message ATMessageItemFactory::factoryAndInsertStoreGiftMessageWithMsgType(
    std::uint64_t msgType, const ATContactProtocol& contact, const std::string& content, const std::string& fileUrl,
    const std::string& giftId, const std::string& getId) {
    // A gift without text still gets a guid drawn from its own data, through giftId.
    auto m = commonMessage(contact, msgType, content.empty() ? giftId : content);
    m->content = content;
    m->fileurl = fileUrl;
    m->giftId = giftId;
    m->getId = getId;
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

ATMessageItemFactory::Message ATMessageItemFactory::factoryAndInsertTrafficSubsidyMessageWithMsgType(
    std::uint64_t msgType, const ATContactProtocol& contact, const std::string& content, const std::string& getId,
    const std::string& trafficId, const std::string& amount, const std::string& date, const std::string& info) {
    auto m = commonMessage(contact, msgType, content.empty() ? trafficId : content);
    m->content = content;
    m->getId = getId;
    m->trafficId = trafficId;
    m->amount = amount;
    // The date is kept as text in subTime, apart from msgTime, which is the moment of creation.
    // The info text goes into filename.
    m->subTime = date;
    m->filename = info;
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

ATMessageItemFactory::Message ATMessageItemFactory::factoryAndInsertActivityMessageWithMsgType(
    std::uint64_t msgType, const ATContactProtocol& contact, const std::string& content, const std::string& info,
    const nlohmann::json& contentParamer) {
    auto m = commonMessage(contact, msgType, content.empty() ? info : content);
    m->content = content;
    // As with the subsidy message, filename holds the info text here and not the name of a file.
    m->filename = info;
    m->contentParamer = contentParamer.is_object() ? contentParamer : nlohmann::json();
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

// The copy is a message in its own right: chat, sender, time, status and guid come from
// commonMessage for the new contact, while the payload comes from source, which is left unchanged.
ATMessageItemFactory::Message ATMessageItemFactory::factoryForwardMessage(const ATMessageItem& source,
                                                                          const ATContactProtocol& contact) {
    // A source without text, such as a picture, feeds its URL into the guid instead.
    auto m = commonMessage(contact, source.msgType, source.content.empty() ? source.fileurl : source.content);
    m->filename = source.filename;
    m->content = source.content;
    m->localIdentifier = source.localIdentifier;
    m->isOriginal = source.isOriginal;
    m->filesize = source.filesize;
    // The path goes through the accessor pair, as elsewhere in these factories, and not through a
    // field.
    m->setFilepath(source.filepath());
    m->width = source.width;
    m->height = source.height;
    if (!source.fileurl.empty())
        m->fileurl = source.fileurl;
    return insertAndUpdateChatList(*m, contact) ? m : nullptr;
}

// Builds the record without commonMessage because there is no contact yet to give a chatId or a
// guid. Both have to be set before the copy is passed to insertAndUpdateChatList.
ATMessageItemFactory::Message ATMessageItemFactory::factoryMessageWithCopyMessage(const ATMessageItem& source) {
    auto m = std::make_shared<ATMessageItem>();
    m->fromId = ATCurrentAccountSource::currentUid();
    m->isMyMsg = true;
    m->msgTime = nowSeconds();
    m->viewed = true;
    m->status = ATMessageItem::kStatusCreated;
    m->msgType = source.msgType;
    // An empty source name is replaced by the last part of its path, so the copy can have a
    // filename where the source has none.
    m->filename = source.filename.empty() ? lastComponent(source.filepath()) : source.filename;
    m->content = source.content;
    m->localIdentifier = source.localIdentifier;
    m->isOriginal = source.isOriginal;
    m->filesize = source.filesize;
    m->setFilepath(source.filepath());
    m->fileurl = source.fileurl;
    m->width = source.width;
    m->height = source.height;
    m->duration = source.duration;
    m->longitude = source.longitude;
    m->latitude = source.latitude;
    m->amount = source.amount;
    m->subTime = source.subTime;
    return m;
}

// Describes a picked asset as a message without storing it. Chat, guid, time and status are not
// set here, so the result is not ready for insertion as it stands.
ATMessageItemFactory::Message ATMessageItemFactory::messageModelFromIDAsset(const IDAssetData& asset) {
    auto m = std::make_shared<ATMessageItem>();
    m->fromId = ATCurrentAccountSource::currentUid();
    m->fileurl = asset.assetURL;
    m->setFilepath(asset.localFilePath);
    m->filename = asset.fileName;
    CGSize size = asset.originResolution;
    // One zero side is enough to distrust the stated resolution: 0 x 1080 is replaced by the size
    // of the original image when there is one, and otherwise kept.
    if ((size.width == 0 || size.height == 0) && asset.originImage)
        size = asset.originImage->size();
    auto clampInt = [](double v) -> std::int32_t {
        // Written as a negated comparison so that NaN, for which v > 0 is false, also gives 0.
        // Converting NaN or an out-of-range double to an integer is undefined behaviour, so both
        // ends are handled before the cast: -5 gives 0, 3000000000 gives 2147483647 and 99.7 gives
        // 99.
        if (!(v > 0))
            return 0;
        return v > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(v);
    };
    m->width = clampInt(size.width);
    m->height = clampInt(size.height);
    // The size arrives as text; empty or non-numeric text parses as 0 without an error.
    m->filesize = std::strtoll(asset.fileSize.c_str(), nullptr, 10);
    // Every asset type other than video is treated as an image.
    m->msgType = asset.type == IDAssetData::kTypeVideo ? ATMessageItem::kTypeVideo : ATMessageItem::kTypeImage;
    return m;
}

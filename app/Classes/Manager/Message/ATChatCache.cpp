// The conversation's memory caches.
#include "Classes/Manager/Message/ATChatCache.h"

#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATFaceText.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATMessageTextSegments.h"
#include "Shared/ATDateHelper.h"
#include "Shared/NSObject+ATJSON.h"

// The instance is built on the first call, which the language makes safe when several threads
// arrive together. It is never deleted, so code that runs during static destruction at exit can
// still use it.
ATChatCache& ATChatCache::shared() {
    static ATChatCache* cache = new ATChatCache();
    return *cache;
}

// An empty provider brings back the decimal uid. Headers built earlier stay in applyContentCache_
// with the names they were given, until eviction or removeAll.
void ATChatCache::setDisplayNameProvider(DisplayName provider) {
    std::lock_guard lock(hooksMutex_);
    displayName_ = std::move(provider);
}

void ATChatCache::setTextMeasure(TextMeasure measure) {
    std::lock_guard lock(hooksMutex_);
    measure_ = std::move(measure);
}

// Drops the cached values but leaves the two installed hooks in place, so the next lookups refill
// through the same name source and measure.
void ATChatCache::removeAll() {
    msgContentCache_.removeAllObjects();
    applyContentCache_.removeAllObjects();
    msgImageCache_.removeAllObjects();
    chatUserCache_.removeAllObjects();
    msgSizeCache_.removeAllObjects();
}

std::string ATChatCache::contentCacheWithMessage(const ATMessageItem& message, std::uint64_t messageCacheType) {
    std::string key = message.guid + "_" + std::to_string(messageCacheType);
    // An empty text counts as a miss and is not stored below either, so a message whose content is
    // filled in later is picked up by the next call.
    if (auto cached = msgContentCache_.objectForKey(key); cached && !cached->empty())
        return *cached;
    if (!message.content.empty())
        msgContentCache_.setObject(key, message.content);
    return message.content;
}

std::string ATChatCache::displayName(std::int64_t uid, std::int64_t groupId) {
    DisplayName provider;
    {
        // The hook is copied under the lock and called after its release. hooksMutex_ is not
        // recursive, so a provider that installed another one from inside its call would otherwise
        // deadlock.
        std::lock_guard lock(hooksMutex_);
        provider = displayName_;
    }
    if (provider)
        return provider(uid, groupId);
    return std::to_string(uid);
}

std::optional<std::string> ATChatCache::applyContentStringWithContent(const std::string& content, std::int64_t disID) {
    if (content.empty())
        return std::nullopt;
    std::string result;
    std::string tail;
    for (const auto& p : ATMessageTextSegments::split(content, &tail)) {
        // Ordinary text between the quotes is skipped, and so is the tail, which is filled but not
        // read here.
        if (!ATMessageTextSegments::isQuote(p.object))
            continue;
        // A missing or non-numeric uid parses as 0, and the segment is then dropped instead of
        // showing a header without a person.
        std::int64_t uid = std::strtoll(ATMessageTextSegments::valueOf(p.object, "uid").c_str(), nullptr, 10);
        if (uid <= 0)
            continue;
        // Without a provider, uid 42 gives an opening quotation mark, "42", a space, the display
        // time, a line break and the quoted text. Several quotes are joined in order with nothing
        // between them. A disID below 1, such as -1, is passed on as 0, the one-to-one case.
        result += "\u201c" + displayName(uid, disID < 1 ? 0 : disID) + " " +
                  ATDateHelper::cellDisplayTime(ATMessageTextSegments::valueOf(p.object, "time")) + "\n" +
                  ATMessageTextSegments::readableText(ATMessageTextSegments::valueOf(p.object, "msg"));
    }
    return result;
}

std::string ATChatCache::applyContentCacheWithContent(const std::string& content, std::int32_t disID) {
    std::string key = "APPLY_" + content;
    if (auto cached = applyContentCache_.objectForKey(key))
        return *cached;
    // Empty content and content without a quote both end as "", which is not cached, so such
    // content is split again on every call.
    std::string header = applyContentStringWithContent(content, disID).value_or("");
    if (!header.empty())
        applyContentCache_.setObject(key, header);
    return header;
}

UIImagePtr ATChatCache::imageCacheWithMessage(const ATMessageItem& message) {
    if (!message.guid.empty()) {
        if (auto cached = msgImageCache_.objectForKey(message.guid))
            return *cached;
    }
    UIImagePtr image;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // kept: "a/b.png" gives "b.png", "b.png" stays, and "a/" gives "".
    std::string last = message.fileurl.substr(message.fileurl.find_last_of('/') + 1);
    if (!last.empty() && last != "." && last != "..")
        image = ATFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(last);
    // The local file name is tried after the name from the URL has found no image.
    if (!image && !message.filename.empty())
        image = IDMessageUtility::readLocalImageCacheWithFilename(message.filename);
    // A failed lookup is not remembered, so an image that reaches the disk later is found by the
    // next call. Without a guid there is no key, and the image is read afresh each time.
    if (image && !message.guid.empty())
        msgImageCache_.setObject(message.guid, image);
    return image;
}

std::shared_ptr<ATContactItem> ATChatCache::chatUserCacheWithMessage(const ATMessageItem& message) {
    std::string key = std::to_string(message.chatId);
    if (auto cached = chatUserCache_.objectForKey(key))
        return *cached;
    auto contact = ATContactListDBHelper::selectContactWithGroupId(message.chatId, message.fromId);
    // A null contact is not cached, so one that is added to the database later can still be found.
    if (contact)
        chatUserCache_.setObject(key, contact);
    return contact;
}

CGSize ATChatCache::sizeCacheWithFont(double fontSize, const std::string& content, std::int32_t maxWidth) {
    if (content.empty())
        return CGSize{0, 0};
    std::string key = content + "_" + std::to_string(maxWidth);
    if (auto cached = msgSizeCache_.objectForKey(key))
        return *cached;
    TextMeasure measure;
    {
        // As in displayName, the hook is copied so that measuring runs without the lock held.
        std::lock_guard lock(hooksMutex_);
        measure = measure_;
    }
    CGSize size = measure ? measure(content, fontSize, maxWidth)
                          : ATFaceText::sizeOfChatText(content, fontSize, double(maxWidth));
    msgSizeCache_.setObject(key, size);
    return size;
}

// ATChatCache: memory caches that keep the conversation's rows cheap to lay out and draw: message texts, quoted-reply
// headers, message images, the contact of a chat and laid-out text sizes.
//
// One shared instance for the process. Each cache fills on first use and evicts only by its own limits (none are
// set); a value is computed again after eviction. Every member is safe from any thread, except the text size and the
// header texts, which measure or format for the screen and run on the main thread as their callers do.
#pragma once

#include "foundation/NSCache.h"
#include "uikit/drawing/CGGeometry.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct ATMessageItem;
struct ATContactItem;

class ATChatCache {
public:
    // The display name of a user in a one-to-one chat (groupId below 1) or in a group chat.
    using DisplayName = std::function<std::string(std::int64_t uid, std::int64_t groupId)>;
    // The laid-out size of a text in the message label within a maximum width.
    using TextMeasure = std::function<CGSize(const std::string& text, double fontSize, std::int32_t maxWidth)>;

    static ATChatCache& shared();

    std::string contentCacheWithMessage(const ATMessageItem& message, std::uint64_t messageCacheType);
    std::string applyContentCacheWithContent(const std::string& content, std::int32_t disID);
    // Nil (nothing) for an empty content; "" for a content without a quoted reply.
    std::optional<std::string> applyContentStringWithContent(const std::string& content, std::int64_t disID);
    UIImagePtr imageCacheWithMessage(const ATMessageItem& message);
    std::shared_ptr<ATContactItem> chatUserCacheWithMessage(const ATMessageItem& message);
    CGSize sizeCacheWithFont(double fontSize, const std::string& content, std::int32_t maxWidth);

    // The name source of the quoted-reply header (the chat list's display names install theirs); by default the uid
    // in decimal.
    void setDisplayNameProvider(DisplayName provider);
    // The measure of the size cache; by default (and after an empty measure) the message label's, through the text
    // layer (ATFaceText::sizeOfChatText), so faces count as the pictures they are drawn as.
    void setTextMeasure(TextMeasure measure);

    // Empties every cache (tests, sign-out).
    void removeAll();

private:
    ATChatCache() = default;
    std::string displayName(std::int64_t uid, std::int64_t groupId);

    NSCache<std::string, std::string> msgContentCache_;
    NSCache<std::string, std::string> applyContentCache_;
    NSCache<std::string, UIImagePtr> msgImageCache_;
    NSCache<std::string, std::shared_ptr<ATContactItem>> chatUserCache_;
    NSCache<std::string, CGSize> msgSizeCache_;
    std::mutex hooksMutex_;
    DisplayName displayName_;
    TextMeasure measure_;
};

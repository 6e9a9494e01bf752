// IDMessageUtility: the stateless helpers of the messaging feature: chat-list digests and preview texts, guids of new
// messages, unique local file names, bubble sizes of images and videos, the server's thumbnail addresses, the
// per-user image folders and the writer and readers of the text-piece format of a message's `content`.
//
// Class-level operations only. Any thread, except the operations that read the main screen (the video bubble
// sizes) or build attributed text, which the cells call on the main thread.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/NSAttributedString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct IDEmoji;

class IDMessageUtility {
public:
    using SizePair = std::array<std::string, 2>;
    // The separator that ends every JSON piece of a text message.
    static constexpr const char* kPieceSeparator = ".^|";

    IDMessageUtility() = delete;

    // Preview text for quotes and forwarding; the chat-list digest.
    static std::string backMessageIntroduction(const ATMessageItem& message);
    static std::string displayMessageTextContent(const ATMessageItem& message);
    // The in-chat banner for a message of another chat: "<name>:图片", "<name>:语音" or "<name>:" + content.
    static NSAttributedString getChatReminderMessage(const ATMessageItem& message, const std::string& name);

    // 32 lower-case hex digits: MD5 of "<uid>_<contactId>_3_<msgType>_<ms>_<text>_<n>", n a per-process sequence
    // number, so two messages of one text within one millisecond still get two guids.
    static std::string createGuidString(const std::string& text, const std::string& msgType, std::int64_t contactId);
    // Twelve hex digits, ".", the name's last "."-separated part (its case kept); unique per call.
    static std::string createHashName(const std::string& name);

    static SizePair reSizeImageShow(double width, double height);
    static SizePair calculateCellImageSizeWithSizeContent(const std::string& content);
    static SizePair calculateCellVideoSizeWithContent(const std::string& content);
    static SizePair calculateCellVideoSizeWithMessage(const ATMessageItem& message);

    static std::string resizeImageSizeWithImageUrl(const std::string& url, std::int64_t quality);
    static std::string resizeGifImageWithUrl(const std::string& url);
    static std::string judgeImageUrl(const IDEmoji& emoji);
    static bool isImageMessage(const ATMessageItem& message);

    // Write the data atomically under `name` in the user's image, thumbnail or temporary folder and return the full
    // path whether or not the write succeeded. A name with a path separator, "." or ".." is replaced by a fresh
    // unique name, so nothing is written outside the folder.
    static std::string saveImageData(const std::vector<std::uint8_t>& data, const std::string& name);
    static std::string saveSmallImageData(const std::vector<std::uint8_t>& data, const std::string& name);
    static std::string saveTempImageData(const std::vector<std::uint8_t>& data, const std::string& name);
    // The same, reporting whether the bytes reached the disk.
    static bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data);
    // From the thumbnail folder, else the image folder; null for an empty name or when neither holds it.
    static UIImagePtr readLocalImageCacheWithFilename(const std::string& name);
    static std::int64_t calculateVoiceSize(const std::string& path);

    static std::vector<IDMessageSplitItem> splitMessageContentWithInputText(const NSAttributedString& text);
    static std::string factoryMessageContentWithAttributedStr(const NSAttributedString& text);
    // The pieces written in the text-piece format (the loop shared with the conversation's send path).
    static std::string factoryMessageContentWithSplitItems(const std::vector<IDMessageSplitItem>& items);
    static std::string factoryMessageContentWithText(const std::string& text);
    static void returnChatWordsMessageJson(std::string* string, const std::string& text, const std::string& type);
    static std::string imageJsonDataSizeWithWight(std::int32_t width, std::int32_t height);
    static std::optional<SizePair> imageJsonDataParserSize(const std::string& content);
    static std::optional<std::string> exchangeMessageContentWithDeleteApplyMsg(const std::string& content);
    static std::string parserXMLContentToJson(const std::string& text);
    static bool isBetweenFromHour(std::int64_t fromHour, std::int64_t toHour);

    // Installs displayMessageTextContent as the chat-list table's digest.
    static void installChatListDigest();
};

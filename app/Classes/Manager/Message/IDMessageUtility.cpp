// Digests, guids, names, bubble sizes, thumbnail addresses, image folders and the text-piece format.
#include "Classes/Manager/Message/IDMessageUtility.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageDigest.h"
#include "Classes/Model/ATMessageTextSegments.h"
#include "Classes/Model/ATMessageThumbnailURL.h"
#include "Classes/Model/IDEmoji.h"
#include "Classes/Model/IDTextAttachment.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Shared/NSObject+ATJSON.h"
#include "Shared/NSString+Hash.h"
#include "foundation/Clock.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"
#include "foundation/NSFileManager.h"
#include "foundation/Utf16.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Turns messages into preview texts, identifiers, bubble sizes and files, and converts between
// typed text and the stored content string. Typed input goes from an attributed string to split
// items, and from those to one string that mixes raw text with JSON pieces ended by
// kPieceSeparator. The size and quote functions cut such a string apart again, with width and
// height told apart by position alone. The state kept here is this counter, which is atomic, and
// the record of unnamed names, which has its own mutex.
std::atomic<std::uint64_t> g_guidSequence{0};
// The time of the last unnamed name and how many more were made at that time (kept through the process's end).
struct UnnamedNames {
    std::mutex mutex;
    std::string lastTime;
    std::uint64_t repeats = 0;
};
UnnamedNames& unnamedNames() {
    // Allocated once and not deleted, so a name asked for while other statics are being destroyed
    // still finds a live mutex.
    static UnnamedNames* names = new UnnamedNames();
    return *names;
}

std::string lowercase(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
    // of non-ASCII UTF-8 text would give where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the subtraction would wrap around for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string sixDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Splits at every occurrence of `separator` (the pieces between, the last one included).
std::vector<std::string> splitAll(const std::string& text, const std::string& separator) {
    // The separator must not be empty, or find would match at the same place each time and the
    // loop would not end. "a.^|b.^|" split at ".^|" gives "a", "b" and a last empty piece; an
    // empty text gives one empty piece.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// One piece object as compact JSON text, "type" first, values all strings; empty values left out.
std::string pieceJson(const std::vector<std::pair<const char*, std::string>>& fields) {
    // The ordered object keeps the fields in the order given, where a plain json object would sort
    // the keys. In the dump below, malformed UTF-8 is replaced instead of throwing, so a damaged
    // name or text still yields a piece.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : fields) {
        if (std::string(key) == "type" || !value.empty())
            object[key] = value;
    }
    return ATMessageTextSegments::escapeValueBraces(
        object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string stringOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object())
        return "";
    auto it = object.find(key);
    if (it == object.end())
        return "";
    // Both "120" and the bare number 120 come back as "120". Other kinds such as booleans, null
    // and nested objects give the same empty string as a missing key, so callers need one test for
    // all of them.
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    if (it->is_number())
        return it->dump();
    return "";
}

// A name that stays inside its folder: no separators, not "." or "..", not empty.
std::string safeFileName(const std::string& name) {
    // An embedded zero byte is refused as well, since a C path would end there. The replacement
    // name is generated, so the caller must use the returned path to find the file again.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return IDMessageUtility::createHashName(name.empty() ? "image" : "image.dat");
    return name;
}

std::string saveInto(const std::string& folder, const std::vector<std::uint8_t>& data, const std::string& name) {
    std::string path = folder + "/" + safeFileName(name);
    (void)IDMessageUtility::writeFileAtomically(path, data);
    return path;
}

} // namespace

std::string IDMessageUtility::displayMessageTextContent(const ATMessageItem& message) {
    return ATMessageTypeDigest(message);
}

std::string IDMessageUtility::backMessageIntroduction(const ATMessageItem& message) {
    // Works from the type alone and returns text and tip content exactly as stored, without taking
    // its pieces apart; displayMessageTextContent goes through ATMessageTypeDigest instead.
    switch (message.msgType) {
        case ATMessageItem::kTypeText:
        case ATMessageItem::kTypeTip:
            return message.content;
        case ATMessageItem::kTypeImage:
            return "[图片]";
        case ATMessageItem::kTypeLocation:
            return "\u201c[地图]" + message.content;
        case ATMessageItem::kTypeVoice:
            return "[语音]";
        case ATMessageItem::kTypeFile:
            return "\u201c[文件]" + message.filename;
        case ATMessageItem::kTypeVideo:
            return "[短视频]";
        default:
            return "[客户端不支持类型]";
    }
}

NSAttributedString IDMessageUtility::getChatReminderMessage(const ATMessageItem& message, const std::string& name) {
    if (message.msgType == ATMessageItem::kTypeImage)
        return NSAttributedString(name + ":图片");
    if (message.msgType == ATMessageItem::kTypeVoice)
        return NSAttributedString(name + ":语音");
    // The prefix goes in at index 0, in front of the content, and carries the 14 point font
    // itself. Name "Li" with content "hi" reads "Li:hi".
    NSAttributedString text(message.content);
    NSAttributes font;
    font.font = UIFont::systemFontOfSize(14);
    text.insertAttributedString(NSAttributedString(name + ":", font), 0);
    return text;
}

std::string IDMessageUtility::createGuidString(const std::string& text, const std::string& msgType,
                                               std::int64_t contactId) {
    // Time is cut to whole milliseconds, so calls close together can share it. The sequence number
    // at the end of the source tells them apart, and fetch_add hands each thread a different one
    // without a lock.
    auto ms = static_cast<std::uint64_t>(Clock::wallTimeNow() * 1000.0);
    std::string source = std::to_string(ATCurrentAccountSource::currentUid()) + "_" + std::to_string(contactId) +
                         "_3_" + msgType + "_" + std::to_string(ms) + "_" + text + "_" +
                         std::to_string(g_guidSequence.fetch_add(1));
    return Hash(source);
}

std::string IDMessageUtility::createHashName(const std::string& name) {
    if (!name.empty())
        return ATUdpFileTaskManager::createHashName(name);
    // The digest of "<time>_" (the time with six decimals). Another name asked for at the same time (the clock has
    // not moved) gets a count after it, so two names are never equal and a file never overwrites another.
    const std::string time = sixDecimals(Clock::wallTimeNow());
    std::string source = time + "_";
    {
        // Comparing the time and raising the count must happen under one lock, or two threads
        // could take the same count. Three calls at one time T hash "T_", "T_#1" and "T_#2"; a
        // call at a new time starts again without a count.
        UnnamedNames& names = unnamedNames();
        std::lock_guard lock(names.mutex);
        if (time == names.lastTime) {
            source += "#" + std::to_string(++names.repeats);
        } else {
            names.lastTime = time;
            names.repeats = 0;
        }
    }
    // The digest has 32 hex digits, so dropping 20 leaves the last twelve. The name ends in a bare
    // "." because there is no extension to add.
    return Hash(source).substr(20) + ".";
}

IDMessageUtility::SizePair IDMessageUtility::reSizeImageShow(double width, double height) {
    // Height is settled first, into 80 to 120, and then width is capped at 165, which may push the
    // height below 80 again. 400 by 300 becomes 160 by 120, while 1000 by 100 keeps its height in
    // the first step and ends as 165 by 16.5.
    double w = width, h = height;
    if (h > 120) {
        w = 120.0 / h * w;
        h = 120;
    } else if (h <= 80) {
        w = 80.0 / h * w;
        h = 80;
    }
    if (w > 165) {
        h = h * (165.0 / w);
        w = 165;
    }
    // A height of zero makes the scale above infinite. With a positive width that ends as 165 by
    // 10; with a zero width it gives NaN, which std::max passes through because it is the first
    // argument, so the finite checks must follow.
    w = std::max(w, 10.0);
    h = std::max(h, 10.0);
    if (!std::isfinite(w))
        w = 10;
    if (!std::isfinite(h))
        h = 10;
    return {sixDecimals(w), sixDecimals(h)};
}

IDMessageUtility::SizePair IDMessageUtility::calculateCellImageSizeWithSizeContent(const std::string& content) {
    auto pair = imageJsonDataParserSize(content);
    if (!pair)
        return {"100", "100"};
    // Text that is no number reads as 0. The negated comparisons below also catch NaN, so such
    // sizes, like content that can't be parsed, get the 100 by 100 default.
    double w = std::strtod((*pair)[0].c_str(), nullptr);
    double h = std::strtod((*pair)[1].c_str(), nullptr);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return {"100", "100"};
    // Extreme shapes are cut to a milder ratio before scaling, so they don't shrink to a sliver.
    // 100 by 1000 is sized as 100 by 200 and gives 60 by 120; 1000 by 100 is sized as 400 by 100
    // and gives 165 by 41.25.
    if (3 * w < h)
        return reSizeImageShow(w, 2 * w);
    if (4 * h < w)
        return reSizeImageShow(4 * h, h);
    return reSizeImageShow(w, h);
}

namespace {

IDMessageUtility::SizePair videoSize(std::int64_t w, std::int64_t h) {
    CGRect screen = UIScreen::mainScreen().bounds();
    const double S = screen.size.width, T = screen.size.height;
    // The default is 17/25 of the screen width, in a 4 to 3 shape and whole numbers: a width of
    // 375 gives 255 by 191.
    const auto W0 = static_cast<std::int64_t>(S * 17 / 25);
    const std::int64_t H0 = W0 * 3 / 4;
    auto fallback = IDMessageUtility::SizePair{std::to_string(W0), std::to_string(H0)};
    if (w == 0 || h == 0)
        return fallback;
    double fw = static_cast<double>(w), fh = static_cast<double>(h);
    if (w >= 1 && h >= 1) {
        // Landscape videos are held to half the screen width, the others to a third of its height;
        // smaller ones keep their size. On a 375 wide screen 1920 by 1080 becomes 187.5 by 105.47
        // and is cut to 187 by 105. The dependent side must be computed before the limiting side
        // is overwritten.
        if (fw > fh && fw > S * 0.5) {
            fh = (S * 0.5) / fw * fh;
            fw = S * 0.5;
        } else if (fw <= fh && fh > T / 3) {
            fw = (T / 3) / fh * fw;
            fh = T / 3;
        }
    }
    auto rw = static_cast<std::int64_t>(fw), rh = static_cast<std::int64_t>(fh);
    // Negative sizes skip the scaling and end here, as do very flat videos: 4000 by 10 on that
    // screen scales to a height of 0.47, which truncates to 0.
    if (rh < 1 || rw <= 0)
        return fallback;
    return {std::to_string(rw), std::to_string(rh)};
}

std::int64_t truncatedNumber(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    // Converting a double outside the integer's range is undefined, so the bounds are tested
    // before the cast. The 0 returned for such values makes videoSize choose its default.
    if (!std::isfinite(value) || value > 1e15 || value < -1e15)
        return 0;
    return static_cast<std::int64_t>(value);
}

} // namespace

IDMessageUtility::SizePair IDMessageUtility::calculateCellVideoSizeWithContent(const std::string& content) {
    // Empty or unreadable content is passed on as 0 by 0, so both kinds of caller share the one
    // default in videoSize.
    auto pair = content.empty() ? std::nullopt : imageJsonDataParserSize(content);
    if (!pair)
        return videoSize(0, 0);
    return videoSize(truncatedNumber((*pair)[0]), truncatedNumber((*pair)[1]));
}

IDMessageUtility::SizePair IDMessageUtility::calculateCellVideoSizeWithMessage(const ATMessageItem& message) {
    return videoSize(message.width, message.height);
}

std::string IDMessageUtility::resizeImageSizeWithImageUrl(const std::string& url, std::int64_t quality) {
    return ATMessageThumbnailURL::resizeImageSizeWithImageUrl(url, quality);
}

std::string IDMessageUtility::resizeGifImageWithUrl(const std::string& url) {
    return ATMessageThumbnailURL::resizeGifImageWithUrl(url);
}

std::string IDMessageUtility::judgeImageUrl(const IDEmoji& emoji) {
    errno = 0;
    // Text without a leading number reads as 0 and keeps the original address; a number too large
    // for the type is clamped to the maximum and takes the reduced one. The limit is inclusive
    // from 5242880.
    long long size = std::strtoll(emoji.emojiSize.c_str(), nullptr, 10);
    if (size > 5242879) {
        // Only a copy is lower-cased for the test. The address passed on keeps its case, since
        // paths on a server may be case-sensitive.
        if (endsWith(lowercase(emoji.emojiURL), ".gif"))
            return resizeGifImageWithUrl(emoji.emojiURL);
        return resizeImageSizeWithImageUrl(emoji.emojiURL, 0);
    }
    return emoji.emojiURL;
}

bool IDMessageUtility::isImageMessage(const ATMessageItem& message) {
    // Judged by the file name's ending, not by msgType, so a message of any type named "A.PNG"
    // counts and an image message without a file name doesn't.
    std::string name = lowercase(message.filename);
    for (const char* ext : {".png", ".gif", ".jpg", ".jpeg"}) {
        if (endsWith(name, ext))
            return true;
    }
    return false;
}

bool IDMessageUtility::writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data) {
    auto& fm = NSFileManager::defaultManager();
    auto slash = path.find_last_of('/');
    // The folder is created first, so the first save into a new folder can succeed. Its own result
    // is dropped because the write decides what is returned.
    if (slash != std::string::npos)
        (void)fm.createDirectoryAtPath(path.substr(0, slash));
    return fm.writeAtomically(path, data).ok();
}

std::string IDMessageUtility::saveImageData(const std::vector<std::uint8_t>& data, const std::string& name) {
    return saveInto(ATFileManagerHelper::imageDirectoryPathOfCurrentUser(), data, name);
}

std::string IDMessageUtility::saveSmallImageData(const std::vector<std::uint8_t>& data, const std::string& name) {
    return saveInto(ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser(), data, name);
}

std::string IDMessageUtility::saveTempImageData(const std::vector<std::uint8_t>& data, const std::string& name) {
    return saveInto(ATFileManagerHelper::tmpDirectoryPathOfCurrentUser(), data, name);
}

UIImagePtr IDMessageUtility::readLocalImageCacheWithFilename(const std::string& name) {
    // The name is joined to a folder path below, so names that could lead out of the folder are
    // refused, matching what safeFileName won't store.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    if (auto image = ATFileManagerHelper::readFileAtPathAsImage(
            ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() + "/" + name))
        return image;
    return ATFileManagerHelper::readFileAtPathAsImage(ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" +
                                                      name);
}

std::int64_t IDMessageUtility::calculateVoiceSize(const std::string& path) {
    auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
    // -1 marks a size that couldn't be read and stays distinct from the 0 of an empty file.
    if (!size)
        return -1;
    return static_cast<std::int32_t>(size.value());
}

std::vector<IDMessageSplitItem> IDMessageUtility::splitMessageContentWithInputText(const NSAttributedString& text) {
    std::vector<IDMessageSplitItem> items;
    std::u16string buffer;
    const auto& utf16 = text.utf16();
    // Called before each attachment and once at the end, and it adds a plain item even when the
    // buffer is empty. N attachments therefore give 2N + 1 items, with plain text at every even
    // index: a lone emoji gives "", the emoji, "".
    auto flush = [&] {
        IDMessageSplitItem plain;
        plain.messageSplitType = 0;
        plain.content = Utf16::toUtf8(buffer);
        items.push_back(std::move(plain));
        buffer.clear();
    };
    text.enumerateAttributes({0, text.length()}, [&](const NSAttributes& attributes, NSRange range) {
        auto attachment = std::dynamic_pointer_cast<IDTextAttachment>(attributes.attachment);
        if (!attachment) {
            // Runs differing only in style are joined here into one plain item. Ranges count
            // UTF-16 units, so the text stays in UTF-16 until flush converts it.
            buffer.append(utf16, range.location, range.length);
            return;
        }
        // Each character of the run is one attachment.
        for (std::size_t i = 0; i < range.length; ++i) {
            flush();
            IDMessageSplitItem item;
            if (attachment->type == IDTextAttachment::kTypeMention) {
                item.messageSplitType = 10;
                // The mention's parameters are whatever the picker stored: only text values count.
                auto textOf = [&](const char* key) -> std::string {
                    const auto& p = attachment->atParamer;
                    if (!p.is_object())
                        return "";
                    auto it = p.find(key);
                    return it != p.end() && it->is_string() ? it->get<std::string>() : "";
                };
                item.atUid = textOf("UID");
                item.atName = textOf("NAME");
            } else {
                item.messageSplitType = 2;
                // The prefix is four characters; a shorter name gives an empty emoji name.
                std::u16string name = Utf16::fromUtf8(attachment->emojiFileName);
                item.content = name.size() > 4 ? Utf16::toUtf8(name.substr(4)) : "";
            }
            items.push_back(std::move(item));
        }
    });
    flush();
    return items;
}

std::string IDMessageUtility::factoryMessageContentWithSplitItems(const std::vector<IDMessageSplitItem>& items) {
    std::string content;
    for (const auto& item : items) {
        switch (item.messageSplitType) {
            case 0:
                // Typed text goes in as it is, with no JSON around it and no separator. "hi"
                // followed by an emoji named "smile" gives hi{"type":"2","msg":"smile"}.^|
                content += item.content;
                break;
            case 2:
                content += pieceJson({{"type", "2"}, {"msg", item.content}}) + kPieceSeparator;
                break;
            case 10:
                content += pieceJson({{"type", "10"}, {"uid", item.atUid}, {"name", item.atName}}) + kPieceSeparator;
                break;
            case 9:
                // splitMessageContentWithInputText yields only types 0, 2 and 10, so an item of
                // this type has to be added by the caller. Fields left empty are missing from the
                // piece.
                content += pieceJson({{"type", "9"},
                                      {"uid", item.atUid},
                                      {"id", item.applyMsgid},
                                      {"time", item.applyTime},
                                      {"msg", item.content}}) +
                           kPieceSeparator;
                break;
            default:
                break;
        }
    }
    return content;
}

std::string IDMessageUtility::factoryMessageContentWithAttributedStr(const NSAttributedString& text) {
    return factoryMessageContentWithSplitItems(splitMessageContentWithInputText(text));
}

std::string IDMessageUtility::factoryMessageContentWithText(const std::string& text) {
    return pieceJson({{"type", "0"}, {"msg", text}}) + kPieceSeparator;
}

void IDMessageUtility::returnChatWordsMessageJson(std::string* string, const std::string& text,
                                                  const std::string& type) {
    // A null target, empty text or empty type leaves the string untouched. Otherwise the piece is
    // appended, so repeated calls build up one content string.
    if (!string || text.empty() || type.empty())
        return;
    *string += pieceJson({{"type", type}, {"msg", text}}) + kPieceSeparator;
}

std::string IDMessageUtility::imageJsonDataSizeWithWight(std::int32_t width, std::int32_t height) {
    // Both pieces have the same type, so the order is the format: width first, then height, as
    // imageJsonDataParserSize expects.
    return pieceJson({{"type", "3"}, {"msg", std::to_string(width)}}) + kPieceSeparator +
           pieceJson({{"type", "3"}, {"msg", std::to_string(height)}}) + kPieceSeparator;
}

std::optional<IDMessageUtility::SizePair> IDMessageUtility::imageJsonDataParserSize(const std::string& content) {
    // Cutting at the closing brace plus separator keeps a bare ".^|" inside a value from splitting
    // a piece, but it removes the brace, which is put back before parsing. The content for 120 by
    // 80 gives two cut objects and an empty rest, then "120" and "80".
    auto parts = splitAll(content, "}.^|");
    if (parts.size() < 2)
        return std::nullopt;
    SizePair pair;
    for (int i = 0; i < 2; ++i) {
        auto object = at_JSONObject(parts[static_cast<std::size_t>(i)] + "}");
        if (!object)
            return std::nullopt;
        pair[static_cast<std::size_t>(i)] = stringOf(*object, "msg");
        if (pair[static_cast<std::size_t>(i)].empty())
            return std::nullopt;
    }
    return pair;
}

std::optional<std::string> IDMessageUtility::exchangeMessageContentWithDeleteApplyMsg(const std::string& content) {
    // Empty input gives no value, whereas content made only of quotes gives an empty string, so
    // callers can tell the two apart.
    if (content.empty())
        return std::nullopt;
    std::string result;
    for (const auto& part : splitAll(content, kPieceSeparator)) {
        if (part.empty())
            continue;
        // Parts that don't parse, such as raw typed text, are kept unchanged. Each kept part gets
        // a separator, so "hi" comes back as "hi.^|".
        auto object = at_JSONObject(part);
        if (object && ATMessageTextSegments::isQuote(*object))
            continue;
        result += part + kPieceSeparator;
    }
    return result;
}

std::string IDMessageUtility::parserXMLContentToJson(const std::string&) {
    return "";
}

bool IDMessageUtility::isBetweenFromHour(std::int64_t fromHour, std::int64_t toHour) {
    NSDateFormatter formatter;
    formatter.setDateFormat("HH");
    std::int64_t hour = std::strtoll(formatter.stringFromDate(NSDate::date()).c_str(), nullptr, 10);
    // The end hour is excluded: 9 and 18 match from 09:00 to 17:59. The start must be below the
    // end for any hour to match.
    return fromHour <= hour && hour < toHour;
}

void IDMessageUtility::installChatListDigest() {
    // The lambda captures nothing, so it can be kept and called long after this function returns.
    ATChatListDBHelper::setMessageDigest([](const ATMessageItem& m) { return displayMessageTextContent(m); });
}

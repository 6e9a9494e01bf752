// The bracketed labels that stand for a message of each kind.
#include "Classes/Model/ATMessageDigest.h"

#include "Classes/Model/ATMessageItem.h"

// Picks the one-line text from msgType alone: type 5 gives "[语音]" even when content is filled, and
// type 7, which has no case, gives the fallback. Text and tips return content unshortened,
// possibly empty.
std::string ATMessageTypeDigest(const ATMessageItem& message) {
    switch (message.msgType) {
        case ATMessageItem::kTypeText:
        case ATMessageItem::kTypeTip:
            return message.content;
        case ATMessageItem::kTypeImage:
            return "[图片]";
        case ATMessageItem::kTypeLocation:
            return "[地理位置]";
        case ATMessageItem::kTypeVoice:
            return "[语音]";
        case ATMessageItem::kTypeFile:
            return "[文件]";
        case ATMessageItem::kTypeVideo:
            return "[短视频]";
        default:
            return "未解析的消息类型";
    }
}

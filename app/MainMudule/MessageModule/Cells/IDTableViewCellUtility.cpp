// Row classes, heights, display sizes and file texts.
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfFileCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfGifImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfMapCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfTextCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVideoCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

// Looks at the last four bytes without regard to case: "A.GIF" passes, "gif" does not. The length
// check comes first because size() - 4 would wrap around for shorter names.
bool endsWithGif(const std::string& name) {
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (auto& c : tail)
        c = char(std::tolower((unsigned char)c));
    return tail == ".gif";
}

// The difference of 18 appears again in heightForRowWithMessage as 174 - 156 for locations and as
// `extra` for voice rows. The three have to change together.
double topMargin(const ATMessageItem& m, std::int64_t chatType) {
    return chatType == 2 && !m.isMyMsg ? 26 : 8;
}

// Every bubble row: its class name (which is its reuse identifier) and how a new one is made.
struct RowKind {
    const char* className;
    std::shared_ptr<IDBaseMessageCell> (*make)(const std::string& reuseIdentifier);
};

// Gives each row class a plain function with one common signature, so the table below can hold its
// address as a constant.
template <class Cell>
std::shared_ptr<IDBaseMessageCell> makeRow(const std::string& reuseIdentifier) {
    return IDBaseMessageCell::make<Cell>(reuseIdentifier);
}

// Has to hold every name cellClassNameForMessage returns except "IDBaseMessageCell". A name
// without an entry ends up as a plain base row in makeCell.
constexpr RowKind kRowKinds[] = {
    {"IDMessageOfTextCell", &makeRow<IDMessageOfTextCell>},
    {"IDMessageOfImageCell", &makeRow<IDMessageOfImageCell>},
    {"IDMessageOfGifImageCell", &makeRow<IDMessageOfGifImageCell>},
    {"IDMessageOfMapCell", &makeRow<IDMessageOfMapCell>},
    {"IDMessageOfFileCell", &makeRow<IDMessageOfFileCell>},
    {"IDMessageOfVideoCell", &makeRow<IDMessageOfVideoCell>},
    {"IDMessageOfVoiceCell", &makeRow<IDMessageOfVoiceCell>},
};

} // namespace

std::string IDTableViewCellUtility::cellClassNameForMessage(const ATMessageItem& m) {
    switch (m.msgType) {
        case ATMessageItem::kTypeImage:
            // The file name alone decides between the two rows, not the picture data.
            return endsWithGif(m.filename) ? "IDMessageOfGifImageCell" : "IDMessageOfImageCell";
        case ATMessageItem::kTypeLocation:
            return "IDMessageOfMapCell";
        case ATMessageItem::kTypeFile:
            return "IDMessageOfFileCell";
        case ATMessageItem::kTypeVideo:
            return "IDMessageOfVideoCell";
        case ATMessageItem::kTypeVoice:
            return "IDMessageOfVoiceCell";
        case ATMessageItem::kTypeText:
            return "IDMessageOfTextCell";
        default:
            return "IDBaseMessageCell";
    }
}

std::shared_ptr<IDBaseMessageCell> IDTableViewCellUtility::makeCell(const std::string& n) {
    for (const RowKind& kind : kRowKinds) {
        if (n == kind.className)
            return kind.make(n);
    }
    // The fallback carries the base identifier rather than the name asked for, so the row is not
    // queued under a class it does not have.
    return IDBaseMessageCell::make<IDBaseMessageCell>("IDBaseMessageCell");
}

// The cast gives null both for an empty queue and for a queued row of another type, and in either
// case a new row is made. The row comes back unconfigured or still showing its old message, so the
// caller has to configure it.
std::shared_ptr<IDBaseMessageCell>
IDTableViewCellUtility::dequeueReusableIDMessageCellWithMessage(const ATMessageItemPtr& message, NSIndexPath,
                                                                UITableView& tableView) {
    std::string name = message ? cellClassNameForMessage(*message) : "IDBaseMessageCell";
    if (auto queued = std::dynamic_pointer_cast<IDBaseMessageCell>(tableView.dequeueReusableCellWithIdentifier(name)))
        return queued;
    return makeCell(name);
}

CGSize IDTableViewCellUtility::displaySize(const ATMessageItem& m) {
    CGSize screen = UIScreen::mainScreen().bounds().size;
    double w = std::trunc(screen.width * 17 / 25);
    // On a screen 375 wide this is 255 x 191. It serves messages without usable dimensions.
    CGSize fallback{w, std::trunc(w * 3 / 4)};
    if (m.width < 1 || m.height < 1)
        return fallback;
    double pw = m.width, ph = m.height;
    double rw = pw, rh = ph;
    // On a 375 x 667 screen, 1000 x 500 becomes 187.5 x 93.75 and then 187 x 93, and 600 x 1200
    // becomes 111 x 222. Only the longer side needs a limit, since the other one is never larger.
    if (pw > ph && pw > screen.width / 2) {
        rw = screen.width / 2;
        rh = ph * rw / pw;
    } else if (ph >= pw && ph > screen.height / 3) {
        rh = screen.height / 3;
        rw = pw * rh / ph;
    }
    rw = std::trunc(rw);
    rh = std::trunc(rh);
    // Very narrow pictures can lose a side to truncation: 10000 x 20 scales to a height of 0.375,
    // which becomes 0, and a row needs a visible picture.
    if (rw <= 0 || rh <= 0)
        return fallback;
    return {rw, rh};
}

int IDTableViewCellUtility::maxTextWidth() {
    return int(std::trunc(UIScreen::mainScreen().bounds().size.width - 5 - 73 - 8 - 40 - 12 - 15));
}

// Measures a text once per font size and width. The cache is shared by all callers and has no
// lock, which is why it relies on the main-thread rule.
CGSize IDTableViewCellUtility::sizeCacheWithFont(double fontSize, const std::string& text, int maxWidth) {
    if (text.empty())
        return CGSizeZero;
    // Keyed by the text, width and size themselves: every row height asks here, so no key text is formatted.
    struct Key {
        std::string text;
        int maxWidth;
        double fontSize;
        // Equality compares all three fields, so a hash collision costs time but never returns the
        // size of another text.
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<std::string>()(k.text);
            h ^= std::hash<int>()(k.maxWidth) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h ^= std::hash<double>()(k.fontSize) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            return h;
        }
    };
    static std::unordered_map<Key, CGSize, KeyHash> cache;
    Key key{text, maxWidth, fontSize};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    CGSize s = MLEmojiLabel::measuredSizeOfText(text, fontSize, maxWidth);
    // Emptied as a whole once it has passed 20000 entries, which bounds the memory without
    // tracking use. This happens after measuring and before the insert, so the new entry survives.
    if (cache.size() > 20000)
        cache.clear();
    cache.emplace(std::move(key), s);
    return s;
}

std::string IDTableViewCellUtility::displayTextOfMessage(const ATMessageItem& m) {
    return IDMessageCellContent::readableText(m.content);
}

double IDTableViewCellUtility::tipRowHeight(const std::string& tip) {
    if (tip.empty())
        return 48;
    double screenW = UIScreen::mainScreen().bounds().size.width;
    double icon = UIImage::imageNamed("icon_message_cell_redPacket_logo")->size().width;
    // The text width left by the constraints of IDOtherMessageOfRedPacketCell. The icon counts
    // although tips hide it.
    double width = screenW - 30 - 15 - icon - 5 - 8;
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(12);
    CGRect r = NSAttributedString(tip, a).boundingRectWithSize({std::max(width, 1.0), CGFLOAT_MAX_VALUE},
                                                               NSStringDrawingUsesLineFragmentOrigin);
    // One line keeps 48; every further line adds its height.
    double oneLine = UIFont::systemFontOfSize(12).lineHeight();
    // With a line height of 14.3, three lines measure 42.9, which gives 48 + 43 - 15 = 76.
    return std::max(48.0, 48 + std::ceil(r.size.height) - std::ceil(oneLine));
}

// The category comes before the message type, because time and tip rows are no bubbles and have
// fixed or text-based heights of their own.
double IDTableViewCellUtility::heightForRowWithMessage(const ATMessageItem& m, std::int64_t chatType,
                                                       const IDMessageCellContext& context) {
    const auto category = m.categoryType();
    if (category == 1)
        return 48;
    if (category == 2)
        return tipRowHeight(m.content);
    const double P = topMargin(m, chatType);
    const bool otherInGroup = chatType == 2 && !m.isMyMsg;
    switch (m.msgType) {
        case ATMessageItem::kTypeImage:
            return displaySize(m).height + P + 12 + 4;
        case ATMessageItem::kTypeVideo:
            return std::trunc(displaySize(m).height) + P;
        case ATMessageItem::kTypeLocation:
            // The top margin is already contained in these two numbers, so P is not added.
            return otherInGroup ? 174 : 156;
        case ATMessageItem::kTypeFile:
            return 80;
        case ATMessageItem::kTypeVoice: {
            double extra = otherInGroup ? 18 : 0;
            switch (m.voiceTranslateStatus) {
                case 0:
                    return 60 + extra;
                // These states show a box of fixed height, 38 on top of the 60 of the bare voice
                // row.
                case 1:
                case 3:
                case 4:
                    return 98 + extra;
                // Status 2 and unlisted ones are measured by the converted text. A text 40 high
                // gives 40 + 60 + 38 = 138, or 156 for another member in a group.
                default: {
                    double w = std::trunc(UIScreen::mainScreen().bounds().size.width - 121 - 24);
                    return sizeCacheWithFont(16, m.voiceTranslateText, int(w)).height + 60 + extra + 38;
                }
            }
        }
        case ATMessageItem::kTypeText: {
            const int W = maxTextWidth();
            double t = sizeCacheWithFont(16, displayTextOfMessage(m), W).height;
            std::string quote =
                IDMessageCellContent::quoteText(m.content, chatType == 2 ? m.chatId : 0, context.displayName);
            if (!quote.empty())
                t += sizeCacheWithFont(16, quote, W).height + 2;
            // The bubble is at least 40 high. With P = 8, a text of 20 gives 40 + 8 + 12 = 60 and
            // a text of 60 gives 72 + 8 + 12 = 92.
            return std::max(t + 12, 40.0) + P + 12;
        }
        default:
            return 0.01;
    }
}

// Steps by 1024 with two decimals above plain bytes: 1023 gives "1023B" and 1536 gives "1.50KB".
// The unit is chosen before rounding, so 1048575 reads "1024.00KB".
std::string IDTableViewCellUtility::translateDisplayFileSize(std::int64_t n) {
    char buf[64];
    if (n < 1024)
        std::snprintf(buf, sizeof buf, "%lldB", static_cast<long long>(n));
    else if (n < 1048576)
        std::snprintf(buf, sizeof buf, "%.2fKB", double(float(n) * (1.0f / 1024)));
    else
        std::snprintf(buf, sizeof buf, "%.2fM", double(float(n) * (1.0f / 1048576)));
    return buf;
}

// My own messages are judged by their send status, received ones by whether the file is on disk.
// For those the message's own path is tried first, then the path built from the file's URL and
// bare name.
std::optional<std::string> IDTableViewCellUtility::backtrackFileSendState(const ATMessageItem& m) {
    if (m.isMyMsg) {
        switch (m.status) {
            case 0:
                return "发送成功";
            case 1:
                return "发送失败";
            case 2:
                return "发送中";
            case 3:
                return "排队中";
            default:
                return std::nullopt;
        }
    }
    if (ATFileManagerHelper::existsItemAtPath(m.filepath()))
        return "已下载";
    return ATFileManagerHelper::existsItemAtPath(ATFileManagerHelper::filePathOfCurrentUserWithFileurl(
               m.fileurl, IDMessageCellContent::bareFileName(m.filename)))
               ? "已下载"
               : "未下载";
}

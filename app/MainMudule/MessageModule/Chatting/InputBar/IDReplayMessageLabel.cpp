// Reply row: look and introduction text.
#include "MainMudule/MessageModule/Chatting/InputBar/IDReplayMessageLabel.h"

#include "Classes/Model/ATMessageTextSegments.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceItemCell.h"
#include "foundation/NSRegularExpression.h"
#include "foundation/Utf16.h"

#include <algorithm>

namespace {

// The text with each listed face token drawn as its picture, one character tall.
NSAttributedString withFacePictures(const std::string& text, const UIFont& font) {
    // Both statics are built on the first call and kept, so a face list that changes later is not
    // picked up here.
    static const std::vector<std::string> faces = IDEmojiDataManager::faceTokensFromBundle();
    // The pattern only finds candidates, brackets around letters, digits or Chinese characters;
    // the list check in the loop decides which of them are faces.
    static const auto pattern = NSRegularExpression::regularExpressionWithPattern("\\[[a-zA-Z0-9\\u4e00-\\u9fa5]+\\]");
    NSAttributes plain;
    plain.font = font;
    NSAttributedString out(text, plain);
    if (!pattern)
        return out;
    auto matches = pattern->matchesInString(text);
    const double side = std::round(font.lineHeight());
    // Runs from the last match to the first because each picture shrinks its token to one unit. In
    // "a[ab][cd]" the tokens start at 1 and 5; replacing the first one first would move the second
    // to 2 and leave its range stale.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const NSRange r = it->range();
        const std::string token = Utf16::substring(text, r);
        if (std::find(faces.begin(), faces.end(), token) == faces.end())
            continue;
        // Each bracket is one byte, so trimming by bytes is right even when the name between them
        // is Chinese.
        auto picture = IDEmojiFaceItemCell::facePicture(token.substr(1, token.size() - 2));
        if (!picture)
            continue;
        // The font's descender is negative, which drops the picture's bottom edge below the
        // baseline to line up with the text.
        auto attachment = NSTextAttachment::create(picture, CGRectMake(0, font.descender(), side, side));
        out.replaceCharactersInRange(r, NSAttributedString::attributedStringWithAttachment(attachment));
    }
    return out;
}

} // namespace

IDReplayMessageLabel::IDReplayMessageLabel(CGRect frame) : UILabel(frame) {
    setFont(UIFont::systemFontOfSize(14));
    setTextColor(UIColor::colorWithRed(128 / 255.0, 128 / 255.0, 128 / 255.0, 1));
    const UIColor background = UIColor::colorWithRed(247 / 255.0, 247 / 255.0, 247 / 255.0, 1);
    setBackgroundColor(background);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(background);
    layer().setCornerRadius(7);
    layer().setMasksToBounds(true);
    setNumberOfLines(1);
    setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    // A UILabel ignores touches by default; without this the row could not be tapped.
    setUserInteractionEnabled(true);
}

std::string IDReplayMessageLabel::introductionOf(const ATMessageItem& m) {
    switch (m.msgType) {
        case 0:
            return ATMessageTextSegments::readableText(m.content);
        case 3:
            return "[图片]";
        case 4:
            return "“[地图]" + m.content;
        case 5:
            return "[语音]";
        case 6:
            return "“[文件]" + m.filename;
        case 8:
            return "[短视频]";
        case 120:
            return m.content;
        default:
            return "[客户端不支持类型]";
    }
}

// A null message empties the row. contentS_ keeps the plain text with its face tokens, while the
// label shows the pictures, sized from the font set at this moment.
void IDReplayMessageLabel::setMessage(const std::shared_ptr<ATMessageItem>& message) {
    message_ = message;
    contentS_ = message ? introductionOf(*message) : std::string();
    setAttributedText(withFacePictures(contentS_, font()));
}

std::string IDReplayMessageLabel::contentS() const {
    if (contentS_.empty())
        return contentS_;
    // Drop the first code point, never half of one.
    std::size_t at = 0;
    // Moves `at` past one whole code point: “ takes three bytes, so “[文件]a.txt gives [文件]a.txt.
    Utf16::decodeNext(contentS_, at);
    return contentS_.substr(at);
}

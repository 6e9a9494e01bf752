// The text box's attachments: bounds by kind, archives, mention chips and the plain-text copy.
#include "MainMudule/MessageModule/Chatting/InputBar/IDAttributedTextView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/NSMutableAttributedString+IDTextAttachment.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controls/UIPasteboard.h"

#include <gtest/gtest.h>

TEST(IDTextAttachmentTest, BoundsFollowTheKindAndTheLineHeight) {
    struct Case {
        std::int64_t type;
        CGRect bounds;
    } cases[] = {{0, CGRectMake(0, -10, 25, 25)},
                 {1, CGRectMake(0, -4, 20, 20)},
                 {2, CGRectMake(0, -4, 33, 20)},
                 {7, CGRectZero}};
    // One width of 33 and one 90 by 90 image go into every case, so only kind 2 coming out 33 wide
    // shows which kind reads the width. Kind 7 stands for a kind with no rule and must give an
    // empty rectangle.
    for (const auto& c : cases) {
        auto a = IDTextAttachment::initWithType(c.type);
        a->width = 33;
        a->image = UIImage::imageWithCGImage(CGImage::create(90, 90)); // the image size never matters
        EXPECT_EQ(a->attachmentBoundsForTextContainer(nullptr, CGRectMake(0, 0, 300, 20), {12, 3}, 0), c.bounds);
        // Asking for the bounds also stores this frame as a side effect. Its origin is the glyph
        // position as passed in, without the downward shift: kind 0 has bounds starting at y -10,
        // yet its frame is 12, 3, 25, 25.
        EXPECT_EQ(a->gifEmojiFrame, CGRectMake(12, 3, c.bounds.size.width, c.bounds.size.height));
    }
}

TEST(IDTextAttachmentTest, ArchiveKeepsNameAndFrameAndForgetsKindAndMention) {
    auto a = IDTextAttachment::initWithType(2);
    a->emojiFileName = "emo_微笑";
    a->gifEmojiFrame = CGRectMake(1, 2, 25, 25);
    // The kind, mention and width all get non-default values first, so the 0, 0 and null read back
    // below can only mean that the archive drops them.
    a->atParamer = {{"UID", "9"}, {"NAME", "张三"}};
    a->width = 40;
    auto back = std::dynamic_pointer_cast<IDTextAttachment>(
        NSTextAttachment::unarchiveAttachmentWithData(NSTextAttachment::archivedDataWithAttachment(*a)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->emojiFileName, "emo_微笑");
    EXPECT_EQ(back->gifEmojiFrame, CGRectMake(1, 2, 25, 25));
    EXPECT_EQ(back->type, 0);
    EXPECT_EQ(back->width, 0);
    EXPECT_TRUE(back->atParamer.is_null());
}

TEST(IDTextAttachmentTest, MentionChipsReplaceTheTypedAtAndCopyAsPlainText) {
    // Fixed text measurements make the chip width below an exact number, 7.5 + 30 = 37.5 at size
    // 15.
    FixedTextScope scope;
    NSMutableAttributedString s = NSAttributedString_attributedStringWithString("abcd@ef", 15);
    // The location 5 is the caret just after the "@". One character leaves and one attachment
    // character enters, so the length stays 7.
    attachATContent(s, {{"UID", "9"}, {"NAME", "张三"}}, 5, IDTextAttachment::kTypeMention, true);
    ASSERT_EQ(s.length(), 7u);
    EXPECT_EQ(s.utf16()[4], NSAttachmentCharacter); // the "@" at index 4 made way for the chip
    auto chip = std::dynamic_pointer_cast<IDTextAttachment>(s.attributesAtIndex(4).attachment);
    ASSERT_NE(chip, nullptr);
    EXPECT_NE(chip->image, nullptr);
    EXPECT_DOUBLE_EQ(chip->width, 0.5 * 15 + 15 * 2); // "@" and two ideographs; the trailing space hangs
    attachImageNamed(s, "微笑", IDTextAttachment::kTypeFace);
    // With no name in the dictionary the chip copies as a bare "@", the last character of the full
    // plain text below.
    attachATContent(s, {}, 100, IDTextAttachment::kTypeMention, true); // past the end: appended, nothing replaced
    EXPECT_EQ(s.length(), 9u);

    auto view = IDAttributedTextView::create(CGRectMake(0, 0, 200, 40));
    view->setAttributedText(s);
    UIPasteboard::generalPasteboard().setString("kept");
    view->setSelectedRange({3, 0});
    view->copy(); // nothing selected: the pasteboard stays
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "kept");
    // Four units are selected but six characters are copied, because the chip takes one unit and
    // expands to "@张三".
    view->setSelectedRange({2, 4}); // "cd", the chip, "e"
    view->copy();
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "cd@张三e");
    EXPECT_EQ(IDAttributedTextView::plainTextOf(s), "abcd@张三ef微笑@");

    // A stand-in next responder takes over the chain and the edit actions.
    auto stand = std::make_shared<UIResponder>();
    EXPECT_TRUE(view->canPerformAction("copy:"));
    view->inputNextResponder = stand;
    EXPECT_EQ(view->nextResponder(), stand.get());
    EXPECT_FALSE(view->canPerformAction("copy:"));
}

TEST(IDTextAttachmentTest, SystemFontStrings) {
    auto s = NSAttributedString_attributedStringWithString("换行", 14, 4);
    EXPECT_EQ(s.attributesAtIndex(0).font, UIFont::systemFontOfSize(14));
    ASSERT_TRUE(s.attributesAtIndex(0).paragraphStyle);
    EXPECT_EQ(s.attributesAtIndex(0).paragraphStyle->lineSpacing, 4);
    EXPECT_EQ(s.attributesAtIndex(0).paragraphStyle->lineBreakMode, NSLineBreakMode::byCharWrapping);
    EXPECT_EQ(NSAttributedString_attributedStringWithString("", 15).length(), 0u);
}

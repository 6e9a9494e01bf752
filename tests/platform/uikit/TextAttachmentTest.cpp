// Attachments that size themselves per line and archive under their class key.
#include "foundation/KeyedArchive.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/TextLayout.h"

#include <gtest/gtest.h>

namespace {

// Square as tall as the line; remembers the lines it was asked about and keeps a name in its archive.
struct LineSquare : NSTextAttachment {
    std::vector<double> asked;
    std::string name;
    CGRect attachmentBoundsForTextContainer(const NSTextContainer*, CGRect line, CGPoint, std::size_t) override {
        asked.push_back(line.size.height);
        return CGRectMake(0, -2, line.size.height, line.size.height);
    }
    const char* archiveClassName() const override { return "LineSquare"; }
    void encodeWithCoder(KeyedArchiver& coder) const override {
        NSTextAttachment::encodeWithCoder(coder);
        coder.encode("name", name);
    }
    void initWithCoder(const KeyedUnarchiver& coder) override {
        NSTextAttachment::initWithCoder(coder);
        name = coder.decodeString("name").value_or("");
    }
};

} // namespace

TEST(TextAttachmentTest, EnginesAskTheAttachmentForItsBoundsAtTheLineHeight) {
    FixedTextScope scope;
    auto square = std::make_shared<LineSquare>();
    NSAttributes font;
    font.font = UIFont::systemFontOfSize(20);
    NSAttributedString s("ab", font);
    auto chip = NSAttributedString::attributedStringWithAttachment(square);
    chip.addAttributes(font, {0, 1});
    s.insertAttributedString(chip, 1);
    ASSERT_EQ(s.length(), 3u); // one character for the attachment

    auto layout = TextLayout::make(s, {});
    ASSERT_EQ(layout.lines().size(), 1u);
    // 'a' and 'b' advance 10 each in the fixed engine; the square takes the line height of the 20-pt font (24).
    EXPECT_DOUBLE_EQ(layout.lines()[0].width, 10 + 24 + 10);
    ASSERT_FALSE(square->asked.empty());
    EXPECT_DOUBLE_EQ(square->asked.front(), 24);

    // A plain attachment still takes its own bounds.
    auto plain = NSTextAttachment::create(nullptr, CGRectMake(0, 0, 7, 7));
    EXPECT_EQ(plain->boundsForLineHeight(50), CGRectMake(0, 0, 7, 7));
}

TEST(TextAttachmentTest, ArchivesComeBackAsTheRegisteredClassWithTheirFields) {
    NSTextAttachment::registerArchiveClass("LineSquare", [] { return std::make_shared<LineSquare>(); });
    LineSquare original;
    original.name = "微笑";
    original.bounds = CGRectMake(1, -2, 3, 4);
    original.image = UIImage::imageWithCGImage(CGImage::create(2, 2), 1);
    auto bytes = NSTextAttachment::archivedDataWithAttachment(original);

    auto back = std::dynamic_pointer_cast<LineSquare>(NSTextAttachment::unarchiveAttachmentWithData(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "微笑");
    EXPECT_EQ(back->bounds, CGRectMake(1, -2, 3, 4));
    ASSERT_NE(back->image, nullptr);
    EXPECT_EQ(back->image->size(), CGSizeMake(2, 2));

    // Another class key reads as a plain attachment; bytes that are no archive read as nothing.
    auto plainBytes = NSTextAttachment::archivedDataWithAttachment(*NSTextAttachment::create());
    auto plain = NSTextAttachment::unarchiveAttachmentWithData(plainBytes);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<LineSquare>(plain), nullptr);
    EXPECT_EQ(NSTextAttachment::unarchiveAttachmentWithData({'x'}), nullptr);
}

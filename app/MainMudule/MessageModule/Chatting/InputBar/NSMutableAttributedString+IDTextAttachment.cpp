// Face and mention attachments, view pictures and system-font strings.
#include "MainMudule/MessageModule/Chatting/InputBar/NSMutableAttributedString+IDTextAttachment.h"

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

// Puts pictures and mention chips into an input text and makes plain strings in the system font.
// Each insertion builds an attachment, wraps it in an attributed string and splices that into the
// caller's text; the name or the mention stays on the attachment beside its image. A mention has
// no ready picture, so its text is measured, laid out in a label and drawn into one. The form
// without an index ends in this one, which clamps an index past the end to the text's length.
void attachImageNamed(NSMutableAttributedString& text, const std::string& name, std::size_t index, std::int64_t type) {
    auto a = IDTextAttachment::initWithType(type);
    a->emojiFileName = name;
    a->image = UIImage::imageNamed(name + ".png");
    text.insertAttributedString(NSAttributedString::attributedStringWithAttachment(a), std::min(index, text.length()));
}

void attachImageNamed(NSMutableAttributedString& text, const std::string& name, std::int64_t type) {
    attachImageNamed(text, name, text.length(), type);
}

void attachATContent(NSMutableAttributedString& text, const nlohmann::json& mention, std::size_t index,
                     std::int64_t type, bool isNeedReplace) {
    std::string name;
    // Without a string "NAME" the name stays empty and the chip reads "@ ".
    if (mention.is_object() && mention.contains("NAME") && mention["NAME"].is_string())
        name = mention["NAME"].get<std::string>();
    const std::string chipText = "@" + name + " ";
    const UIFont font = UIFont::systemFontOfSize(15);
    NSAttributes a;
    a.font = font;
    const NSAttributedString measured(chipText, a);
    // The limit leaves 140 points of the screen free: a width of 375 gives a chip at most 235.
    const double maxWidth = UIScreen::mainScreen().bounds().size.width - 140;
    const CGSize size = measured
                            .boundingRectWithSize({maxWidth, 20}, NSStringDrawingUsesLineFragmentOrigin |
                                                                      NSStringDrawingUsesFontLeading)
                            .size;

    auto chip = IDTextAttachment::initWithType(type);
    chip->width = size.width;
    chip->atParamer = mention;
    auto holder = UIImageView::create();
    holder->setFrame(CGRectMake(0, 0, size.width, size.height));
    auto label = UILabel::create(holder->bounds());
    label->setFont(font);
    label->setText(chipText);
    holder->addSubview(label);
    // The label must still be in the holder here, because the picture is drawn from the holder's
    // layer.
    chip->image = getImageFromView(*holder);
    label->removeFromSuperview();

    const NSAttributedString piece = NSAttributedString::attributedStringWithAttachment(chip);
    if (index > text.length()) // nothing typed there to replace: appended
        index = text.length(), isNeedReplace = false;
    // With "hi @" and index 4 the range {3, 1} is replaced, so the typed "@" does not stay beside
    // the chip. At index 0 there is no character before it, and index - 1 would wrap round as an
    // unsigned value.
    if (isNeedReplace && index > 0)
        text.replaceCharactersInRange({index - 1, 1}, piece);
    else
        text.insertAttributedString(piece, index);
}

UIImagePtr getImageFromView(UIView& view) {
    return LayerRenderer::image(view.layer(), UIScreen::mainScreen().scale());
}

NSAttributedString NSAttributedString_attributedStringWithString(const std::string& text, double size) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(size);
    return NSAttributedString(text, a);
}

NSAttributedString NSAttributedString_attributedStringWithString(const std::string& text, double size,
                                                                 double lineSpacing) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(size);
    NSParagraphStyle style;
    style.lineSpacing = lineSpacing;
    style.lineBreakMode = NSLineBreakMode::byCharWrapping;
    a.paragraphStyle = style;
    return NSAttributedString(text, a);
}

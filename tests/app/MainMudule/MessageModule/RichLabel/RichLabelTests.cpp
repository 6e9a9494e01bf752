// The rich-text label and the emoji label: links entering the label, layout with fixed metrics (line breaks,
// truncation, link rectangles, point to index), drawing without a redraw loop, touches through the touch driver,
// accessibility elements, the emoji label's detection table and faces, and a Pango layout of CJK and emoji.
#include "Classes/Model/ATFaceText.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabelRegexPlistManager.h"
#include "foundation/KeyedArchive.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPropertyListSerialization.h"
#include "foundation/Utf16.h"
#include "packages/animatedimage/AnimatedImageView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/drawing/CATransaction.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Stands as the delegate of both label classes and writes each callback as one line, with a
// leading word for the callback that ran. Comparing the whole list therefore checks which handler
// was chosen, what it was given and that nothing else was called.
struct Recorder : MLEmojiLabelDelegate {
    std::vector<std::string> events;
    bool answerURL = true;
    bool didSelectLinkWithURL(IDTTTAttributedLabel&, const std::string& url) override {
        // With answerURL off the link is declined and leaves no event, so a refusal can be told
        // from a handled tap.
        if (!answerURL)
            return false;
        events.push_back("url " + url);
        return true;
    }
    bool didSelectLinkWithPhoneNumber(IDTTTAttributedLabel&, const std::string& n) override {
        events.push_back("phone " + n);
        return true;
    }
    bool didSelectLinkWithTextCheckingResult(IDTTTAttributedLabel&, const NSTextCheckingResult& r) override {
        // For an emoji label's link the replacement string carries "kind->text", so a phone number
        // is logged as "result phoneNumber->138 0013 8000".
        events.push_back("result " + r.replacementString + r.URL);
        return true;
    }
    bool didLongPressLinkWithURL(IDTTTAttributedLabel&, const std::string& url, CGPoint) override {
        events.push_back("long " + url);
        return true;
    }
    bool mlEmojiLabelDidSelectLink(MLEmojiLabel&, const std::string& link, MLEmojiLabelLinkType t) override {
        events.push_back("emoji " + std::to_string(int(t)) + " " + link);
        return true;
    }
};

// A label with fixed metrics: 10-point font, ASCII glyphs 5 wide, lines 12 high.
std::shared_ptr<IDTTTAttributedLabel> fixedLabel(const std::string& text, CGRect frame, int lines = 0) {
    auto label = IDTTTAttributedLabel::create(frame);
    label->setFont(UIFont::systemFontOfSize(10));
    label->setNumberOfLines(lines);
    label->setText(text.c_str());
    return label;
}

// Runs drawRect into a bitmap that is thrown away. What counts is the side effect, such as the
// face views a label adds while drawing, or simply that drawing gets through.
void draw(UIView& view) {
    UIGraphicsBeginImageContextWithOptions(view.bounds().size, false, 1);
    view.drawRect(view.bounds());
    UIGraphicsEndImageContext();
}

// Sets the text on a fresh label and returns each link as its text and kind number, in the label's
// own order.
std::vector<std::pair<std::string, int>> emojiLinks(const std::string& text, bool atAndPound = false) {
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 300, 100));
    label->setIsNeedAtAndPoundSign(atAndPound);
    label->setText(text.c_str());
    std::vector<std::pair<std::string, int>> out;
    for (const auto& r : label->links()) {
        const std::string& s = r.replacementString;
        auto arrow = s.find("->");
        static const std::map<std::string, int> kinds = {
            {"url", 0}, {"email", 1}, {"phoneNumber", 2}, {"at", 3}, {"poundSign", 4}};
        out.push_back({s.substr(arrow + 2), kinds.at(s.substr(0, arrow))});
    }
    return out;
}

} // namespace

TEST(RichLabelText, PlainTextInheritsTheLabelsSettingsAndLinksComeFromTheLinkAttribute) {
    FixedTextScope scope;
    auto label = IDTTTAttributedLabel::create();
    label->setFont(UIFont::systemFontOfSize(10));
    label->setNumberOfLines(1);
    label->setLineBreakMode(NSLineBreakMode::byTruncatingMiddle);
    // The text takes this size in place of the label font's 10, but the line height still comes
    // from the font, 12 rather than 18.
    label->mFontSize = 15;
    label->setText("abc");
    auto a = label->attributedText()->attributesAtIndex(0);
    EXPECT_EQ(a.font->pointSize(), 15);
    EXPECT_EQ(a.paragraphStyle->lineBreakMode, NSLineBreakMode::byTruncatingMiddle);
    EXPECT_EQ(a.paragraphStyle->minimumLineHeight, 12); // the label's font, not the 15-point one
    // Without the one-line limit the truncating mode no longer applies and the text is set to wrap
    // by words. The text has to be set again, since the paragraph style is read from the
    // attributes it was given.
    label->setNumberOfLines(0);
    label->setText("abc");
    EXPECT_EQ(label->attributedText()->attributesAtIndex(0).paragraphStyle->lineBreakMode,
              NSLineBreakMode::byWordWrapping);

    NSAttributedString linked("see here and there");
    NSAttributes link;
    // One attributes object serves both links: it is copied into the string for 4 to 7 ("here"),
    // then changed and applied to 13 to 17 ("there").
    link.link = "https://one.example";
    linked.addAttributes(link, NSMakeRange(4, 4));
    link.link = "https://two.example";
    linked.addAttributes(link, NSMakeRange(13, 5));
    label->setText(IDTTTText(linked));
    ASSERT_EQ(label->links().size(), 2u);
    EXPECT_EQ(label->links()[0].URL, "https://one.example");
    EXPECT_EQ(label->attributedText()->attributesAtIndex(5).underlineStyle, 1); // styled as a link
    label->setText(IDTTTText(linked)); // the same text again: links cleared and added again, not doubled
    EXPECT_EQ(label->links().size(), 2u);
    // An empty IDTTTText stands for no text at all, which clears the attributed text as well as
    // the links.
    label->setText(IDTTTText());
    EXPECT_FALSE(label->attributedText());
    EXPECT_TRUE(label->links().empty());
    // A link outside the text is refused.
    label->setText("abc");
    // The range would end at 2 + 5 = 7 in a text of 3 units.
    EXPECT_FALSE(label->addLinkToURL("x", NSMakeRange(2, 5)));
}

TEST(RichLabelText, DetectedLinksArriveLaterAndAreDroppedForAReplacedText) {
    FixedTextScope scope;
    TestClock clock;
    auto label = fixedLabel("", CGRectMake(0, 0, 200, 40));
    label->setEnabledTextCheckingTypes(NSTextCheckingTypeLink | NSTextCheckingTypePhoneNumber);
    label->setText("visit www.example.com");
    // Checked before the loop turns: detection has not delivered yet, and setText does not wait
    // for it.
    EXPECT_TRUE(label->links().empty());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !label->links().empty(); }, 5));
    EXPECT_EQ(label->links()[0].URL, "http://www.example.com");
    // The text is replaced before its phone number can be delivered. The late result belongs to
    // the old text, and its range must not be laid over the new one.
    label->setText("call 13800138000");
    label->setText("nothing here");
    // The condition never holds, so the loop runs its full half second and a stale result has the
    // time to turn up.
    RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(label->links().empty());
}

TEST(RichLabelArchive, TextLinksAndSettingsComeBackAndBadValuesAreSkipped) {
    FixedTextScope scope;
    auto label = IDTTTAttributedLabel::create(CGRectMake(0, 0, 200, 40));
    label->setFont(UIFont::systemFontOfSize(10));
    label->lineSpacing = 4;
    label->kern = 0.5;
    label->textInsets = {1, 2, 3, 4};
    label->verticalAlignment = TTTAttributedLabelVerticalAlignment::top;
    label->truncationTokenString = "…更多";
    label->linkBackgroundEdgeInset = {0, -3, 0, -3};
    label->highlightedShadowColor = UIColor::redColor();
    label->setText("call 400 or see http://q.test");
    auto phone = label->addLinkToPhoneNumber("400", NSMakeRange(5, 3));
    phone->setAccessibilityValue("客服电话");
    label->addLinkToURL("http://q.test", NSMakeRange(15, 13));
    // A custom attribute holding a colour goes along, so the comparison below covers the nested
    // attribute sets and not only plain numbers.
    label->activeLinkAttributes.custom[kTTTBackgroundFillColorAttributeName] =
        IDTTTAttributedLabel::colorValue(UIColor::colorWithWhite(0.631, 1));

    KeyedArchiver coder;
    // The settings, the text and both links go into one coder, whose values are reused further
    // down as the base of the damaged record.
    label->encodeWithCoder(coder);
    // Through the bytes of an archive, as a stored label would travel.
    auto bytes = KeyedArchive::wrap(nlohmann::json{{"record", coder.values()}});
    auto root = KeyedArchive::unwrap(bytes);
    ASSERT_TRUE(root.ok());
    auto back = IDTTTAttributedLabel::create(CGRectMake(0, 0, 200, 40));
    back->initWithCoder(KeyedUnarchiver(*KeyedUnarchiver::payload(root.value(), "record")));
    ASSERT_TRUE(back->attributedText());
    EXPECT_EQ(*back->attributedText(), *label->attributedText());
    ASSERT_EQ(back->linkModels().size(), 2u);
    EXPECT_EQ(back->linkModels()[0]->result().phoneNumber, "400");
    EXPECT_EQ(back->linkModels()[0]->accessibilityValue(), "客服电话");
    EXPECT_EQ(back->linkModels()[1]->result().URL, "http://q.test");
    EXPECT_EQ(back->linkModels()[1]->range(), NSMakeRange(15, 13));
    EXPECT_EQ(back->activeLinkAttributes, label->activeLinkAttributes);
    EXPECT_EQ(back->linkAttributes, label->linkAttributes);
    EXPECT_EQ(back->lineSpacing, 4);
    EXPECT_EQ(back->kern, 0.5);
    EXPECT_EQ(back->textInsets, label->textInsets);
    EXPECT_EQ(back->verticalAlignment, TTTAttributedLabelVerticalAlignment::top);
    EXPECT_EQ(back->truncationTokenString, "…更多");
    EXPECT_EQ(back->linkBackgroundEdgeInset, label->linkBackgroundEdgeInset);
    ASSERT_TRUE(back->highlightedShadowColor);
    // The colours are compared in their stored form, the same one the archive's attributes use.
    EXPECT_EQ(IDTTTAttributedLabel::colorValue(*back->highlightedShadowColor),
              IDTTTAttributedLabel::colorValue(UIColor::redColor()));

    // Values of the wrong shape, a link past the end and no attributed text: the defaults stay, the plain text
    // comes in, and nothing breaks.
    nlohmann::json bad = coder.values();
    // With the attributed text gone, the plain "text" value is what initWithCoder has left to
    // read.
    bad.erase("attributedText");
    KeyedArchiver odd;
    // Each value is wrong in its own way: an array too short and with a string in it, a text that
    // is no inset, and a number outside the alignment's cases.
    odd.encodeJson("textInsets", nlohmann::json::array({1, "x"}));
    odd.encode("linkBackgroundEdgeInset", "{nonsense}");
    odd.encode("verticalAlignment", std::int64_t(9));
    odd.encode("text", "短");
    // The odd values are laid over the good record, so its two links stay in. They start at 5 and
    // 15 and cannot fit a text of one character.
    for (auto& [key, value] : odd.values().items())
        bad[key] = value;
    auto damaged = IDTTTAttributedLabel::create(CGRectMake(0, 0, 200, 40));
    damaged->initWithCoder(KeyedUnarchiver(bad));
    EXPECT_EQ(damaged->text(), "短");
    EXPECT_TRUE(damaged->linkModels().empty()) << "links outside the short text are dropped";
    EXPECT_EQ(damaged->textInsets, (UIEdgeInsets{0, 0, 0, 0}));
    EXPECT_EQ(damaged->linkBackgroundEdgeInset, (UIEdgeInsets{0, -1, 0, -1}));
    EXPECT_EQ(damaged->verticalAlignment, TTTAttributedLabelVerticalAlignment::center);
}

TEST(RichLabelLayout, LinesTruncationAndAlignmentWithFixedMetrics) {
    FixedTextScope scope;
    // One line, tail truncation: the token takes the attributes of the last character shown.
    auto one = fixedLabel("abcdefghijklmnop", CGRectMake(0, 0, 40, 20), 1);
    // fixedLabel has already set the text, so it is set once more for the new mode to reach the
    // paragraph style.
    one->setLineBreakMode(NSLineBreakMode::byTruncatingTail);
    one->setText("abcdefghijklmnop");
    // 16 letters of 5 points each make 80, although only 10 were offered.
    EXPECT_EQ(one->sizeThatFits({10, 10}).width, 80);                    // a one-line label ignores the width
    EXPECT_GE(one->textRectForBounds(one->bounds(), 1).size.height, 24); // at least two font lines
    // A recording context keeps the drawing operations, so the text as drawn can be read back
    // without looking at pixels.
    auto ctx = CGContext::createRecording(CGSizeMake(40, 20));
    UIGraphicsPushContext(ctx.get());
    one->drawTextInRect(one->bounds());
    UIGraphicsPopContext();
    auto texts = ctx->operations(CGDrawOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    // Six letters take 30 points and the token 10, which fills the 40 exactly; a seventh letter
    // would not fit.
    EXPECT_EQ(texts[0].text, "abcdef\u2026"); // the token is 10 wide

    // Vertical alignment in a 100-point label with a 12-point text (two lines' room is 24).
    auto tall = fixedLabel("abc", CGRectMake(0, 0, 100, 100));
    // Centred by default: (100 − 12) / 2 = 44. At the bottom it is 100 − 12 = 88.
    EXPECT_EQ(tall->textRectForBounds(tall->bounds(), 0).origin.y, 44);
    tall->verticalAlignment = TTTAttributedLabelVerticalAlignment::bottom;
    EXPECT_EQ(tall->textRectForBounds(tall->bounds(), 0).origin.y, 88);

    // Word wrapping with a line limit drops the rest without a token.
    auto wrapped = fixedLabel("aaaa bbbb cccc", CGRectMake(0, 0, 50, 100), 2);
    wrapped->setLineBreakMode(NSLineBreakMode::byWordWrapping);
    // "aaaa bbbb" is 9 × 5 = 45 wide and fits in 50, "cccc" takes the second line, and two lines
    // are 24 high. The width returned is that of the longest line, not the one offered.
    EXPECT_EQ(wrapped->sizeThatFits({50, 0}), CGSizeMake(45, 24));
}

TEST(RichLabelLayout, PointToIndexAndLinkRectangles) {
    FixedTextScope scope;
    // Nine characters need 45 points and only 30 are there, so "bbbb" starts the second line at
    // index 5 and y 12.
    auto label = fixedLabel("aaaa bbbb", CGRectMake(0, 0, 30, 24));
    label->verticalAlignment = TTTAttributedLabelVerticalAlignment::top;
    EXPECT_EQ(label->characterIndexAtPoint({2, 5}), 0u);
    EXPECT_EQ(label->characterIndexAtPoint({12, 5}), 2u);
    // On the second line x 6 lies in the second glyph, so the index is 5 + 1 = 6.
    EXPECT_EQ(label->characterIndexAtPoint({6, 17}), 6u);
    EXPECT_EQ(label->characterIndexAtPoint({28, 5}), NSNotFound); // past the end of the line
    EXPECT_EQ(label->characterIndexAtPoint({-1, 5}), NSNotFound);
    auto link = label->addLinkToURL("https://b.example", NSMakeRange(5, 4));
    // Four glyphs on the second line: 20 wide, starting at y 12.
    EXPECT_EQ(label->boundingRectForCharacterRange(link->range()), CGRectMake(0, 12, 20, 12));
    EXPECT_EQ(label->linkAtPoint({3, 18}), link);
    EXPECT_EQ(label->linkAtPoint({3, 4}), nullptr);
    // Just outside the label: only with the extended touch area, and never farther than 15 points.
    EXPECT_EQ(label->linkAtPoint({3, 26}), nullptr);
    // The point at y 26 lies 2 below the 24-point label; a probe at 23.5 falls on the second line,
    // where the link is. The point at y 60 is 36 below, beyond any probe.
    label->extendsLinkTouchArea = true;
    EXPECT_EQ(label->linkAtPoint({3, 26}), link); // the probe 2.5 points above finds it
    EXPECT_EQ(label->linkAtPoint({3, 60}), nullptr);
    // Two links over one character: the later one answers.
    auto later = label->addLinkToURL("https://later.example", NSMakeRange(6, 1));
    EXPECT_EQ(label->linkAtCharacterIndex(6), later);
    EXPECT_EQ(label->linkAtCharacterIndex(5), link);
}

TEST(RichLabelDrawing, ShrinkingDrawsASmallerCopyAndNeverSetsTheTextAgain) {
    FixedTextScope scope;
    // 20 letters need 100 points in a width of 50, and even at the smallest scale of 0.8 they need
    // 80. The drawn copy therefore has to be shrunk and cut, and only its first letters are
    // compared.
    auto label = fixedLabel("abcdefghijklmnopqrst", CGRectMake(0, 0, 50, 20), 1);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.8);
    auto before = *label->attributedText();
    // Setting up the label has marked it for drawing. The mark is cleared so that one found later
    // can only come from the draw itself.
    label->layer().clearNeedsDisplay();
    auto ctx = CGContext::createRecording(CGSizeMake(50, 20));
    UIGraphicsPushContext(ctx.get());
    label->drawTextInRect(label->bounds());
    UIGraphicsPopContext();
    // Were the smaller font written back into the label, each draw would ask for another and
    // shrink the text further.
    EXPECT_EQ(*label->attributedText(), before);
    EXPECT_FALSE(label->layer().needsDisplay()); // no second draw asked for from inside the draw
    auto texts = ctx->operations(CGDrawOp::Kind::text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text.substr(0, 3), "abc");
}

TEST(RichLabelDrawing, BackgroundsAndStrikeThrough) {
    FixedTextScope scope;
    auto label = fixedLabel("", CGRectMake(0, 0, 100, 24));
    NSAttributedString s("ab cd");
    // Characters 0 and 1 get the background and 3 and 4 the strike; the space between them has
    // neither.
    NSAttributes bg;
    bg.font = UIFont::systemFontOfSize(10);
    bg.custom[kTTTBackgroundFillColorAttributeName] = IDTTTAttributedLabel::colorValue(UIColor::redColor());
    s.addAttributes(bg, NSMakeRange(0, 2));
    NSAttributes strike;
    strike.font = UIFont::systemFontOfSize(10);
    strike.custom[kTTTStrikeOutAttributeName] = "1";
    s.addAttributes(strike, NSMakeRange(3, 2));
    label->setText(IDTTTText(s));
    auto ctx = CGContext::createRecording(CGSizeMake(100, 24));
    UIGraphicsPushContext(ctx.get());
    label->drawTextInRect(label->bounds());
    UIGraphicsPopContext();
    auto fills = ctx->operations(CGDrawOp::Kind::fill);
    ASSERT_FALSE(fills.empty());
    // The background has to be the first fill, as anything drawn before it would be covered.
    EXPECT_EQ(fills[0].color, UIColor::redColor());
    auto strokes = ctx->operations(CGDrawOp::Kind::stroke);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.back().color, UIColor::blackColor()); // no foreground colour: black
}

TEST(RichLabelTouches, TapLongPressCancelAndSlideOff) {
    FixedTextScope scope;
    TestClock clock;
    auto window = UIWindow::create();
    window->setFrame(CGRectMake(0, 0, 375, 812));
    auto label = fixedLabel("go to link now", CGRectMake(10, 100, 200, 24));
    label->verticalAlignment = TTTAttributedLabelVerticalAlignment::top;
    window->addSubview(label);
    auto recorder = std::make_shared<Recorder>();
    label->delegate = recorder;
    // The label starts at x 10, so in the window the link reaches from 40 to 60, and touches at x
    // 45 land inside it at 35.
    auto link = label->addLinkToURL("https://x.example", NSMakeRange(6, 4)); // "link": x 30-50
    TouchDriver touch(window);
    // Counted before the touch, so the later comparison shows that touching down flushes the
    // styling at once and does not leave it for the end of the loop's turn.
    auto flushes = CATransaction::flushCount();

    // Down on the link shows the touched styling at once; the tap reaches the delegate.
    std::size_t f = touch.touchDown({45, 105});
    EXPECT_EQ(label->activeLink(), link);
    EXPECT_EQ(label->attributedText()->attributesAtIndex(7).foregroundColor, UIColor::redColor());
    EXPECT_GT(CATransaction::flushCount(), flushes);
    touch.touchUp(f);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"url https://x.example"});
    // The touched styling is laid over the text only while the finger is down; the plain link
    // colour has to come back afterwards.
    EXPECT_EQ(label->attributedText()->attributesAtIndex(7).foregroundColor, UIColor::blueColor());

    // Sliding off the link drops the styling and reports nothing.
    recorder->events.clear();
    f = touch.touchDown({45, 105});
    // In the label this is x 90, past the text, which ends at 14 × 5 = 70.
    touch.touchMove(f, {100, 105});
    EXPECT_FALSE(label->activeLink());
    touch.touchUp(f);
    EXPECT_TRUE(recorder->events.empty());

    // A cancelled touch reports nothing.
    f = touch.touchDown({45, 105});
    touch.touchCancel(f);
    EXPECT_FALSE(label->activeLink());
    EXPECT_TRUE(recorder->events.empty());

    // A long press reaches the long-press operation; with isNotLongPG it reaches nothing.
    touch.longPress({45, 105}, 1.0);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"long https://x.example"});
    recorder->events.clear();
    label->isNotLongPG = true;
    touch.longPress({45, 105}, 1.0);
    // Only events starting with "long" are ruled out; whether the press is then reported as a
    // plain tap is left open here.
    EXPECT_TRUE(std::none_of(recorder->events.begin(), recorder->events.end(),
                             [](const std::string& e) { return e.rfind("long", 0) == 0; }));

    // A tap callback takes the place of the delegate.
    recorder->events.clear();
    int blockTaps = 0;
    // Set on the one link, not on the label, so other links would still go to the delegate.
    link->linkTapBlock = [&](IDTTTAttributedLabel&, IDTTTAttributedLabelLink&) { ++blockTaps; };
    touch.tap({45, 105});
    EXPECT_EQ(blockTaps, 1);
    EXPECT_TRUE(recorder->events.empty());

    // A hidden label takes no touches for its links.
    label->setHidden(true);
    // The point is in the label's own coordinates and lies on the link, so only the hidden state
    // can keep it from being hit.
    EXPECT_NE(label->hitTest({40, 5}), label);
}

TEST(RichLabelAccessibility, OneElementPerLinkAndOneForTheLabel) {
    FixedTextScope scope;
    auto window = UIWindow::create();
    window->setFrame(CGRectMake(0, 0, 375, 812));
    auto label = fixedLabel("call 13800138000 or see x", CGRectMake(20, 30, 400, 24));
    window->addSubview(label);
    // Without links the label's own element is the only one.
    EXPECT_EQ(label->accessibilityElementCount(), 1u);
    label->addLinkToPhoneNumber("13800138000", NSMakeRange(5, 11));
    label->addLinkToURL("https://x.example", NSMakeRange(24, 1));
    const auto& elements = label->accessibilityElements();
    // The links come first, in the order they were added, and the element for the whole label is
    // last. Adding links after the first count must rebuild the list.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->accessibilityLabel, "13800138000");
    EXPECT_EQ(elements[0]->accessibilityValue, ""); // same as the label
    EXPECT_EQ(elements[0]->accessibilityTraits, UIAccessibilityTraitLink);
    // The number starts at character 5, so 5 × 5 = 25 points into a label placed at x 20, and 11
    // digits are 55 wide.
    EXPECT_EQ(elements[0]->accessibilityFrame(), CGRectMake(20 + 25, 30, 55, 12));
    EXPECT_EQ(elements[1]->accessibilityValue, "https://x.example");
    EXPECT_EQ(elements[2]->boundingRect, label->bounds());
    EXPECT_FALSE(label->isAccessibilityElement());
    // The link is built without a label around it. The moment lies in mid November 2023, so the
    // year is the same in every time zone and the check does not depend on the machine's.
    IDTTTAttributedLabelLink dated(std::nullopt, std::nullopt, std::nullopt,
                                   NSTextCheckingResult::dateCheckingResult(NSMakeRange(0, 1), 1700000000));
    EXPECT_NE(dated.accessibilityValue().find("2023"), std::string::npos);
}

TEST(EmojiLabel, DetectionTable) {
    FixedTextScope scope;
    // The expected links carry the kind numbers of emojiLinks: 0 url, 1 email, 2 phone number, 3
    // mention, 4 topic. The order counts, as whole lists are compared. In the 13-digit row the
    // first 11 digits alone would pass for a phone number; the digits after them rule it out.
    struct Case {
        std::string text;
        bool atAndPound;
        std::vector<std::pair<std::string, int>> links;
    } cases[] = {
        {"打 138 0013 8000 吧", false, {{"138 0013 8000", 2}}},
        {"13800138000", false, {{"13800138000", 2}}},
        {"订单 1380013800099 号", false, {}}, // digits glued to a longer run: no phone link
        {"a13800138000", false, {}},
        {"看 www.example.com 吧", false, {{"www.example.com", 0}}},
        {"wwwxexample.com", false, {}}, // "www." needs a literal dot
        {"ftp://files.example.org/a", false, {{"ftp://files.example.org/a", 0}}},
        {"me@mail.example.com", true, {{"me@mail.example.com", 1}}}, // the mention inside is dropped
        {"@张三 #话题#", true, {{"@张三", 3}, {"#话题#", 4}}},
        {"@张三 #话题#", false, {}},
        {"me@x.com13800138000", false, {{"me@x.com", 1}}}, // touching matches: the earlier kind wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(emojiLinks(c.text, c.atAndPound), c.links) << c.text;
}

// Lists the ranges of all groups of every match in one row. Comparing two patterns this way also
// compares where their groups lie, not just the whole matches.
std::vector<NSRange> rangesOf(const NSRegularExpression& re, const std::string& text) {
    std::vector<NSRange> out;
    for (const auto& m : re.matchesInString(text))
        for (std::size_t i = 0; i < m.numberOfRanges(); ++i)
            out.push_back(m.rangeAtIndex(i));
    return out;
}

// The face-token pattern is compiled without case folding: it must find what the folded pattern finds, the letters
// that fold into its class (long s, the Kelvin sign) and every other code point included; the link patterns keep
// their folding ("HTTP://", "WWW.").
TEST(EmojiLabel, PatternsMatchWhatTheCaseFoldedPatternsMatch) {
    // Compiles a reference pattern with case folding. The result is dereferenced at once, so the
    // pattern given must be valid.
    const auto folded = [](const char* p) {
        return *NSRegularExpression::regularExpressionWithPattern(p, NSRegularExpressionCaseInsensitive);
    };
    const NSRegularExpression token = folded(R"(\[[a-zA-Z0-9\x{4e00}-\x{9fa5}]+\])");
    // The second text holds letters whose folding reaches across alphabets, the fourth the edges
    // of the ideograph range and its near neighbours, and the others put mixed case and link forms
    // before the link patterns.
    const std::string texts[] = {
        "你好[微笑][不知道][okay][OK][Ok]",
        "[ſmile][\u212Aiss][\u212B][İ][ı][ß][ǅ][Ａ]",
        "[a-b][ 笑][笑 ][][[笑]]",
        "[龥][一][丁][龦][〇]",
        "看 WWW.EXAMPLE.COM 和 Http://Example.com:8080/A?b=C 吧",
        "ME@MAIL.EXAMPLE.COM",
        "打 138 0013 8000 或 0755-12345678 吧",
        "@张三 @ǅx #话题# #ſK#",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(rangesOf(MLEmojiLabel::faceTokenPattern(), text), rangesOf(token, text));
    }
    // Every code point in brackets, one after another.
    std::string every;
    // Covers the first three planes. NUL is left out, and so are D800 to DFFF, which are
    // surrogates and have no UTF-8 form.
    for (char32_t c = 1; c < 0x30000; ++c)
        if (c < 0xD800 || c > 0xDFFF) {
            every += '[';
            Utf16::appendUtf8(every, c);
            every += ']';
        }
    const auto found = rangesOf(MLEmojiLabel::faceTokenPattern(), every);
    EXPECT_EQ(found, rangesOf(token, every));
    // The pattern has no groups, so each match adds one range. 26 + 26 letters and 10 digits make
    // 62, and 4E00 to 9FA5 holds 0x51A5 + 1 = 20902 code points.
    EXPECT_EQ(found.size(), 62u + 2u + 20902u) << "letters of both cases and digits, long s and Kelvin, ideographs";

    // The order must be that of MLEmojiLabelLinkType, because the index is cast to that type
    // below.
    const char* links[] = {
        R"((\bhttps?://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)|((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>,]*)?)|((?<![A-Za-z0-9])www\.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>,]*)?))",
        R"([A-Z0-9a-z\._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,4})",
        R"((?<![0-9A-Za-z])(?:\d{4}-\d{8}|\d{3}-\d{4}-\d{4}|\d{3} \d{4} \d{4}|\d{4}-\d{7}|\d{3}-\d{8}|\d{3}-\d{7}|1[34578]\d{9})(?![0-9A-Za-z]))",
        R"(@[\x{4e00}-\x{9fa5}\w\-]+)",
        R"(#([\x{4e00}-\x{9fa5}\w\-]+)#)",
    };
    for (int kind = 0; kind < 5; ++kind) {
        const NSRegularExpression reference = folded(links[kind]);
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::to_string(kind) + ": " + text);
            EXPECT_EQ(rangesOf(MLEmojiLabel::linkPattern(static_cast<MLEmojiLabelLinkType>(kind)), text),
                      rangesOf(reference, text));
        }
    }
    // Two patterns that both find nothing would also compare equal, so one text is required to
    // give a match.
    EXPECT_FALSE(rangesOf(MLEmojiLabel::linkPattern(MLEmojiLabelLinkType::URL), texts[4]).empty());
}

TEST(EmojiLabel, FacesBecomePlaceholdersWithImagesAndUnknownNamesStayText) {
    FixedTextScope scope;
    // Must be set before the text, as the tokens are looked up while the text is taken in. "[ok]"
    // is known here so that "[okay]" can show that the closing bracket counts too.
    MLEmojiLabel::setEmojiDictionary({{"[微笑]", "微笑"}, {"[ok]", "ok"}});
    std::vector<std::string> asked;
    // Notes each name asked for, which shows that unknown tokens never reach the provider.
    MLEmojiLabel::setFaceImageProvider([&](const std::string& name) {
        asked.push_back(name);
        return UIImage::imageNamed("nothing-" + name);
    });
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 300, 60));
    label->isMLELabel = true;
    label->setFont(UIFont::systemFontOfSize(16));
    label->setText("你好[微笑][不知道][okay]");
    const auto& shown = *label->attributedText();
    // The two characters before it take indexes 0 and 1, and the four-unit token has shrunk to one
    // placeholder at 2.
    EXPECT_EQ(shown.utf16()[2], NSAttachmentCharacter);
    EXPECT_EQ(shown.attributesAtIndex(2).custom.at(MLEmojiLabel::kImageNameAttribute), "微笑");
    EXPECT_NE(shown.string().find("[不知道]"), std::string::npos);
    EXPECT_NE(shown.string().find("[okay]"), std::string::npos); // no known token starts it
    // The face's view is made by the draw, not by setText, so there is something to count only
    // after this.
    draw(*label);
    int views = 0;
    for (auto& v : label->subviews())
        views += std::dynamic_pointer_cast<AnimatedImageView>(v) ? 1 : 0;
    EXPECT_EQ(views, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"微笑"}));
    // Copy gives the tokens as typed.
    label->copy();
    // The placeholder stands for one character in the shown text, so the copy has to be made from
    // the typed text.
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "你好[微笑][不知道][okay]");
    // With emoji off the token stays as typed.
    label->setDisableEmoji(true);
    EXPECT_NE(label->attributedText()->string().find("[微笑]"), std::string::npos);
    // A new font rebuilds the placeholders at the new size.
    label->setDisableEmoji(false);
    label->setFont(UIFont::systemFontOfSize(32));
    // The line height is 1.2 times the font size, 32 × 1.2 = 38.4, and a face is 1.15 times that
    // wide.
    EXPECT_NEAR(label->attributedText()->attributesAtIndex(2).attachment->bounds.size.width, 1.15 * 38.4, 1e-9);
    // Provider and dictionary belong to the class, not to one label, and the provider refers to a
    // local list. Both are reset so that later tests do not meet them.
    MLEmojiLabel::setFaceImageProvider(nullptr);
    MLEmojiLabel::setEmojiDictionary({});
}

// The rows' text measure (the messaging core's, through the text layer) is what a message label lays out, faces,
// links, line breaks and wrapping included, in both engines.
TEST(EmojiLabel, ChatTextMeasureIsTheLabelsOwnSize) {
    MLEmojiLabel::setEmojiDictionary({{"[微笑]", "微笑"}, {"[ok]", "ok"}});
    struct Case {
        const char* text;
        double fontSize;
        double maxWidth;
    };
    const Case cases[] = {
        {"hello", 16, 200},
        {"a longer line of words to wrap", 16, 60},
        {"你好[微笑]世界[ok]，还有[不知道]和[okay]", 16, 120},
        {"[微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑]", 15, 80},
        {"看 www.example.com 或打 13800138000 找 me@x.com", 16, 150},
        {"第一行\n\n第三行 with words", 14, 240},
        {"averyveryverylongwordwithoutanybreakopportunity", 16, 90},
        {"trailing spaces   ", 16, 0},
        {"", 16, 100},
    };
    // The sizes differ between the engines; what has to hold is that measure and label agree
    // within each one.
    for (TextEngine* engine : {&TextEngine::fixed(), &TextEngine::pango()}) {
        ScopedTextEngine scope{*engine};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(engine->name()) + ": " + c.text);
            auto label = MLEmojiLabel::create();
            // The label has to be set up like a message row: no line limit, no mentions or topics,
            // its own link handling and wrapping at any character. A change to one of these
            // settings can change the size and part it from the measure.
            label->setNumberOfLines(0);
            label->setIsNeedAtAndPoundSign(false);
            label->isMLELabel = true;
            label->setLineBreakMode(NSLineBreakMode::byCharWrapping);
            label->setFont(UIFont::systemFontOfSize(c.fontSize));
            label->setText(c.text);
            // Compared exactly, with no tolerance, as a row sized from a slightly smaller measure
            // could cut off the last line. The expected side never touches a label.
            EXPECT_EQ(ATFaceText::sizeOfChatText(c.text, c.fontSize, c.maxWidth),
                      label->preferredSizeWithMaxWidth(c.maxWidth));
        }
    }
    MLEmojiLabel::setEmojiDictionary({});
}

TEST(EmojiLabel, CustomPatternsAndListsComeFromTheSharedCaches) {
    FixedTextScope scope;
    TestSandbox sandbox;
    const std::string resources = sandbox.path("resources");
    std::filesystem::create_directories(resources);
    const char* previous = std::getenv("QUILLORY_RESOURCES");
    // The value is copied, as the text getenv points to may change with the setenv that follows.
    const std::string restore = previous ? previous : "";
    setenv("QUILLORY_RESOURCES", resources.c_str(), 1);
    // The bundle has to look up its folder again, or it would go on serving the earlier one.
    NSBundle::mainBundle().reload();
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 300, 60));
    label->setCustomEmojiRegex(R"(\{[a-z]+\})");
    label->setCustomEmojiPlistName("Tools");
    // A name without an ending gets ".plist" added.
    EXPECT_EQ(label->customEmojiPlistName(), "Tools.plist");
    label->setText("拧{wrench}");
    EXPECT_EQ(label->attributedText()->string(), "拧{wrench}") << "no list yet: the token stays text";

    auto bytes = NSPropertyListSerialization::dataWithPropertyList(nlohmann::json{{"{wrench}", "扳手"}},
                                                                   NSPropertyListFormat::xml);
    ASSERT_TRUE(bytes.ok());
    // The list is written only now, after a lookup has already failed, so the next one shows that
    // the failure was not remembered.
    std::ofstream(resources + "/Tools.PLIST", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.value().data()), std::streamsize(bytes.value().size()));
    label->setCustomEmojiPlistName("Tools.PLIST"); // the missing list was not cached; the name keeps its ending
    EXPECT_EQ(label->customEmojiPlistName(), "Tools.PLIST");
    const auto& shown = *label->attributedText();
    ASSERT_EQ(shown.utf16()[1], NSAttachmentCharacter);
    EXPECT_EQ(shown.attributesAtIndex(1).custom.at(MLEmojiLabel::kImageNameAttribute), "扳手");
    auto& manager = MLEmojiLabelRegexPlistManager::sharedInstance();
    // Two requests for one key compare equal, as they must if the cached list is handed out and
    // not read anew; the same goes for the compiled pattern below.
    EXPECT_EQ(manager.emojiDictForKey("Tools.PLIST"), manager.emojiDictForKey("Tools.PLIST"));
    EXPECT_EQ(manager.regularExpressionForRegex("a+"), manager.regularExpressionForRegex("a+"));
    // A pattern that does not compile gives null, so callers have to check for it.
    EXPECT_EQ(manager.regularExpressionForRegex("(unclosed"), nullptr);
    EXPECT_EQ(manager.emojiDictForKey("../Tools.PLIST"), nullptr);

    // A variable that was unset is unset again, as an empty value would not be the same thing. The
    // bundle is reloaded after that, while the sandbox folder still exists.
    if (previous)
        setenv("QUILLORY_RESOURCES", restore.c_str(), 1);
    else
        unsetenv("QUILLORY_RESOURCES");
    NSBundle::mainBundle().reload();
}

TEST(EmojiLabel, TapsReportTheKindAndSizeAddsAPoint) {
    FixedTextScope scope;
    TestClock clock;
    auto window = UIWindow::create();
    window->setFrame(CGRectMake(0, 0, 375, 812));
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 300, 40));
    label->isMLELabel = true;
    label->setFont(UIFont::systemFontOfSize(10));
    label->verticalAlignment = TTTAttributedLabelVerticalAlignment::top;
    label->setText("tel 138 0013 8000");
    window->addSubview(label);
    auto recorder = std::make_shared<Recorder>();
    label->delegate = recorder;
    // x 30 falls on character 6, inside the number, which runs from character 4 to 16 or x 20 to
    // 85; y 6 is the middle of the first line.
    TouchDriver(window).tap({30, 6});
    EXPECT_EQ(recorder->events, std::vector<std::string>{"emoji 2 138 0013 8000"});
    // With isMLELabel off the label's own handler is never asked: the result goes to the delegate.
    recorder->events.clear();
    // The link is the same and the tap is the same; only the flag decides whether the label sorts
    // the result into a kind or passes it on as found.
    label->isMLELabel = false;
    TouchDriver(window).tap({30, 6});
    EXPECT_EQ(recorder->events, std::vector<std::string>{"result phoneNumber->138 0013 8000"});
    CGSize withText = label->sizeThatFits({300, 0});
    // One 12-point line plus the point this label adds to its height. With no text the size is
    // zero, without that extra point.
    EXPECT_EQ(withText.height, 12 + 1);
    label->setText(IDTTTText());
    EXPECT_EQ(label->sizeThatFits({300, 0}), CGSizeZero);
}

TEST(EmojiLabel, BadInputNeverBreaksIt) {
    FixedTextScope scope;
    MLEmojiLabel::setEmojiDictionary({{"[微笑]", "微笑"}});
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 200, 100));
    std::u16string lone = u"ab";
    // A high surrogate followed by "c" has no partner, so this text has no valid UTF-8 form. It is
    // built from UTF-16 units to reach the label unchanged, with a link after it whose range
    // counts that unit.
    lone.push_back(char16_t(0xD800)); // an unpaired surrogate
    lone += u"cd http://x.example/a b";
    label->setText(IDTTTText(NSAttributedString::fromUtf16(lone)));
    draw(*label);
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "[微笑]";
    label->setText(many.c_str());
    // Each four-unit token becomes a single placeholder, so 2000 units shrink to 500.
    EXPECT_EQ(label->attributedText()->length(), 500u);
    // There is no place to break between words, yet the text must still wrap within 200 points and
    // not stay on one endless line.
    std::string longText(10000, 'x');
    label->setText(longText.c_str());
    EXPECT_GT(label->sizeThatFits({200, 0}).height, 100);
    draw(*label);
    MLEmojiLabel::setEmojiDictionary({});
}

TEST(EmojiLabel, PangoLaysOutCjkAndEmoji) {
    ScopedTextEngine engine{TextEngine::pango()};
    ScopedScreen screen{ScreenProfile{}};
    auto label = MLEmojiLabel::create(CGRectMake(0, 0, 120, 200));
    label->setFont(UIFont::systemFontOfSize(16));
    label->setText("中文换行测试中文换行测试😀👍🏽 http://a.example");
    // Real fonts differ between machines, so this test checks bounds and never exact sizes.
    CGSize s = label->sizeThatFits({120, 0});
    EXPECT_LE(s.width, 120);
    EXPECT_GE(s.height, 3 * 16); // wrapped over several lines
    ASSERT_EQ(label->links().size(), 1u);
    CGRect r = label->boundingRectForCharacterRange(label->links()[0].range());
    EXPECT_GT(r.size.width, 0);
    // The label is 200 high and centres its shorter text, so the top edge lies above the first
    // line.
    EXPECT_EQ(label->characterIndexAtPoint({2, 0}), NSNotFound);
    // Now the frame is as high as the text, and a point a little above its middle must fall on a
    // line.
    label->setFrame(CGRectMake(0, 0, 120, s.height));
    std::size_t index = label->characterIndexAtPoint({8, s.height / 2 - 10});
    EXPECT_NE(index, NSNotFound);
}

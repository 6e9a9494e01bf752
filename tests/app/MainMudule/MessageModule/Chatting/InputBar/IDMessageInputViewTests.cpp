// The input bar typed into through the keyboard model and tapped through the touch driver, with the bundle's face
// list: sending, whole-token deletion, insertion at the caret, marked text, the length limit, the buttons,
// full-screen input, the reply row and the quick-menu strip.
#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuCell.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDMessageInputView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/NSMutableAttributedString+IDTextAttachment.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct BarListener : IDMessageInputViewDelegate {
    std::vector<std::string> events;
    std::vector<std::string> sent;
    void inputTextViewWillBeginEditing(UITextView&) override { events.push_back("willBegin"); }
    void inputTextViewDidBeginEditing(UITextView&) override { events.push_back("didBegin"); }
    void inputTextViewDidFullScreenInputChanged(bool on) override {
        events.push_back(on ? "fullScreen:1" : "fullScreen:0");
    }
    void didSendVoiceAction(bool on) override { events.push_back(on ? "voice:1" : "voice:0"); }
    void didSendTextAction(const NSAttributedString& text) override {
        events.push_back("send");
        sent.push_back(text.string());
    }
    void didSendATTextViewAction() override { events.push_back("at"); }
    void didTextViewRemoveReplyMessageState() override { events.push_back("removeReply"); }
    void didSendFaceAction(bool on) override { events.push_back(on ? "face:1" : "face:0"); }
    void didSelectedMultipleMediaAction(bool on) override { events.push_back(on ? "more:1" : "more:0"); }
    void didContentConstantlyChange(UITextView&) override { events.push_back("change"); }
    void didRecentEmotionViewShow(bool on) override { events.push_back(on ? "recent:1" : "recent:0"); }
    void didRecognizedTapReplyMesssageAct() override { events.push_back("tapReply"); }
};

struct Bar : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<IDMessageInputView> bar;
    std::shared_ptr<BarListener> listener = std::make_shared<BarListener>();

    void SetUp() override {
        UIKeyboard::shared().reset();
        window->makeKeyAndVisible();
        bar = IDMessageInputView::create(CGRectMake(0, 812 - 34 - 55, 375, 55));
        bar->setAllowsTopLineView(true);
        bar->delegate = listener;
        window->addSubview(bar);
        window->layoutIfNeeded();
        ASSERT_FALSE(bar->emojiFetchList().empty()) << "the bundle's FaceList is drawn by tools/emoji-faces";
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    IDAttributedTextView& box() { return *bar->inputTextView(); }
    std::string typed() { return box().UITextView::text(); }
    CGPoint centreOf(const std::shared_ptr<UIView>& v) {
        const CGRect r = v->convertRectToView(v->bounds(), window.get());
        return {CGRectGetMidX(r), CGRectGetMidY(r)};
    }
    void focus() {
        TouchDriver(window).tap(centreOf(bar->inputTextView()));
        ASSERT_TRUE(box().isEditing());
    }
    // Puts text in the box as the owner does, caret at the end.
    void setText(const std::string& s) {
        box().setAttributedText(NSAttributedString_attributedStringWithString(s, 15));
        bar->textViewDidChange(box());
    }
    bool has(const std::string& event) {
        return std::find(listener->events.begin(), listener->events.end(), event) != listener->events.end();
    }
};

} // namespace

TEST_F(Bar, TypingSendsOnReturnAndReportsMentionsAndChanges) {
    focus();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"willBegin", "didBegin"}));
    box().insertText("明天");
    box().insertText("@");
    EXPECT_EQ(typed(), "明天@");
    EXPECT_TRUE(has("at"));
    EXPECT_TRUE(has("change"));

    box().insertText("\n"); // the return key sends and never inserts a line break
    EXPECT_EQ(listener->sent, (std::vector<std::string>{"明天@"}));
    EXPECT_EQ(typed(), "明天@");

    setText("");
    box().insertText("\n");
    EXPECT_EQ(listener->sent.size(), 1u);
}

TEST_F(Bar, OneBackspaceDeletesAWholeListedFaceTokenAtTheEndOnly) {
    const std::string face = bar->emojiFetchList().front(); // "[微笑]"
    focus();
    struct Case {
        std::string text, after;
    } cases[] = {
        {"好的" + face, "好的"},
        {"好的[没有这个]", "好的[没有这个"},         // not in the list
        {"好的" + face + "a]", "好的" + face + "a"}, // the last token is not at the end
        {"[微笑", "[微"},                            // unterminated
        {"[]", "["},
        {"[[x]]", "[[x]"},
        {"x😀", "x"},
    };
    for (const auto& c : cases) {
        setText(c.text);
        box().deleteBackward();
        EXPECT_EQ(typed(), c.after) << c.text;
    }
    // With the caret inside the text one character goes.
    setText("好的" + face);
    box().setSelectedRange({1, 0});
    box().deleteBackward();
    EXPECT_EQ(typed(), "的" + face);
}

TEST_F(Bar, DeleteOnAnEmptyTextClosesTheReplyRowOnlyWhenItIsOpen) {
    focus();
    box().deleteBackward();
    EXPECT_FALSE(has("removeReply"));
    bar->configComposeApplyMessageState(true, 55);
    box().deleteBackward();
    EXPECT_TRUE(has("removeReply"));
}

TEST_F(Bar, FacesAndEmojiGoInAtTheCaretAndBeforeASelection) {
    focus();
    setText("abcd");
    box().setSelectedRange({1, 2});
    bar->appenEmoji("微笑", false);
    EXPECT_EQ(typed(), "a[微笑]bcd");
    EXPECT_EQ(box().selectedRange(), (NSRange{5, 0}));
    bar->appenEmoji("😀", true);
    EXPECT_EQ(typed(), "a[微笑]😀bcd");
    EXPECT_EQ(box().selectedRange(), (NSRange{7, 0}));
    EXPECT_EQ(box().attributedText().attributesAtIndex(0).font, UIFont::systemFontOfSize(15));

    // A composition being typed lands as it is, and the face follows it.
    setText("我");
    box().setMarkedText("ni", {2, 0});
    ASSERT_TRUE(box().markedTextRange());
    bar->appenEmoji("微笑", false);
    EXPECT_EQ(typed(), "我ni[微笑]");
    EXPECT_FALSE(box().markedTextRange());
    box().insertText("好");
    EXPECT_EQ(typed(), "我ni[微笑]好");
}

TEST_F(Bar, PanelDeleteRemovesATokenOrOneComposedCharacter) {
    struct Case {
        std::string text, after;
    } cases[] = {
        {"hi😀", "hi"}, {"hi👨‍👩‍👧", "hi"}, {"hi[微笑]", "hi"}, {"hi[没有]", "hi[没有]"}, {"", ""},
        {"é", ""},
    };
    for (const auto& c : cases) {
        setText(c.text);
        bar->deleteLastText();
        EXPECT_EQ(typed(), c.after) << c.text;
    }
}

TEST_F(Bar, TheLimitKeepsPairsComposedCharactersAndFaceTokensWhole) {
    const std::vector<std::string> faces = bar->emojiFetchList();
    const std::string a7996(7996, 'a');
    struct Case {
        std::string text;
        std::size_t cut;
    } cases[] = {
        {std::string(7999, 'a') + "😀", 7999},        // the pair would be split
        {std::string(8000, 'a') + "😀", 8000},        // the emoji past the limit goes whole
        {std::string(7999, 'a') + "👍🏽", 7999}, // a modified emoji goes whole
        {a7996 + "[微笑]b", 8000},                   // a token that ends at the limit stays
        {std::string(7998, 'a') + "[微笑]", 7998},   // one across it goes whole
        {std::string(7998, 'a') + "[没有]", 8000},   // an unlisted bracket word is plain text
        {std::string(8005, 'a'), 8000},
        {"short", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDMessageInputView::limitCut(c.text, 8000, faces), c.cut) << Utf16::length(c.text);

    // Through the keyboard: one more emoji on a full text, a paste of 100,000 characters, a composition past the
    // limit that is cut once it lands.
    focus();
    setText(std::string(7999, 'a'));
    box().insertText("😀");
    EXPECT_EQ(Utf16::length(typed()), 7999u);
    setText("");
    box().insertText(std::string(100000, 'b'));
    EXPECT_EQ(Utf16::length(typed()), 8000u);
    setText(std::string(7999, 'a'));
    box().setMarkedText("nihao", {5, 0});
    EXPECT_EQ(Utf16::length(typed()), 8004u);
    box().insertText("你好");
    EXPECT_EQ(Utf16::length(typed()), 8000u);

    // The bar's own paste obeys the limit too.
    UIPasteboard::generalPasteboard().setString(std::string(8005, 'c'));
    setText("");
    ASSERT_TRUE(bar->canPerformAction("paste:"));
    bar->paste();
    EXPECT_EQ(Utf16::length(typed()), 8000u);
}

// The token rule reads letters of either case, digits and the ideographs U+4E00-U+9FA5; a token still counts only
// when it is listed exactly as typed.
TEST(BarTokens, LettersOfEitherCaseDigitsAndIdeographsMakeAToken) {
    const std::vector<std::string> faces = {"[OK]",     "[ok]",     "[Ok2]",    "[\u017f]", "[\u212a]", "[\u4e00]",
                                            "[\u9fa5]", "[\u9fa6]", "[\uff21]", "[a_b]",    "[\u00df]"};
    struct Case {
        std::string token;
        std::size_t length; // of the trailing token, 0 when none
    } cases[] = {
        {"[OK]", 4},     {"[ok]", 4},     {"[Ok2]", 5}, {"[\u017f]", 3}, // long s, which folds to s
        {"[\u212a]", 3},                                                 // the Kelvin sign, which folds to k
        {"[\u4e00]", 3},                                                 // the first ideograph of the range
        {"[\u9fa5]", 3},                                                 // and the last
        {"[\u9fa6]", 0},                                                 // one past it, though listed
        {"[\uff21]", 0},                                                 // a full-width A
        {"[a_b]", 0},    {"[\u00df]", 0},                                // sharp s folds to two letters, not to one
        {"[oK]", 0},                                                     // matched by the rule but not listed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IDMessageInputView::trailingFaceTokenLength("x" + c.token, faces), c.length) << c.token;
        // At the length limit a token that spans the cut goes whole; anything else is cut at the limit.
        const std::string text = std::string(7998, 'a') + c.token;
        EXPECT_EQ(IDMessageInputView::limitCut(text, 8000, faces), c.length ? 7998u : 8000u) << c.token;
    }
}

TEST_F(Bar, ButtonsKeepOneSelectedAndReportTheirState) {
    TouchDriver touch(window);
    touch.tap(centreOf(bar->audioBtn()));
    EXPECT_TRUE(bar->audioBtn()->isSelected());
    touch.tap(centreOf(bar->faceBtn()));
    EXPECT_FALSE(bar->audioBtn()->isSelected());
    EXPECT_TRUE(bar->faceBtn()->isSelected());
    touch.tap(centreOf(bar->moreBtn()));
    EXPECT_FALSE(bar->faceBtn()->isSelected());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"voice:1", "recent:1", "face:1", "more:1"}));
    focus(); // editing clears the buttons
    EXPECT_FALSE(bar->moreBtn()->isSelected());

    // The container sits between the voice and face buttons.
    EXPECT_EQ(bar->textViewContainer()->frame(), CGRectMake(48, 0, 375 - 88 - 48, 55));
}

TEST_F(Bar, FullScreenInputShowsTheLineFeedReminderForFiveSeconds) {
    focus();
    // The box is 217 points wide inside its insets; the fixed engine gives a letter 7.5 points.
    setText(std::string(20, 'x') + "\n" + std::string(20, 'x'));
    EXPECT_EQ(bar->numberOfLinesForTextView(box()), 2u);
    EXPECT_TRUE(bar->fullScreenBtn()->isHidden());
    setText(std::string(60, 'x'));
    ASSERT_GE(bar->numberOfLinesForTextView(box()), 3u);
    EXPECT_FALSE(bar->fullScreenBtn()->isHidden());

    // The owner grows the bar with its text, so the buttons above the face button lie inside it.
    bar->setFrame(CGRectMake(0, 812 - 34 - 130, 375, 130));
    window->layoutIfNeeded();
    TouchDriver touch(window);
    touch.tap(centreOf(bar->fullScreenBtn()));
    EXPECT_TRUE(bar->fullScreenInput());
    EXPECT_FALSE(bar->lineFeedBtn()->isHidden());
    EXPECT_FALSE(bar->lineFeedLabel()->isHidden());
    clock.advance(2);
    RunLoop::main().runOnce();
    bar->operationFullScreenItem(); // leaving after 2 s hides the line-feed button at once
    EXPECT_TRUE(bar->lineFeedBtn()->isHidden());
    EXPECT_FALSE(bar->lineFeedLabel()->isHidden());
    clock.advance(5);
    RunLoop::main().runOnce();
    EXPECT_FALSE(bar->lineFeedLabel()->isHidden()); // the pending hiding was cancelled

    bar->operationFullScreenItem();
    clock.advance(5.1);
    RunLoop::main().runOnce();
    EXPECT_TRUE(bar->lineFeedLabel()->isHidden());
    touch.tap(centreOf(bar->lineFeedBtn()));
    EXPECT_EQ(typed().back(), '\n');

    // Return in full-screen input leaves it first, then sends.
    listener->events.clear();
    box().insertText("\n");
    EXPECT_EQ(listener->events, (std::vector<std::string>{"fullScreen:0", "send"}));

    setText("短");
    EXPECT_TRUE(bar->fullScreenBtn()->isHidden());
}

TEST_F(Bar, ReplyRowGrowsTheBarOnceAndTheStripMovesTheText) {
    bar->configComposeApplyMessageState(true, 55);
    bar->configComposeApplyMessageState(true, 55);
    EXPECT_EQ(bar->heightRequirement(), 89);
    EXPECT_EQ(bar->replyMessageLabel()->frame().size.height, 28);
    auto message = std::make_shared<ATMessageItem>();
    message->msgType = 6;
    message->filename = "报价单.pdf";
    bar->replyMessageLabel()->setMessage(message);
    EXPECT_EQ(bar->replyMessageLabel()->contentS(), "[文件]报价单.pdf");
    TouchDriver(window).tap(centreOf(bar->replyMessageLabel()));
    EXPECT_TRUE(has("tapReply"));
    bar->configComposeApplyMessageState(false, 89);
    EXPECT_EQ(bar->heightRequirement(), 55);

    bar->configInputTopMenuList({});
    EXPECT_FALSE(bar->topMenuDisplay());
    EXPECT_TRUE(bar->topMenuView()->isHidden());
    EXPECT_DOUBLE_EQ(bar->textViewContainer()->frame().origin.y, 0);
}

TEST_F(Bar, QuickMenuChipsShowTheirStateAndIgnoreTaps) {
    bar->setFrame(CGRectMake(0, 812 - 34 - 95, 375, 95));
    ATInputMenuItem coupon{ATInputMenuItem::kTypeCoupon, ATInputMenuItem::kStatusUsed};
    ATInputMenuItem gift{ATInputMenuItem::kTypeGift, ATInputMenuItem::kStatusNotReceived};
    ATInputMenuItem unknown{3, 0};
    bar->configInputTopMenuList({coupon, gift, unknown});
    window->layoutIfNeeded();
    EXPECT_TRUE(bar->topMenuDisplay());
    EXPECT_DOUBLE_EQ(bar->textViewContainer()->frame().origin.y, 40);
    auto strip = bar->topMenuView()->mCollectionView();
    auto chip = [&](long i) {
        return std::dynamic_pointer_cast<ATInputMenuCell>(strip->cellForItemAtIndexPath({0, i}));
    };
    ASSERT_NE(chip(0), nullptr);
    EXPECT_EQ(chip(0)->iconView()->image()->name(), "icon_chat_input_menu_coupons_get");
    EXPECT_EQ(chip(0)->titleLabel()->text(), "已领");
    EXPECT_EQ(chip(0)->frame().size, ATInputMenuView::itemSize(coupon)); // measured from "已核销"
    EXPECT_EQ(coupon.title(), "已核销");
    EXPECT_EQ(chip(1)->titleLabel()->text(), "未领");
    EXPECT_EQ(chip(1)->titleLabel()->textColor(), UIColor_textLightGrayColor());
    EXPECT_EQ(chip(2)->titleLabel()->text(), ""); // an unknown kind leaves a new chip empty
    EXPECT_EQ(chip(2)->iconView()->image(), nullptr);

    TouchDriver(window).tap(centreOf(chip(0)));
    EXPECT_TRUE(listener->events.empty());
    EXPECT_FALSE(box().isEditing());
}

TEST_F(Bar, EditMenuCopiesPlainTextAndTheScreenshotShowsTextAndFaces) {
    EXPECT_FALSE(bar->canPerformAction("cut:"));
    EXPECT_FALSE(bar->canPerformAction("copy:"));
    EXPECT_TRUE(bar->canPerformAction("operationLineFeed:"));
    focus();
    bar->configComposeApplyMessageState(true, 55);
    bar->setFrame(CGRectMake(0, 812 - 34 - 89, 375, 89));
    auto quoted = std::make_shared<ATMessageItem>();
    quoted->content = "瓷砖明天到货吗[思考]？";
    bar->replyMessageLabel()->setMessage(quoted);
    const NSAttributedString shown = bar->replyMessageLabel()->attributedText();
    EXPECT_EQ(shown.length(), 9u); // the token is one picture
    ASSERT_NE(shown.attributesAtIndex(7).attachment, nullptr);
    EXPECT_FALSE(shown.attributesAtIndex(7).attachment->image->isPlaceholder());
    box().insertText("到了，下午三点安装");
    bar->appenEmoji("微笑", false);
    bar->appenEmoji("🔨", true);
    ASSERT_TRUE(bar->canPerformAction("copy:"));
    bar->copy();
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "到了，下午三点安装[微笑]🔨");
    window->layoutIfNeeded();
    EXPECT_FALSE(saveScreenshot(window->layer(), "input-bar").empty());
}

// The two hint text views and the growing tool bar, typed into through the keyboard model (fixed text engine).
#include "Shared/ChatToolBar.h"
#include "Shared/PlaceholderTextView.h"
#include "Shared/RFTextView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/DeviceProfile.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIViewAnimation.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Types into two hint text views and a growing tool bar as a user would, and checks the text they
// keep, the hint they show and what they tell their listeners. The fixture supplies a key window,
// fixed text measures and a clock that moves only when told, so line breaks and heights can be
// worked out by hand. A view has to be in the window and be first responder before text is
// inserted. The keyboard is shared by the whole process, so it is reset before and after a test.
struct Typing : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->makeKeyAndVisible();
    }
    // Editing ends first, while the window still exists, so that no text view remains first
    // responder when the keyboard is reset.
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    void settle() {
        clock.advance(0.3);
        while (RunLoop::main().runOnce()) {}
    }
};

struct Owner : RFTextViewDelegate {
    int handovers = 0;
    void textViewDeleteBackward(RFTextView&) override { ++handovers; }
};

// Records what the tool bar tells its delegate. A frames entry holds the change in fitted height
// and then the height reported, as in {17, 64} for one more line.
struct BarListener : ChatToolBarDelegate {
    std::vector<std::string> sent;
    std::vector<std::pair<double, double>> frames;
    int changes = 0;
    void chatToolBarSendText(const std::string& t) override { sent.push_back(t); }
    void chatToolBarTextViewDidChange(UITextView&) override { ++changes; }
    void chatToolBarFrameChange(double d, double h) override { frames.emplace_back(d, h); }
};

} // namespace

TEST_F(Typing, PlaceholderTextViewSwapsItsHintInAndOut) {
    auto view = PlaceholderTextView::create(CGRectMake(20, 100, 300, 80));
    window->addSubview(view);
    view->setPlaceholder("请输入备注信息");
    // The qualified call reads what the text view really holds, hint included, while the view's
    // own text() answers empty as long as only the hint is there.
    EXPECT_EQ(view->UITextView::text(), "请输入备注信息");
    EXPECT_EQ(view->text(), "");
    EXPECT_EQ(view->attributedText().attributesAtIndex(0).foregroundColor, UIColor_textPlaceholderColor());

    TouchDriver(window).tap({100, 140});
    ASSERT_TRUE(view->isEditing());
    EXPECT_EQ(view->UITextView::text(), "");
    view->insertText("好");
    EXPECT_EQ(view->attributedText().attributesAtIndex(0).foregroundColor, UIColor::blackColor());
    view->deleteBackward();
    // The hint returns when editing ends with nothing typed, not at the moment the last character
    // is deleted.
    view->resignFirstResponder();
    EXPECT_EQ(view->UITextView::text(), "请输入备注信息");

    view->becomeFirstResponder();
    view->insertText("请输入备注信息"); // typing the hint itself reads back as nothing
    EXPECT_EQ(view->text(), "");
    view->setText("typed");
    // This puts the new hint in place of whatever is shown, typed text included, and colours it
    // light grey instead of the placeholder colour used by setPlaceholder.
    view->setChangePlaceholder("换个提示");
    EXPECT_EQ(view->UITextView::text(), "换个提示");
    EXPECT_EQ(view->attributedText().attributesAtIndex(0).foregroundColor, UIColor::lightGrayColor());
    // One value sets both the top and the bottom inset.
    view->setTopEdge(6);
    EXPECT_EQ(view->contentInset(), UIEdgeInsetsMake(6, 0, 6, 0));
}

TEST_F(Typing, PlaceholderTextViewCutsToItsMaximumAndReportsReachingIt) {
    auto view = PlaceholderTextView::create(CGRectMake(20, 100, 300, 80));
    window->addSubview(view);
    view->setPlaceholder("请输入您的意见或建议");
    view->setMaxLength(5);
    int reached = 0;
    std::vector<std::string> changes;
    view->maxLengthReached = [&] { ++reached; };
    view->didChangeText = [&](const std::string& text) { changes.push_back(text); };
    view->becomeFirstResponder();
    // The rows build on each other in one view, and reached is a running total. Typing "e" makes
    // five characters and reports once; "f" would make six, is cut away and reports again. The
    // last row types nothing and shows that the count stays at 2.
    struct Case {
        const char* typed;
        const char* text; // after the change
        int reached;      // reports so far
    } cases[] = {
        {"ab", "ab", 0},   {"cd", "abcd", 0}, {"e", "abcde", 1}, // exactly the maximum
        {"f", "abcde", 2},                                       // one more is cut away
        {"", "abcde", 2},
    };
    for (const Case& c : cases) {
        if (*c.typed)
            view->insertText(c.typed);
        EXPECT_EQ(view->text(), c.text) << c.typed;
        EXPECT_EQ(reached, c.reached) << c.typed;
    }
    EXPECT_EQ(changes.back(), "abcde") << "the change report carries the cut text";
    // A paste past the limit never keeps half of a pair: the emoji at the cut goes whole.
    view->setText("abc");
    // "abc", "d" and the emoji's two UTF-16 units make 6. A cut at 5 would fall between those two
    // units, so the whole emoji goes and four characters remain.
    view->insertText("d😀");
    EXPECT_EQ(view->text(), "abcd");
}

TEST_F(Typing, PlaceholderTextViewReportsOneFingerTaps) {
    auto view = PlaceholderTextView::create(CGRectMake(20, 100, 300, 80));
    window->addSubview(view);
    std::vector<CGPoint> taps;
    view->setTapPoint([&](double x, double y) { taps.push_back({x, y}); });
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    view->addGestureRecognizer(doubleTap);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->cancelsTouchesInView = false;
    view->addGestureRecognizer(tap);
    TouchDriver touch(window);
    touch.tap({50, 130});
    // Leaves time for the double tap recognizer to give up, and keeps this tap from pairing with
    // the later one.
    touch.wait(0.5);
    ASSERT_EQ(taps.size(), 1u);
    // The point is in the view's own coordinates: (50, 130) less the origin (20, 100).
    EXPECT_EQ(taps[0], CGPointMake(30, 30));
    // The report depends on the one-tap recognizer. With only the double tap recognizer left, the
    // next tap adds nothing.
    view->removeGestureRecognizer(tap.get());
    touch.tap({50, 130});
    touch.wait(0.5);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(Typing, RFTextViewDrawsItsHintAndHandsOverTokenBackspaces) {
    auto view = RFTextView::create(CGRectMake(20, 100, 300, 40));
    auto owner = std::make_shared<Owner>();
    view->setDelegate(owner);
    window->addSubview(view);
    view->setPlaceHolder("留言");
    // This hint is painted and is not part of the text, so the only way to see it is to render the
    // layer into a recording context and look for the drawn string.
    auto hintShown = [&] {
        auto ctx = CGContext::createRecording({300, 40});
        LayerRenderer::renderContent(view->layer(), *ctx);
        for (auto& op : ctx->operations(CGDrawOp::Kind::text))
            if (op.text == "留言")
                return true;
        return false;
    };
    EXPECT_TRUE(hintShown());
    view->becomeFirstResponder();
    view->insertText("a");
    EXPECT_FALSE(hintShown());
    view->deleteBackward();
    EXPECT_TRUE(hintShown());

    // The handover count is a running total, so only the first row adds to it. Text ending in a
    // complete [..] token is left untouched for the delegate to shorten. A token further back, or
    // a "]" without its "[", gets an ordinary backspace, and an emoji is removed whole.
    struct Case {
        const char* text;
        const char* after;
        int handovers;
    };
    for (auto c :
         {Case{"你好[微笑]", "你好[微笑]", 1}, Case{"[微笑]好", "[微笑]", 1}, Case{"好]", "好", 1}, Case{"😀", "", 1}}) {
        view->setText(c.text);
        view->deleteBackward();
        EXPECT_EQ(view->text(), c.after) << c.text;
        EXPECT_EQ(owner->handovers, c.handovers) << c.text;
    }
}

TEST(RFTextViewLines, EstimateByUnitsPerLine) {
    struct Case {
        std::string text;
        long lines;
    };
    // The estimate is length / 33 + 1 in integer division: 32 gives 1, 33 gives 2, 65 gives 2 and
    // 66 gives 3. A full line thus already counts the next one, and empty text counts as one line.
    for (const auto& c : {Case{"", 1}, Case{std::string(32, 'a'), 1}, Case{std::string(33, 'a'), 2},
                          Case{std::string(65, 'a'), 2}, Case{std::string(66, 'a'), 3}})
        EXPECT_EQ(RFTextView::numberOfLinesForMessage(c.text), c.lines) << c.text.size();
    DeviceProfile::Values pad;
    pad.idiom = DeviceProfile::Idiom::Pad;
    DeviceProfile::Override guard(pad);
    EXPECT_EQ(RFTextView::maxCharactersPerLine(), 109);
}

TEST_F(Typing, ToolBarSendsLimitsAndCutsOnACodePoint) {
    auto bar = ChatToolBar::create(CGRectMake(0, 700, 375, 55));
    auto listener = std::make_shared<BarListener>();
    bar->delegate = listener;
    window->addSubview(bar);
    auto& tv = *bar->textView();
    EXPECT_EQ(tv.placeHolder(), "留言");
    EXPECT_EQ(tv.frame(), CGRectMake(7.5, 0, 290, 30));
    tv.becomeFirstResponder();
    tv.insertText("hello");
    // Return sends the text and is not inserted. The text view keeps "hello", while currentText is
    // emptied.
    tv.insertText("\n");
    EXPECT_EQ(listener->sent, std::vector<std::string>{"hello"});
    EXPECT_EQ(tv.text(), "hello");
    EXPECT_EQ(bar->currentText(), "");

    bar->maxNum = 6;
    tv.insertText("!");
    tv.insertText("?"); // full
    // With the text at its limit of 6, return sends nothing, so the count stays at one.
    tv.insertText("\n");
    EXPECT_EQ(tv.text(), "hello!");
    EXPECT_EQ(listener->sent.size(), 1u);
    tv.deleteBackward();
    tv.insertText("😀x"); // a paste past the limit: the emoji would straddle it and goes whole
    EXPECT_EQ(tv.text(), "hello");
    EXPECT_EQ(bar->currentText(), "hello");

    tv.setMarkedText("nihao", {5, 0}); // still composing: not cut
    EXPECT_EQ(tv.text(), "hellonihao");
    // Committing replaces the marked letters, which leaves 5 + 1 = 6 units, just within the limit.
    tv.insertText("你");
    EXPECT_EQ(tv.text(), "hello你");
}

TEST_F(Typing, ToolBarGrowsLineByLineUpToItsLimit) {
    auto bar = ChatToolBar::create(CGRectMake(0, 600, 375, 55));
    auto listener = std::make_shared<BarListener>();
    bar->delegate = listener;
    bar->MaxHeight = 0; // the fitted height stops at 55
    window->addSubview(bar);
    auto& tv = *bar->textView();
    tv.becomeFirstResponder();
    // 14-point text over 290 - 10 points of line: 40 letters a line; line height 16.8 plus 16 of insets.
    tv.insertText(std::string(40, 'a'));
    // Fitted heights are rounded up: one line is 16.8 + 16 = 32.8, so 33; two lines are 49.6, so
    // 50; three are 66.4, so 67.
    EXPECT_EQ(bar->previousTextViewHeight(), 33);
    tv.insertText("b"); // a second line: fitted 50
    EXPECT_EQ(bar->previousTextViewHeight(), 50);
    // The view starts at 30 and grows by the difference between fitted heights, here 50 - 33 = 17.
    // The capped third line then adds only 55 - 50 = 5, which gives 52.
    EXPECT_EQ(tv.frame().size.height, 30 + 17);
    ASSERT_FALSE(UIViewAnimation::records().empty());
    EXPECT_DOUBLE_EQ(UIViewAnimation::records().back().duration, 0.25);
    tv.insertText(std::string(40, 'c')); // a third line: fitted 67, held at 55
    EXPECT_EQ(bar->previousTextViewHeight(), 55);
    EXPECT_EQ(tv.frame().size.height, 52);
    tv.insertText(std::string(80, 'd')); // further lines scroll inside
    settle();
    EXPECT_EQ(tv.frame().size.height, 52);
    EXPECT_GT(tv.contentOffset().y, 0);
    EXPECT_TRUE(listener->frames.empty()); // the text view never reached 55 points

    tv.setText("x"); // shrinking is always told
    EXPECT_EQ(bar->previousTextViewHeight(), 33);
    // The fitted height falls from 55 to 33, hence -22. The view itself is back at 30, but the
    // height reported does not go below 55.
    EXPECT_EQ(listener->frames, (std::vector<std::pair<double, double>>{{-22, 55}}));

    bar->MaxHeight = 100;
    tv.insertText(std::string(40, 'e')); // 50: the view is 47, below 55
    EXPECT_EQ(listener->frames.size(), 1u);
    tv.insertText(std::string(40, 'f')); // 67: the view is 64
    EXPECT_EQ(listener->frames.back(), std::make_pair(17.0, 64.0));
}

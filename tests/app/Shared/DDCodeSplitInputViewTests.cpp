// The code input typed into through the keyboard model: boxes and what they draw, the length rule with pastes
// and emoji at the cut, the cursor and the delegate.
#include "Shared/DDCodeSplitInputView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Types, pastes and deletes in the code input and checks the kept text, the cursor, the drawn
// boxes and the reports to the delegate. Counter stores the text at each report, so a test sees
// both how often and with what the delegate was called. The Code fixture puts a four-box input in
// a key window, attaches the counter and resets the shared keyboard around each test. Editing has
// to begin, by a tap or becomeResponder, before text is inserted.
struct Counter : DDCodeSplitInputViewDelegate {
    std::vector<std::string> texts;
    void codeSplitInputViewTextChanged(DDCodeSplitInputView& v) override { texts.push_back(v.text()); }
};

struct Code : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<DDCodeSplitInputView> code = DDCodeSplitInputView::create(CGRectMake(30, 200, 315, 47));
    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->addSubview(code);
        window->makeKeyAndVisible();
        code->length = 4;
        code->bottomLineMargin = 17;
        code->bottomLineHeight = 0.5;
        code->font = UIFont::systemFontOfSize(20);
        code->showCursor = true;
        code->delegate = counter;
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    // Renders the input's own content into a new recording of the same 315 by 47 size and returns
    // the operations of one kind. Coordinates are therefore relative to the input, not to the
    // window.
    std::vector<CGDrawOp> draw(CGDrawOp::Kind kind) {
        auto ctx = CGContext::createRecording({315, 47});
        LayerRenderer::renderContent(code->layer(), *ctx);
        return ctx->operations(kind);
    }
    void focusByTap() {
        // The point is in window coordinates and lies inside the input, which covers x 30 to 345
        // and y 200 to 247.
        TouchDriver(window).tap({100, 220});
        ASSERT_TRUE(code->textField()->isEditing());
    }
};

} // namespace

TEST_F(Code, DrawsLinesHintAndCentredCharacters) {
    // w = floor((315 - 17 * 3) / 4) = 66; lines at 0, 83, 166, 249.
    auto lines = [&] {
        std::vector<CGRect> out;
        for (auto& op : draw(CGDrawOp::Kind::fill))
            if (op.bounds.size.height == 0.5)
                out.push_back(op.bounds);
        return out;
    };
    EXPECT_EQ(lines(), (std::vector<CGRect>{CGRectMake(0, 46.5, 66, 0.5), CGRectMake(83, 46.5, 66, 0.5),
                                            CGRectMake(166, 46.5, 66, 0.5), CGRectMake(249, 46.5, 66, 0.5)}));
    EXPECT_TRUE(draw(CGDrawOp::Kind::text).empty());
    code->placeholderText = "输入短信验证码";
    auto hint = draw(CGDrawOp::Kind::text);
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].bounds.origin.x, 0);
    EXPECT_DOUBLE_EQ(hint[0].bounds.size.height, 17 * 1.2); // the fixed 17-point hint face

    focusByTap();
    code->textField()->insertText("7");
    code->textField()->insertText("3");
    // The hint gives way once there is text: two operations remain, one for each digit.
    auto chars = draw(CGDrawOp::Kind::text);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_DOUBLE_EQ(chars[1].bounds.origin.x, 83 + (66 - 10) / 2.0); // a 10-point digit centred in box 1
    // Up from the bottom edge: the 0.5 line, a 10-point gap and a 24-point text line (20 * 1.2),
    // which leaves 12.5.
    EXPECT_DOUBLE_EQ(chars[1].bounds.origin.y, 47 - 0.5 - 10 - 24);

    code->secureTextEntry = true;
    code->textColor = UIColor::redColor();
    std::vector<CGDrawOp> dots;
    // Dots are recognised by their width of 8. The second starts at 83 + (66 - 8) / 2 = 112.
    for (auto& op : draw(CGDrawOp::Kind::fill))
        if (op.bounds.size.width == 8)
            dots.push_back(op);
    ASSERT_EQ(dots.size(), 2u);
    // The dots stay black although the text colour was just set to red.
    EXPECT_EQ(dots[0].color, UIColor::blackColor());
    EXPECT_EQ(dots[1].bounds, CGRectMake(83 + 29, 47 - 0.5 - 10 - 8, 8, 8));
    EXPECT_TRUE(draw(CGDrawOp::Kind::text).empty());
}

TEST_F(Code, TypingFillsTheBoxesAndTheCursorFollows) {
    EXPECT_TRUE(code->cursorIV()->isHidden());
    focusByTap();
    EXPECT_FALSE(code->cursorIV()->isHidden());
    // The middle of the first 66-point box. Boxes repeat every 66 + 17 = 83 points, so after three
    // digits the cursor stands at 33 + 249 = 282.
    EXPECT_DOUBLE_EQ(code->cursorIV()->center().x, 33);
    for (const char* d : {"1", "2", "3", "4"})
        code->textField()->insertText(d);
    EXPECT_EQ(code->text(), "1234");
    EXPECT_EQ(counter->texts, (std::vector<std::string>{"1", "12", "123", "1234"}));
    EXPECT_TRUE(code->textField()->isEditing()); // the fourth digit keeps the keyboard
    EXPECT_TRUE(code->cursorIV()->isHidden());   // a full row has no next box
    code->textField()->deleteBackward();
    EXPECT_EQ(code->text(), "123");
    EXPECT_EQ(counter->texts.back(), "123");
    EXPECT_FALSE(code->cursorIV()->isHidden());
    EXPECT_DOUBLE_EQ(code->cursorIV()->center().x, 33 + 83 * 3);

    code->clearInput();
    EXPECT_EQ(code->text(), "");
    EXPECT_EQ(code->textField()->text(), "");
    // Four insertions and one deletion make five reports; clearInput empties the text without
    // adding one.
    EXPECT_EQ(counter->texts.size(), 5u);
    EXPECT_TRUE(code->textField()->pressReturnKey());
    EXPECT_FALSE(code->textField()->isEditing());
    EXPECT_TRUE(code->cursorIV()->isHidden());
}

TEST_F(Code, APasteBeyondTheBoxesKeepsTheFirstUnitsAndDismisses) {
    struct Case {
        const char* typed;
        const char* pasted;
        const char* kept;
    };
    // Length is counted in UTF-16 units, and an emoji takes two. "abc" plus an emoji makes five,
    // and cutting at four would split the emoji, so it is dropped whole. Two emoji fill the four
    // units exactly.
    for (auto c : {Case{"12", "345678", "1234"}, Case{"ab", "c😀", "abc"}, Case{"", "😀😀😀", "😀😀"}}) {
        code->clearInput();
        counter->texts.clear();
        // The previous paste ended editing, so it has to begin again for each case.
        code->becomeResponder();
        if (*c.typed)
            code->textField()->insertText(c.typed);
        code->textField()->insertText(c.pasted);
        EXPECT_EQ(code->text(), c.kept) << c.pasted;
        EXPECT_EQ(code->textField()->text(), c.kept) << c.pasted;
        EXPECT_FALSE(code->textField()->isEditing()) << c.pasted;
        EXPECT_TRUE(code->cursorIV()->isHidden()) << c.pasted;
        EXPECT_EQ(counter->texts.back(), c.kept) << c.pasted;
        // The typed part and the paste report once each, so a case with nothing typed has one
        // report.
        EXPECT_EQ(counter->texts.size(), *c.typed ? 2u : 1u) << c.pasted;
    }
}

TEST_F(Code, NoCursorWithoutShowCursor) {
    code->showCursor = false;
    focusByTap();
    code->textField()->insertText("1");
    EXPECT_TRUE(code->cursorIV()->isHidden());
    code->setCursorWidth(4);
    // The corner radius follows the width as half of it, which rounds the cursor's ends.
    EXPECT_EQ(code->cursorIV()->layer().cornerRadius(), 2);
    EXPECT_EQ(code->cursorIV()->layer().animationForKey("ani")->repeatCount, 999999);
}

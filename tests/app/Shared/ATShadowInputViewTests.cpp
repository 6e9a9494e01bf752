// The shadowed input box typed into through the keyboard model: border, font, button and delegate follow the
// text; the keyboard-hide notice reaches the delegate until the box leaves its superview.
#include "Shared/ATShadowInputView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Keeps what the box tells its delegate in call order, one list for each kind of call.
struct Listener : ATShadowInputViewDelegate {
    std::vector<std::string> texts, hides;
    std::vector<bool> done;
    void shadowInputViewTextDidChanged(const std::string& t, ATShadowInputView&) override { texts.push_back(t); }
    void shadowInputViewDidClickDoneBtnWithInputView(ATShadowInputView&, bool first) override { done.push_back(first); }
    void shadowInputViewDidRegisterFirstResponder(const std::string& t) override { hides.push_back(t); }
};

struct Box : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    // Empty until make() runs, so each test has to call that before it uses the box or field().
    std::shared_ptr<ATShadowInputView> box;
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    // Puts the box in the window with 20 points free on each side: 335 x 40, starting at (20,
    // 200). The expected frames and tap points in the tests build on these numbers.
    void make(bool button, bool yuan) {
        box = ATShadowInputView::initWithbtnShow(button, yuan);
        box->delegate = listener;
        box->setPlaceHolder("输入金额");
        window->addSubview(box);
        box->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(window).offset(20);
            make.right().equalTo(window).offset(-20);
            make.top().equalTo(window).offset(200);
            make.height().mas_equalTo(40);
        });
        window->layoutIfNeeded();
    }
    ATTextField& field() { return *box->inputTextField(); }
    UIColor grey() { return *UIColor_colorWithHexString("#D2D2D2"); }
};

} // namespace

TEST_F(Box, FollowsTheTextWithBorderFontAndButton) {
    make(true, true);
    EXPECT_EQ(box->layer().borderColor(), grey());
    EXPECT_FALSE(box->rightBtn()->isEnabled());
    // The button is 105 wide and ends 5.5 before the right edge, so it starts at 224.5. With 5
    // above and below, 30 of the 40 points are left for its height.
    EXPECT_EQ(box->rightBtn()->frame(), CGRectMake(335 - 5.5 - 105, 5, 105, 30));
    // The field starts at 5 and stops 5 before the button, which leaves 214.5.
    EXPECT_EQ(field().frame(), CGRectMake(5, 0, 335 - 5.5 - 105 - 5 - 5, 40));
    TouchDriver(window).tap({100, 220});
    ASSERT_TRUE(field().isEditing());
    field().insertText("1");
    field().insertText("2");
    EXPECT_EQ(box->layer().borderColor(), UIColor_mainColor());
    EXPECT_EQ(field().font(), box->textFont());
    EXPECT_TRUE(box->rightBtn()->isEnabled());
    EXPECT_EQ(listener->texts, (std::vector<std::string>{"1", "12"}));

    struct Case {
        const char* text;
        bool enabled;
    };
    // The button needs an amount above zero, not just some text: "0" and "0.00" keep it off, "0.5"
    // turns it on. Text set from code is reported to the delegate as well. The empty case comes
    // last because the checks after the loop look at the empty state.
    for (auto c : {Case{"0", false}, Case{"0.00", false}, Case{"0.5", true}, Case{"", false}}) {
        box->setContentText(c.text);
        EXPECT_EQ(box->rightBtn()->isEnabled(), c.enabled) << c.text;
        EXPECT_EQ(listener->texts.back(), c.text) << c.text;
    }
    EXPECT_EQ(field().font(), box->placeHolderFont());
    EXPECT_EQ(box->layer().borderColor(), grey());

    // The loop left the button disabled, so an amount is needed before a tap can count.
    box->setContentText("3");
    // In the window the button covers 244.5 to 349.5 across and 205 to 235 down, so this point
    // hits it.
    TouchDriver(window).tap({300, 220}); // the button, while the field edits
    EXPECT_EQ(listener->done, std::vector<bool>{true});
}

TEST_F(Box, SpacesCountAsEmptyAndOtherKindsKeepTheButton) {
    make(true, false);
    box->setTextFieldType(0);
    box->inputViewBecomeFirstResponder();
    field().insertText("  ");
    // Spaces are removed before the delegate is told, and a text of spaces alone is still
    // reported, as an empty one.
    EXPECT_EQ(listener->texts.back(), "");
    EXPECT_EQ(box->layer().borderColor(), grey());
    EXPECT_EQ(field().font(), box->placeHolderFont());
    // Typing does not switch the button in this kind. It is enabled by hand so that the check
    // below would notice if typing changed it.
    box->rightBtn()->setEnabled(true);
    field().insertText("ab c");
    // The field now holds the two earlier spaces as well. The spaces at the start and the one
    // inside are all left out of the report.
    EXPECT_EQ(listener->texts.back(), "abc");
    EXPECT_TRUE(box->rightBtn()->isEnabled()); // not a money kind: left as it was
    std::size_t told = listener->texts.size();
    box->clearInputContent();
    // Clearing turns the button off even in this kind, where typing leaves it alone.
    EXPECT_FALSE(box->rightBtn()->isEnabled());
    EXPECT_EQ(listener->texts.size(), told + 1);
    box->clearInputContent(); // already empty: nobody is told
    EXPECT_EQ(listener->texts.size(), told + 1);
}

TEST_F(Box, MoneyKindRefusesSecondPointsAndListensToKeyboardHides) {
    make(false, false);
    // Without a button the field takes the whole width, less 10 on each side.
    EXPECT_EQ(field().frame(), CGRectMake(10, 0, 315, 40));
    box->inputViewBecomeFirstResponder();
    for (const char* key : {"1", ".", ".", "-", "5"})
        field().insertText(key);
    // The second point and the minus sign are refused and the rest goes through: "1", "1.", then
    // "1.5".
    EXPECT_EQ(field().text(), "1.5");
    window->endEditing(true);
    clock.advance(0.01);
    // The notice arrives through the main loop, so the loop is turned until it has nothing more to
    // do.
    while (RunLoop::main().runOnce()) {}
    EXPECT_EQ(listener->hides, std::vector<std::string>{"1.5"});
    box->removeFromSuperview();
    window->addSubview(UIView::create()); // any other keyboard hiding later is not heard
    // Another field brings the keyboard up and hides it again. The fixture still owns the box, so
    // its silence comes from leaving the superview and not from being destroyed.
    auto other = std::make_shared<UITextField>(CGRectMake(0, 400, 100, 40));
    window->addSubview(other);
    other->becomeFirstResponder();
    other->resignFirstResponder();
    clock.advance(0.01);
    while (RunLoop::main().runOnce()) {}
    EXPECT_EQ(listener->hides.size(), 1u);
}

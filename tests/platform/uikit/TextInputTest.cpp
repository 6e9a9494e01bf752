// Text inputs: keyboard notifications on focus changes, proposed replacements, marked text, the clear and return
// keys, and the text view's content size and scrolling to a range.
#include "UikitTestSupport.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/text/TextEditing.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct Inputs : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UITextField> a = std::make_shared<UITextField>(CGRectMake(10, 100, 300, 40));
    std::shared_ptr<UITextField> b = std::make_shared<UITextField>(CGRectMake(10, 200, 300, 40));
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> posted;
    std::vector<CGRect> endFrames;
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->addSubview(a);
        window->addSubview(b);
        window->makeKeyAndVisible();
        for (const auto& name :
             {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
              UIKeyboardDidHideNotification, UIKeyboardWillChangeFrameNotification}) {
            NSNotificationCenter::defaultCenter().addObserver(owner, name, [this](const NSNotification& n) {
                posted.push_back(n.name.substr(10)); // without "UIKeyboard"
                endFrames.push_back(UIKeyboard::frameFromValue(n.userInfo[UIKeyboardFrameEndUserInfoKey]));
                EXPECT_DOUBLE_EQ(n.userInfo[UIKeyboardAnimationDurationUserInfoKey].get<double>(), 0.25);
            });
        }
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    void settle() {
        while (RunLoop::main().runOnce()) {}
        clock.advance(0.3);
        while (RunLoop::main().runOnce()) {}
    }
};

} // namespace

TEST_F(Inputs, KeyboardNotificationsFollowFocus) {
    TouchDriver touch(window);
    touch.tap({50, 120});
    EXPECT_TRUE(a->isFirstResponder());
    settle();
    EXPECT_EQ(posted,
              (std::vector<std::string>{"WillChangeFrameNotification", "WillShowNotification", "DidShowNotification"}));
    EXPECT_EQ(endFrames.back(), CGRectMake(0, 812 - 335, 375, 335));
    // Moving focus keeps the keyboard up: no hide in between.
    posted.clear();
    EXPECT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isEditing());
    settle();
    EXPECT_EQ(posted,
              (std::vector<std::string>{"WillChangeFrameNotification", "WillShowNotification", "DidShowNotification"}));
    posted.clear();
    EXPECT_TRUE(window->endEditing(false));
    settle();
    EXPECT_EQ(posted,
              (std::vector<std::string>{"WillChangeFrameNotification", "WillHideNotification", "DidHideNotification"}));
    EXPECT_EQ(endFrames.back().origin.y, 812);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

// An editing input that leaves the window, itself or with a page around it, stops editing (even when its
// delegate would keep it), so the keyboard goes; one moved within the window keeps editing.
TEST_F(Inputs, AnInputThatLeavesTheWindowEndsEditingAndTheKeyboardHides) {
    struct Keeps : UITextFieldDelegate {
        std::optional<bool> textFieldShouldEndEditing(UITextField&) override { return false; }
    };
    auto keeps = std::make_shared<Keeps>();
    auto page = UIView::create(CGRectMake(0, 0, 375, 400));
    window->addSubview(page);
    page->addSubview(a);
    a->delegate = keeps;
    ASSERT_TRUE(a->becomeFirstResponder());
    window->addSubview(page); // to the front: still in the window
    EXPECT_TRUE(a->isFirstResponder());
    settle();
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    page->removeFromSuperview();
    EXPECT_FALSE(a->isEditing());
    EXPECT_FALSE(UIResponder::currentFirstResponder());
    settle();
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    ASSERT_TRUE(b->becomeFirstResponder());
    auto offWindow = UIView::create(CGRectMake(0, 0, 10, 10));
    offWindow->addSubview(b); // moved out of the window into a view that is in none
    EXPECT_FALSE(b->isEditing());
    a->delegate.reset();
}

TEST_F(Inputs, ProposedTextMarkedTextAndKeys) {
    struct Limit : UITextFieldDelegate {
        std::vector<std::pair<NSRange, std::string>> asked;
        int returns = 0;
        std::optional<bool> shouldChangeCharactersInRange(UITextField& f, NSRange r, const std::string& s) override {
            asked.emplace_back(r, s);
            return f.text().size() + s.size() <= 10; // bytes: a limit the test can reason about
        }
        std::optional<bool> textFieldShouldReturn(UITextField&) override {
            ++returns;
            return false;
        }
    };
    auto limit = std::make_shared<Limit>();
    a->delegate = limit;
    a->clearButtonMode = UITextFieldViewMode::whileEditing;
    int changes = 0;
    a->addAction([&](UIControl&) { ++changes; }, UIControlEventEditingChanged);
    a->insertText("x");
    EXPECT_EQ(a->text(), "") << "typing needs focus";
    ASSERT_TRUE(a->becomeFirstResponder());
    a->insertText("ab");
    a->insertText("😀"); // two UTF-16 units
    EXPECT_EQ(a->selectedRange(), NSMakeRange(4, 0));
    a->deleteBackward(); // removes the whole pair
    EXPECT_EQ(a->text(), "ab");
    EXPECT_EQ(limit->asked.back().first, NSMakeRange(2, 2));
    // Input-method composition replaces its own marked text until it is committed.
    a->setMarkedText("ni", {2, 0});
    a->setMarkedText("nih", {3, 0});
    EXPECT_EQ(a->text(), "abnih");
    EXPECT_EQ(a->markedTextRange(), NSMakeRange(2, 3));
    a->insertText("你");
    EXPECT_EQ(a->text(), "ab你");
    EXPECT_EQ(a->markedTextRange(), std::nullopt);
    a->insertText("1234567"); // refused: past the limit
    EXPECT_EQ(a->text(), "ab你");
    EXPECT_EQ(changes, 6);
    EXPECT_FALSE(a->pressReturnKey());
    EXPECT_EQ(limit->returns, 1);
    EXPECT_TRUE(a->isClearButtonShown());
    EXPECT_TRUE(a->pressClearButton());
    EXPECT_EQ(a->text(), "");
    a->setPlaceholder("请输入");
    EXPECT_EQ(a->textLabel()->text(), "请输入");
}

TEST_F(Inputs, ForcedEndOfEditingAndDismissOnDrag) {
    struct Stubborn : UITextFieldDelegate {
        std::optional<bool> textFieldShouldEndEditing(UITextField&) override { return false; }
    };
    auto stubborn = std::make_shared<Stubborn>();
    a->delegate = stubborn;
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(a->isEditing());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(a->isEditing());
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);

    auto scroll = UIScrollView::create(CGRectMake(0, 300, 375, 400));
    scroll->setContentSize({375, 2000});
    scroll->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    window->addSubview(scroll);
    a->delegate.reset();
    ASSERT_TRUE(b->becomeFirstResponder());
    TouchDriver touch(window);
    touch.pan({100, 600}, {100, 400});
    EXPECT_FALSE(b->isEditing());
}

TEST_F(Inputs, TextViewContentSizeAndScrollToRange) {
    auto view = UITextView::create(CGRectMake(0, 300, 200, 60));
    window->addSubview(view);
    view->setText("one");
    double oneLine = view->contentSize().height;
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "line " + std::to_string(i) + "\n";
    view->setText(many + "end");
    EXPECT_GT(view->contentSize().height, 10 * oneLine);
    view->scrollRangeToVisible({TextEditing::length(view->text()) - 1, 1});
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - 60);
    view->scrollRangeToVisible({0, 1});
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0);
}

// A text view that is not editable hands a tap on a linked run to its delegate, with the link's value and run,
// draws the run in its link attributes, and stays out of editing; a tap elsewhere does nothing.
TEST_F(Inputs, TextViewLinksReachTheDelegate) {
    struct Links : UITextViewDelegate {
        std::vector<std::pair<std::string, NSRange>> taps;
        std::optional<bool> shouldInteractWithURL(UITextView&, const std::string& url, NSRange range) override {
            taps.emplace_back(url, range);
            return false;
        }
    };
    auto links = std::make_shared<Links>();
    auto view = UITextView::create(CGRectMake(0, 300, 300, 40));
    view->editable = false;
    view->selectable = false;
    view->textContainerInset = UIEdgeInsetsZero;
    NSAttributes plain;
    plain.font = UIFont::systemFontOfSize(10);
    NSAttributedString text("read terms here", plain);
    NSAttributes link;
    link.link = "terms";
    text.addAttributes(link, {5, 5});
    NSAttributes blue;
    blue.foregroundColor = UIColor::blueColor();
    view->setLinkTextAttributes(blue);
    view->setAttributedText(text);
    view->setDelegate(links);
    window->addSubview(view);
    window->layoutIfNeeded();

    // Fixed metrics: 5 pt a character, so "terms" spans x 25-50 of the first line.
    TouchDriver touch(window);
    touch.tap({37, 305});
    touch.tap({5, 305});
    ASSERT_EQ(links->taps.size(), 1u);
    EXPECT_EQ(links->taps[0].first, "terms");
    EXPECT_EQ(links->taps[0].second, (NSRange{5, 5}));
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->linkAtPoint({5, 5}));
    EXPECT_EQ(view->linkAtPoint({37, 5})->url, "terms");
}

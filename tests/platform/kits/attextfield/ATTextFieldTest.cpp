// The service's text field driven through the keyboard model: input types, the money maximum, the length cut
// (pastes, compositions, emoji at the cut) and the delegate calls.
#include "kits/attextfield/ATTextField.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : ATTextFieldDelegate {
    std::vector<std::string> changes;
    int maxHits = 0, began = 0;
    void at_textFieldTextChange(ATTextField& f) override { changes.push_back(f.text()); }
    void at_textFieldDidMatchMaxPrice(ATTextField&) override { ++maxHits; }
    void textFieldDidBeginEditing(UITextField&) override { ++began; }
};

struct Field : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATTextField> field = ATTextField::create(CGRectMake(20, 100, 300, 44));
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void SetUp() override {
        UIKeyboard::shared().reset();
        window->addSubview(field);
        window->makeKeyAndVisible();
        field->setAtDelegate(recorder);
    }
    void TearDown() override {
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
    void focus() {
        TouchDriver(window).tap({100, 120});
        ASSERT_TRUE(field->isEditing());
    }
};

} // namespace

TEST(ATTextFieldMoney, WellFormedAmounts) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (auto c : {Case{"", true}, Case{".", true}, Case{"0", true}, Case{"0.", true}, Case{"0.05", true},
                   Case{"12.5", true}, Case{"1000000", true}, Case{"1.2.3", false}, Case{"1..", false},
                   Case{"-1", false}, Case{"+1", false}, Case{"1e5", false}, Case{"0.123", false}, Case{"00", false},
                   Case{"05", false}, Case{" 1", false}, Case{"１", false}})
        EXPECT_EQ(ATTextField::isMoneyText(c.text), c.ok) << c.text;
}

TEST_F(Field, MoneyTypeRefusesSignsSecondPointsAndAmountsAboveTheMaximum) {
    field->setTextFieldType(3);
    field->setMaxPrice(1000000);
    focus();
    EXPECT_EQ(recorder->began, 1);
    for (const char* key : {"1", "-", "2", ".", ".", "5", "+", "0", "7"})
        field->insertText(key);
    EXPECT_EQ(field->text(), "12.50");
    EXPECT_EQ(recorder->changes, (std::vector<std::string>{"1", "12", "12.", "12.5", "12.50"}));
    EXPECT_EQ(recorder->maxHits, 0);

    field->setText("100000");
    field->insertText("0"); // 1000000 is the maximum itself
    field->insertText("1"); // 10000001
    EXPECT_EQ(field->text(), "1000000");
    EXPECT_EQ(recorder->maxHits, 1);
    field->insertText("9999999999999999999999999999999999"); // a paste far beyond any number
    EXPECT_EQ(field->text(), "1000000");
    EXPECT_EQ(recorder->maxHits, 2);
}

TEST_F(Field, MoneyMaximumComparesWholeCents) {
    field->setTextFieldType(3);
    field->setMaxPrice(double(123.45f)); // 123.4499969..., as a single-precision amount arrives
    focus();
    field->insertText("123.45");
    EXPECT_EQ(field->text(), "123.45");
    field->setText("123.4");
    field->insertText("6");
    EXPECT_EQ(field->text(), "123.4");
    EXPECT_EQ(recorder->maxHits, 1);
}

TEST_F(Field, CodeTypeTakesDigitsLettersAndTheExtraCharacters) {
    field->setTextFieldType(1);
    field->setMaxLength(10);
    field->setExtraAllowedCharacters(".");
    focus();
    for (const char* key : {"2", "0", "2", "4", ".", "0", "1", "-", " ", "汉", "X"})
        field->insertText(key);
    EXPECT_EQ(field->text(), "2024.01X");
    field->insertText("2024-01"); // a paste with one character the type refuses
    EXPECT_EQ(field->text(), "2024.01X");
}

TEST_F(Field, LengthCutKeepsEmojiWholeAndWaitsForTheComposition) {
    field->setMaxLength(4);
    focus();
    field->insertText("ab");
    field->insertText("c😀d"); // the emoji would straddle the fourth unit: it goes whole
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(recorder->changes.back(), "abc");
    field->deleteBackward();
    field->insertText("😀😀");
    EXPECT_EQ(field->text(), "ab😀");

    field->setText("ab");
    field->setMarkedText("nihao", {5, 0}); // composing may run past the limit...
    EXPECT_EQ(field->text(), "abnihao");
    field->insertText("你好吗"); // ...the committed text is cut
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_FALSE(field->markedTextRange());

    field->setMarkedText("zaijian", {7, 0});
    field->unmarkText(); // a composition left standing is cut when editing ends
    window->endEditing(true);
    EXPECT_EQ(field->text(), "ab你好");
    EXPECT_EQ(recorder->changes.back(), "ab你好");
}

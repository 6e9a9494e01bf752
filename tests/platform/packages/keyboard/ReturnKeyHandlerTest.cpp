// The return-key chain: Next on every field but the last, Done on the last; Next moves the focus down the chain,
// skipping inputs that are gone or off screen; the last one ends editing.
#include "packages/keyboard/ReturnKeyHandler.h"
#include "support/TestClock.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextField.h"
#include "uikit/controls/UITextView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Builds a chain over four stacked text fields and presses return on them by calling the handler
// directly, without a keyboard event. Each call returns the input that took the focus, so the test
// checks both that result and the first-responder state. A second chain then mixes a field with a
// text view.
TEST(ReturnKeyHandler, NextMovesDownTheChainAndTheLastEndsEditing) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    UIKeyboard::shared().reset();
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    std::vector<std::shared_ptr<UITextField>> fields;
    for (int i = 0; i < 4; ++i) {
        fields.push_back(std::make_shared<UITextField>(CGRectMake(20, 100 + 50 * i, 300, 40)));
        root->view()->addSubview(fields.back());
    }
    auto note = std::make_shared<UITextView>(CGRectMake(20, 400, 300, 80));
    root->view()->addSubview(note);
    // Building the chain is what sets the return keys; nothing else here touches them.
    ReturnKeyHandler chain({fields[0], fields[1], fields[2], fields[3]});
    EXPECT_EQ(fields[0]->returnKeyType, UIReturnKeyType::next);
    EXPECT_EQ(fields[2]->returnKeyType, UIReturnKeyType::next);
    EXPECT_EQ(fields[3]->returnKeyType, UIReturnKeyType::done);

    ASSERT_TRUE(fields[0]->becomeFirstResponder());
    EXPECT_EQ(chain.returnPressed(*fields[0]), fields[1]);
    EXPECT_TRUE(fields[1]->isFirstResponder());
    fields[2]->removeFromSuperview(); // off screen: skipped
    EXPECT_EQ(chain.returnPressed(*fields[1]), fields[3]);
    // Null covers two cases: the end of the chain, where the field also gives up focus, and an
    // input the chain does not hold.
    EXPECT_EQ(chain.returnPressed(*fields[3]), nullptr);
    EXPECT_FALSE(fields[3]->isFirstResponder());
    EXPECT_EQ(chain.returnPressed(*note), nullptr) << "not in the chain";

    // The first field now belongs to two chains; each handler follows its own list.
    ReturnKeyHandler withView({fields[0], note});
    ASSERT_TRUE(fields[0]->becomeFirstResponder());
    EXPECT_EQ(withView.returnPressed(*fields[0]), note);
    EXPECT_TRUE(note->isFirstResponder());
}

// The keyboard manager: the edited field moves clear of the keyboard by the distance, moves back when editing
// ends, a tap outside ends editing, and switched off it does nothing.
#include "packages/keyboard/KeyboardManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextField.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

TEST(KeyboardManager, MovesTheFieldClearAndTapOutsideEndsEditing) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    UIKeyboard::shared().reset();
    auto& manager = KeyboardManager::shared();
    manager.setEnable(true);
    manager.keyboardDistanceFromTextField = 30;
    manager.setShouldResignOnTouchOutside(true);
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto field = std::make_shared<UITextField>(CGRectMake(20, 700, 300, 40));
    auto top = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 40));
    root->view()->addSubview(field);
    root->view()->addSubview(top);
    TouchDriver touch(window);

    touch.tap({50, 720});
    ASSERT_TRUE(field->isEditing());
    // The keyboard's top is 812 - 335 = 477; the field's bottom (740) goes to 447.
    EXPECT_EQ(root->view()->frame().origin.y, -(740 + 30 - 477));
    EXPECT_EQ(manager.movedView(), root->view());
    // Moving to a field that is already clear puts the view back.
    EXPECT_TRUE(top->becomeFirstResponder());
    touch.wait(0.3);
    EXPECT_EQ(root->view()->frame().origin.y, 0);

    // A will-show posted by someone else without the keyboard's frame, or with one of the wrong shape, is survived.
    auto& center = NSNotificationCenter::defaultCenter();
    center.postNotificationName(UIKeyboardWillShowNotification, nullptr);
    center.postNotificationName(UIKeyboardWillShowNotification, nullptr, nlohmann::json::array({1, 2}));
    center.postNotificationName(UIKeyboardWillShowNotification, nullptr,
                                nlohmann::json{{UIKeyboardFrameEndUserInfoKey, "tall"}});
    EXPECT_TRUE(top->isEditing());
    EXPECT_EQ(root->view()->frame().origin.y, 0);

    touch.tap({200, 400}); // outside any field
    touch.wait(0.3);
    EXPECT_FALSE(top->isEditing());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    manager.setEnable(false);
    touch.tap({50, 720});
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(root->view()->frame().origin.y, 0);
    window->endEditing(true);
    touch.wait(0.3);
    manager.setEnable(true);
    manager.setShouldResignOnTouchOutside(false);
    UIKeyboard::shared().reset();
}

// A field in a scroll view is scrolled clear, with the covered part of the scroll view added below the content so
// even the last field can rise, and the page itself stays where it is (below the bars); the inset goes back with
// the keyboard.
TEST(KeyboardManager, AFieldInAScrollViewIsScrolledClearAndThePageStays) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    UIKeyboard::shared().reset();
    auto& manager = KeyboardManager::shared();
    manager.keyboardDistanceFromTextField = 90;
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto scroll = UIScrollView::create();
    scroll->setFrame(CGRectMake(0, 88, 375, 660));
    scroll->setContentSize(CGSizeMake(375, 700));
    root->view()->addSubview(scroll);
    auto middle = std::make_shared<UITextField>(CGRectMake(20, 430, 300, 30));
    auto last = std::make_shared<UITextField>(CGRectMake(20, 660, 300, 30));
    scroll->addSubview(middle);
    scroll->addSubview(last);
    TouchDriver touch(window);

    ASSERT_TRUE(middle->becomeFirstResponder());
    touch.wait(0.3);
    // Bottom 88 + 460 = 548, 90 above the keyboard's top 477: 161 points.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 548 + 90 - 477);
    EXPECT_EQ(root->view()->frame().origin.y, 0) << "the page stays below the bars";
    ASSERT_TRUE(last->becomeFirstResponder()); // the return key's next field
    touch.wait(0.3);
    const CGRect field = last->convertRectToView(last->bounds(), window.get());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(field), 477 - 90);
    EXPECT_EQ(root->view()->frame().origin.y, 0);
    EXPECT_GT(scroll->contentInset().bottom, 0);

    window->endEditing(true);
    touch.wait(0.3);
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "scrolled back where it was";
    UIKeyboard::shared().reset();
    manager.keyboardDistanceFromTextField = 30;
}

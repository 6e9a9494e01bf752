// The alert and action sheet: background taps, actions run after the dismissal, and the layout of both styles.
#include "packages/alert/AlertSheetController.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/TextEngine.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <gtest/gtest.h>

TEST(AlertSheetController, BackgroundTapsAndActions) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto settle = [&] {
        clock.advance(1);
        while (RunLoop::main().runOnce()) {}
    };

    auto sheet = AlertSheetController::alertControllerWithTitle("标题", "说明", AlertSheetStyle::actionSheet,
                                                                AlertSheetAnimation::fromBottom);
    std::vector<std::string> pressed;
    sheet->addAction(AlertSheetAction::actionWithTitle("拍照", AlertSheetActionStyle::defaultStyle,
                                                       [&](AlertSheetAction& a) { pressed.push_back(a.title); }));
    sheet->addAction(AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel));
    root->presentViewController(sheet, false);
    sheet->view()->layoutIfNeeded();
    CGRect box = sheet->contentView()->frame();
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(box), 812 - 34) << "sheets sit on the bottom safe area";
    EXPECT_DOUBLE_EQ(box.size.width, 375 - 2 * 15);
    EXPECT_TRUE(sheet->pressActionWithTitle("拍照"));
    EXPECT_TRUE(pressed.empty()) << "the handler waits for the dismissal";
    settle();
    EXPECT_EQ(pressed, std::vector<std::string>{"拍照"});
    EXPECT_EQ(root->presentedViewController(), nullptr);

    auto alert = AlertSheetController::alertControllerWithTitle("确定删除吗？", "", AlertSheetStyle::alert,
                                                                AlertSheetAnimation::shrink);
    alert->tapBackgroundToDismiss = false;
    root->presentViewController(alert, false);
    alert->tapBackground();
    settle();
    EXPECT_EQ(root->presentedViewController(), alert);
    alert->tapBackgroundToDismiss = true;
    alert->tapBackground();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(alert->pressActionAtIndex(0)) << "no such action";
}

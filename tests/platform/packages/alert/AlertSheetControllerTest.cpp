// The alert and action sheet: background taps, actions run after the dismissal, and the layout of both styles.
#include "packages/alert/AlertSheetController.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controls/UIButton.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Presents sheets and alerts on a root controller in a window, with a fixed text engine, a fixed
// screen and a clock moved by hand, so that layout and dismissal give the same numbers on each
// run. One test follows a pressed action through the dismissal to its handler and then switches
// the background tap off and on. The other lays out a sheet with and without a message and looks
// at its top row. Both tests move the clock and then drain the main run loop before relying on a
// dismissal being over.
TEST(AlertSheetController, BackgroundTapsAndActions) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // The clock moves first so that timers become due. The loop then turns until it reports
    // nothing left, which also runs work that was queued by earlier work.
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
    // With the 812 by 375 screen and its bottom inset of 34, the box must end at 778. Side margins
    // of 15 leave it 345 wide.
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
    // The same alert, still presented after the ignored tap, is reused here, so the flag is shown
    // to be read at the time of the tap.
    alert->tapBackgroundToDismiss = true;
    alert->tapBackground();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(alert->pressActionAtIndex(0)) << "no such action";
}

// A sheet without a title and a message starts with its first action (no empty white strip above it); one with a
// message has a white header row across the whole sheet, its text centred.
TEST(AlertSheetController, ASheetsHeaderIsNoneOrARowAcrossTheSheet) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    auto window = UIWindow::create();
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // The title is empty in both rounds, so the message alone decides whether there is a header
    // row.
    for (const char* message : {"", "要删除这张照片吗？"}) {
        auto sheet = AlertSheetController::alertControllerWithTitle("", message, AlertSheetStyle::actionSheet,
                                                                    AlertSheetAnimation::fromBottom);
        sheet->addAction(AlertSheetAction::actionWithTitle("拍摄", AlertSheetActionStyle::defaultStyle));
        sheet->addAction(AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel));
        root->presentViewController(sheet, false);
        sheet->view()->layoutIfNeeded();
        sheet->view()->layoutIfNeeded(); // a second pass keeps the header where the first put it
        const auto& content = *sheet->contentView();
        const auto& subviews = content.subviews();
        ASSERT_FALSE(subviews.empty());
        // The check relies on subview order: the header, or the first action when there is none,
        // has to be the first subview.
        const auto first = subviews.front();
        if (*message == '\0') {
            EXPECT_NE(dynamic_cast<UIButton*>(first.get()), nullptr) << "the first action is the top row";
            EXPECT_LE(first->frame().origin.y, 0.5);
        } else {
            EXPECT_DOUBLE_EQ(first->frame().size.width, content.bounds().size.width) << "the header spans the sheet";
            ASSERT_FALSE(first->subviews().empty());
            // This frame is in the header's coordinates. It can be compared with half the content
            // width because the header was just found to be equally wide.
            const CGRect text = first->subviews().front()->frame();
            EXPECT_NEAR(CGRectGetMidX(text), content.bounds().size.width / 2, 0.5) << "its text is centred";
        }
        // The dismissal has to finish before the next round, which presents another sheet on the
        // same root.
        root->dismissViewControllerAnimated(false, nullptr);
        clock.advance(1);
        while (RunLoop::main().runOnce()) {}
    }
}

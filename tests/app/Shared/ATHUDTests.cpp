// HUD messages on views: reuse of one HUD per view, what each operation sets, hide delays and completions on the
// manual clock, and the common confirmation alert.
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct HUD : ::testing::Test {
    // Members are built from top to bottom, so the text engine, the screen and the clock are in
    // place before the window and the view are made.
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIView> view = UIView::create(CGRectMake(0, 0, 375, 600));
    // The view has to be in a window before a HUD is shown on it.
    void SetUp() override { window->addSubview(view); }
    // After each step the run loop is drained until nothing more is due, so work queued by a
    // callback runs in the same step. The 1e-9 keeps rounding in the repeated sum from adding a
    // step: 1.2 s is 24 steps, not 25.
    void wait(double seconds) {
        // In small steps, so a hide's fade that starts inside the interval also ends inside it.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            clock.advance(0.05);
            while (RunLoop::main().runOnce()) {}
        }
    }
    // Gives null once hiding has begun, even while the HUD is still fading out on the view.
    std::shared_ptr<ProgressHUD> hud() const { return ProgressHUD::HUDForView(*view); }
    std::size_t hudCount() const { return ProgressHUD::allHUDsForView(*view).size(); }
};

} // namespace

TEST_F(HUD, WhatEachOperationSets) {
    struct Row {
        const char* name;
        std::function<void(const std::shared_ptr<UIView>&)> show;
        ProgressHUDMode mode;
        bool square;
        double margin;
        CGSize minSize;
        // The reverse of the HUD's own interaction flag, which is why the check below negates it.
        bool passesTouches;
        double hideAfter; // 0: stays
    };
    // Errors choose their form by the length of the text. Six characters, or no text, give the
    // picture for the time asked for; eight or more give a plain toast that stays 3 s whatever
    // duration was passed. The error rows let touches through, while success blocks them.
    const Row rows[] = {
        {"activity",
         [](auto& v) { at_showActivityMessage(v, "加载中"); },
         ProgressHUDMode::indeterminate,
         false,
         20,
         {0, 0},
         false,
         0},
        {"loader",
         [](auto& v) { at_showKJSMessage(v, "图片上传中(1/3)"); },
         ProgressHUDMode::customView,
         true,
         8,
         {110, 110},
         false,
         0},
        {"toast", [](auto& v) { at_showMessage(v, "已保存", 2); }, ProgressHUDMode::text, false, 16, {0, 0}, true, 2},
        {"success",
         [](auto& v) { at_showSuccess(v, "成功", 1.2); },
         ProgressHUDMode::customView,
         false,
         8,
         {110, 110},
         false,
         1.2},
        {"short error",
         [](auto& v) { at_showError(v, "按键时间太短", 1.2); },
         ProgressHUDMode::customView,
         false,
         8,
         {110, 110},
         true,
         1.2},
        {"long error",
         [](auto& v) { at_showError(v, "上传失败，请稍后重试", 1.2); },
         ProgressHUDMode::text,
         false,
         16,
         {0, 0},
         true,
         3},
        {"eight units",
         [](auto& v) { at_showError(v, "一二三四五六七八", 1); },
         ProgressHUDMode::text,
         false,
         16,
         {0, 0},
         true,
         3},
        {"no text",
         [](auto& v) { at_showError(v, std::nullopt, 1); },
         ProgressHUDMode::customView,
         false,
         8,
         {110, 110},
         true,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new view for each row. A HUD that is reused keeps some settings of the call before,
        // which would blur what each call sets itself.
        auto v = UIView::create(CGRectMake(0, 0, 375, 600));
        window->addSubview(v);
        row.show(v);
        auto h = ProgressHUD::HUDForView(*v);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->mode(), row.mode);
        EXPECT_EQ(h->square, row.square);
        EXPECT_EQ(h->margin, row.margin);
        EXPECT_EQ(h->minSize, row.minSize);
        EXPECT_EQ(!h->isUserInteractionEnabled(), row.passesTouches);
        EXPECT_EQ(h->isHideScheduled(), row.hideAfter > 0);
        if (row.hideAfter > 0) {
            // Checked only where a hide is expected; without one the delay means nothing.
            EXPECT_DOUBLE_EQ(h->scheduledHideDelay(), row.hideAfter);
        }
        // The HUD covers the whole view, so its interaction flag decides about touches anywhere on
        // it.
        EXPECT_EQ(h->frame(), v->bounds());
        v->removeFromSuperview();
    }
}

TEST_F(HUD, LoaderPlaysSeventeenUntintedFramesAboveItsText) {
    auto v = UIView::create(CGRectMake(0, 0, 375, 600));
    window->addSubview(v);
    auto h = at_showKJSMessage(v, "图片上传中(1/3)");
    auto container = h->customView();
    ASSERT_TRUE(container);
    // The order matters: the frames come first and the text second, and the casts below depend on
    // it.
    ASSERT_EQ(container->subviews().size(), 2u);
    auto frames = std::dynamic_pointer_cast<UIImageView>(container->subviews()[0]);
    auto label = std::dynamic_pointer_cast<UILabel>(container->subviews()[1]);
    ASSERT_TRUE(frames && label);
    EXPECT_EQ(frames->animationImages().size(), 17u);
    for (const auto& f : frames->animationImages())
        EXPECT_EQ(f->renderingMode(), UIImageRenderingMode::alwaysOriginal);
    // 17 frames in 0.85 s make 0.05 s for each; a repeat count of 0 means that the animation goes
    // on until it is stopped.
    EXPECT_DOUBLE_EQ(frames->animationDuration(), 0.85);
    EXPECT_EQ(frames->animationRepeatCount(), 0);
    EXPECT_TRUE(frames->isAnimating());
    EXPECT_EQ(frames->frame().size, CGSizeMake(42, 42));
    EXPECT_DOUBLE_EQ(frames->frame().origin.y, 18);
    EXPECT_EQ(label->text(), "图片上传中(1/3)");
    EXPECT_EQ(label->numberOfLines(), 1);
    // Counted from the top: a margin of 18, the 42-point frames and a gap of 8 put the text at 68,
    // with 10 points left below it.
    EXPECT_DOUBLE_EQ(label->frame().origin.y, 18 + 42 + 8);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(container->frame()) - CGRectGetMaxY(label->frame()), 10);
    // A new count is a new loader on the same HUD.
    EXPECT_EQ(at_showKJSMessage(v, "图片上传中(2/3)"), h);
    // The HUD object is reused, but its content view is built anew, so a pointer to the old
    // container no longer leads to what is shown.
    EXPECT_NE(h->customView(), container);
}

TEST_F(HUD, CallsReplaceOneAnotherOnOneView) {
    at_showActivityMessage(view, "一");
    at_showActivityMessage(view, "二");
    EXPECT_EQ(hudCount(), 1u);
    // The second call found the first HUD and changed its text instead of adding another.
    EXPECT_EQ(hud()->detailsLabel()->text(), "二");

    // A spinner over a 2 s toast keeps the toast's margin and pass-through, and goes when the toast's time is up.
    at_hideHUD(view);
    // Lets the fade finish, so that the toast starts on a new HUD.
    wait(0.5);
    at_showMessage(view, "提示", 2);
    wait(1);
    // One second into the toast. The call changes the mode and empties the text, but leaves the
    // margin, the touch setting and the pending hide as they are.
    at_showActivity(view);
    EXPECT_EQ(hud()->mode(), ProgressHUDMode::indeterminate);
    EXPECT_EQ(hud()->margin, 16);
    EXPECT_FALSE(hud()->isUserInteractionEnabled());
    EXPECT_TRUE(hud()->detailsLabel()->attributedText().string().empty());
    // 2.5 s after the toast was shown: past its 2 s and the fade, so the spinner has gone with it.
    wait(1.5);
    EXPECT_EQ(hudCount(), 0u);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(HUD, CompletionsRunWhenTheHUDHasHidden) {
    int done = 0;
    at_showSuccess(view, "成功", 1.2, [&] { ++done; });
    at_showActivity(view); // replaces the picture; the hide and its completion stay
    // The hide is only due at this point. The completion waits for the fade to end and has run
    // after another 0.4 s.
    wait(1.2);
    EXPECT_EQ(done, 0) << "still fading out";
    wait(0.4);
    EXPECT_EQ(done, 1);

    // The fresh-HUD toast hides the earlier HUD at once, running its completion then, and has none of its own.
    int earlier = 0;
    at_showMessage(view, "旧", 5, [&] { ++earlier; });
    // The old completion runs inside this call, as the count is checked without any waiting; it
    // does not wait for the 5 s.
    at_showMessageWithGestureEnable(view, "新", 1);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(hudCount(), 1u);
    EXPECT_EQ(hud()->label()->text(), "新");
    // The new HUD must not inherit the old completion, or it would run a second time when this one
    // hides.
    EXPECT_FALSE(hud()->completionBlock);
    wait(2);
    EXPECT_EQ(hudCount(), 0u);
    // Still one after the second HUD has gone: each completion runs once.
    EXPECT_EQ(earlier, 1);
}

TEST_F(HUD, ZeroDurationStaysUntilHiddenAndHideAnswers) {
    // With no HUD on the view there is nothing to hide, and the answer is false.
    EXPECT_FALSE(at_hideHUD(view));
    at_showMessage(view, "一直在", 0);
    // Far longer than the timed messages above, so a hide left over by mistake would show.
    wait(10);
    ASSERT_EQ(hudCount(), 1u);
    EXPECT_FALSE(hud()->isHideScheduled());
    EXPECT_TRUE(at_hideHUD(view));
    EXPECT_EQ(hudCount(), 0u) << "a hiding HUD is no longer the view's HUD";
    // Hiding takes effect at once for lookups, but the fading view stays a subview until the
    // animation ends.
    wait(0.5);
    EXPECT_TRUE(view->subviews().empty());
    // Delayed calls aimed at the view are cancelled by the next show; the HUD's own hide is not.
    int aimed = 0;
    RunLoop::main().performAfter(std::weak_ptr<void>(view), 0.5, [&] { ++aimed; });
    // This call drops the delayed block aimed at the view. The spinner after it leaves the HUD's
    // own 1 s hide in place.
    at_showMessage(view, "x", 1);
    at_showActivity(view);
    // Past both times, the 0.5 s of the cancelled call and the 1 s of the hide with its fade.
    wait(2);
    EXPECT_EQ(aimed, 0);
    EXPECT_EQ(hudCount(), 0u);
}

TEST_F(HUD, CommonAlertStaysOnBackgroundTapAndWrapsByCharacter) {
    // Sixty letters without a space: word wrapping would find no place to break, so the text fills
    // several lines only when it is broken by character.
    auto alert = AlertSheetController_factoryCommonAlertCtl(std::string(60, 'w'));
    EXPECT_EQ(alert->preferredStyle(), AlertSheetStyle::alert);
    EXPECT_EQ(alert->animationType(), AlertSheetAnimation::shrink);
    EXPECT_EQ(alert->modalPresentationStyle, UIModalPresentationStyle::custom);
    EXPECT_DOUBLE_EQ(alert->minDistanceToEdges, 50);
    // The factory adds no buttons; the caller has to supply them.
    EXPECT_TRUE(alert->actions().empty());
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    // Presented without animation, so the alert is in place before the tap.
    root->presentViewController(alert, false);
    alert->tapBackground();
    // Gives a dismissal time to finish, so that the next check would notice one.
    wait(1);
    EXPECT_EQ(root->presentedViewController(), alert);
    auto label = std::static_pointer_cast<UILabel>(alert->customHeaderView()->subviews().front());
    // The label has no final frame before this pass, and the checks below read its size.
    alert->customHeaderView()->layoutIfNeeded();
    // The 160 points are the edge distance of 50 on both sides plus another 60, which leaves 215
    // for the text.
    EXPECT_DOUBLE_EQ(label->frame().size.width, 375 - 160);
    EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::byCharWrapping);
    // More than one and a half line heights can only mean at least two lines.
    EXPECT_GT(label->frame().size.height, label->font().lineHeight() * 1.5);
}

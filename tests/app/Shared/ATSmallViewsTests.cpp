// The small shared views, the brightness fader, the emoji cache and the home-indicator test.
#include "Shared/ATCacheManager.h"
#include "Shared/ATGeneralSubTitleCell.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/ATScreenBrightnessManager.h"
#include "Shared/GRLabel.h"
#include "Shared/UIBarCustomView.h"
#include "foundation/NSBundle.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/UIApplicationNotifications.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Checks small shared views and services by the geometry they lay out or draw, the brightness they
// leave behind and the images they return. The two text-measuring tests hold a FixedTextScope, so
// text sizes are known numbers and frames can be compared exactly. The brightness tests share a
// fixture with a test clock and a scoped screen, and a fade moves on as the main run loop runs.
// The cache test points the main bundle at a sandbox directory through an environment variable and
// reloads the bundle after changing it.
TEST(GRLabel, PlacesItsLineAtTopMiddleOrBottom) {
    FixedTextScope text;
    auto label = GRLabel::create(CGRectMake(0, 0, 200, 100));
    label->setFont(UIFont::systemFontOfSize(50.0 / 3)); // a 20-point line in the fixed engine
    label->setText("one line");
    EXPECT_EQ(label->verticalAlignment(), GRLabel::middle);
    // A 20-point line in a 100-point box leaves 80 points free: none of it above the line at the
    // top, half (40) in the middle, all 80 at the bottom.
    for (auto [alignment, y] : {std::pair{0, 0.0}, std::pair{1, 40.0}, std::pair{2, 80.0}}) {
        label->setVerticalAlignment(alignment);
        EXPECT_EQ(label->textRectForBounds(label->bounds(), 1).origin.y, y) << alignment;
        // The drawn text is checked as well as the computed rectangle, so drawing cannot ignore
        // the alignment unnoticed.
        auto ctx = CGContext::createRecording({200, 100});
        LayerRenderer::renderContent(label->layer(), *ctx);
        auto texts = ctx->operations(CGDrawOp::Kind::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].bounds.origin.y, y, 1e-9) << alignment;
    }
    EXPECT_EQ(UIBarCustomView::create()->intrinsicContentSize(), CGSizeMake(90, 40));
}

TEST(ATGeneralSubTitleCell, LongSubtitleKeepsItsDistance) {
    FixedTextScope text;
    auto cellPtr = std::make_shared<ATGeneralSubTitleCell>(UITableViewCellStyle::defaultStyle, "cell");
    ATGeneralSubTitleCell& cell = *cellPtr;
    cell.setFrame(CGRectMake(0, 0, 375, 50));
    // Sixty characters cannot fit beside the title, so the subtitle is squeezed between two fixed
    // gaps: 2 points after the title, which ends at 16 + 68 = 84, and 8 points before the arrow.
    cell.configTitle("隐私政策", std::string(60, 'x'));
    cell.layoutIfNeeded();
    auto title = cell.titleLabel(), sub = cell.subTitleLabel();
    ASSERT_TRUE(title && sub);
    EXPECT_EQ(title->frame().origin.x, 16);
    EXPECT_EQ(title->frame().size.width, 4 * 17);
    EXPECT_DOUBLE_EQ(sub->frame().origin.x - CGRectGetMaxX(title->frame()), 2);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(sub->frame()), cell.arrowView()->frame().origin.x - 8);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell.arrowView()->frame()), 375 - 16);
    EXPECT_EQ(sub->textColor(), UIColor::colorWithRed(0x66 / 255.0, 0x66 / 255.0, 0x66 / 255.0, 1));
    // The same cell is configured again, as happens on reuse. A short subtitle takes its own width
    // and stays against the arrow, so the free space falls next to the title.
    cell.configTitle("关于", "v1.2");
    cell.layoutIfNeeded();
    EXPECT_EQ(sub->frame().size.width, 26); // four Latin characters at 13 points
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(sub->frame()), cell.arrowView()->frame().origin.x - 8);
}

class Brightness : public ::testing::Test {
protected:
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<ATScreenBrightnessManager> manager = std::make_shared<ATScreenBrightnessManager>();
    // Runs before the members are destroyed, so the manager stops observing while the clock and
    // screen still exist.
    void TearDown() override { manager->removeObserver(); }
};

TEST_F(Brightness, FadesUpWhileShownAndBackOnLeaving) {
    UIScreen::mainScreen().setBrightness(0.5);
    manager->didCtlDidLoad();
    // The manager holds brightness in hundredths: 0.5 on the screen reads as 50.
    EXPECT_EQ(manager->currentValue(), 50);
    manager->didCtlWillAppear();
    int steps = 0;
    // The limit of 100 makes a fade that never ends fail the count below instead of hanging the
    // test.
    while (manager->brightnessTimer() && steps < 100) {
        clock.advance(0.01);
        RunLoop::main().runOnce();
        ++steps;
    }
    EXPECT_EQ(steps, 41); // 40 steps up and one that finds 90 and stops
    EXPECT_NEAR(UIScreen::mainScreen().brightness(), 0.9, 1e-9);
    // The app going inactive fades back down; becoming active again fades up.
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationWillResignActiveNotification);
    // The way down ends at 0.5, the brightness found at load, and not at a fixed low value.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !manager->brightnessTimer(); }, 5));
    EXPECT_NEAR(UIScreen::mainScreen().brightness(), 0.5, 1e-9);
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !manager->brightnessTimer(); }, 5));
    EXPECT_NEAR(UIScreen::mainScreen().brightness(), 0.9, 1e-9);
    manager->didCtlWillDisappear();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !manager->brightnessTimer(); }, 5));
    EXPECT_NEAR(UIScreen::mainScreen().brightness(), 0.5, 1e-9);
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(manager->brightnessTimer(), nullptr); // no longer observing
}

// 0.95 is already above the 0.9 that a fade climbs to, so showing the screen starts no timer, and
// leaving must end on exactly the old value.
TEST_F(Brightness, BrightScreenIsLeftAlone) {
    UIScreen::mainScreen().setBrightness(0.95);
    manager->didCtlDidLoad();
    manager->didCtlWillAppear();
    EXPECT_EQ(manager->brightnessTimer(), nullptr);
    manager->didCtlWillDisappear();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !manager->brightnessTimer(); }, 5));
    EXPECT_EQ(UIScreen::mainScreen().brightness(), 0.95);
}

TEST(ATCacheManager, ReadsBundleGifsOnceAndLooksAgainForMissingOnes) {
    TestSandbox sandbox;
    const std::string dir = sandbox.path("bundle");
    std::filesystem::create_directories(dir);
    const char* saved = std::getenv("QUILLORY_RESOURCES");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const std::string savedValue = saved ? saved : "";
    setenv("QUILLORY_RESOURCES", dir.c_str(), 1);
    NSBundle::mainBundle().reload();
    auto& cache = ATCacheManager::shared();
    // Asked for before the file exists. This miss must not be remembered, or the lookup after the
    // file is written would fail too.
    EXPECT_EQ(cache.animatedEmojiWithEmojiName("wave_test"), nullptr);
    EXPECT_EQ(cache.animatedEmojiWithEmojiName("../../etc/passwd"), nullptr);
    auto bytes = twoFrameGif();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the cache looks for it.
    std::ofstream(dir + "/wave_test.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(dir + "/broken_test.gif", std::ios::binary) << "GIF89a nonsense";
    auto wave = cache.animatedEmojiWithEmojiName("wave_test"); // looked up again, found now
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->images().size(), 2u);
    // Compares pointers: a second request returns the same image object, not a newly decoded one.
    EXPECT_EQ(cache.animatedEmojiWithEmojiName("wave_test"), wave);
    // A correct signature with a broken body still gives null.
    EXPECT_EQ(cache.animatedEmojiWithEmojiName("broken_test"), nullptr);
    if (savedValue.empty())
        unsetenv("QUILLORY_RESOURCES");
    else
        setenv("QUILLORY_RESOURCES", savedValue.c_str(), 1);
    NSBundle::mainBundle().reload();
}

TEST(ATHasHomeIndicatorInset, AnswersFromTheScreenAndTheWindow) {
    {
        // Asked first without a window and then with a key window. The inner block ends the tall
        // screen before the classic one is set up.
        ScopedScreen tall(ScreenProfile::phone(375, true));
        EXPECT_TRUE(ATHasHomeIndicatorInset());
        auto window = UIWindow::create();
        window->makeKeyAndVisible();
        EXPECT_TRUE(ATHasHomeIndicatorInset());
    }
    ScopedScreen classic(ScreenProfile::phone(320, false));
    EXPECT_FALSE(ATHasHomeIndicatorInset());
}

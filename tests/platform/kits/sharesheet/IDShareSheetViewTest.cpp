// The share sheet shown in a window and driven by touches: rows, choosing an item, the cover, "取消", the
// disappear callback and showing again.
#include "kits/sharesheet/IDShareSheetView.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {
// The fixture keeps one sheet for the whole test. Items append their title to chosen, and the
// disappear block counts in disappeared, so a test can tell which action ran and how often the
// sheet went away. text and clock are declared before window, so they are constructed first and
// destroyed last.
struct Sheet : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::vector<std::string> chosen;
    int disappeared = 0;
    std::shared_ptr<IDShareSheetView> sheet;
    void SetUp() override {
        window->makeKeyAndVisible();
        // The action captures title as a bare pointer, which stays valid because the callers pass
        // string literals.
        auto item = [this](const char* title, const char* icon) {
            return IDShareSheetItem::itemWithTitle(title, icon, std::string(icon) + "_pressed",
                                                   [this, title] { chosen.push_back(title); });
        };
        sheet = IDShareSheetView::shareViewWithShareItems(
            {item("微信好友", "btn_share_wechat"), item("朋友圈", "btn_share_wechat_timeline")},
            {item("复制链接", "btn_share_copylink")}, "分享至");
        sheet->setDidShareSheetViewDisappearBlock([this] { ++disappeared; });
    }
    // Converting to a null view gives window coordinates, which the touch driver needs.
    CGPoint centreOf(const std::shared_ptr<UIView>& v) {
        CGRect r = v->convertRectToView(v->bounds(), nullptr);
        return {CGRectGetMidX(r), CGRectGetMidY(r)};
    }
};
} // namespace

TEST_F(Sheet, ChoosingAnItemHidesTheSheetAndRunsItsAction) {
    sheet->show();
    window->layoutIfNeeded();
    ASSERT_EQ(sheet->superviewPointer(), window.get());
    // Two item rows of 106 give 46 + 212 + 8 + 50 + 34 = 350, so in a window 812 high the panel
    // starts at y = 462.
    double panelHeight = 46 + 2 * 106 + 8 + 50 + 34;
    EXPECT_EQ(sheet->panel()->frame(), CGRectMake(0, 812 - panelHeight, 375, panelHeight));
    EXPECT_EQ(sheet->buttonAtIndex(2)->frame().origin.x, 8); // the function row starts its own line
    // Indexes run through the share items first (0 and 1), then the function item (2); one past
    // the end gives null.
    EXPECT_FALSE(sheet->buttonAtIndex(3));

    TouchDriver touch(window);
    touch.tap(centreOf(sheet->buttonAtIndex(1)));
    // Checked before any wait: the action runs with the tap, not after the sheet has gone.
    EXPECT_EQ(chosen, std::vector<std::string>{"朋友圈"});
    touch.tap(centreOf(sheet->buttonAtIndex(0))); // the sheet is on its way out
    touch.wait(0.3);
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(sheet->superviewPointer(), nullptr);
    EXPECT_EQ(disappeared, 1);

    sheet->show(); // the kept sheet shows again
    window->layoutIfNeeded();
    touch.tap(centreOf(sheet->buttonAtIndex(2)));
    touch.wait(0.3);
    EXPECT_EQ(chosen, (std::vector<std::string>{"朋友圈", "复制链接"}));
    EXPECT_EQ(disappeared, 2);
}

TEST_F(Sheet, CoverAndCancelHideWithoutChoosing) {
    TouchDriver touch(window);
    for (int round = 0; round < 2; ++round) {
        sheet->show();
        window->layoutIfNeeded();
        // The point at y = 100 lies well above the panel's top at 462, so round 0 hits the cover;
        // round 1 hits the cancel button.
        touch.tap(round == 0 ? CGPoint{187, 100} : centreOf(sheet->cancelButton()));
        touch.wait(0.3);
        EXPECT_FALSE(sheet->isShowing()) << round;
    }
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(disappeared, 2);
    sheet->hide(); // not shown: nothing
    touch.wait(0.3);
    EXPECT_EQ(disappeared, 2);
}

TEST_F(Sheet, EmptyRowsAreLeftOutAndTranslucencyShowsThrough) {
    auto bare = IDShareSheetView::shareViewWithShareItems(
        {}, {IDShareSheetItem::itemWithTitle("保存到\n手机", "btn_share_save", "", nullptr)}, "分享");
    bare->show();
    window->layoutIfNeeded();
    // With no share items only one row of 106 counts: 244 in all, against 350 for the fixture's
    // sheet with two rows.
    EXPECT_EQ(bare->panel()->frame().size.height, 46 + 106 + 8 + 50 + 34);
    EXPECT_EQ(bare->panel()->backgroundColor(), UIColor::whiteColor());
    // Set while the sheet is already showing, so the panel's colour has to change in place.
    bare->setTranslucentEnable(true);
    EXPECT_DOUBLE_EQ(bare->panel()->backgroundColor()->alpha(), 0.9);
    TouchDriver(window).tap(centreOf(bare->buttonAtIndex(0))); // an item without an action only hides
    TouchDriver(window).wait(0.3);
    EXPECT_FALSE(bare->isShowing());
}

TEST(SheetTitles, ATwoLineTitleShowsBothLinesInTheSystemFont) {
    // A plain TEST without the fixture, so no FixedTextScope is in force and the label is measured
    // with Pango.
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto sheet = IDShareSheetView::shareViewWithShareItems(
        {}, {IDShareSheetItem::itemWithTitle("保存到\n手机", "btn_share_save", "btn_share_save_pressed", [] {})},
        "分享");
    sheet->show();
    window->layoutIfNeeded();
    auto button = sheet->buttonAtIndex(0);
    ASSERT_TRUE(button);
    std::shared_ptr<UILabel> title;
    // Labels with empty text are passed over, so title ends up as the one that carries the item's
    // text.
    for (const auto& v : button->subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(v); label && !label->text().empty())
            title = label;
    ASSERT_TRUE(title);
    // The height of 1000 leaves ample room, so the result is what up to two lines need at the
    // label's real width, not what its frame allows.
    const CGRect used = title->textRectForBounds(CGRect{{0, 0}, {title->bounds().size.width, 1000}}, 2);
    EXPECT_LE(used.size.height, title->bounds().size.height) << "the second line is cut off";
    EXPECT_LE(CGRectGetMaxY(title->frame()), button->bounds().size.height);
    sheet->hide();
}

// The emoji panel driven by touches: the face page with the bundle's real faces, its tiles and buttons, the tab
// strip against the pages, and the picture pages.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiFaceItemCell.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiImageItemCell.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiMenuView.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiPictureLoader.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct PanelListener : IDEmojiMenuViewDelegate {
    std::vector<std::string> picked;
    int deletes = 0, sends = 0;
    void emojiKeyboard(IDEmojiMenuView&, const std::shared_ptr<IDEmoji>& item) override {
        picked.push_back(item->emojiName);
    }
    void emojiKeyboardDidClickDeleteBtn() override { ++deletes; }
    void emojiKeyboardSendButtonDown() override { ++sends; }
};

struct Panel : ::testing::Test {
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<IDEmojiMenuView> panel;
    std::shared_ptr<PanelListener> listener = std::make_shared<PanelListener>();
    IDEmojiDataManager& manager = IDEmojiDataManager::sharedEmojiManager();

    void SetUp() override {
        manager.resetForTesting();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        manager.resetForTesting();
        IDEmojiPictureLoader::reset();
    }
    void show(const IDEmojiGroupList& groups) {
        const double width = UIScreen::mainScreen().bounds().size.width;
        panel = IDEmojiMenuView::create(CGRectMake(0, window->bounds().size.height - 240 - 34, width, 240));
        panel->delegate = listener;
        window->addSubview(panel);
        panel->setEmojiGroupData(groups);
        window->layoutIfNeeded();
    }
    // The face group with the bundle's faces and the first seven as the recent list.
    IDEmojiGroupPtr faceGroup() { return manager.configPrivateCircleEmojiData(); }
    std::shared_ptr<IDEmojiScrollFaceCell> facePage() { return panel->emojiCell(); }
    CGPoint centreOf(const std::shared_ptr<UIView>& v) {
        const CGRect r = v->convertRectToView(v->bounds(), window.get());
        return {CGRectGetMidX(r), CGRectGetMidY(r)};
    }
};

} // namespace

TEST_F(Panel, FacePageShowsThreeTitledSectionsSevenToARowAndReportsTaps) {
    auto face = faceGroup();
    ASSERT_GE(face->data.size(), 8u) << "the bundle's FaceList is drawn by tools/emoji-faces";
    ASSERT_FALSE(face->emojiData.empty());
    show({face});
    auto page = facePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->dataSource().size(), 3u);
    EXPECT_EQ(IDEmojiScrollFaceCell::titleForSection(0), "常用表情");
    EXPECT_EQ(IDEmojiScrollFaceCell::titleForSection(1), "全部表情");
    EXPECT_EQ(IDEmojiScrollFaceCell::titleForSection(2), "emoji表情");

    // 375 wide: insets 9 and 5 between tiles, so the eighth face starts the second row.
    auto cv = page->collectionView();
    auto at = [&](long item, long section) {
        return cv->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, section))->frame;
    };
    EXPECT_DOUBLE_EQ(at(0, 1).origin.x, 9);
    EXPECT_DOUBLE_EQ(at(1, 1).origin.x, 59);
    EXPECT_DOUBLE_EQ(at(6, 1).origin.x, 309);
    EXPECT_DOUBLE_EQ(at(7, 1).origin.x, 9);
    EXPECT_GT(at(7, 1).origin.y, at(6, 1).origin.y);

    // A face tile shows its picture from the bundle, an emoji tile its text.
    auto tile = std::dynamic_pointer_cast<IDEmojiFaceItemCell>(cv->cellForItemAtIndexPath({1, 0}));
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->imageView()->image(), nullptr);
    EXPECT_FALSE(tile->imageView()->image()->isPlaceholder());

    TouchDriver touch(window);
    touch.tap(centreOf(tile));
    touch.wait(0.3);
    ASSERT_EQ(listener->picked.size(), 1u);
    EXPECT_EQ(listener->picked[0], face->data[0]->emojiName);

    touch.tap(centreOf(page->deleteButton()));
    touch.tap(centreOf(panel->emojiMenuBottomBar()->sendButton()));
    EXPECT_EQ(listener->deletes, 1);
    EXPECT_EQ(listener->sends, 1);
    EXPECT_FALSE(saveScreenshot(window->layer(), "emoji-panel").empty());
    panel->configEmojiDeleteBtnShow(false);
    EXPECT_TRUE(page->deleteButton()->isHidden());

    // Scrolled down to the emoji section, a tap picks the emoji shown there.
    cv->scrollToItemAtIndexPath({2, 0}, UICollectionViewScrollPosition::top, false);
    window->layoutIfNeeded();
    auto emojiTile = std::dynamic_pointer_cast<IDEmojiFaceItemCell>(cv->cellForItemAtIndexPath({2, 0}));
    ASSERT_NE(emojiTile, nullptr);
    EXPECT_FALSE(emojiTile->emojiLabel()->isHidden());
    EXPECT_EQ(emojiTile->emojiLabel()->text(), face->emojiData[0]->emojiPath());
    touch.tap(centreOf(emojiTile));
    touch.wait(0.3);
    EXPECT_EQ(listener->picked.back(), face->emojiData[0]->emojiName);
}

TEST_F(Panel, NarrowScreenHasNoInsetsOrGapsAndAMissingRecentListNoSections) {
    ScopedScreen narrow(ScreenProfile::phone(320, true));
    auto face = faceGroup();
    show({face});
    auto cv = facePage()->collectionView();
    EXPECT_DOUBLE_EQ(cv->layoutAttributesForItemAtIndexPath({1, 0})->frame.origin.x, 0);
    EXPECT_DOUBLE_EQ(cv->layoutAttributesForItemAtIndexPath({1, 6})->frame.origin.x, 270);

    auto bare = std::make_shared<IDEmojiGroup>(*face);
    bare->recentData.reset();
    facePage()->setEmojiGroup(bare);
    EXPECT_TRUE(facePage()->dataSource().empty());
    EXPECT_EQ(cv->numberOfSections(), 0);
}

TEST_F(Panel, TabsFollowThePagesAndReportOnlyANewChoice) {
    struct BarSpy : IDEmojiMenuBottomBarDelegate {
        std::vector<long> chosen;
        void emojiMenuBottomBar(IDEmojiMenuBottomBar&, const IDEmojiGroupPtr&, long index) override {
            chosen.push_back(index);
        }
    };
    // An empty list: no pages, no tabs, nothing selected; a face page never made ignores the delete switch.
    show({});
    EXPECT_EQ(panel->collectionView()->numberOfSections(), 0);
    EXPECT_FALSE(panel->emojiMenuBottomBar()->curIndexPath());
    panel->configEmojiDeleteBtnShow(true);

    auto face = faceGroup();
    auto fun = manager.defaultFunGroup();
    panel->setEmojiGroupData({face, fun});
    window->layoutIfNeeded();
    auto bar = panel->emojiMenuBottomBar();
    ASSERT_TRUE(bar->curIndexPath());
    EXPECT_EQ(bar->curIndexPath()->item(), 0);
    auto spy = std::make_shared<BarSpy>();
    auto panelDelegate = bar->delegate;

    // Tapping the second tab moves the pages to the picture page, which starts at its top.
    TouchDriver touch(window);
    auto tab = bar->collectionView()->cellForItemAtIndexPath({0, 1});
    ASSERT_NE(tab, nullptr);
    touch.tap(centreOf(tab));
    EXPECT_EQ(bar->curIndexPath()->item(), 1);
    EXPECT_DOUBLE_EQ(panel->collectionView()->contentOffset().x, panel->collectionView()->frame().size.width);
    window->layoutIfNeeded();
    EXPECT_EQ(panel->shouldScrollToTopIndex, -1);

    // The selected tab again reports nothing.
    bar->delegate = spy;
    touch.tap(centreOf(tab));
    EXPECT_TRUE(spy->chosen.empty());

    // Releasing a drag of the pages towards the first page selects its tab without reporting it. (The page area
    // is released directly: the inner lists take every pan that starts on them.)
    CGPoint target{0, 0};
    panel->scrollViewWillEndDragging(*panel->collectionView(), {}, &target);
    EXPECT_EQ(bar->curIndexPath()->item(), 0);
    EXPECT_TRUE(spy->chosen.empty());
    target = {3 * panel->collectionView()->frame().size.width, 0}; // no such page
    panel->scrollViewWillEndDragging(*panel->collectionView(), {}, &target);
    EXPECT_EQ(bar->curIndexPath()->item(), 0);
    bar->scrollToIndex(5); // out of range
    EXPECT_EQ(bar->curIndexPath()->item(), 0);

    // An equal list keeps the selection and does not reload; a single group gets the footer space.
    bar->delegate = panelDelegate;
    bar->setEmojiGroupData({face, fun});
    EXPECT_EQ(bar->curIndexPath()->item(), 0);
    bar->setEmojiGroupData({face});
    auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(bar->collectionView()->collectionViewLayout());
    ASSERT_NE(flow, nullptr);
    auto footer = flow->layoutAttributesForSupplementaryViewOfKind(UICollectionElementKindSectionFooter, {0, 0});
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame.size, CGSizeMake(90, 30));
}

TEST_F(Panel, PicturePagesLoadStickersAndTakeTouchesOnlyWhenTheyCan) {
    std::vector<IDEmojiPictureLoader::Completion> pending;
    std::vector<std::string> asked;
    IDEmojiPictureLoader::shared().load = [&](const std::string& url, IDEmojiPictureLoader::Completion done) {
        asked.push_back(url);
        pending.push_back(std::move(done));
    };
    auto group = IDEmojiDataManager::configCollectEmojiGroup();
    auto remote = std::make_shared<IDEmoji>();
    remote->type = IDEmoji::kTypeSticker;
    remote->emojiName = "远程";
    remote->emojiURL = "http://127.0.0.1/sticker.png";
    remote->setEmojiPath("/no/such/file.png");
    group->data.push_back(remote);
    show({faceGroup(), group});
    TouchDriver touch(window);
    touch.tap(centreOf(panel->emojiMenuBottomBar()->collectionView()->cellForItemAtIndexPath({0, 1})));
    window->layoutIfNeeded();

    auto page =
        std::dynamic_pointer_cast<IDEmojiScrollImageCell>(panel->collectionView()->cellForItemAtIndexPath({1, 0}));
    ASSERT_NE(page, nullptr);
    auto add = std::dynamic_pointer_cast<IDEmojiImageItemCell>(page->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->imageView()->image()->name(), "ID_收藏表情加号");
    EXPECT_TRUE(add->isUserInteractionEnabled());
    ASSERT_EQ(asked, (std::vector<std::string>{"http://127.0.0.1/sticker.png"}));

    // The same group again does nothing, whatever the flag.
    page->collectionView()->setContentOffset({0, 10}, false);
    page->configCollect(group, true);
    EXPECT_DOUBLE_EQ(page->collectionView()->contentOffset().y, 10);

    // A reused tile starts blank and untouchable, and takes touches once its picture arrived.
    auto tile = std::make_shared<IDEmojiImageItemCell>();
    tile->prepareForReuse();
    EXPECT_FALSE(tile->isUserInteractionEnabled());
    tile->configEmoji(remote);
    ASSERT_EQ(pending.size(), 2u);
    pending[1](nullptr, true);
    EXPECT_FALSE(tile->isUserInteractionEnabled());
    auto other = std::make_shared<IDEmoji>(*remote);
    tile->prepareForReuse();
    tile->configEmoji(other);
    pending[2](UIImage::imageWithCGImage(CGImage::create(4, 4)), false);
    EXPECT_TRUE(tile->isUserInteractionEnabled());
    EXPECT_NE(tile->imageView()->image(), nullptr);

    touch.tap(centreOf(add));
    touch.wait(0.3);
    ASSERT_FALSE(listener->picked.empty());
}

TEST_F(Panel, TheBottomBarHidesTheFaceRowsThatRunOnBelowThePageArea) {
    // The face page's fourth row starts above the bar and runs on below the page area: brought up the way the
    // screen brings the panel, the bar's own F6F6F6 covers it, with only the tab and the send button on it.
    const double width = UIScreen::mainScreen().bounds().size.width;
    const double bottom = window->bounds().size.height;
    panel = IDEmojiMenuView::create(CGRectMake(0, bottom, width, 240));
    window->addSubview(panel);
    panel->setEmojiGroupData({faceGroup()});
    window->layoutIfNeeded();
    UIView::animateWithDuration(0.3, [&] { panel->setFrame(CGRectMake(0, bottom - 240, width, 240)); });
    clock.advance(0.5);
    window->layoutIfNeeded();
    auto shot = LayerRenderer::image(window->layer(), 1);
    ASSERT_TRUE(shot);
    const double barTop = bottom - 240 + IDEmojiMenuView::kPageHeight;
    int faceRowsAbove = 0, faceRowsBelow = 0;
    for (double x = 60; x < width - 80; x += 1) {
        faceRowsAbove += pixelAt(*shot, x, barTop - 3) != 0xF6F6F6FFu;
        for (double y : {barTop + 1, barTop + 18, barTop + 35})
            faceRowsBelow += pixelAt(*shot, x, y) != 0xF6F6F6FFu;
    }
    EXPECT_GT(faceRowsAbove, 20) << "no face row reaches the bar's top: the case shows nothing";
    EXPECT_EQ(faceRowsBelow, 0) << "faces show through the bar";
}

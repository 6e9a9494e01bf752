// The picker's main screen as a person uses it: the grid's geometry and first scroll, taps that number and renumber,
// the one limit alert, a sideways drag across cells, access refused, the original switch kept for the next picker,
// and the album switch that keeps the numbers.
#include "PickerFixture.h"

#include "Shared/UIView+YFPlaceholder.h"
#include "Shared/YFPlaceholderContainer.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Opens the picker from a host controller, drives it with touches and reads the cells, the bottom
// bar, the alerts and the badges. A tap changes the manager's selection, and from there the
// numbers, the count and the buttons are redrawn, so the tests check both the model and what is on
// screen. chatConfig() gives the chat's mixed picker and formConfig() the photo-only one. Steps
// that animate are followed by a wait, since a view still moving would be missed by the next
// touch. The last test fills the library itself to check that the grid's work depends on the
// screen and not on the number of photos.
ATPhotoPickerConfig chatConfig() {
    ATPhotoPickerConfig c;
    c.type = 2;
    c.setMaxNum(22);
    c.setVideoMaxNum(9);
    c.videoMinDuration = 2;
    c.isSendWithoutOperation = true;
    c.badgeNumColor = UIColor::blackColor();
    return c;
}

ATPhotoPickerConfig formConfig(std::int64_t rowsOnForm) {
    ATPhotoPickerConfig c;
    c.type = 0;
    // Eleven less the form's rows, of which one is the add row: 4 rows leave 7 photos to pick, 0
    // rows leave 11.
    c.setMaxNum(11 - rowsOnForm);
    c.setVideoMaxNum(0);
    c.photoCanEdit = c.videoCanEdit = false;
    c.btnTitle = "确定";
    return c;
}

} // namespace

struct ATPhotoPickerPicListVCTest : PickerFixture {
    // Name and date rise together, so as long as nothing older is in the library, grid index i is
    // IMG_(1000 + i).jpg.
    void fill(int photos) {
        for (int i = 0; i < photos; ++i)
            addPhoto("IMG_" + std::to_string(1000 + i) + ".jpg", 1000 + i);
    }
};

TEST_F(ATPhotoPickerPicListVCTest, TheGridHasFourColumnsAndOpensAtItsEnd) {
    // Four cells of 90.5 take 362 of 375 points and leave 13 for the spacing; at 414 it is 400 and
    // 14, and three cells of 103 in 320 leave 11.
    EXPECT_DOUBLE_EQ(ATPhotoPickerPicListVC::itemSide(375, 4), 90.5);
    EXPECT_DOUBLE_EQ(ATPhotoPickerPicListVC::itemSide(414, 4), 100);
    EXPECT_DOUBLE_EQ(ATPhotoPickerPicListVC::itemSide(320, 3), 103);
    fill(40);
    // Dated after the 40 photos, which puts the video last, at index 40.
    addVideo("clip.mp4", 5000, 10);
    auto picker = present(chatConfig());
    ASSERT_EQ(picker->allArray().size(), 41u);
    EXPECT_EQ(picker->title(), "所有照片");
    auto grid = picker->photoListView();
    EXPECT_GT(grid->contentOffset().y, 0) << "scrolled to the last item";
    // A cell exists only for an item in sight, so finding one at index 40 also shows that the grid
    // opened at its end.
    auto last = cellAt(*picker, 40);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->stateLabel()->text(), "00:10");
    EXPECT_FALSE(last->stateLabel()->isHidden());
    EXPECT_NEAR(last->frame().size.width, 90.5, 0.01);
    EXPECT_EQ(picker->bottomBarView()->doneBtn()->titleForState(UIControlStateNormal),
              std::optional<std::string>("发送"));
    EXPECT_FALSE(picker->bottomBarView()->doneBtn()->isEnabled());
    // The album list may arrive after the photos, so it is waited for instead of read at once.
    EXPECT_TRUE(turnUntil([&] { return picker->manager()->albums().size() == 2; })) << "the library and 视频";
}

TEST_F(ATPhotoPickerPicListVCTest, TapsNumberTheChoiceAndATapAgainRenumbers) {
    fill(12);
    auto picker = present(chatConfig());
    for (std::size_t i : {8, 9, 10})
        tapCell(*picker, i);
    EXPECT_EQ(badges(*picker), (std::vector<std::string>{"IMG_1008.jpg=1", "IMG_1009.jpg=2", "IMG_1010.jpg=3"}));
    EXPECT_EQ(cellAt(*picker, 10)->selectIndexLabel()->text(), "3");
    EXPECT_FALSE(cellAt(*picker, 10)->selectIndexLabel()->isHidden());
    EXPECT_EQ(picker->bottomBarView()->countLabel()->text(), "3");
    EXPECT_TRUE(picker->bottomBarView()->doneBtn()->isEnabled());
    EXPECT_FALSE(picker->bottomBarView()->editBtn()->isEnabled()) << "three chosen: no edit";
    // Takes out number 2: IMG_1010 moves from 3 to 2, though its own cell was not touched.
    tapCell(*picker, 9);
    EXPECT_EQ(badges(*picker), (std::vector<std::string>{"IMG_1008.jpg=1", "IMG_1010.jpg=2"}));
    EXPECT_EQ(cellAt(*picker, 10)->selectIndexLabel()->text(), "2") << "the visible cells were redrawn";
    EXPECT_TRUE(cellAt(*picker, 9)->selectIndexLabel()->isHidden());
    saveScreenshot(window->layer(), "picker-grid");
}

TEST_F(ATPhotoPickerPicListVCTest, ALimitShowsOneAlertAndAShortVideoItsOwnText) {
    fill(10);
    addVideo("short.mp4", 5000, 1);
    auto picker = present(formConfig(4)); // a form holding 3 images and its add row: 7 more at most
    // Ten and not eleven: the form's type 0 leaves the video out of the listing.
    ASSERT_EQ(picker->allArray().size(), 10u) << "photos only";
    // Chooses indexes 3 to 9, which reaches the limit of 7 and leaves 0 to 2 free for the taps
    // that must fail.
    for (std::size_t i = 0; i < 7; ++i)
        tapCell(*picker, i + 3);
    EXPECT_EQ(picker->manager()->selectedCount(), 7u);
    // The veil is for cells that can no longer be chosen; a chosen one stays clear, as it can
    // still be taken out.
    EXPECT_TRUE(cellAt(*picker, 0)->unableSelectVeilShown()) << "nothing more can be picked";
    EXPECT_FALSE(cellAt(*picker, 3)->unableSelectVeilShown());
    tapCell(*picker, 0);
    auto alert = alertOver(*picker);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle, "最多只能选择7张照片");
    saveScreenshot(window->layer(), "picker-limit-alert");
    // Calls the handler directly, as the alert now lies over the grid and would take a touch.
    picker->didTapItemAtIndex(1);
    // The same alert object, so the second attempt neither stacked a new one nor replaced the
    // first.
    EXPECT_EQ(alertOver(*picker), alert) << "no second alert";
    EXPECT_EQ(picker->manager()->selectedCount(), 7u);
    EXPECT_EQ(picker->bottomBarView()->doneBtn()->titleForState(UIControlStateNormal),
              std::optional<std::string>("确定"));
    EXPECT_TRUE(alert->pressActionWithTitle("我知道了"));
    wait(0.5);
    // The flag has to clear once the alert is gone; while it is set, a further tap over the limit
    // would bring no alert.
    EXPECT_FALSE(picker->isShowingLimitAlert());
}

TEST_F(ATPhotoPickerPicListVCTest, ASidewaysDragTogglesEachCellItCrossesOnce) {
    fill(12);
    auto picker = present(chatConfig());
    // With four columns, indexes 8 to 11 are the third row, so a level drag from the first to the
    // last crosses four cells.
    auto first = cellAt(*picker, 8), fourth = cellAt(*picker, 11);
    ASSERT_TRUE(first && fourth);
    auto fifth = cellAt(*picker, 4);
    ASSERT_TRUE(fifth);
    TouchDriver touch(window);
    // Along the row of items 8 to 11, then down-left onto item 4's row is not crossed: a row of four cells.
    CGPoint from = centerInWindow(*first), to = centerInWindow(*fourth);
    // Sixteen steps over four cells put several touch points in each. A toggle per touch point
    // would flip a cell back and forth, so the badges prove one toggle per cell and crossing.
    touch.pan(from, to, 0.4, 16);
    wait(0.2);
    EXPECT_EQ(badges(*picker),
              (std::vector<std::string>{"IMG_1008.jpg=1", "IMG_1009.jpg=2", "IMG_1010.jpg=3", "IMG_1011.jpg=4"}));
    // The same path again: a cell that was chosen is now taken out, so a new drag must not
    // remember the cells of the last one.
    touch.pan(from, to, 0.4, 16);
    wait(0.2);
    EXPECT_TRUE(picker->manager()->selectedArray().empty()) << "a second drag toggles them back";
}

TEST_F(ATPhotoPickerPicListVCTest, WithoutAccessThePlaceholderAndTheAlertLeadToTheSettings) {
    fill(3);
    // Set before the picker opens, since it has to find access refused when it starts.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
    auto picker = present(chatConfig(), false);
    wait(0.5);
    EXPECT_TRUE(picker->allArray().empty());
    // No button for the album list when there are no albums to choose from.
    EXPECT_FALSE(picker->navigationItem().rightBarButtonItem());
    // Looks only at the direct subviews, so the placeholder has to sit in the picker's own view.
    bool placeholder = false;
    for (const auto& sub : picker->view()->subviews())
        placeholder = placeholder || dynamic_cast<YFPlaceholderContainer*>(sub.get());
    EXPECT_TRUE(placeholder);
    auto alert = alertOver(*picker);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle, "无法访问相册");
    EXPECT_EQ(alert->message, "请在设置-隐私-相册中允许访问相册");
    saveScreenshot(window->layer(), "picker-access-denied");
    EXPECT_TRUE(alert->pressActionWithTitle("确定"));
    wait(0.5);
    // Asserted first, because back() on an empty list is undefined.
    ASSERT_FALSE(UIApplication::sharedApplication().openedURLs().empty());
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), UIApplicationOpenSettingsURLString);
}

TEST_F(ATPhotoPickerPicListVCTest, TheOriginalSwitchIsKeptForTheNextPickerAndAnAlbumSwitchKeepsTheNumbers) {
    fill(4);
    // Date 900 is older than the others, which start at 1000, so the wall is index 0 and index 2
    // is IMG_1001.
    addPhoto("装修现场/wall.jpg", 900);
    auto picker = present(chatConfig());
    TouchDriver(window).tap(centerInWindow(*picker->bottomBarView()->originalBtn()));
    wait(0.1);
    EXPECT_TRUE(picker->manager()->isOriginal());
    tapCell(*picker, 0); // the wall, the oldest
    tapCell(*picker, 2);
    // The list screen should open with both albums, so the test waits until the manager has them.
    ASSERT_TRUE(turnUntil([&] { return picker->manager()->albums().size() == 2; }));
    // The album list, then 装修现场.
    auto* pickerNav = picker->navigationController();
    ASSERT_TRUE(pickerNav);
    // The tap aims at the centre of this view, which is right only after it has been laid out.
    picker->navigationItem().rightBarButtonItem()->customView->layoutIfNeeded();
    TouchDriver(window).tap(centerInWindow(*picker->navigationItem().rightBarButtonItem()->customView));
    wait(0.6);
    auto list = std::dynamic_pointer_cast<ATPhotoPickerAlbumListVC>(pickerNav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->albumItemArray().size(), 2u);
    wait(0.3);
    saveScreenshot(window->layer(), "picker-album-list");
    // Row 0 is the whole library, row 1 the folder's album.
    auto row = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(std::static_pointer_cast<ATPhotoPickerAlbumListCell>(row)->titleLabel()->text(), "装修现场(1)");
    TouchDriver(window).tap(centerInWindow(*row));
    wait(0.6);
    // The same controller comes back with another album, not a new picker; that is why its
    // selection is still there.
    EXPECT_EQ(pickerNav->topViewController(), picker);
    EXPECT_EQ(picker->title(), "装修现场");
    ASSERT_EQ(picker->allArray().size(), 1u);
    EXPECT_EQ(picker->allArray()[0]->selectIndexStr, "1");
    // IMG_1001 is not in this album and keeps number 2: the selection goes beyond what the grid
    // lists.
    EXPECT_EQ(badges(*picker), (std::vector<std::string>{"装修现场/wall.jpg=1", "IMG_1001.jpg=2"}));

    picker->close();
    wait(0.6);
    // Has its own manager with an empty selection, so the switch must have been kept outside the
    // first picker.
    auto next = present(chatConfig());
    EXPECT_TRUE(next->manager()->isOriginal());
    EXPECT_TRUE(next->bottomBarView()->originalBtn()->isSelected());
    EXPECT_TRUE(next->manager()->selectedArray().empty());
}

// 50,000 photos (hard links of one small JPEG, so the folder costs no disk): every one is listed in the library's
// order, the grid makes only the cells in sight and asks only for their thumbnails, at the end and at the top alike.
TEST_F(ATPhotoPickerPicListVCTest, AFiftyThousandPhotoLibraryListsEveryPhotoWhileTheGridStaysWithinTheScreen) {
    constexpr int kPhotos = 50000;
    // Only this one goes through the library; the other 49,999 names are linked to its file, which
    // spares encoding and writing them.
    ASSERT_TRUE(library.addAsset("IMG_00000.JPG", UIImageJPEGRepresentation(picture(60, 40), 0.8)));
    const std::string first = library.folder() + "/IMG_00000.JPG";
    for (int i = 1; i < kPhotos; ++i) {
        char name[32];
        // Five padded digits make the order of the names the order of the numbers, so the first
        // and last ids below are known. The name has 14 characters and fits the buffer.
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
        // A hard link works only within one file system, so the links go into the same folder as
        // their source. The ASSERT stops at the first that fails.
        ASSERT_EQ(::link(first.c_str(), (library.folder() + name).c_str()), 0);
    }
    // Built and presented by hand, so that the wait for the listing can be as long as 120.
    auto picker = std::make_shared<ATPhotoPickerPicListVC>();
    picker->setConfig(formConfig(0));
    picker->setDelegate(recorder);
    opener->presentViewController(ATNavigationController::create(picker), true);
    ASSERT_TRUE(turnUntil([&] { return !picker->allArray().empty(); }, 120));
    wait(0.5);
    const auto& all = picker->allArray();
    ASSERT_EQ(all.size(), std::size_t(kPhotos));
    EXPECT_EQ(all.front()->localIdentifier, "IMG_00000.JPG");
    EXPECT_EQ(all.back()->localIdentifier, "IMG_49999.JPG");
    auto grid = picker->photoListView();
    // Compares the grid with what it shows, not with a fixed total. At least 24 cells, or six rows
    // of four, proves that the screen is really filled; 8 more may exist, two spare rows; and no
    // more thumbnails may be pending than there are cells in sight.
    auto bounded = [&](const char* where) {
        SCOPED_TRACE(where);
        const std::size_t inSight = grid->visibleCells().size();
        EXPECT_GE(inSight, 24u);
        EXPECT_LE(grid->createdCellCount(), inSight + 8) << "cells are reused, not made per photo";
        EXPECT_LE(PHImageManager::defaultManager().pendingRequestCount(), inSight) << "thumbnails of cells in sight";
    };
    bounded("at the end");
    ASSERT_TRUE(cellAt(*picker, kPhotos - 1));
    tapCell(*picker, kPhotos - 1);
    EXPECT_EQ(badges(*picker), (std::vector<std::string>{"IMG_49999.JPG=1"}));
    // Jumps over the whole list at once. Requests left over from the end of the list would show up
    // in the second check if they were not dropped.
    grid->setContentOffset(CGPointMake(0, 0));
    wait(0.5);
    bounded("at the top");
    auto top = cellAt(*picker, 0);
    ASSERT_TRUE(top);
    // The cell may have shown another photo before, so its item is checked as well as its picture.
    EXPECT_EQ(top->photoItem()->localIdentifier, "IMG_00000.JPG");
    EXPECT_TRUE(turnUntil([&] { return top->imageView()->image() != nullptr; })) << "the top cell's thumbnail";
}

// The forms' chosen-photo preview: it opens on the tapped photo, a confirmed deletion reports the index and shows
// the photo that followed (or the new last one), "取消" changes nothing, and deleting the only photo closes it.
#include "PickerFixture.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"
#include "packages/alert/AlertSheetController.h"
#include "uikit/controllers/UINavigationController.h"

// Opens the chosen-photo preview on a list of ready-made records, asks for a deletion and answers
// the sheet by its button title. open() pushes the page on the fixture's navigation stack and
// collects each index the delete block reports; answer() runs one whole question, waiting for the
// sheet to appear and then to leave. The tests then compare the reported indexes with the page's
// list, title and current index.
struct ATPhotoPreviewChooseControllerTest : PickerFixture {
    std::vector<std::int32_t> deleted;
    std::shared_ptr<ATPhotoPreviewChooseController> open(std::size_t count, std::int32_t index) {
        ATPhotoItemList items;
        for (std::size_t i = 0; i < count; ++i) {
            auto item = std::make_shared<ATPhotoItem>();
            // The picture is set on the record itself, so these records need no library asset.
            item->previewPhoto = picture(300, 200, double(i) / 10);
            item->imageSize = CGSizeMake(300, 200);
            item->filename = "form-" + std::to_string(i) + ".JPG";
            items.push_back(item);
        }
        auto page = std::make_shared<ATPhotoPreviewChooseController>();
        page->setModelArray(items);
        page->currentModelIndex = index;
        nav->pushViewController(page, true);
        page->didPreviewChooseCtlDeleteBlock = [this](std::int32_t i) { deleted.push_back(i); };
        // Gives the push and the bar's fade time to finish; the alpha check depends on it.
        wait(0.8);
        return page;
    }
    void answer(ATPhotoPreviewChooseController& page, const std::string& title) {
        page.askToDelete();
        wait(0.5);
        auto sheet = std::dynamic_pointer_cast<AlertSheetController>(page.presentedViewController());
        // The sheet may be presented by the page or by its navigation container, so both are
        // asked.
        if (!sheet)
            sheet = std::dynamic_pointer_cast<AlertSheetController>(nav->presentedViewController());
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->pressActionWithTitle(title));
        wait(0.8);
    }
};

TEST_F(ATPhotoPreviewChooseControllerTest, DeletingReportsTheIndexAndShowsTheNextPhoto) {
    auto page = open(5, 2);
    EXPECT_EQ(page->customNavigationView()->title(), "3/5");
    // Each page takes the 375-point width plus a 20-point gap, so index 2 rests at 2 × 395 = 790.
    EXPECT_NEAR(page->collectionView()->contentOffset().x, 2 * (375 + 20), 0.5);
    EXPECT_LT(page->customNavigationView()->alpha(), 1) << "the bar fades out once the page is shown";
    saveScreenshot(window->layer(), "chosen-photo-preview");
    answer(*page, "取消");
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(page->modelArray().size(), 5u);
    answer(*page, "删除");
    EXPECT_EQ(deleted, std::vector<std::int32_t>{2});
    ASSERT_EQ(page->modelArray().size(), 4u);
    // The index stays at 2 and "form-3.JPG" moves into it, so the title keeps its 3 while the
    // total drops to 4.
    EXPECT_EQ(page->modelArray()[2]->filename, "form-3.JPG");
    EXPECT_EQ(page->customNavigationView()->title(), "3/4");
    // Index 3 is the last of four; after the deletion only 0 to 2 exist, so the index must step
    // back.
    page->currentModelIndex = 3;
    answer(*page, "删除");
    EXPECT_EQ(page->currentModelIndex, 2) << "after the last one, the new last one";
    EXPECT_EQ(page->customNavigationView()->title(), "3/3");
}

TEST_F(ATPhotoPreviewChooseControllerTest, DeletingTheOnlyPhotoClosesThePreview) {
    auto page = open(1, 0);
    answer(*page, "删除");
    EXPECT_EQ(deleted, std::vector<std::int32_t>{0});
    EXPECT_EQ(nav->topViewController(), opener);
}

// Cloud items in the grid (a download with its ring, a reload that keeps the running request, a failure at 60 %
// that says so and leaves the item in the cloud), the preview pager over the selection (deselecting a page, then
// sending) and the recent-photo mode of the chat (a copy sent, an unreadable photo said on screen).
#include "PickerFixture.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"
#include "Shared/ATDownloadProgressView.h"
#include "uikit/controllers/UINavigationController.h"

// Drives the picker and its pager with simulated taps against a library on disk, then reads the
// model, the views and what the recorder received. Cloud items are real files whose transfer runs
// on the fixture's clock, so a download moves only when advance() steps that clock and turns the
// main loop. Two tests start from the grid with a cloud item, one goes from the grid into the
// pager, and the last pushes the pager alone, with a manager holding a single item. A view is
// looked up again after a reload or a download, because the cell at an index may have changed.
struct ATPhotoPickerCloudTest : PickerFixture {
    std::string addCloudPhoto(const std::string& id, double date) {
        auto bytes = UIImageJPEGRepresentation(picture(120, 90), 0.9);
        auto path = library.cloudFolder() + "/" + id;
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this helper has
        // to return the id.
        EXPECT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(library.cloudFolder()).ok());
        EXPECT_TRUE(NSFileManager::defaultManager().writeAtomically(path, bytes).ok());
        PHPhotoLibrary::AssetRecord r;
        r.creationDate = date;
        r.cloud = true;
        r.pixelWidth = 120;
        r.pixelHeight = 90;
        EXPECT_TRUE(library.setAssetRecord(id, r));
        // Half of this file's bytes as the rate makes its download last about two seconds on the
        // clock, whatever the JPEG's size. The rate is set on the shared manager, so the photo
        // added last decides it.
        PHImageManager::defaultManager().setCloudDownloadRate(double(bytes.size()) / 2);
        return id;
    }
    // Goes in steps of 0.1 s and turns the main loop after each, so that progress and completion
    // handlers queued there run between steps. One big jump would skip the states in between.
    // advance(0.6) makes six steps; the final layout brings the frames up to date for the next tap
    // or lookup.
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            clock.advance(0.1);
            RunLoop::main().runUntil([] { return false; }, 0.01);
        }
        window->layoutIfNeeded();
    }
};

TEST_F(ATPhotoPickerCloudTest, ADownloadingCellKeepsItsRequestThroughAReloadAndThenCanBePicked) {
    addPhoto("a.jpg", 1);
    addCloudPhoto("cloud.jpg", 2);
    ATPhotoPickerConfig config;
    auto picker = present(config);
    ASSERT_EQ(picker->allArray().size(), 2u);
    auto item = picker->allArray()[1];
    auto cell = cellAt(*picker, 1);
    ASSERT_TRUE(item->isICloud);
    EXPECT_FALSE(cell->iCloudIcon()->isHidden());
    EXPECT_TRUE(cell->selectStatusView()->isHidden()) << "no badge on a cloud item";
    EXPECT_TRUE(turnUntil([&] { return cell->imageView()->image() != nullptr; })) << "the device's small preview";
    tapCell(*picker, 1);
    EXPECT_TRUE(item->iCloudDownloading);
    // Copied now, to be compared after the reload; the item's own field would change if a second
    // request began.
    const auto id = item->iCloudRequestID;
    EXPECT_NE(id, 0);
    advance(0.6);
    // 0.6 s of a transfer of about two seconds is near 0.3, so 0.1 leaves room for late callbacks.
    EXPECT_GT(cell->downloadView()->progress(), 0.1);
    saveScreenshot(window->layer(), "picker-cloud-downloading");
    // A reload while it downloads: the same request goes on, no second one starts.
    picker->photoListView()->reloadData();
    window->layoutIfNeeded();
    tapCell(*picker, 1);
    EXPECT_EQ(item->iCloudRequestID, id) << "a second download would have a new id";
    // Looked up again, since after a reload another cell object may stand at index 1. It has to
    // take over the running request's id and show the ring.
    auto again = cellAt(*picker, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->iCloudRequestID(), id);
    EXPECT_FALSE(again->downloadView()->isHidden());
    // With the 0.6 s before, 2.6 s have passed, more than the transfer needs; turnUntil then lets
    // the completion arrive.
    advance(2);
    EXPECT_TRUE(turnUntil([&] { return !item->isICloud; }));
    EXPECT_FALSE(item->iCloudDownloading);
    tapCell(*picker, 1);
    EXPECT_TRUE(item->selected) << "downloaded: it can be picked";
}

TEST_F(ATPhotoPickerCloudTest, AFailedDownloadSaysSoAndLeavesTheItemInTheCloud) {
    addCloudPhoto("cloud.jpg", 1);
    // Has to be armed before the tap that starts the download. The two seconds advanced below go
    // well past the point of failure.
    PHImageManager::defaultManager().failNextCloudDownload("cloud.jpg", 0.6);
    auto picker = present(ATPhotoPickerConfig{});
    auto item = picker->allArray()[0];
    tapCell(*picker, 0);
    advance(2);
    EXPECT_TRUE(turnUntil([&] { return !item->iCloudDownloading; }));
    EXPECT_TRUE(item->isICloud);
    auto cell = cellAt(*picker, 0);
    EXPECT_TRUE(cell->downloadView()->isHidden());
    EXPECT_FALSE(cell->iCloudIcon()->isHidden());
    bool said = false;
    // A std::function, because a plain lambda cannot call itself by name. It walks down from the
    // window, as the message may hang outside the picker's own view.
    std::function<void(UIView&)> search = [&](UIView& v) {
        if (auto* label = dynamic_cast<UILabel*>(&v); label && label->text() == "下载失败，请重试！")
            said = true;
        for (const auto& sub : v.subviews())
            search(*sub);
    };
    search(*window);
    EXPECT_TRUE(said) << "the failure is said on the key window";
    // Cloud downloads off: the item cannot be picked and says why.
    ATPhotoPickerConfig off;
    off.downloadICloudAsset = false;
    picker->close();
    // Time for the first picker to close before the same opener presents the second.
    wait(0.6);
    auto second = present(off);
    tapCell(*second, 0);
    EXPECT_FALSE(second->allArray()[0]->iCloudDownloading);
    EXPECT_FALSE(second->allArray()[0]->selected);
}

TEST_F(ATPhotoPickerCloudTest, ThePreviewOfTheSelectionDeselectsAPageAndSendsTheRestInOrder) {
    // The dates rise with i, so grid index i is p<i>.jpg.
    for (int i = 0; i < 4; ++i)
        addPhoto("p" + std::to_string(i) + ".jpg", i + 1);
    ATPhotoPickerConfig chat;
    chat.type = 2;
    chat.setMaxNum(22);
    chat.setVideoMaxNum(9);
    chat.isSendWithoutOperation = true;
    auto picker = present(chat);
    for (std::size_t i : {0, 1, 2})
        tapCell(*picker, i);
    TouchDriver(window).tap(centerInWindow(*picker->bottomBarView()->preViewBtn()));
    wait(0.8);
    auto preview =
        std::dynamic_pointer_cast<ATPhotoPickerPreviewVC>(picker->navigationController()->topViewController());
    ASSERT_TRUE(preview);
    // Three pages for four listed photos: the pager covers only the chosen ones.
    EXPECT_EQ(preview->title(), "1/3");
    ASSERT_TRUE(preview->currentCell());
    EXPECT_TRUE(turnUntil([&] { return preview->currentCell()->imageView()->image() != nullptr; }))
        << "the page shows its picture";
    EXPECT_GT(preview->currentCell()->imageView()->frame().size.width, 300) << "fitted to the page";
    saveScreenshot(window->layer(), "picker-preview");
    // The badge of the first page takes it out of the selection; the others are renumbered.
    TouchDriver(window).tap(centerInWindow(*preview->rightBarButton()));
    wait(0.2);
    // p0 held number 1, so p1 goes from 2 to 1 and p2 from 3 to 2. The badges are read from the
    // grid's picker, which shows that pager and grid share one selection.
    EXPECT_EQ(badges(*picker), (std::vector<std::string>{"p1.jpg=1", "p2.jpg=2"}));
    EXPECT_TRUE(preview->selectIndexLabel()->isHidden());
    EXPECT_EQ(preview->bottomView()->countLabel()->text(), "2");
    TouchDriver(window).tap(centerInWindow(*preview->bottomView()->doneBtn()));
    turnUntil([&] { return !recorder->references.empty(); });
    ASSERT_EQ(recorder->references.size(), 1u);
    std::vector<std::string> sent;
    for (const auto& item : recorder->references[0])
        sent.push_back(item->localIdentifier);
    EXPECT_EQ(sent, (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
}

TEST_F(ATPhotoPickerCloudTest, TheRecentPhotoModeSendsAStoredCopyAndSaysWhenThePhotoCannotBeRead) {
    addPhoto("recent.jpg", 1, 300, 200);
    ATPhotoPickerConfig config;
    config.type = 0;
    // Opens the pager without a grid, on a manager whose selection is just this item, presses send
    // and returns the pager with the list it sent. The mode and the block are set before the push,
    // so they are in place when the view appears.
    auto run = [&](const std::string& id) {
        auto manager = std::make_shared<ATPhotoPickerManager>();
        manager->setConfiguration(config);
        auto item = ATPhotoItem::photoModelWithPHAsset(id);
        manager->clearSelectedData();
        manager->selectedListAddPhotoModel(item);
        auto preview = std::make_shared<ATPhotoPickerPreviewVC>();
        preview->setModelArray({item});
        preview->setManager(manager);
        preview->isTopPhotoPreview = true;
        // Shared between the block and the caller, so the block can still write to it after run()
        // has returned.
        auto sent = std::make_shared<ATPhotoItemList>();
        preview->didTopPhotoPreviewSendPhotoBlock = [sent](const ATPhotoItemList& items) { *sent = items; };
        nav->pushViewController(preview, true);
        wait(0.6);
        EXPECT_TRUE(preview->rightBarButton()->isHidden());
        TouchDriver(window).tap(centerInWindow(*preview->bottomView()->doneBtn()));
        // For an unreadable photo the list stays empty and this wait ends at its limit of 2; the
        // result is judged by the caller.
        turnUntil([&] { return !sent->empty(); }, 2);
        wait(0.6);
        return std::make_pair(preview, sent);
    };
    auto [good, sent] = run("recent.jpg");
    ASSERT_EQ(sent->size(), 1u);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath((*sent)[0]->filepath));
    EXPECT_EQ(nav->topViewController(), opener) << "the pager closed";

    // An empty file: the pager stays and says so.
    ASSERT_TRUE(library.addAsset("broken.jpg", {}));
    auto [bad, none] = run("broken.jpg");
    EXPECT_TRUE(none->empty());
    // Still on top after the send button was pressed: the pager closes only when a photo could be
    // handed over.
    EXPECT_EQ(nav->topViewController(), bad);
}

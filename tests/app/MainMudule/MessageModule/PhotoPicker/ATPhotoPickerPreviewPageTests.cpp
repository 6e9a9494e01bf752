// The preview page's moving kinds and the size text of a selection: a GIF animates on the current page, is left on
// its still first frame when the page goes and animates again from new data when it comes back; a library video
// plays behind its button and starts over at its end until the page goes; a live photo plays its movie once when it
// arrives, shows its still afterwards and plays once more each time the page becomes current.
#include "PickerFixture.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPreviewCell.h"
#include "media/video/CMTime.h"
#include "video-fixtures/VideoFixtures.h"

// Drives one preview cell, placed straight into the fixture's window with no pager around it,
// through requestHDImage and cancelRequest, the calls that stand for a page becoming current and
// going away. The page tests put an asset and its record in the sandbox library, wrap it with
// item(), hand it to setModel and turn the main loop until a state shows, since the media arrive
// later than the call. The last test leaves the cell aside and asks the helper to sum a list. The
// destructor cancels before the base fixture clears the library folder, so no request is left
// running into that.
struct ATPhotoPickerPreviewPageTest : PickerFixture {
    std::shared_ptr<ATPhotoPickerPreviewCell> page = ATPhotoPickerPreviewCell::create();

    ATPhotoPickerPreviewPageTest() {
        page->setFrame(UIScreen::mainScreen().bounds());
        window->addSubview(page);
        page->layoutIfNeeded();
    }
    ~ATPhotoPickerPreviewPageTest() override {
        page->cancelRequest();
        page->removeFromSuperview();
    }
    // The kind has to be set by hand because the factory makes a photo record for any asset. The
    // id must already be in the library: the fetched asset is dereferenced without a check.
    ATPhotoItemPtr item(const std::string& id, std::uint64_t type) {
        auto i = ATPhotoItem::photoModelWithPHAsset(*library.fetchAssetWithLocalIdentifier(id));
        i->type = type;
        i->subType = type == ATPhotoItem::kVideo ? 1 : 0;
        return i;
    }
    // Writes a real, decodable clip under the id into the library folder and then sets its record,
    // where addPhoto passes bytes to addAsset. The folder is created first, as the clip may be the
    // first thing put there. Only a movie made this way can be played; the fixture's addVideo
    // stores filler bytes.
    std::string addMovie(const std::string& id, double seconds) {
        VideoClipSpec spec;
        spec.width = 160;
        spec.height = 120;
        spec.frameRate = 10;
        spec.seconds = seconds;
        spec.sound = false;
        EXPECT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(library.folder()).ok());
        EXPECT_TRUE(VideoFixtures::writeClip(library.folder() + "/" + id, spec).ok());
        PHPhotoLibrary::AssetRecord r;
        r.creationDate = 5;
        r.pixelWidth = 160;
        r.pixelHeight = 120;
        r.duration = seconds;
        EXPECT_TRUE(library.setAssetRecord(id, r));
        return id;
    }
    // The test GIF has two frames, so exactly two images means the animated picture. A still has
    // an empty images() list, and a page with no picture yet also answers false.
    bool animating() const {
        auto image = page->imageView()->image();
        return image && image->images().size() == 2;
    }
    // The movie of a playing live photo has been read (so no read outlives the test).
    static bool movieLoaded(const PHLivePhotoView& live) {
        // Player and item can each be absent while the movie is being attached, so they are
        // checked before the status. A failed item has left `unknown` too, so the wait ends on a
        // failure as well as on success.
        auto player = live.playerLayer()->player();
        return player && player->currentItem() && player->currentItem()->status() != AVPlayerItemStatus::unknown;
    }
    // Needs a live player: cancelRequest takes the player away, so this must not be called after
    // it.
    double seconds() const { return CMTimeGetSeconds(page->player()->currentTime()); }
};

TEST_F(ATPhotoPickerPreviewPageTest, AGifAnimatesOnlyWhileItsPageIsCurrentAndIsLeftOnItsFirstFrame) {
    ASSERT_TRUE(library.addAsset("IMG_0001.GIF", twoFrameGif()));
    page->setModel(item("IMG_0001.GIF", ATPhotoItem::kGif));
    ASSERT_TRUE(turnUntil([&] { return page->imageView()->image() != nullptr; })) << "the quick preview";
    EXPECT_FALSE(animating());
    page->requestHDImage();
    ASSERT_TRUE(turnUntil([&] { return animating(); }));
    page->cancelRequest();
    ASSERT_TRUE(page->imageView()->image());
    EXPECT_TRUE(page->imageView()->image()->images().empty()) << "a still first frame";
    EXPECT_FALSE(page->gifImage());
    page->requestHDImage();
    // No turn of the main loop lies between the request and this check, so a cell that had kept
    // the decoded frames would already be animating here.
    EXPECT_FALSE(animating()) << "the data is asked for anew";
    EXPECT_TRUE(turnUntil([&] { return animating(); }));
}

TEST_F(ATPhotoPickerPreviewPageTest, AVideoPlaysBehindItsButtonAndStartsOverAtItsEndUntilThePageGoes) {
    page->setModel(item(addMovie("clip.mp4", 1.0), ATPhotoItem::kVideo));
    page->requestHDImage();
    // Both conditions matter: the player is read below, and the tap needs a button that is on
    // screen.
    ASSERT_TRUE(turnUntil([&] { return page->player() && !page->videoPlayBtn()->isHidden(); }));
    std::vector<bool> reported;
    page->cellDidPlayVideoBtn = [&](bool playing) { reported.push_back(playing); };
    TouchDriver(window).tap(centerInWindow(*page->videoPlayBtn()));
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_GT(page->player()->rate(), 0);
    double latest = 0;
    bool wrapped = false;
    // The result is dropped on purpose of the next check: if the clip never wraps, the loop gives
    // up after its 10 seconds and the expectation on `wrapped` fails.
    turnUntil([&] {
        double now = seconds();
        // `latest` is the previous reading, not the highest. A step from 0.9 to 0.1 counts as a
        // restart because 0.1 + 0.3 < 0.9, while a backward wobble of less than 0.3 s does not.
        wrapped = wrapped || now + 0.3 < latest;
        latest = now;
        // Waiting until 0.2 s after the restart shows that the clip moves on again and has not
        // merely jumped to its start.
        return wrapped && now > 0.2;
    });
    EXPECT_TRUE(wrapped) << "the video started over at its end";
    EXPECT_GT(page->player()->rate(), 0) << "and goes on playing";
    EXPECT_TRUE(page->videoPlayBtn()->isSelected());
    page->cancelRequest();
    EXPECT_FALSE(page->player());
    EXPECT_FALSE(page->videoPlayBtn()->isSelected());
    EXPECT_TRUE(page->videoPlayBtn()->isHidden());
}

TEST_F(ATPhotoPickerPreviewPageTest, ALivePhotoPlaysOnceOnArrivalAndOnceMoreEachTimeItsPageIsCurrent) {
    addPhoto("IMG_0101.JPG", 1, 120, 90);
    addMovie("IMG_0101.MOV", 0.5);
    // Starts from the record addPhoto stored, so the date and pixel size stay while the live
    // subtype and the movie's id are added.
    PHPhotoLibrary::AssetRecord r = *library.assetRecord("IMG_0101.JPG");
    r.subtypes = PHAssetMediaSubtypePhotoLive;
    r.livePhotoMovie = "IMG_0101.MOV";
    ASSERT_TRUE(library.setAssetRecord("IMG_0101.JPG", r));
    page->setModel(item("IMG_0101.JPG", ATPhotoItem::kLivePhoto));
    page->requestHDImage();
    ASSERT_TRUE(turnUntil([&] { return page->livePhotoView() && page->livePhotoView()->livePhoto(); }));
    // Fetched before the cancel, since the last checks look at this same view once it has left the
    // page.
    auto live = page->livePhotoView();
    EXPECT_TRUE(live->isPlaying()) << "played once as it arrives";
    EXPECT_TRUE(page->imageView()->isHidden());
    EXPECT_EQ(live->superview(), page->scrollView());
    EXPECT_TRUE(turnUntil([&] { return !live->isPlaying(); })) << "and stops at the movie's end";
    EXPECT_TRUE(live->stillView()->image()) << "showing the still";
    page->requestHDImage();
    EXPECT_TRUE(live->isPlaying()) << "the page became current again";
    EXPECT_TRUE(turnUntil([&] { return movieLoaded(*live); }));
    // Besides stopping the movie, the cancel must undo the swap made on arrival: the live view
    // leaves the scroll view and the plain image view shows again.
    page->cancelRequest();
    EXPECT_FALSE(live->isPlaying());
    EXPECT_FALSE(live->superview());
    EXPECT_FALSE(page->imageView()->isHidden());
}

TEST_F(ATPhotoPickerPreviewPageTest, TheSizeOfASelectionCountsLibraryDataAndCameraPhotosOnceEach) {
    const auto a = UIImageJPEGRepresentation(picture(300, 200), 0.9);
    const auto b = UIImageJPEGRepresentation(picture(200, 300, 0.2), 0.9);
    addPhoto("a.jpg", 1, 300, 200, a);
    addPhoto("b.jpg", 2, 200, 300, b);
    auto shot = ATPhotoItem::photoModelWithImage(picture(40, 30));
    // The camera photo has no library data behind it; its share of the total is the PNG length of
    // its thumbnail.
    const auto cameraBytes = UIImagePNGRepresentation(shot->thumbPhoto).size();
    // A record whose asset went after the listing counts nothing and still lets the total arrive.
    auto gone = item("b.jpg", ATPhotoItem::kPhoto);
    gone->asset->localIdentifier = "missing.jpg";
    std::vector<std::string> answers;
    ATPhotoPickerHelper::calculatePhotosBytes({item("a.jpg", 0), item("b.jpg", 0), shot, gone},
                                              [&](std::string text) { answers.push_back(text); });
    ASSERT_TRUE(turnUntil([&] { return !answers.empty(); }));
    // The extra time would let a second answer arrive, which the comparison with a one-element
    // list would then catch.
    wait(0.2);
    EXPECT_EQ(answers, std::vector<std::string>{ATPhotoPickerHelper::getBytesFromDataLength(
                           std::int64_t(a.size() + b.size() + cameraBytes))});
    ATPhotoPickerHelper::calculatePhotosBytes({}, [&](std::string text) { answers.push_back(text); });
    wait(0.3);
    // The count is still 1 because the first call's answer stays in the list.
    EXPECT_EQ(answers.size(), 1u) << "an empty list never answers";
}

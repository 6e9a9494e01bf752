// The live-photo view: a live photo from the image manager shows its still, plays its movie once on request (the
// delegate hears the start and the end), shows the still again afterwards, and stops when its live photo is replaced.
#include "PhotoLibraryFixture.h"

#include "media/photos/PHLivePhotoView.h"
#include "video-fixtures/VideoFixtures.h"

namespace {

struct Listener : PHLivePhotoViewDelegate {
    std::vector<std::string> heard;
    void livePhotoViewWillBeginPlaybackWithPlaybackStyle(PHLivePhotoView&, PHLivePhotoViewPlaybackStyle s) override {
        heard.push_back("begin " + std::to_string(int(s)));
    }
    void livePhotoViewDidEndPlaybackWithPlaybackStyle(PHLivePhotoView&, PHLivePhotoViewPlaybackStyle s) override {
        heard.push_back("end " + std::to_string(int(s)));
    }
};

} // namespace

TEST_F(PHImageManagerTest, ALivePhotoViewPlaysItsMovieOnceAndThenShowsItsStill) {
    VideoClipSpec spec;
    spec.width = 160;
    spec.height = 120;
    spec.frameRate = 10;
    spec.seconds = 0.5;
    spec.sound = false;
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(library.folder()).ok());
    ASSERT_TRUE(VideoFixtures::writeClip(library.folder() + "/IMG_0001.MOV", spec).ok());
    add("IMG_0001.JPG", jpeg(160, 120), 1, record([](auto& r) {
            r.subtypes = PHAssetMediaSubtypePhotoLive;
            r.livePhotoMovie = "IMG_0001.MOV";
        }));
    std::shared_ptr<PHLivePhoto> live;
    PHLivePhotoRequestOptions options;
    options.deliveryMode = PHImageRequestOptionsDeliveryMode::highQualityFormat;
    PHImageManager::defaultManager().requestLivePhotoForAsset(
        *library.fetchAssetWithLocalIdentifier("IMG_0001.JPG"), CGSizeMake(160, 120), PHImageContentMode::aspectFill,
        options, [&](std::shared_ptr<PHLivePhoto> l, const PHImageInfo&) { live = l; });
    ASSERT_TRUE(turnUntil([&] { return live != nullptr; }));
    EXPECT_FALSE(live->moviePath.empty());

    auto view = PHLivePhotoView::create(CGRectMake(0, 0, 160, 120));
    auto listener = std::make_shared<Listener>();
    view->delegate = listener;
    view->startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle::full);
    EXPECT_FALSE(view->isPlaying()) << "nothing to play without a live photo";
    view->setLivePhoto(live);
    EXPECT_EQ(view->stillView()->image(), live->still);
    view->startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle::full);
    EXPECT_TRUE(view->isPlaying());
    EXPECT_FALSE(view->playerLayer()->isHidden());
    ASSERT_TRUE(turnUntil([&] { return !view->isPlaying(); })) << "the movie plays once";
    EXPECT_TRUE(view->playerLayer()->isHidden()) << "the still shows again";
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"begin 1", "end 1"}));

    view->startPlaybackWithStyle(PHLivePhotoViewPlaybackStyle::hint);
    // Once the movie has been read (so no read outlives the test), a new live photo stops the playback.
    ASSERT_TRUE(turnUntil([&] {
        auto item = view->playerLayer()->player() ? view->playerLayer()->player()->currentItem() : nullptr;
        return item && item->status() != AVPlayerItemStatus::unknown;
    }));
    view->setLivePhoto(nullptr);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FALSE(view->stillView()->image());
    EXPECT_EQ(listener->heard.back(), "end 2");
}

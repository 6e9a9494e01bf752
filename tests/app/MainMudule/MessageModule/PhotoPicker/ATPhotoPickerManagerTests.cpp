// The picker's model: the album list, the kinds of listed media, the numbered selection across an album switch,
// the limit texts and the selection status.
#include "PickerFixture.h"

namespace {

// Works on the manager directly, without a screen, to pin down the rules that the grid depends on.
// Albums and listings come from photos that the fixture puts in its library, while the limit tests
// use bare items made here, with just a type and a duration. Selecting writes the number into the
// item itself, and a new listing makes new records, so the manager has to carry the selection over
// to them. The status and the limit text are both read from that selection and the configuration.
ATPhotoItemPtr itemOf(std::uint64_t type, double duration = 0) {
    auto item = std::make_shared<ATPhotoItem>();
    item->type = type;
    item->subType = type == ATPhotoItem::kVideo || type == ATPhotoItem::kCameraVideo ? 1 : 0;
    item->videoDuration = duration;
    return item;
}

} // namespace

struct ATPhotoPickerManagerTest : PickerFixture {
    std::shared_ptr<ATPhotoPickerManager> manager = std::make_shared<ATPhotoPickerManager>();

    // Returns right after the call, so it relies on the callback running before
    // getAllPhotoAlbums() returns. If the list came later, the callback would write to a local
    // that is gone.
    ATAlbumItemList albums() {
        ATAlbumItemList out;
        manager->getAllPhotoAlbums(
            nullptr, [&](const ATAlbumItemList& list) { out = list; }, false);
        return out;
    }
    // Relies on a callback that runs at once, as albums() does. The listing has the items, the
    // videos apart, and the first selected item.
    ATPhotoPickerManager::Listing list(const ATAlbumItemPtr& album) {
        ATPhotoPickerManager::Listing out;
        manager->getPhotoListWithAlbum(album, [&](const ATPhotoPickerManager::Listing& l) { out = l; });
        return out;
    }
};

TEST_F(ATPhotoPickerManagerTest, AlbumsListTheWholeLibraryFirstAndLeaveOutEmptyAndDeletedOnes) {
    addPhoto("a.jpg", 1);
    addPhoto("装修现场/b.jpg", 2);
    addPhoto("gone.jpg", 3);
    // Copies the stored record and changes one field, so that the date and the rest stay as
    // addPhoto() set them.
    auto r = *library.assetRecord("gone.jpg");
    r.deleted = true;
    ASSERT_TRUE(library.setAssetRecord("gone.jpg", r));
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Photos/空相册")).ok());
    auto list = albums();
    ASSERT_EQ(list.size(), 2u) << "no videos, screenshots, deleted or empty album";
    EXPECT_EQ(list[0]->albumName, "最近项目");
    // Three photos were added; the deleted one is not counted.
    EXPECT_EQ(list[0]->count, 2);
    EXPECT_EQ(list[1]->albumName, "装修现场");
    EXPECT_EQ(list[1]->index, 1);
    EXPECT_EQ(manager->albums().size(), 2u) << "published whole";

    ATAlbumItemPtr first;
    // With true as the last argument only the first album is handed over, through the first
    // callback, so the list callback can be null.
    manager->getAllPhotoAlbums([&](ATAlbumItemPtr a) { first = a; }, nullptr, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->count, 2);

    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
    bool called = false;
    manager->getAllPhotoAlbums(
        nullptr, [&](const ATAlbumItemList& l) { called = l.empty(); }, false);
    EXPECT_TRUE(called) << "without access the list is empty and still handed over";
}

TEST_F(ATPhotoPickerManagerTest, ListedKindsFollowTheConfiguration) {
    addPhoto("IMG_0001.GIF", 1);
    addPhoto("lower.gif", 2);
    addPhoto("live.jpg", 3);
    auto r = *library.assetRecord("live.jpg");
    r.subtypes = PHAssetMediaSubtypePhotoLive;
    ASSERT_TRUE(library.setAssetRecord("live.jpg", r));
    addVideo("clip.mp4", 4, 1.5);
    // The kinds are in date order: IMG_0001.GIF, lower.gif, live.jpg, clip.mp4. In the first case
    // only the upper-case .GIF is listed as a GIF and lower.gif stays a 0, so the extension's case
    // matters. With lookLivePhoto off, the live photo is a 0 too.
    struct Case {
        std::uint64_t type;
        bool gif, live;
        std::vector<std::uint64_t> kinds;
    } cases[] = {
        {2, true, false, {ATPhotoItem::kGif, 0, 0, ATPhotoItem::kVideo}},
        {2, false, true, {0, 0, ATPhotoItem::kLivePhoto, ATPhotoItem::kVideo}},
        {0, true, false, {ATPhotoItem::kGif, 0, 0}},
        {1, true, false, {ATPhotoItem::kVideo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A new configuration for each case on the same manager, so the listing has to follow the
        // one set last.
        auto config = std::make_shared<ATPhotoPickerConfig>();
        config->type = c.type;
        config->lookGifPhoto = c.gif;
        config->lookLivePhoto = c.live;
        manager->setConfiguration(config);
        auto listing = list(albums().front());
        std::vector<std::uint64_t> kinds;
        for (const auto& item : listing.all)
            kinds.push_back(item->type);
        EXPECT_EQ(kinds, c.kinds);
    }
    // Lists under the last case's configuration, type 1, where the clip is the only item.
    auto listing = list(albums().front());
    EXPECT_EQ(listing.videos.front()->videoState, 1u) << "a 1.5 s library video is short";
}

TEST_F(ATPhotoPickerManagerTest, SelectionIsNumberedAndSurvivesAnAlbumSwitch) {
    addPhoto("a.jpg", 1);
    addPhoto("装修现场/b.jpg", 2);
    addPhoto("c.jpg", 3);
    addPhoto("d.jpg", 4);
    auto all = albums();
    auto listing = list(all[0]);
    ASSERT_EQ(listing.all.size(), 4u);
    // The dates run from 1 to 4, so A is a.jpg, B the photo in 装修现场, C is c.jpg and D is d.jpg.
    auto A = listing.all[0], B = listing.all[1], C = listing.all[2], D = listing.all[3];
    for (const auto& item : {A, B, C})
        manager->selectedListAddPhotoModel(item);
    EXPECT_EQ(A->selectIndexStr, "1");
    EXPECT_EQ(C->selectIndexStr, "3");
    // Removing number 2 closes the gap: C goes from 3 to 2, and B loses both its flag and its
    // text.
    manager->selectedListdeletePhotoModel(B);
    EXPECT_EQ(C->selectIndexStr, "2");
    EXPECT_FALSE(B->selected);
    EXPECT_TRUE(B->selectIndexStr.empty());
    // An item added again goes to the end, not back to its old place. The order is now A, C, B.
    manager->selectedListAddPhotoModel(B);
    EXPECT_EQ(B->selectIndexStr, "3");

    // The album of B: B's new record takes the old one's place with its number; back in the whole library too.
    auto site = list(all[1]);
    ASSERT_EQ(site.all.size(), 1u);
    // A different object for the same photo, so the selection has to be matched by the photo's
    // identity and not by its pointer.
    EXPECT_NE(site.all[0], B);
    EXPECT_TRUE(site.all[0]->selected);
    EXPECT_EQ(site.all[0]->selectIndexStr, "3");
    EXPECT_EQ(site.firstSelected, site.all[0]);
    // The new record stands in the old one's slot. If the old one had stayed, changes made to it
    // would not show on the listed cell.
    EXPECT_EQ(manager->selectedArray()[2], site.all[0]);
    // A second switch, to the list that holds the whole selection: a.jpg is 1, B's photo 3 and
    // c.jpg 2, in listing order.
    auto back = list(all[0]);
    EXPECT_EQ(back.firstSelected, back.all[0]);
    EXPECT_EQ(back.all[1]->selectIndexStr, "3");
    EXPECT_EQ(back.all[2]->selectIndexStr, "2");
    EXPECT_FALSE(back.all[3]->selected);
    // Three after two new listings: records were replaced, not added.
    EXPECT_EQ(manager->selectedCount(), 3u);
    (void)D;
}

TEST_F(ATPhotoPickerManagerTest, LimitTextsInTheOrderTheyApply) {
    auto chat = std::make_shared<ATPhotoPickerConfig>();
    chat->type = 2;
    chat->setMaxNum(22);
    chat->setVideoMaxNum(9);
    chat->videoMinDuration = 2;
    chat->videoMaxDuration = 7200;
    manager->setConfiguration(chat);
    struct Case {
        ATPhotoItemPtr item;
        std::optional<std::string> text;
    } cases[] = {
        {itemOf(ATPhotoItem::kVideo, 1.9), "不能分享低于2秒的视频"},
        {itemOf(ATPhotoItem::kVideo, 2), std::nullopt},
        {itemOf(ATPhotoItem::kVideo, 7200.5), std::nullopt},
        {itemOf(ATPhotoItem::kVideo, 7201), "不能分享超过7200秒的视频"},
        {itemOf(ATPhotoItem::kPhoto), std::nullopt},
    };
    // At the lower end 1.9 s is refused and 2 s accepted. At the upper end 7200.5 s still passes
    // and 7201 s does not, so the fraction above the maximum is let through.
    for (const auto& c : cases)
        EXPECT_EQ(manager->maximumOfJudgment(*c.item), c.text) << c.item->videoDuration;
    for (int i = 0; i < 9; ++i)
        manager->selectedListAddPhotoModel(itemOf(ATPhotoItem::kVideo, 10));
    EXPECT_EQ(manager->maximumOfJudgment(*itemOf(ATPhotoItem::kVideo, 10)), "最多只能选择9个视频");
    // The nine videos use up the video limit but only 9 of 22 places, so photos can still be
    // added.
    EXPECT_EQ(manager->selectedStatus(), ATPhotoPickerManager::kStatusStillOnly);
    // 9 videos and 13 photos make 22. The text names 22 photos although only 13 were chosen,
    // because the shared limit is what was reached.
    for (int i = 0; i < 13; ++i)
        manager->selectedListAddPhotoModel(itemOf(ATPhotoItem::kPhoto));
    EXPECT_EQ(manager->maximumOfJudgment(*itemOf(ATPhotoItem::kPhoto)), "最多只能选择22张照片");
    EXPECT_EQ(manager->selectedStatus(), ATPhotoPickerManager::kStatusNone);

    // Photos and videos apart.
    auto apart = std::make_shared<ATPhotoPickerConfig>(*chat);
    apart->selectTogether = false;
    auto m2 = std::make_shared<ATPhotoPickerManager>();
    m2->setConfiguration(apart);
    m2->selectedListAddPhotoModel(itemOf(ATPhotoItem::kPhoto));
    EXPECT_EQ(m2->maximumOfJudgment(*itemOf(ATPhotoItem::kVideo, 10)), "视频不能和图片同时选择");
    EXPECT_EQ(m2->selectedStatus(), ATPhotoPickerManager::kStatusStillOnly);
    // A fresh manager, so that the video is the first choice: the first item decides which kind is
    // refused afterwards.
    auto m3 = std::make_shared<ATPhotoPickerManager>();
    m3->setConfiguration(apart);
    m3->selectedListAddPhotoModel(itemOf(ATPhotoItem::kVideo, 10));
    EXPECT_EQ(m3->maximumOfJudgment(*itemOf(ATPhotoItem::kPhoto)), "图片不能和视频同时选择");
    EXPECT_EQ(m3->selectedStatus(), ATPhotoPickerManager::kStatusVideoOnly);

    // A limit of 0 is reached at once; a negative one never.
    auto none = std::make_shared<ATPhotoPickerConfig>();
    none->setMaxNum(0);
    // The old manager still holds the 22 chosen items, so the zero limit is tested on an empty
    // one.
    manager = std::make_shared<ATPhotoPickerManager>();
    manager->setConfiguration(none);
    EXPECT_EQ(manager->maximumOfJudgment(*itemOf(ATPhotoItem::kPhoto)), "最多只能选择0张照片");
    auto negative = std::make_shared<ATPhotoPickerConfig>();
    negative->setPhotoMaxNum(-1);
    manager = std::make_shared<ATPhotoPickerManager>();
    manager->setConfiguration(negative);
    // Five photos go in and the next is still accepted, so -1 is no limit rather than a very small
    // one.
    for (int i = 0; i < 5; ++i)
        manager->selectedListAddPhotoModel(itemOf(ATPhotoItem::kPhoto));
    EXPECT_EQ(manager->maximumOfJudgment(*itemOf(ATPhotoItem::kPhoto)), std::nullopt);
}

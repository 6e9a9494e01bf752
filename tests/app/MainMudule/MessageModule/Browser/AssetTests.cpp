// The media asset: kinds and sizes from messages, loading from the cache, the server's variant, the original on
// request, videos, and addresses that must not load.
#include "BrowserFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "foundation/NSFileManager.h"
#include "photo-library/PhotoLibrarySeed.h"
#include "video-fixtures/VideoFixtures.h"

#include <algorithm>
#include <mutex>

namespace {

// Checks what a media asset decides from a message or an address, and what it holds once a load
// has ended. The loading tests register answers with the fixture's HTTP server, build an asset,
// start a load and turn the main loop until it ends. Results are then read from two sides: the
// image or video path in the asset, and the server's request counts, which tell a fetch from a
// cache hit or a local file. The end notices of all assets go into the one counter `didEnd`, so a
// wait compares it with a value the test already knows. Answers must be registered before the load
// that needs them.
struct AssetTest : BrowserFixture {
    IDAssetPtr load(const IDAssetPtr& asset) {
        // Taken before the load starts, so that an end notice posted during the call itself would
        // still count as a new one.
        const int before = didEnd;
        asset->loadUnderlyingAssetAndNotify();
        // The counter rises for any asset's end, so the asset's own progress flag is asked as
        // well. This is EXPECT and not ASSERT because gtest's ASSERT macros return without a
        // value, which a function returning a pointer cannot do.
        EXPECT_TRUE(until([&] { return didEnd > before && !asset->loadingInProgress(); }));
        settle(0.1);
        return asset;
    }
    // A video message with its address and, when given, the file it was sent from.
    static ATMessageItem videoMessage(const std::string& address, const std::string& file = "") {
        ATMessageItem m;
        m.msgType = ATMessageItem::kTypeVideo;
        m.fileurl = address;
        // Without a file the path is left unset, so the asset has only the address to go by, as
        // with a video received from someone else.
        if (!file.empty())
            m.setFilepath(file);
        return m;
    }
};

TEST_F(AssetTest, KindsAndSizesComeFromTheMessage) {
    struct Case {
        std::uint64_t msgType;
        const char* address;
        std::int64_t kind;
    } cases[] = {
        {ATMessageItem::kTypeImage, "http://h/a.jpg", IDAsset::kTypeImage},
        {ATMessageItem::kTypeImage, "http://h/a.GiF", IDAsset::kTypeGif},
        {ATMessageItem::kTypeFile, "http://h/plan.gif", IDAsset::kTypeGif},
        {ATMessageItem::kTypeVideo, "http://h/v.mp4", IDAsset::kTypeVideo},
        {ATMessageItem::kTypeText, "", IDAsset::kTypeNone},
    };
    // The address can override the message's type: a picture ending in .GiF and a plain file named
    // plan.gif both become GIFs, and the case of the letters does not matter.
    for (const auto& c : cases) {
        ATMessageItem m;
        m.msgType = c.msgType;
        m.fileurl = c.address;
        EXPECT_EQ(IDAsset::assetWithMessage(m)->type(), c.kind) << c.address;
    }
    // 375 x 812 points: a long picture needs 2.5 times its width and more than the screen's height.
    struct Size {
        CGSize pixels;
        std::int64_t type;
    } sizes[] = {{{500, 2000}, IDAsset::kResolutionLong},      {{500, 1000}, IDAsset::kResolutionOrdinary},
                 {{1000, 1000}, IDAsset::kResolutionOrdinary}, {{1000, 1001}, IDAsset::kResolutionLarge},
                 {{0, 0}, IDAsset::kResolutionOrdinary},       {{3000, 900}, IDAsset::kResolutionLong}};
    // Worked through: 500 x 2000 is 4 times its width and 1500 points high when fitted to 375,
    // past 812, so it is long; 500 x 1000 is only 2 times its width. One more row of pixels turns
    // 1000 x 1000 from ordinary into large, and 3000 x 900 shows that a wide strip counts as long
    // too. The unknown size 0 x 0 is ordinary here, although a load of such a picture asks for the
    // variant.
    for (const auto& s : sizes) {
        auto a = IDAsset::create();
        a->setOriginResolution(s.pixels);
        EXPECT_EQ(a->resolutionType(), s.type) << s.pixels.width << "x" << s.pixels.height;
    }
    // Only plain digits make a size. "1e9" has to give 0, where a parser that stops at the first
    // other character would give 1, and a negative number also becomes 0.
    for (auto [text, bytes] : std::initializer_list<std::pair<const char*, std::int64_t>>{
             {"0", 0}, {"-5", 0}, {"abc", 0}, {"1e9", 0}, {"2516582", 2516582}, {"", 0}}) {
        auto a = IDAsset::create();
        a->setFileSize(text);
        EXPECT_EQ(a->fileSizeBytes(), bytes) << text;
    }
    // The name is what follows the last slash, without the query. An address ending in a slash has
    // none, and "." or ".." would mean a folder instead of a file, so all three give an empty
    // name.
    for (auto [address, name] :
         std::initializer_list<std::pair<const char*, const char*>>{{"http://h/v/clip.mp4", "clip.mp4"},
                                                                    {"http://h/v/", ""},
                                                                    {"http://h/..", ""},
                                                                    {"http://h/.", ""},
                                                                    {"http://h/a.mp4?x=1", "a.mp4"}}) {
        EXPECT_EQ(IDAsset::fileNameOfAddress(address), name) << address;
    }
    // The variant's address is the original's with the size and then the extension once more,
    // which is why the tests below count requests for paths such as /b.png_960x960.png.
    EXPECT_EQ(IDAsset::variantURL("http://h/a.jpg"), "http://h/a.jpg_960x960.jpg");
}

TEST_F(AssetTest, KnownOrdinarySizeFetchesTheOriginalLargeOneTheVariant) {
    http.servePicture("/a.png", pictureBytes(100, 100));
    // Original and variant differ in width, 120 against 60, so the width of the shown image tells
    // which of the two it came from.
    http.servePicture("/b.png", pictureBytes(120, 120), pictureBytes(60, 60));
    // The choice follows the size the message claims, not the bytes: the served picture is only
    // 100 x 100, while the claimed 1000 x 1000 is the largest square that still counts as
    // ordinary.
    auto ordinary = load(IDAsset::assetWithMessage(*imageMessage(url("/a.png"), 1000, 1000)));
    EXPECT_EQ(http.requestCount("/a.png"), 1u);
    // For an ordinary picture the fetched image is the original, so both accessors must return the
    // same object.
    EXPECT_EQ(ordinary->originImage(), ordinary->underlyingAsset().image);
    EXPECT_FALSE(ordinary->imageData().empty());

    auto large = load(IDAsset::assetWithMessage(*imageMessage(url("/b.png"), 1000, 1001)));
    EXPECT_EQ(http.requestCount("/b.png_960x960.png"), 1u);
    EXPECT_EQ(http.requestCount("/b.png"), 0u);
    ASSERT_TRUE(large->underlyingAsset().image);
    EXPECT_EQ(large->underlyingAsset().image->size().width, 60);
    // Showing the variant must not pass it off as the original; otherwise a page could not tell
    // that there is still something to fetch.
    EXPECT_EQ(large->originImage(), nullptr);

    // The original on request replaces the variant; a variant that comes in later does not undo that.
    const int before = didEnd;
    large->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    ASSERT_TRUE(until([&] { return didEnd > before; }));
    EXPECT_EQ(large->underlyingAsset().image->size().width, 120);
    large->performDownloadUnderlyingImageAndNotifyWithWebURL(IDAsset::variantURL(url("/b.png")), false);
    // The original's end was the first notice after `before`, so the variant's is the second.
    // Waiting for it matters: checked earlier, the width would be 120 simply because the variant
    // had not arrived yet.
    ASSERT_TRUE(until([&] { return didEnd > before + 1; }));
    EXPECT_EQ(large->underlyingAsset().image->size().width, 120);
    EXPECT_EQ(large->originImage(), large->underlyingAsset().image);
}

TEST_F(AssetTest, UnknownSizeUsesTheCachedOriginal) {
    http.servePicture("/c.png", pictureBytes(80, 40));
    auto first = load(IDAsset::assetWithMessage(*imageMessage(url("/c.png"), 0, 0)));
    EXPECT_EQ(http.requestCount("/c.png_960x960.png"), 1u) << "no size: the variant";
    auto image = IDAsset::assetWithURL(url("/c.png"));
    load(image); // no size again, but now the original is fetched and cached
    EXPECT_EQ(http.requestCount("/c.png_960x960.png"), 1u) << "the variant comes from the cache";
    // Asks for the original explicitly, the only request for /c.png in this test. It also puts the
    // original into the cache, which the next asset depends on.
    image->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    ASSERT_TRUE(until([&] { return image->originImage() != nullptr; }));
    // A new asset with the same unknown size. The first one fetched the variant, but now the
    // cached original is preferred, so the count for /c.png stays at 1 and an original is there
    // without asking.
    auto again = load(IDAsset::assetWithMessage(*imageMessage(url("/c.png"), 0, 0)));
    EXPECT_EQ(http.requestCount("/c.png"), 1u) << "shown from the cache";
    EXPECT_TRUE(again->originImage());
}

TEST_F(AssetTest, HeicPicturesLoadLikeTheOthersWithinTheSameLimits) {
    // An empty result means that the installed libheif cannot encode HEVC. The test is then
    // skipped, since it has no picture to serve.
    auto bytes = PhotoLibrarySeed::heicBytes(drawnPicture(320, 240));
    if (bytes.empty())
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const std::string heic(bytes.begin(), bytes.end());
    http.serveFile("/site.heic", heic);
    http.serveFile("/cut.heic", heic.substr(0, heic.size() / 2));
    // 320 x 240 is an ordinary size, so the load goes to the plain address. That matters here, as
    // only the plain path has been given an answer.
    auto fetched = load(IDAsset::assetWithMessage(*imageMessage(url("/site.heic"), 320, 240)));
    ASSERT_TRUE(fetched->underlyingAsset().image) << "downloaded and decoded";
    EXPECT_EQ(fetched->underlyingAsset().image->size(), (CGSize{320, 240}));
    EXPECT_EQ(fetched->originImage(), fetched->underlyingAsset().image);

    // The address is empty, so the picture can come only from the file path set below.
    auto message = imageMessage("", 320, 240);
    const std::string local = ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/local.heic";
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(local, heic).ok());
    message->setFilepath(local);
    auto fromFile = load(IDAsset::assetWithMessage(*message));
    ASSERT_TRUE(fromFile->underlyingAsset().image) << "read from the member's file";
    EXPECT_EQ(fromFile->underlyingAsset().image->size(), (CGSize{320, 240}));

    EXPECT_FALSE(load(IDAsset::assetWithMessage(*imageMessage(url("/cut.heic"), 320, 240)))->underlyingAsset())
        << "a broken-off HEIC leaves the placeholder";
    // Past the pixel budget a HEIC is read at every second pixel, as a JPEG is decoded at half its size.
    auto large = PhotoLibrarySeed::heicBytes(drawnPicture(4200, 2000));
    ASSERT_FALSE(large.empty());
    // 4200 x 2000 is 8.4 million pixels. Taking every second one in both directions leaves 2100 x
    // 1000, a quarter of them, so the proportions are kept.
    auto halved = QLImageLoader::decodeHEIF(large);
    ASSERT_TRUE(halved);
    EXPECT_EQ(halved->size(), (CGSize{2100, 1000}));
}

TEST_F(AssetTest, OneLoadOneEndEvenWhenAskedTwice) {
    http.servePicture("/d.png", pictureBytes(50, 50));
    // The delay keeps the first load running when the second call arrives; an instant answer could
    // turn this into two loads in a row.
    http.setDelay("/d.png", 0.3);
    auto a = IDAsset::assetWithMessage(*imageMessage(url("/d.png"), 50, 50));
    a->loadUnderlyingAssetAndNotify();
    a->loadUnderlyingAssetAndNotify();
    ASSERT_TRUE(until([&] { return didEnd == 1; }));
    // The wait above returns at the first notice. This extra second gives a surplus second one
    // time to show up before the count is checked.
    settle(1);
    EXPECT_EQ(didEnd, 1);
    EXPECT_EQ(http.requestCount("/d.png"), 1u);
    a->loadUnderlyingAssetAndNotify(); // already loaded: ends again at once, no fetch
    ASSERT_TRUE(until([&] { return didEnd == 2; }));
    EXPECT_EQ(http.requestCount("/d.png"), 1u);
}

TEST_F(AssetTest, TheOriginalReportsItsProgressWhileItArrives) {
    const std::string body = pictureBytes(600, 600);
    ASSERT_GT(body.size(), 1000u);
    http.serveFile("/big.png", body);
    http.stallAfter("/big.png", body.size() / 2);
    std::mutex heard;
    std::vector<double> fractions;
    auto a = IDAsset::assetWithMessage(*imageMessage(url("/big.png"), 1000, 1001));
    // The observer hears the progress of every asset, so reports are kept only when their weak
    // link still leads to `a`. The list is filled here and read by the test under the same mutex.
    NSNotificationCenter::defaultCenter().addObserver(observer, IDAssetLoadingPregressNotification,
                                                      [&](const NSNotification& note) {
                                                          auto p = note.object.as<IDAssetLoadingProgress>();
                                                          if (p && p->asset.lock() == a) {
                                                              std::lock_guard lock(heard);
                                                              fractions.push_back(p->progress);
                                                          }
                                                      });
    // Both ends are left out on purpose: a report of 0 at the start or 1 at the close would not
    // prove that progress is told while the body is still arriving.
    auto partway = [&] {
        std::lock_guard lock(heard);
        return std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0 && f < 1; });
    };
    a->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    EXPECT_TRUE(until(partway)) << "half the body is there, the end is not";
    EXPECT_EQ(didEnd, 0);
    // Letting the stalled answer go ends it with only half the body sent, so the load must end
    // without an image.
    http.release("/big.png");
    ASSERT_TRUE(until([&] { return didEnd == 1; }));
    EXPECT_FALSE(a->originImage()) << "a broken-off original loads nothing";

    // The whole body: the reports only grow and end at 1.
    {
        // The first attempt stopped partway. Its fractions would break the ascending order checked
        // below if they stayed in the list.
        std::lock_guard lock(heard);
        fractions.clear();
    }
    a->performDownloadUnderlyingOriginImageAndNotifyIfNeed();
    ASSERT_TRUE(until([&] { return didEnd == 2; }));
    ASSERT_TRUE(a->originImage());
    std::lock_guard lock(heard);
    ASSERT_FALSE(fractions.empty());
    // Equal neighbours pass this check: a report may repeat a value but never fall back.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(fractions.back(), 1.0);
}

TEST_F(AssetTest, BadAnswersAndForeignSchemesLeaveNothingLoaded) {
    http.answerPath("/html.png", FakeHttpAnswer{200, "<html>nope</html>", "text/html", {}});
    http.serveFile("/cut.png", pictureBytes(400, 400));
    http.cutAfter("/cut.png", 300);
    const std::string local = sandbox.path("secret.png");
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(local, pictureBytes(10, 10)).ok());
    const std::vector<std::string> addresses{url("/missing.png"), url("/html.png"), url("/cut.png"),
                                             "file://" + local,   "ftp://h/a.png",  ""};
    for (const std::string& address : addresses) {
        // The helper also expects an end notice, so even the empty address and the foreign schemes
        // must report an end instead of leaving a page waiting.
        auto a = load(IDAsset::assetWithMessage(*imageMessage(address, 10, 10)));
        EXPECT_FALSE(a->underlyingAsset()) << address;
        EXPECT_FALSE(a->loadingInProgress());
    }
}

TEST_F(AssetTest, VideosPlayFromTheirFileOrDownloadOne) {
    const std::string clip = sandbox.path("clip.mp4");
    VideoClipSpec spec;
    spec.width = 160;
    spec.height = 90;
    spec.seconds = 1;
    ASSERT_TRUE(VideoFixtures::writeClip(clip, spec).ok());
    auto bytes = NSFileManager::defaultManager().contentsAtPath(clip);
    ASSERT_TRUE(bytes.ok());
    http.serveFile("/v/walk.mp4", std::string(bytes.value().begin(), bytes.value().end()));
    http.serveFile("/v/", std::string(bytes.value().begin(), bytes.value().end()));
    http.answerPath("/v/page.mp4", FakeHttpAnswer{200, "<html>login</html>", "text/html", {}});

    // The message has both an address and a file. The file wins, and the request count of 0 shows
    // that the server was not asked at all.
    auto fromFile = load(IDAsset::assetWithMessage(videoMessage(url("/v/walk.mp4"), clip)));
    EXPECT_EQ(fromFile->underlyingAsset().videoPath, clip);
    EXPECT_EQ(http.requestCount("/v/walk.mp4"), 0u);

    ATMessageItem remote = videoMessage(url("/v/walk.mp4"));
    auto downloaded = load(IDAsset::assetWithMessage(remote));
    const std::string folder = ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/";
    const std::string kept = downloaded->underlyingAsset().videoPath;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the folder as a prefix.
    EXPECT_EQ(kept.rfind(folder, 0), 0u) << kept;
    EXPECT_EQ(kept.substr(kept.size() - 4), ".mp4") << "the extension stays";
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(kept));

    remote.fileurl = url("/v/"); // names no file: stored under a hashed name inside the video folder
    auto slash = load(IDAsset::assetWithMessage(remote));
    const std::string path = slash->underlyingAsset().videoPath;
    EXPECT_EQ(path.rfind(ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/", 0), 0u) << path;
    EXPECT_NE(path, ATFileManagerHelper::videoDirectoryPathOfCurrentUser() + "/");

    remote.fileurl = url("/v/page.mp4");
    EXPECT_FALSE(load(IDAsset::assetWithMessage(remote))->underlyingAsset()) << "an HTML answer is no video";
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(folder + "page.mp4"));
    // This same clip played above when it was the message's own file path. As an address it must
    // be refused, because the address comes from the sender.
    remote.fileurl = "file://" + clip;
    EXPECT_FALSE(load(IDAsset::assetWithMessage(remote))->underlyingAsset()) << "a peer's file address";
}

// A peer's video under a library name the member's own sent video also has: the member's file is neither played for
// it nor replaced by its download, and the member's own message still plays its file.
TEST_F(AssetTest, APeersVideoNeverTakesTheMembersFileOfTheSameName) {
    const std::string folder = ATFileManagerHelper::videoDirectoryPathOfCurrentUser();
    const std::string mine = folder + "/IMG_0101.MOV";
    VideoClipSpec spec;
    spec.width = 160;
    spec.height = 90;
    spec.seconds = 1;
    ASSERT_TRUE(VideoFixtures::writeClip(mine, spec).ok());
    const auto mineBytes = NSFileManager::defaultManager().contentsAtPath(mine).value();
    const std::string theirs = sandbox.path("theirs.mp4");
    // A different frame size makes the two clips differ in their bytes, which the comparisons
    // below need to tell one file from the other.
    spec.width = 96;
    spec.height = 96;
    ASSERT_TRUE(VideoFixtures::writeClip(theirs, spec).ok());
    const auto theirBytes = NSFileManager::defaultManager().contentsAtPath(theirs).value();
    http.serveFile("/peer/IMG_0101.MOV", std::string(theirBytes.begin(), theirBytes.end()));
    http.serveFile("/other/IMG_0101.MOV", std::string(theirBytes.begin(), theirBytes.end()));

    ATMessageItem peer = videoMessage(url("/peer/IMG_0101.MOV"));
    auto asset = IDAsset::assetWithMessage(peer);
    // Already before any download, the path planned for the peer's video must differ from the
    // member's file, though both are called IMG_0101.MOV.
    EXPECT_NE(asset->localFilePath(), mine);
    std::string before;
    // The callback has to run within this call, since the next line reads `before` without turning
    // the loop.
    asset->getVideoURL([&](const std::string& u) { before = u; });
    EXPECT_EQ(before, peer.fileurl) << "not downloaded yet: the address, never the member's file";
    load(asset);
    EXPECT_EQ(http.requestCount("/peer/IMG_0101.MOV"), 1u);
    const std::string downloaded = asset->underlyingAsset().videoPath;
    EXPECT_NE(downloaded, mine);
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(downloaded).value(), theirBytes);
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(mine).value(), mineBytes) << "the member's file stays";

    // Only the planned path is compared, nothing is loaded: the same file name under another
    // address must lead elsewhere, or the second video would be taken for the first.
    peer.fileurl = url("/other/IMG_0101.MOV");
    EXPECT_NE(IDAsset::assetWithMessage(peer)->localFilePath(), downloaded) << "two addresses, two paths";

    // No answer is registered for /mine/, so the member's own message can play only from its file.
    auto ownAsset = load(IDAsset::assetWithMessage(videoMessage(url("/mine/IMG_0101.MOV"), mine)));
    EXPECT_EQ(ownAsset->underlyingAsset().videoPath, mine);
    EXPECT_EQ(http.requestCount("/mine/IMG_0101.MOV"), 0u);
}

TEST_F(AssetTest, PlaceholdersAndTheFromView) {
    auto image = IDAsset::assetWithURL("http://h/a.jpg");
    // Pointers are compared, so a repeated lookup of the same name must return the same image
    // object.
    EXPECT_EQ(image->placeholderImage(), UIImage::imageNamed("图片占位符"));
    auto view = std::make_shared<UIImageView>(CGRectZero);
    const std::string png = pictureBytes(4, 4);
    auto thumb = UIImage::imageWithData(std::vector<std::uint8_t>(png.begin(), png.end()));
    view->setImage(thumb);
    image->setFromView(view);
    EXPECT_EQ(image->placeholderImage(), thumb);
    EXPECT_EQ(image->fromView(), view);
    view->setImage(nullptr);
    // The view has to be handed over again after its image was removed; this second call is what
    // brings the standard placeholder back.
    image->setFromView(view);
    EXPECT_EQ(image->placeholderImage(), UIImage::imageNamed("图片占位符")) << "an empty view clears it";
}

} // namespace

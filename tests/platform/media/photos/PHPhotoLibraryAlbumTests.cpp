// The library's albums and fetch results: which assets each smart album and user album holds, the media-type
// filter, cloud placeholders, the live photo's movie kept out of listings, identifiers that name nothing, and access.
#include "PhotoLibraryFixture.h"

namespace {

// Fills a library with dated files and records, then checks which identifiers each album returns
// and in what order. Albums are fetched first, one is picked by subtype, and its assets are
// fetched and reduced to identifiers for comparison. The second test checks that the rule for
// valid identifiers agrees with lookup and listing. Both work on the fixture's library, and the
// access status set near the end of the first test affects every fetch after it.
std::vector<std::string> ids(const PHFetchResult<PHAsset>& result) {
    std::vector<std::string> out;
    for (const auto& a : result)
        out.push_back(a.localIdentifier);
    return out;
}

// Returns the first match as a pointer into the given result, so that result must outlive the
// pointer; nullptr means no album has the subtype.
const PHAssetCollection* find(const PHFetchResult<PHAssetCollection>& all, std::int64_t subtype) {
    for (const auto& c : all)
        if (c.assetCollectionSubtype == subtype)
            return &c;
    return nullptr;
}

} // namespace

TEST_F(PHAssetCollectionTest, SmartAndUserAlbumsHoldTheirAssetsOldestFirst) {
    const auto pic = jpeg(40, 30);
    // Dates are deliberately out of step with the order of adding: b.jpg goes in first but is
    // dated after a.jpg, so insertion order cannot pass for date order.
    add("b.jpg", pic, 200);
    add("a.jpg", pic, 100);
    add("shot.png", pic, 300, record([](auto& r) { r.subtypes = PHAssetMediaSubtypePhotoScreenshot; }));
    add("clip.mp4", std::vector<std::uint8_t>(64, 1), 400, record([](auto& r) { r.duration = 10; }));
    add("gone.jpg", pic, 500, record([](auto& r) { r.deleted = true; }));
    add("live.heic", pic, 600, record([](auto& r) {
            r.subtypes = PHAssetMediaSubtypePhotoLive;
            r.livePhotoMovie = "live.mov";
        }));
    // The same name is given as livePhotoMovie in the record of live.heic. That link alone keeps
    // this file out of the user library and the videos album, although clip.mp4 with the same
    // bytes is listed.
    add("live.mov", std::vector<std::uint8_t>(64, 1), 600);
    add("装修现场/wall.jpg", pic, 250);
    add("cloud.jpg", pic, 700, record([](auto& r) { r.cloud = true; }));

    auto smart = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::smartAlbum,
                                                                  PHAssetCollectionSubtypeAlbumRegular);
    // AlbumRegular is not the subtype of any album expected below, yet all four come back, so it
    // does not narrow a smart album fetch.
    ASSERT_EQ(smart.count(), 4u);
    struct Case {
        std::int64_t subtype;
        std::vector<std::string> expected;
    } cases[] = {
        {PHAssetCollectionSubtypeSmartAlbumUserLibrary,
         {"a.jpg", "b.jpg", "装修现场/wall.jpg", "shot.png", "clip.mp4", "live.heic", "cloud.jpg"}},
        {PHAssetCollectionSubtypeSmartAlbumVideos, {"clip.mp4"}},
        {PHAssetCollectionSubtypeSmartAlbumScreenshots, {"shot.png"}},
        {PHAssetCollectionSubtypeSmartAlbumRecentlyDeleted, {"gone.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        const auto* collection = find(smart, c.subtype);
        ASSERT_TRUE(collection);
        // The user library runs by date 100, 200, 250, 300, 400, 600, 700. The file dated 500 is
        // marked deleted and appears only in the recently deleted album.
        EXPECT_EQ(ids(fetchAssetsInAssetCollection(*collection)), c.expected);
    }
    const auto& userLibrary = *find(smart, PHAssetCollectionSubtypeSmartAlbumUserLibrary);
    PHFetchOptions videosOnly, imagesOnly;
    videosOnly.mediaType = PHAssetMediaType::video;
    imagesOnly.mediaType = PHAssetMediaType::image;
    EXPECT_EQ(ids(fetchAssetsInAssetCollection(userLibrary, videosOnly)), std::vector<std::string>{"clip.mp4"});
    // Seven assets less the one video; the cloud placeholder counts as an image although its file
    // is not local.
    EXPECT_EQ(fetchAssetsInAssetCollection(userLibrary, imagesOnly).count(), 6u);

    auto mine = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::album,
                                                                 PHAssetCollectionSubtypeSmartAlbumUserLibrary);
    // The one subfolder with a picture makes one album titled with the folder's name; files at the
    // top level and the hidden cloud folder add none.
    ASSERT_EQ(mine.count(), 1u);
    EXPECT_EQ(mine.objectAtIndex(0).localizedTitle, "装修现场");
    EXPECT_EQ(ids(fetchAssetsInAssetCollection(mine.objectAtIndex(0))), std::vector<std::string>{"装修现场/wall.jpg"});

    auto live = library.fetchAssetWithLocalIdentifier("live.heic");
    ASSERT_TRUE(live);
    EXPECT_EQ(live->pairedVideoPath, sandbox.path("Photos/live.mov"));
    auto cloud = library.fetchAssetWithLocalIdentifier("cloud.jpg");
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(cloud->isCloudPlaceholder);
    EXPECT_EQ(cloud->path, sandbox.path("Photos/.cloud/cloud.jpg"));

    // Without access every fetch is empty.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
    EXPECT_EQ(PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::smartAlbum,
                                                               PHAssetCollectionSubtypeAlbumRegular)
                  .count(),
              0u);
    // userLibrary was fetched while access was still granted, so the status has to be checked
    // again when its assets are fetched.
    EXPECT_EQ(fetchAssetsInAssetCollection(userLibrary).count(), 0u);
}

TEST_F(PHPhotoLibraryTest, IdentifiersOutsideTheFolderOrOfItsOwnFilesNameNoAsset) {
    add("a.jpg", jpeg(8, 8), 1);
    add("装修现场/b.jpg", jpeg(8, 8), 2);
    // Covers an empty name, an absolute path, steps through parent or current folders, hidden
    // files and folders, and empty path parts at the end or in the middle. Several would reach an
    // existing file if simply joined to the folder, such as the one that steps out of the
    // subfolder to a.jpg.
    for (const char* bad : {"", "/etc/passwd", "../a.jpg", "装修现场/../a.jpg", "./a.jpg", ".assets.json",
                            ".cloud/x.jpg", "装修现场/", "a.jpg/", "装修现场//b.jpg"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PHPhotoLibrary::isValidIdentifier(bad));
        EXPECT_FALSE(library.fetchAssetWithLocalIdentifier(bad));
    }
    EXPECT_TRUE(library.fetchAssetWithLocalIdentifier("装修现场/b.jpg"));
    // A file whose name is not UTF-8 is left out of the listing and names no asset.
    const std::string latin1 = "caf\xE9.jpg";
    // Written directly to disk, past the library. Byte E9 opens a three-byte UTF-8 sequence, but a
    // full stop follows where a continuation byte is needed.
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(sandbox.path("Photos/" + latin1), jpeg(8, 8)).ok());
    EXPECT_FALSE(PHPhotoLibrary::isValidIdentifier(latin1));
    // The first two bytes of a three-byte character: a sequence cut off at the end is refused too,
    // while the complete four-byte one on the next line is accepted.
    EXPECT_FALSE(PHPhotoLibrary::isValidIdentifier("\xE4\xB8"));
    EXPECT_TRUE(PHPhotoLibrary::isValidIdentifier("IMG_\xF0\x9F\x98\x80.jpg"));
    // Three pictures are on disk by now, but only the two with valid identifiers are listed.
    EXPECT_EQ(library.allAssets().size(), 2u);
    EXPECT_FALSE(library.fetchAssetWithLocalIdentifier("missing.jpg"));
    // A damaged record file reads as no records.
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(sandbox.path("Photos/.assets.json"), "{not json").ok());
    // Files are listed from the folder itself, so losing the records costs their details but not
    // the assets.
    EXPECT_EQ(library.allAssets().size(), 2u);
}

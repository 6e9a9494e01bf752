// The library's still images by creation date: newest first, videos and folders left out, and creation dates set
// only for assets that exist.
#include "media/photos/PHPhotoLibrary.h"

#include "foundation/NSFileManager.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

// Each test points the one shared library at a folder in its own sandbox, fills it, and compares
// what the listing calls return with an expected order or with the same assets fetched one at a
// time. Creation dates reach the library in two ways: through setCreationDate, or through a
// .assets.json written whole after the assets are added. The library outlives a test, so each test
// sets the folder before anything else and ends by setting it to an empty string, and the next one
// starts without this sandbox's path.
TEST(PHPhotoLibraryListing, StillImagesNewestFirst) {
    TestSandbox sandbox;
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(sandbox.path("Library"));
    EXPECT_TRUE(library.fetchImageAssetsNewestFirst().empty()) << "no folder yet";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // The names go in neither by date nor by name, so insertion order cannot pass for sorting.
    // clip.mp4 has the latest date of the four: if videos were not left out it would come first,
    // ahead of new.jpg (1700005000), mid.heic (1700002000) and old.png (1700000000).
    struct Case {
        const char* name;
        double created;
    } cases[] = {{"old.png", 1700000000}, {"clip.mp4", 1700009000}, {"new.jpg", 1700005000}, {"mid.heic", 1700002000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(library.addAsset(c.name, bytes));
        // The date is set after the asset is added, because setCreationDate returns false for a
        // name with no asset.
        ASSERT_TRUE(library.setCreationDate(c.name, c.created));
    }
    // A directory with a picture's extension: the name alone must not make an entry an image, so
    // the count below stays at three.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Library/folder.png")).ok());
    auto images = library.fetchImageAssetsNewestFirst();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].localIdentifier, "new.jpg");
    EXPECT_DOUBLE_EQ(images[0].creationDate, 1700005000);
    EXPECT_EQ(images[1].localIdentifier, "mid.heic");
    EXPECT_EQ(images[2].localIdentifier, "old.png");
    // Four ways of not being an asset: a name with no file, a path that climbs out of the folder,
    // an empty name, and a name that exists but is a directory.
    for (const char* bad : {"missing.png", "../old.png", "", "folder.png"})
        EXPECT_FALSE(library.setCreationDate(bad, 1)) << bad;
    library.setFolder("");
}

// A listing reads the record file in one pass; whatever shape a record has, the listed asset says what the asset
// fetched alone (which reads the record on its own) says.
TEST(PHPhotoLibraryListing, ListedAssetsReadTheirRecordsAsAnAssetFetchedAlone) {
    TestSandbox sandbox;
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(sandbox.path("Library"));
    const char* names[] = {"plain.jpg", "typed.jpg", "wrong.jpg", "nested.jpg", "twice.jpg",
                           "array.jpg", "null.jpg",  "big.jpg",   "live.jpg",   "clip.mov"};
    for (const char* name : names)
        ASSERT_TRUE(library.addAsset(name, {1, 2, 3}));
    // Each record bends one rule of shape: numbers given as text, negative or oversized values,
    // objects and arrays where a number belongs, a key repeated inside a record, a record that is
    // no object, and big.jpg recorded twice. The test does not spell out the result for each; it
    // asks that both ways of reading agree.
    const std::string records = R"({
        "plain.jpg": {"date": 1700000000},
        "typed.jpg": {"date": 1700000001.5, "subtypes": 4, "width": 4032, "height": 3024, "deleted": true},
        "wrong.jpg": {"date": "1700000002", "subtypes": -3, "width": 2e6, "height": 0, "deleted": 1, "live": 7},
        "nested.jpg": {"date": {"at": 5}, "width": [1, 2], "height": 30, "extra": {"date": 9, "x": [{"y": 1}]}},
        "twice.jpg": {"date": 1, "date": 1700000003, "width": 10, "width": "ten"},
        "array.jpg": [1, 2],
        "null.jpg": null,
        "big.jpg": {"date": 1700000004, "width": 100},
        "big.jpg": {"height": 50},
        "live.jpg": {"date": 1700000005, "subtypes": 8, "live": "clip.mov"},
        "clip.mov": {"date": 1700000006, "duration": 2.5}
    })";
    ASSERT_TRUE(NSFileManager::defaultManager()
                    .writeAtomically(sandbox.path("Library/.assets.json"),
                                     std::vector<std::uint8_t>(records.begin(), records.end()))
                    .ok());
    auto listed = library.allAssets();
    ASSERT_EQ(listed.size(), 9u) << "the live photo's movie is left out";
    for (const auto& a : listed) {
        SCOPED_TRACE(a.localIdentifier);
        auto alone = library.fetchAssetWithLocalIdentifier(a.localIdentifier);
        // Stops before the comparisons below dereference a missing asset.
        ASSERT_TRUE(alone);
        EXPECT_DOUBLE_EQ(a.creationDate, alone->creationDate);
        EXPECT_EQ(a.mediaSubtypes, alone->mediaSubtypes);
        EXPECT_EQ(a.pixelWidth, alone->pixelWidth);
        EXPECT_EQ(a.pixelHeight, alone->pixelHeight);
        EXPECT_EQ(a.isDeleted, alone->isDeleted);
        EXPECT_EQ(a.pairedVideoPath, alone->pairedVideoPath);
    }
    // Agreement alone would also hold if both ways of reading returned nothing, so two values are
    // pinned. The 50 for big.jpg comes from its second record, which shows that a repeated name
    // does not stop at the first.
    EXPECT_EQ(library.fetchAssetWithLocalIdentifier("typed.jpg")->pixelWidth, 4032);
    EXPECT_EQ(library.fetchAssetWithLocalIdentifier("big.jpg")->pixelHeight, 50);

    // A record file that is not one JSON object gives no records: every asset takes its file's time.
    for (const std::string broken : {"[1, 2]", "{\"plain.jpg\": {\"date\": 5}", "7"}) {
        SCOPED_TRACE(broken);
        ASSERT_TRUE(NSFileManager::defaultManager()
                        .writeAtomically(sandbox.path("Library/.assets.json"),
                                         std::vector<std::uint8_t>(broken.begin(), broken.end()))
                        .ok());
        auto again = library.allAssets();
        // Ten now, not nine: without records nothing ties clip.mov to live.jpg, so the movie is
        // listed as an asset of its own.
        ASSERT_EQ(again.size(), 10u);
        // The bound is 1710000000, above the record dates used earlier (the highest is 1700000006)
        // and far above the 5 in the unclosed object. A date taken from a half-read record would
        // therefore fail here.
        for (const auto& a : again)
            EXPECT_GT(a.creationDate, 1.7e9 + 1e7) << a.localIdentifier << " has no record date";
    }
    library.setFolder("");
}

// Cloud-only assets come from the records and sort in among the files: every asset once, each with its own record,
// ties of date in name order.
TEST(PHPhotoLibraryListing, CloudRecordsInterleaveWithFilesInNameOrder) {
    TestSandbox sandbox;
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(sandbox.path("Library"));
    for (const char* name : {"a.jpg", "c.jpg", "e.jpg", "f.jpg", "sub/g.jpg"})
        ASSERT_TRUE(library.addAsset(name, {1, 2, 3}));
    auto& files = NSFileManager::defaultManager();
    ASSERT_TRUE(files.createDirectoryAtPath(sandbox.path("Library/.cloud/sub")).ok());
    // c.jpg is written here as well as in the library folder, so it could turn up from both
    // places; it must be listed once.
    for (const char* name : {"b.jpg", "c.jpg", "d.jpg", "sub/h.jpg"})
        ASSERT_TRUE(files.writeAtomically(sandbox.path(std::string("Library/.cloud/") + name), {4}).ok());
    // gone.jpg has a cloud record but no file in either folder, and the expected list leaves it
    // out: a record alone does not make an asset.
    const std::string records = R"({
        "a.jpg": {"date": 5, "width": 1},
        "b.jpg": {"date": 5, "cloud": true, "width": 2},
        "c.jpg": {"date": 4, "cloud": true, "width": 3},
        "d.jpg": {"date": 5, "cloud": true, "width": 4},
        "e.jpg": {"date": 5, "width": 5},
        "gone.jpg": {"date": 1, "cloud": true},
        "sub/h.jpg": {"date": 6, "cloud": true, "width": 8}
    })";
    ASSERT_TRUE(files
                    .writeAtomically(sandbox.path("Library/.assets.json"),
                                     std::vector<std::uint8_t>(records.begin(), records.end()))
                    .ok());
    // Oldest first, the reverse of fetchImageAssetsNewestFirst. Five files and four cloud files
    // sharing one name make eight: c.jpg at 4, then a, b, d and e tied at 5, then sub/h.jpg at 6,
    // then the two without records.
    auto listed = library.allAssets();
    std::vector<std::string> ids;
    for (const auto& a : listed)
        ids.push_back(a.localIdentifier);
    // f.jpg and sub/g.jpg have no record: their file's time (now) puts them last.
    EXPECT_EQ(ids, (std::vector<std::string>{"c.jpg", "a.jpg", "b.jpg", "d.jpg", "e.jpg", "sub/h.jpg", "f.jpg",
                                             "sub/g.jpg"}));
    for (const auto& a : listed) {
        SCOPED_TRACE(a.localIdentifier);
        auto alone = library.fetchAssetWithLocalIdentifier(a.localIdentifier);
        ASSERT_TRUE(alone);
        EXPECT_EQ(a.pixelWidth, alone->pixelWidth);
        EXPECT_EQ(a.isCloudPlaceholder, alone->isCloudPlaceholder);
        // The path matters most for c.jpg, which has a file in both folders: the listing and the
        // single fetch must choose the same one.
        EXPECT_EQ(a.path, alone->path);
    }
    // One of each kind: sub/g.jpg is a file in the library and sub/h.jpg exists only in the cloud
    // folder.
    EXPECT_EQ(library.assetsInFolder("sub").size(), 2u);
    library.setFolder("");
}

// The library's still images by creation date: newest first, videos and folders left out, and creation dates set
// only for assets that exist.
#include "media/photos/PHPhotoLibrary.h"

#include "foundation/NSFileManager.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

TEST(PHPhotoLibraryListing, StillImagesNewestFirst) {
    TestSandbox sandbox;
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(sandbox.path("Library"));
    EXPECT_TRUE(library.fetchImageAssetsNewestFirst().empty()) << "no folder yet";
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    struct Case {
        const char* name;
        double created;
    } cases[] = {{"old.png", 1700000000}, {"clip.mp4", 1700009000}, {"new.jpg", 1700005000}, {"mid.heic", 1700002000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(library.addAsset(c.name, bytes));
        ASSERT_TRUE(library.setCreationDate(c.name, c.created));
    }
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Library/folder.png")).ok());
    auto images = library.fetchImageAssetsNewestFirst();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].localIdentifier, "new.jpg");
    EXPECT_DOUBLE_EQ(images[0].creationDate, 1700005000);
    EXPECT_EQ(images[1].localIdentifier, "mid.heic");
    EXPECT_EQ(images[2].localIdentifier, "old.png");
    for (const char* bad : {"missing.png", "../old.png", "", "folder.png"})
        EXPECT_FALSE(library.setCreationDate(bad, 1)) << bad;
    library.setFolder("");
}

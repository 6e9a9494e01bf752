// A photo library in a fresh sandbox folder, with pictures made here (gradients) and records written as the seed
// tool writes them. Main thread.
#pragma once

#include "foundation/NSFileManager.h"
#include "media/photos/PHAssetCollection.h"
#include "media/photos/PHImageManager.h"
#include "media/photos/PHPhotoLibrary.h"
#include "support/MainLoopWait.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

// Points the shared library at a sandbox folder with access authorized, and gives tests the means
// to fill it: drawn pictures become JPEG bytes, which add stores together with a record. The
// library and its authorization status are shared by the whole process, so the destructor puts
// both back, whatever a test changed.
struct PhotoLibraryFixture : ::testing::Test {
    TestSandbox sandbox;
    PHPhotoLibrary& library = PHPhotoLibrary::sharedPhotoLibrary();

    PhotoLibraryFixture() {
        library.setFolder(sandbox.path("Photos"));
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);
    }
    // This body runs before the members are destroyed, so the library lets go of the folder while
    // the sandbox still exists.
    ~PhotoLibraryFixture() override {
        library.setFolder("");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);
    }

    // Scale 1 makes points equal pixels. Eight bands run from red 0.9, green 0.3 to red 0.2, green
    // 0.86; each is one point taller than its share, so a height that does not divide by eight
    // leaves no gaps.
    static UIImagePtr picture(double w, double h) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
        auto* ctx = UIGraphicsGetCurrentContext();
        for (int i = 0; i < 8; ++i) {
            ctx->setFillColor(UIColor::colorWithRed(0.9 - 0.1 * i, 0.3 + 0.08 * i, 0.5, 1));
            ctx->fillRect(CGRectMake(0, h * i / 8, w, h / 8 + 1));
        }
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return image;
    }
    static PHPhotoLibrary::AssetRecord record(const std::function<void(PHPhotoLibrary::AssetRecord&)>& fill) {
        PHPhotoLibrary::AssetRecord r;
        fill(r);
        return r;
    }
    static std::vector<std::uint8_t> jpeg(double w, double h) { return UIImageJPEGRepresentation(picture(w, h), 0.9); }

    // An asset with its record (a date, so the order is fixed).
    std::string add(const std::string& id, const std::vector<std::uint8_t>& bytes, double date,
                    PHPhotoLibrary::AssetRecord record = {}) {
        // The date argument replaces any creationDate already in the record passed in.
        record.creationDate = date;
        // A cloud asset's bytes go straight into the cloud folder instead of through addAsset.
        // Cutting the path at its last slash also makes the subfolder for an id such as sub/a.jpg.
        if (record.cloud) {
            auto path = library.cloudFolder() + "/" + id;
            EXPECT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(path.substr(0, path.rfind('/'))).ok());
            EXPECT_TRUE(NSFileManager::defaultManager().writeAtomically(path, bytes).ok());
        } else {
            EXPECT_TRUE(library.addAsset(id, bytes));
        }
        EXPECT_TRUE(library.setAssetRecord(id, record));
        return id;
    }
    bool turnUntil(const std::function<bool()>& done, double seconds = 10) {
        return testsupport::turnMainLoopUntil(done, seconds);
    }
};

struct PHPhotoLibraryTest : PhotoLibraryFixture {};
struct PHAssetCollectionTest : PhotoLibraryFixture {};
struct PHImageManagerTest : PhotoLibraryFixture {};

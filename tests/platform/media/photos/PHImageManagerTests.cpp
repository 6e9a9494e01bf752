// Requests of the image manager: a degraded then a final picture, cancelling, cloud-only assets without and with
// the network (a download at a rate on the manual clock, a failure at 60 %, then a retry that succeeds), data and
// the decoder's reduced-size JPEGs, EXIF orientation and mislabelled or empty files.
#include "PhotoLibraryFixture.h"

#include "media/photos/PHImageDecoder.h"
#include "support/TestClock.h"

#include <libexif/exif-data.h>

namespace {

// JPEG bytes with an APP1 EXIF segment that says `orientation` (none when 0) and embeds `preview` as its
// thumbnail (none when empty).
std::vector<std::uint8_t> withExif(std::vector<std::uint8_t> jpeg, unsigned short orientation,
                                   const std::vector<std::uint8_t>& preview = {}) {
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    if (orientation != 0) {
        ExifEntry* entry = exif_entry_new();
        // The entry has to join the IFD before it is initialized, because libexif reaches the byte
        // order through the entry's parent. The IFD takes its own reference, so the unref below
        // drops only the one made by exif_entry_new.
        exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
        exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
        // The value is written into raw entry memory, so the byte order here must match the one
        // set on the ExifData; otherwise 6 would be read back as 0x0600.
        exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, orientation);
        exif_entry_unref(entry);
    }
    if (!preview.empty()) {
        // Allocated with malloc because the ExifData takes ownership and releases the buffer
        // itself in exif_data_unref; memory from new or from the vector would not fit that.
        exif->data = static_cast<unsigned char*>(malloc(preview.size()));
        std::copy(preview.begin(), preview.end(), exif->data);
        exif->size = static_cast<unsigned int>(preview.size());
    }
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    // The APP1 length is big-endian and counts its own two bytes but not the marker. With size 300
    // it is 302, or 0x012E, stored as 0x01 0x2E. The field has 16 bits, so size may be at most
    // 65533, which limits how large a preview can be.
    std::vector<std::uint8_t> segment{0xFF, 0xE1, std::uint8_t((size + 2) >> 8), std::uint8_t((size + 2) & 0xFF)};
    segment.insert(segment.end(), data, data + size);
    // Inserted right after the two-byte start-of-image marker, so the input must already be a JPEG
    // and its own segments follow unchanged.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    // The saved block was allocated by libexif for the caller, and it has been copied into the
    // segment by now.
    free(data);
    exif_data_unref(exif);
    return jpeg;
}

std::vector<std::uint8_t> withOrientation(std::vector<std::uint8_t> jpeg, unsigned short orientation) {
    return withExif(std::move(jpeg), orientation);
}

std::vector<std::uint8_t> solidJpeg(double w, double h, double red, double blue) {
    // Scale 1 makes points equal pixels, so a 320 by 240 request gives a JPEG of exactly that
    // size. The compression is lossy, which is why the tests compare colours with thresholds and
    // not for equality.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithRed(red, 0, blue, 1));
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, w, h));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return UIImageJPEGRepresentation(image, 0.9);
}

} // namespace

TEST_F(PHImageManagerTest, AnOpportunisticRequestAnswersDegradedThenFinalAndACancelAnswersOnce) {
    auto asset = *library.fetchAssetWithLocalIdentifier(add("big.jpg", jpeg(1600, 1200), 1));
    auto& manager = PHImageManager::defaultManager();
    std::vector<std::pair<CGSize, bool>> answers;
    manager.requestImageForAsset(asset, CGSizeMake(200, 200), PHImageContentMode::aspectFill, {},
                                 [&](UIImagePtr image, const PHImageInfo& info) {
                                     ASSERT_TRUE(image);
                                     answers.push_back({image->size(), info.degraded});
                                 });
    // Waits for both answers, since the default options deliver a small picture first and the
    // sharper one later.
    ASSERT_TRUE(turnUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[0].second);
    EXPECT_FALSE(answers[1].second);
    EXPECT_LT(answers[0].first.width, answers[1].first.width);
    // Decoded at reduced size: the shorter side near the target, never below it.
    EXPECT_GE(answers[1].first.height, 200);
    // For the 1600 by 1200 source, dividing by 4 gives a height of 300, inside the band, while
    // dividing by 8 gives 150, which is too small for the target of 200.
    EXPECT_LE(answers[1].first.height, 400);

    int cancelled = 0, delivered = 0;
    PHImageRequestOptions highQuality;
    // This mode gives a single final answer, so one cancelled callback accounts for the whole
    // request.
    highQuality.deliveryMode = PHImageRequestOptionsDeliveryMode::highQualityFormat;
    auto id = manager.requestImageForAsset(asset, CGSizeMake(200, 200), PHImageContentMode::aspectFill, highQuality,
                                           [&](UIImagePtr image, const PHImageInfo& info) {
                                               (info.cancelled ? cancelled : delivered) += 1;
                                               EXPECT_EQ(image == nullptr, info.cancelled);
                                           });
    // Cancelled before the main loop turns again, so the result cannot have been delivered through
    // it yet. The second call uses an id that is already cancelled and must not cause a second
    // callback.
    manager.cancelImageRequest(id);
    manager.cancelImageRequest(id);
    ASSERT_TRUE(turnUntil([&] { return manager.pendingRequestCount() == 0 && cancelled == 1; }));
    // The predicate never holds, so the loop turns for the full 0.2 seconds. A late delivery or a
    // second cancel callback would land in this time; without it the counts below would prove
    // little.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(delivered, 0);
}

TEST_F(PHImageManagerTest, ACloudAssetDownloadsOnTheClockFailsAtSixtyPercentOnceAndThenArrives) {
    TestClock clock;
    const auto bytes = jpeg(64, 48);
    auto asset =
        *library.fetchAssetWithLocalIdentifier(add("cloud.jpg", bytes, 1, record([](auto& r) { r.cloud = true; })));
    auto& manager = PHImageManager::defaultManager();
    // The rate is in bytes per second of the manual clock. Each 0.1 second step therefore brings
    // about 5 % of the file, and the failure point of 60 % is reached after roughly 1.2 seconds,
    // or 12 steps.
    manager.setCloudDownloadRate(double(bytes.size()) / 2); // two seconds for the whole file

    // Without the network: no data, "in the cloud".
    std::optional<PHImageInfo> local;
    manager.requestImageDataForAsset(asset, {}, [&](auto data, UIImageOrientation, const PHImageInfo& info) {
        EXPECT_FALSE(data);
        local = info;
    });
    ASSERT_TRUE(turnUntil([&] { return local.has_value(); }));
    EXPECT_TRUE(local->inCloud);

    // Applies to one download only: the second online request below sets nothing up again and is
    // expected to succeed.
    manager.failNextCloudDownload("cloud.jpg", 0.6);
    std::vector<double> progress;
    std::optional<PHImageInfo> failed;
    PHImageRequestOptions online;
    online.networkAccessAllowed = true;
    online.progressHandler = [&](double p) { progress.push_back(p); };
    manager.requestImageDataForAsset(asset, online, [&](auto data, UIImageOrientation, const PHImageInfo& info) {
        EXPECT_FALSE(data);
        failed = info;
    });
    // Each round moves the manual clock and then turns the main loop briefly so that callbacks can
    // run. Thirty rounds are 3 clock seconds, well past the expected failure, and stop the test
    // from hanging if none comes.
    for (int i = 0; i < 30 && !failed; ++i) {
        clock.advance(0.1);
        RunLoop::main().runUntil([] { return false; }, 0.01);
    }
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->error.empty());
    ASSERT_FALSE(progress.empty());
    // Progress is reported only for what arrived before the failure, so the failing share itself
    // must not show up.
    EXPECT_LT(progress.back(), 0.6);
    EXPECT_TRUE(library.fetchAssetWithLocalIdentifier("cloud.jpg")->isCloudPlaceholder) << "nothing stored";

    // Emptied so that the order check below sees one download only; values near 0.55 from the
    // failed run followed by 0.05 would not be sorted.
    progress.clear();
    std::optional<std::vector<std::uint8_t>> arrived;
    online.progressHandler = [&](double p) { progress.push_back(p); };
    manager.requestImageDataForAsset(asset, online, [&](auto data, UIImageOrientation, const PHImageInfo& info) {
        EXPECT_TRUE(info.error.empty());
        arrived = data;
    });
    // Forty rounds are 4 clock seconds, twice what the whole file needs at this rate.
    for (int i = 0; i < 40 && !arrived; ++i) {
        clock.advance(0.1);
        RunLoop::main().runUntil([] { return false; }, 0.01);
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(*arrived, bytes);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // Two seconds in steps of 0.1 make twenty reports; the bound of 15 leaves room for a few that
    // are merged.
    EXPECT_GE(progress.size(), 15u) << "about twenty steps of 0.1 s";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Fetched again because asset is a copy taken before the download and still describes the
    // placeholder.
    auto now = library.fetchAssetWithLocalIdentifier("cloud.jpg");
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->isCloudPlaceholder);
    EXPECT_EQ(now->path, sandbox.path("Photos/cloud.jpg"));
}

TEST(PHImageDecoder, ThumbnailsAreDecodedSmallUprightByExifAndByWhatTheBytesHold) {
    const auto big = PhotoLibraryFixture::jpeg(1600, 800);
    auto thumb = PHImageDecoder::decode(big, 100);
    ASSERT_TRUE(thumb);
    // The limit applies to the shorter side: 1600 by 800 reduced by 8 is 200 by 100, which just
    // meets the target of 100.
    EXPECT_GE(thumb->size().height, 100);
    EXPECT_LE(thumb->size().height, 200);
    EXPECT_EQ(PHImageDecoder::decode(big)->size(), CGSizeMake(1600, 800));

    struct Case {
        unsigned short exif;
        UIImageOrientation orientation;
    } cases[] = {{1, UIImageOrientation::up},
                 {3, UIImageOrientation::down},
                 {6, UIImageOrientation::right},
                 {8, UIImageOrientation::left},
                 {2, UIImageOrientation::upMirrored}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exif);
        // The sides differ, 40 by 20, so a quarter turn shows in the reported size, as the check
        // after the loop uses.
        auto bytes = withOrientation(PhotoLibraryFixture::jpeg(40, 20), c.exif);
        EXPECT_EQ(PHImageDecoder::exifOrientation(bytes), c.orientation);
        auto image = PHImageDecoder::decode(bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->imageOrientation(), c.orientation);
    }
    // A right-turned picture is as tall as it was wide.
    EXPECT_EQ(PHImageDecoder::decode(withOrientation(PhotoLibraryFixture::jpeg(40, 20), 6))->size(),
              CGSizeMake(20, 40));

    auto png = UIImagePNGRepresentation(PhotoLibraryFixture::picture(30, 10));
    // decode gets bytes and no name, so the format has to be recognised from the content.
    ASSERT_TRUE(PHImageDecoder::decode(png)) << "a PNG named .jpg is still read";
    EXPECT_FALSE(PHImageDecoder::decode({}));
    // Starts with a JPEG signature but holds no picture, so matching the first bytes is not enough
    // to get an image.
    EXPECT_FALSE(PHImageDecoder::decode({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}));
    // Bytes without a readable orientation count as upright, so callers need no separate failure
    // case.
    EXPECT_EQ(PHImageDecoder::exifOrientation({}), UIImageOrientation::up);
}

// A photo's thumbnail is kept in the library's own folder after its first decode and serves the next requests; a
// file that changes gets a new one, and the kept pictures are never listed as assets.
TEST_F(PHImageManagerTest, AThumbnailIsKeptForTheNextRequestsUntilItsFileChanges) {
    auto solid = [](double red, double blue) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(800, 600), true, 1);
        UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithRed(red, 0, blue, 1));
        UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, 800, 600));
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return UIImageJPEGRepresentation(image, 0.9);
    };
    add("a.jpg", solid(1, 0), 1);
    auto thumbnail = [&] {
        UIImagePtr out;
        PHImageRequestOptions sync;
        // With a synchronous request the handler runs before the call returns, so out is already
        // set when the lambda returns it. The asset is fetched anew on each call, which lets a
        // replaced file be noticed.
        sync.synchronous = true;
        PHImageManager::defaultManager().requestImageForAsset(
            *library.fetchAssetWithLocalIdentifier("a.jpg"), CGSizeMake(139, 139), PHImageContentMode::aspectFill, sync,
            [&](UIImagePtr image, const PHImageInfo&) { out = image; });
        return out;
    };
    auto kept = [&] {
        auto names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(library.folder() + "/.thumbnails");
        // A folder that cannot be listed, for instance because no thumbnail has been kept yet,
        // counts as empty.
        return names.ok() ? names.value() : std::vector<std::string>{};
    };
    // pixelRGBA packs red into the top byte, so shifting by 24 leaves a red value from 0 to 255.
    auto redOf = [](const UIImagePtr& image) { return image->CGImage()->pixelRGBA(10, 10) >> 24; };
    auto first = thumbnail();
    ASSERT_TRUE(first);
    EXPECT_GT(redOf(first), 200u);
    ASSERT_EQ(kept().size(), 1u);
    auto again = thumbnail();
    ASSERT_TRUE(again);
    // The first answer is the kept size (400 x 300); the kept picture then decodes down to the target itself.
    EXPECT_LT(again->size().height, first->size().height) << "served from the kept picture";
    // The kept picture is 300 high; halved it is 150, still above 139, while a quarter would be 75
    // and too small.
    EXPECT_GE(again->size().height, 139) << "never below the target";
    EXPECT_EQ(kept().size(), 1u);
    // The thumbnail folder lies inside the library folder, so a listing that walked into it would
    // count two assets here.
    EXPECT_EQ(library.allAssets().size(), 1u);

    // Stores a blue picture under the same identifier, so a thumbnail looked up by name alone
    // would still come back red.
    ASSERT_TRUE(library.addAsset("a.jpg", solid(0, 1)));
    auto changed = thumbnail();
    ASSERT_TRUE(changed);
    EXPECT_LT(redOf(changed), 60u) << "the new picture, not the kept one";
    // The changed file gets an entry of its own beside the old one, which is not removed by this
    // request.
    EXPECT_EQ(kept().size(), 2u);
}

// A camera's EXIF preview (blue here, the photo red) serves a thumbnail when it shows the whole photo at the size
// asked for, upright by the photo's orientation; otherwise the photo itself is decoded.
TEST_F(PHImageManagerTest, AnEmbeddedPreviewServesAThumbnailItCoversAndOtherwiseThePhotoIsDecoded) {
    const auto photo = solidJpeg(1600, 1200, 1, 0);
    struct Case {
        // The target below is 185 for the shorter side. A 320 by 240 preview covers it and 160 by
        // 120 does not. The 480 by 270 one is large enough, but its 16:9 shape differs from the
        // photo's 4:3. Rows that fall back expect 400 by 300, the photo reduced by 4, since a
        // reduction by 8 gives only 150.
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool fromPreview;
        CGSize size;
    } cases[] = {
        {"covers.jpg", withExif(photo, 1, solidJpeg(320, 240, 0, 1)), true, CGSizeMake(320, 240)},
        {"turned.jpg", withExif(photo, 6, solidJpeg(320, 240, 0, 1)), true, CGSizeMake(240, 320)},
        {"small.jpg", withExif(photo, 1, solidJpeg(160, 120, 0, 1)), false, CGSizeMake(400, 300)},
        {"letterboxed.jpg", withExif(photo, 1, solidJpeg(480, 270, 0, 1)), false, CGSizeMake(400, 300)},
        {"notjpeg.jpg", withExif(photo, 1, {1, 2, 3, 4, 5, 6, 7, 8}), false, CGSizeMake(400, 300)},
        {"none.jpg", withExif(photo, 1), false, CGSizeMake(400, 300)},
    };
    PHImageRequestOptions sync;
    sync.synchronous = true;
    double date = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto asset = library.fetchAssetWithLocalIdentifier(add(c.name, c.bytes, date++));
        ASSERT_TRUE(asset);
        UIImagePtr out;
        PHImageManager::defaultManager().requestImageForAsset(
            *asset, CGSizeMake(185, 185), PHImageContentMode::aspectFill, sync,
            [&](UIImagePtr image, const PHImageInfo&) { out = image; });
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), c.size);
        // Turned previews are redrawn upright first, so the pixel is read from a bitmap that
        // matches what is shown.
        const auto upright = out->imageOrientation() == UIImageOrientation::up ? out : out->uprightImage();
        const std::uint32_t rgba = upright->CGImage()->pixelRGBA(10, 10);
        // Blue sits in bits 8 to 15: an opaque pure blue pixel is 0x0000FFFF, which gives 255,
        // while the red photo gives a value near 0. This tells which of the two pictures was used.
        EXPECT_EQ((rgba & 0xFF00) >> 8 > 200, c.fromPreview) << std::hex << rgba;
    }
    // A head cut short of the frame header proves nothing about the preview's shape: the photo is decoded.
    auto cut = withExif(photo, 1, solidJpeg(320, 240, 0, 1));
    // Keeps the two-byte start marker, the whole EXIF segment and two more bytes of the photo. The
    // preview is therefore complete, but the photo's own dimensions are gone and its shape cannot
    // be compared.
    cut.resize(cut.size() - photo.size() + 4);
    EXPECT_FALSE(PHImageDecoder::decodeEmbeddedThumbnail(cut, 185));
}

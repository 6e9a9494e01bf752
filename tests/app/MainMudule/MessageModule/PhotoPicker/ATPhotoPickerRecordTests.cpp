// The picker's configuration, its records' computed sizes and the media helpers' texts, names and types.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"

#include <gtest/gtest.h>

// Compares configuration defaults, helper texts and computed record fields with tables of fixed
// inputs, without a window or a photo library. Where a result depends on the screen, a
// ScopedScreen is put in place before the config, record or picture is made, because the values
// are taken from the current screen. The tests share no state and can run in any order.
TEST(ATPhotoPickerConfig, DefaultsFollowTheScreenAndThePhotoLimitIsDerived) {
    struct Case {
        double width;
        std::int64_t rows;
        double clarity;
    } cases[] = {{320, 3, 0.8}, {375, 4, 1.4}, {414, 4, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Must come before the config: its row count and clarity differ by screen width, 3 rows at
        // 320 points but 4 at 375 and 414.
        ScopedScreen screen{ScreenProfile::phone(c.width, false)};
        ATPhotoPickerConfig config;
        EXPECT_EQ(config.rowCount, c.rows);
        EXPECT_DOUBLE_EQ(config.clarityScale, c.clarity);
        EXPECT_EQ(config.maxNum, 10);
        EXPECT_EQ(config.videoMaxNum, 1);
        // The photo limit is the total less the videos: 10 − 1 = 9.
        EXPECT_EQ(config.photoMaxNum(), 9);
        EXPECT_EQ(config.btnTitle, "发送");
        // Zero and negative scales are ignored and leave the earlier value; 2.5 below is taken as
        // given.
        config.setClarityScale(0);
        EXPECT_DOUBLE_EQ(config.clarityScale, c.clarity);
        config.setClarityScale(-1);
        EXPECT_DOUBLE_EQ(config.clarityScale, c.clarity);
        config.setClarityScale(2.5);
        EXPECT_DOUBLE_EQ(config.clarityScale, 2.5);
    }
    // Both setters derive the photo limit again, so their order makes no difference: 22 − 9 = 13
    // either way.
    ATPhotoPickerConfig a, b, zero;
    a.setMaxNum(22);
    a.setVideoMaxNum(9);
    b.setVideoMaxNum(9);
    b.setMaxNum(22);
    EXPECT_EQ(a.photoMaxNum(), 13);
    EXPECT_EQ(b.photoMaxNum(), 13);
    zero.setMaxNum(0);
    EXPECT_EQ(zero.photoMaxNum(), -1) << "nothing clamps it";

    ATPhotoPickerConfig single;
    single.setMaxNum(7);
    // Style 2 means a single photo: it forces the photo limit to 1 and the video limit to 0
    // whatever total was set before.
    single.setSelectedStatusViewType(2);
    EXPECT_EQ(single.videoMaxNum, 0);
    EXPECT_EQ(single.photoMaxNum(), 1);
    EXPECT_EQ(single.type, 0u);
    // With the video limit now 0 the derivation gives 8 − 0 = 8, so a total set after the style
    // replaces the limit of 1. A caller who wants one photo must set the style last.
    single.setMaxNum(8);
    EXPECT_EQ(single.photoMaxNum(), 8) << "a set of the total derives it again";
    ATPhotoPickerConfig video;
    video.setSelectedStatusViewType(1);
    EXPECT_EQ(video.videoMaxNum, 1);
    EXPECT_EQ(video.type, 2u);
    EXPECT_TRUE(video.selectTogether);
    EXPECT_EQ(video.photoMaxNum(), 9);
    ATPhotoPickerConfig other;
    // Style 3 is stored but leaves the derived photo limit at 10 − 1 = 9.
    other.setSelectedStatusViewType(3);
    EXPECT_EQ(other.selectedStatusViewType, 3u);
    EXPECT_EQ(other.photoMaxNum(), 9);
}

TEST(ATPhotoPickerHelper, DurationSizeTitleAndTypeTexts) {
    // Below a minute the minutes are written "00"; from 60 on they are not padded, and they never
    // roll into hours: 3725 s is 62 × 60 + 5, so "62:05". A negative duration reads as zero.
    const std::pair<std::int64_t, const char*> durations[] = {{0, "00:00"},    {9, "00:09"},     {10, "00:10"},
                                                              {60, "1:00"},    {65, "1:05"},     {600, "10:00"},
                                                              {3725, "62:05"}, {7201, "120:01"}, {-3, "00:00"}};
    for (const auto& [s, text] : durations)
        EXPECT_EQ(ATPhotoPickerHelper::getVideoTimeFromDurationSecond(s), text) << s;
    // Megabytes begin at a tenth of one, 1048576 / 10 = 104857.6 bytes. So 104857 is still in K
    // (102.4, cut to 102) and 104858 is already "0.1M".
    const std::pair<std::int64_t, const char*> sizes[] = {
        {1023, "1023B"}, {1024, "1K"}, {104857, "102K"}, {104858, "0.1M"}, {1572864, "1.5M"}};
    for (const auto& [n, text] : sizes)
        EXPECT_EQ(ATPhotoPickerHelper::getBytesFromDataLength(n), text) << n;
    EXPECT_EQ(ATPhotoPickerHelper::transFormAlbumTitle("Recently Deleted"), "最近删除");
    EXPECT_EQ(ATPhotoPickerHelper::transFormAlbumTitle("Screenshots"), "屏幕快照");
    // The lookup is case-sensitive, and a title it does not know comes back unchanged.
    EXPECT_EQ(ATPhotoPickerHelper::transFormAlbumTitle("screenshots"), "screenshots");
    EXPECT_EQ(ATPhotoPickerHelper::transFormAlbumTitle("装修现场"), "装修现场");

    // Four length bytes, the box type and a four-letter brand: exactly 12 bytes, the shortest
    // input whose brand is looked at.
    auto box = [](const char* brand) {
        std::vector<std::uint8_t> d{0, 0, 0, 0x18, 'f', 't', 'y', 'p'};
        d.insert(d.end(), brand, brand + 4);
        return d;
    };
    // The first byte decides; only 0x00 looks further, at the box type and brand.
    const std::pair<std::vector<std::uint8_t>, const char*> types[] = {
        {{}, "JPG"},
        {{0xFF, 0xD8, 0xFF, 0xE0}, "JPEG"},
        {{0xFF}, "JPEG"},
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "PNG"},
        {{0x89}, "PNG"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "GIF"},
        {{'G'}, "GIF"},
        {{'I', 'I', 42, 0}, "TIFF"},
        {{'M', 'M', 0, 42}, "TIFF"},
        {{'M'}, "TIFF"},
        {{0, 0, 0, 0x18, 'f', 't', 'y'}, "JPG"}, // 0x00 but shorter than 12 bytes
        {box("heic"), "HEIC"},
        {box("heix"), "HEIC"},
        {box("hevc"), "HEIC"},
        {box("hevx"), "HEIC"},
        {box("mif1"), "JPG"},
        {box("isom"), "JPG"},
        {{0x01, 0, 0, 0x18, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c'}, "JPG"}, // the box must start with 0x00
        {{'R', 'I', 'F', 'F'}, "JPG"},
    };
    for (const auto& [bytes, text] : types)
        EXPECT_EQ(ATPhotoPickerHelper::contentTypeForImageData(bytes), text) << text;
}

TEST(ATPhotoPickerHelper, DisplaySizeInTheEditorNeverEnlargesAPictureThatFits) {
    ScopedScreen screen{ScreenProfile::phone(375, false)}; // 375 x 667
    struct Case {
        CGSize image, expected;
    } cases[] = {
        {{100, 300}, {100, 300}},   // narrower than a third of the screen: fits as it is
        {{200, 600}, {375, 1125}},  // a long picture fills the width
        {{750, 500}, {375, 250}},   // wider than the screen
        {{300, 700}, {285.9, 667}}, // taller than the screen
    };
    // The factors behind the table: 375 / 200 = 1.875 takes 600 to 1125, 375 / 750 halves 500 to
    // 250, and 667 / 700 takes 300 to about 285.86, hence the tolerance of 0.1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image.width);
        // Scale 1 makes the picture's size in points equal to its pixels.
        UIGraphicsBeginImageContextWithOptions(c.image, true, 1);
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        CGSize s = ATPhotoPickerHelper::calculateDisplaySize(image);
        EXPECT_NEAR(s.width, c.expected.width, 0.1);
        EXPECT_NEAR(s.height, c.expected.height, 0.1);
    }
}

TEST(ATPhotoItem, SizesForTheGridAndThePager) {
    ScopedScreen screen{ScreenProfile::phone(375, true)}; // 375 x 812 @3x: the 1125 x 2436 mode
    PHAsset asset;
    asset.localIdentifier = "x.jpg";
    asset.pixelWidth = 0;
    asset.pixelHeight = 3000;
    auto item = ATPhotoItem::photoModelWithPHAsset(asset);
    EXPECT_EQ(item->imageSize, CGSizeMake(200, 200)) << "a side of 0 gives 200 x 200";
    EXPECT_EQ(item->localIdentifier, "x.jpg");
    item->rowCount = 4;
    item->clarityScale = 2;
    EXPECT_EQ(item->requestSize(), CGSizeMake(185, 185));
    // Eight times as tall as wide, so the height is the side that meets its limit.
    item->imageSize = CGSizeMake(1000, 8000);
    EXPECT_NEAR(item->endImageSize().height, 724, 0.01) << "812 − 88";
    asset.mediaType = PHAssetMediaType::video;
    asset.duration = 65.4;
    // Seconds are rounded to the nearest, not cut: 65.4 becomes 65 and reads "1:05", while 9.6
    // below becomes 10.
    auto video = ATPhotoItem::photoModelWithPHAsset(asset);
    EXPECT_EQ(video->type, ATPhotoItem::kPhoto) << "the factory makes a photo record whatever the asset";
    EXPECT_EQ(video->videoTime, "1:05");
    asset.duration = 9.6;
    EXPECT_EQ(ATPhotoItem::photoModelWithPHAsset(asset)->videoTime, "00:10");
    // A length of 0 is raised to one second, so a very short recording never reads "00:00". The
    // path names no real file, and the record is made all the same.
    auto camera = ATPhotoItem::photoModelWithVideoURL("/nowhere.mp4", 0);
    EXPECT_DOUBLE_EQ(camera->videoDuration, 1.0);
    EXPECT_EQ(camera->videoTime, "00:01");
    EXPECT_EQ(camera->type, ATPhotoItem::kCameraVideo);
}

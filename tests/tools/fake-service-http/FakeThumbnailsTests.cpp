// The image server's variants of an uploaded picture: scaled to fit the address's box (never enlarged), in the
// address's format and quality, made once; addresses with hostile sizes, unknown formats or no picture behind them
// are not found. A sent movie's variants are its poster: the first picture, turned as it shows, fitted alike.
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakeThumbnails.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIImage.h"
#include "video-fixtures/VideoFixtures.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using fakeservice::parseThumbnailAddress;

// Draws small pictures and a short turned movie, registers them on an HTTP server inside the test
// process, and fetches variant addresses over a local connection. The address parser is tested
// first on its own. The server tests then follow one path: start the server, install the thumbnail
// handling, register the originals, request the variants, and decode each answer to check size and
// format. The server's store of files is the shared state: a variant must appear there after a
// good answer and stay absent after a 404.
std::string pictureBytes(int width, int height) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), true, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithRed(0.2, 0.5, 0.9, 1));
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, width, height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    auto bytes = ImageCodec::encodePNG(*image->CGImage());
    return std::string(bytes.begin(), bytes.end());
}

// Whatever does not sniff as JPEG goes to the PNG decoder, so a decoded image does not yet prove
// the format; the tests sniff the body separately for that.
CGImageRef decoded(const std::string& body) {
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    return ImageCodec::sniff(bytes) == ImageCodec::Format::jpeg ? ImageCodec::decodeJPEG(bytes)
                                                                : ImageCodec::decodePNG(bytes);
}

TEST(FakeThumbnailAddress, ReadsTheAppsAddressesAndRefusesHostileOnes) {
    // An address is the original's path, then "_" with width x height, an optional "_" with the
    // quality, and the format's extension. Without a quality it is 90. The original keeps its
    // capitals, because it must match the stored path, while the extension comes back in lower
    // case.
    auto plain = parseThumbnailAddress("/files/3/site.PNG_960x960.PNG");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->original, "/files/3/site.PNG");
    EXPECT_EQ(plain->width, 960);
    EXPECT_EQ(plain->height, 960);
    EXPECT_EQ(plain->quality, 90);
    EXPECT_EQ(plain->extension, "png");
    auto low = parseThumbnailAddress("/files/3/site.jpeg_960x960_40.jpeg");
    ASSERT_TRUE(low);
    EXPECT_EQ(low->quality, 40);
    EXPECT_EQ(parseThumbnailAddress("/files/4/tools.gif_240x240.gif")->extension, "gif");

    // Each address breaks one rule: no variant part, a zero width, a height of 4097, a width too
    // large for a 32-bit int, a quality of 0 or 101, an unknown format, no original in front, a
    // negative width, and a quality mark with nothing after it.
    for (const char* path :
         {"/files/3/site.png", "/files/3/site.png_0x10.png", "/files/3/site.png_10x4097.png",
          "/files/3/site.png_99999999999x1.png", "/files/3/site.jpg_10x10_0.jpg", "/files/3/site.jpg_10x10_101.jpg",
          "/files/3/site.png_10x10.exe", "_10x10.png", "/files/3/site.png_-5x10.png", "/files/3/site.png_10x10_.png"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(parseThumbnailAddress(path));
    }
}

TEST(FakeThumbnails, AnUploadedPictureIsServedAtItsVariantsScaledAndMadeOnce) {
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    fakeservice::serveThumbnails(server);
    server.serveFile("/files/1/site.png", pictureBytes(400, 200));
    // This original exists but cannot be decoded, a different way to fail from gone.png below,
    // which was not registered.
    server.serveFile("/files/2/notes.png", "not a picture");
    httplib::Client c("127.0.0.1", server.port());

    // The smaller of the two ratios sets the scale. For 400 x 200 in 100 x 100 that is min(0.25,
    // 0.5), giving 100 x 50; in 120 x 960 it is min(0.3, 4.8), giving 120 x 60. For 960 x 960 the
    // ratio of 2.4 is held at 1.
    struct Case {
        const char* path;
        int width, height;
        bool jpeg;
    } cases[] = {
        {"/files/1/site.png_100x100.png", 100, 50, false},     // fitted into the box
        {"/files/1/site.png_960x960_40.png", 400, 200, false}, // never enlarged
        {"/files/1/site.png_120x960_90.jpg", 120, 60, true},   // the address's format
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto answer = c.Get(k.path);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        auto image = decoded(answer->body);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), k.width);
        EXPECT_EQ(image->height(), k.height);
        EXPECT_EQ(ImageCodec::sniff({answer->body.begin(), answer->body.end()}) == ImageCodec::Format::jpeg, k.jpeg);
        // The test registered the original alone, so bytes under the variant's own path must come
        // from the request just made.
        EXPECT_EQ(server.servedFile(k.path), answer->body) << "kept for the next request";
    }
    // A lower quality gives a smaller JPEG of the same picture.
    auto high = c.Get("/files/1/site.png_960x960_90.jpg"), poor = c.Get("/files/1/site.png_960x960_5.jpg");
    // Both boxes are larger than the picture, so both answers are 400 x 200 and the byte counts
    // differ through the quality alone.
    ASSERT_TRUE(high && poor);
    EXPECT_LT(poor->body.size(), high->body.size());

    // In turn: no original, an original that does not decode, a box that is too large, and a
    // format that is not offered.
    for (const char* path : {"/files/9/gone.png_100x100.png", "/files/2/notes.png_100x100.png",
                             "/files/1/site.png_5000x5000.png", "/files/1/site.png_100x100.bmp"}) {
        SCOPED_TRACE(path);
        auto answer = c.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        // A refused address must leave no entry behind, or a later request could find a file
        // there.
        EXPECT_FALSE(server.servedFile(path));
    }
}

// A movie stored 320 x 180 and turned a quarter (it shows 180 x 320): the left half of every stored picture light,
// the right half dark, so the shown poster is light above and dark below.
std::string turnedMovie(const TestSandbox& sandbox) {
    VideoClipSpec spec;
    spec.width = 320;
    spec.height = 180;
    spec.frameRate = 5;
    spec.seconds = 1;
    spec.sound = false;
    // The matrix maps a stored point (x, y) to (180 - y, x). The corner (320, 180) lands on (0,
    // 320), and the shift of 180 keeps the turned picture's x from going negative. Stored columns
    // below 160 become shown rows below 160, which puts the light half on top.
    spec.transform = CGAffineTransformMake(0, 1, -1, 0, 180, 0);
    // Plane 0 carries the brightness at full size. Rows are stepped by bytesPerRow, not by the
    // width, since a row may be padded.
    spec.frames = [](int) -> CVPixelBufferRef {
        auto picture = CVPixelBuffer::create(320, 180);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x)
                picture->planeData(0)[y * picture->bytesPerRow(0) + x] = x < 160 ? 230 : 20;
        // The two colour planes are half size each way, 160 x 90. The value 128 is neutral, so the
        // picture is grey and its brightness alone tells the halves apart.
        for (int plane : {1, 2})
            for (int y = 0; y < 90; ++y)
                std::memset(picture->planeData(plane) + y * picture->bytesPerRow(plane), 128, 160);
        return picture;
    };
    const std::string path = sandbox.path("turned.mp4");
    // An ASSERT macro returns without a value and would not compile in a function that returns a
    // string, hence EXPECT.
    EXPECT_TRUE(VideoFixtures::writeClip(path, spec).ok());
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int brightness(const CGImage& image, int x, int y) {
    // The shift drops the lowest byte, the alpha, and the other three channels are averaged to a
    // value from 0 to 255.
    const std::uint32_t pixel = image.pixelRGBA(x, y) >> 8;
    return int(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
}

TEST(FakeThumbnails, AMoviesPosterIsItsFirstPictureTurnedFittedAndMadeOnce) {
    TestSandbox sandbox;
    const std::string movie = turnedMovie(sandbox);
    ASSERT_TRUE(fakeservice::isMovie(movie));
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    fakeservice::serveThumbnails(server);
    server.serveFile("/files/1/site.mp4", movie);
    // A movie's box with its index cut away: it does not decode.
    server.serveFile("/files/2/cut.mp4", movie.substr(0, 600));
    httplib::Client c("127.0.0.1", server.port());
    c.set_read_timeout(60); // a poster's first decode under memcheck takes seconds

    // The sizes start from the shown 180 x 320, not the stored 320 x 180. In 100 x 100 the scale
    // is 0.3125 and the width 56.25 becomes 56; in 90 x 90 it is 0.28125 and 50.625 becomes 51, so
    // sizes are rounded to the nearest pixel.
    struct Case {
        const char* path;
        int width, height;
        bool jpeg;
    } cases[] = {
        {"/files/1/site.mp4_960x960_40.jpg", 180, 320, true}, // the row's address: never enlarged
        {"/files/1/site.mp4_100x100.jpg", 56, 100, true},     // fitted into the box
        {"/files/1/site.mp4_90x90_90.png", 51, 90, false},    // the address's format
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        auto answer = c.Get(k.path);
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
        auto image = decoded(answer->body);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), k.width);
        EXPECT_EQ(image->height(), k.height);
        EXPECT_EQ(ImageCodec::sniff({answer->body.begin(), answer->body.end()}) == ImageCodec::Format::jpeg, k.jpeg);
        // The samples lie at a fifth and four fifths of the height, well away from the edge in the
        // middle: rows 64 and 256 of 320. A turn the other way would swap light and dark. The
        // limits of 200 and 50 leave room for what coding and scaling do to 230 and 20.
        EXPECT_GT(brightness(*image, k.width / 2, k.height / 5), 200) << "the picture is turned as it shows";
        EXPECT_LT(brightness(*image, k.width / 2, k.height * 4 / 5), 50);
        EXPECT_EQ(server.servedFile(k.path), answer->body) << "kept for the next request";
    }

    // The parser accepts gif as an extension, but a movie's poster is not offered in it. The
    // others fail on the box, on the quality, and on a movie that cannot be decoded.
    for (const char* path : {"/files/1/site.mp4_240x240.gif", "/files/1/site.mp4_5000x100.jpg",
                             "/files/1/site.mp4_100x100_0.jpg", "/files/2/cut.mp4_960x960_40.jpg"}) {
        SCOPED_TRACE(path);
        auto answer = c.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_FALSE(server.servedFile(path));
    }
}

} // namespace

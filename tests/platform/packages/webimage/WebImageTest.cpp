// The image service over a scripted transport: memory, disk and network paths, one exchange per address, cancelling
// on view reuse, failures (not a picture, too large, never ending, bad status), the memory cost limit, the
// prefetcher, and the resize and crop helpers. Every picture from pngsuite goes through the decoder unharmed.
#include "packages/webimage/SDWebImageManager.h"
#include "packages/webimage/SDWebImagePrefetcher.h"
#include "packages/webimage/UIImage+Resize.h"
#include "packages/webimage/UIImageView+WebCache.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/ImageCodec.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>

namespace {

// Drives picture loading through a fetcher that holds every request until the test answers it, so
// the test decides when and how an exchange ends. The usual path is to start a load with record(),
// run the main loop until the request is pending, answer it with bytes, then run the loop until
// the Outcome counts a call. Each WebImage test has its own cache, downloader and manager; the
// view tests put the same fetcher into the shared downloader and take it out again. The resize
// tests need no transport and compare sizes and pixels. The PNG made here serves as a valid body.
std::vector<std::uint8_t> pngOfSize(int w, int h) {
    auto image = CGImage::create(w, h);
    return ImageCodec::encodePNG(*image);
}

// A transport the test answers by hand.
class ScriptedFetcher : public SDWebImageFetcher {
public:
    struct Pending {
        std::uint64_t id;
        SDWebImageFetchRequest request;
        Completion completion;
    };

    // Keeps the completion without calling it, so an exchange stays open until answer() or
    // cancel(). Ids start at 1 because the counter goes up first.
    std::uint64_t fetch(const SDWebImageFetchRequest& request, Completion completion) override {
        std::lock_guard lock(mutex);
        std::uint64_t id = ++nextId;
        pending.push_back({id, request, std::move(completion)});
        return id;
    }
    // Removes the exchange without calling its completion, so a later answer() for it finds
    // nothing and returns false. The id is noted even when nothing was pending under it.
    void cancel(std::uint64_t id) override {
        std::lock_guard lock(mutex);
        cancelled.push_back(id);
        std::erase_if(pending, [&](const Pending& p) { return p.id == id; });
    }
    // Answers the oldest exchange of `url`; false when there is none.
    bool answer(const std::string& url, long status, std::vector<std::uint8_t> body) {
        Completion completion;
        {
            std::lock_guard lock(mutex);
            // New requests go to the back of the list, so the first match is the oldest.
            auto it =
                std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.request.url == url; });
            if (it == pending.end())
                return false;
            // The completion is moved out before the entry is erased and called once the lock is
            // released. It may lead straight to another fetch() or cancel(), which take the same
            // mutex; std::mutex is not recursive, so calling it under the lock could hang.
            completion = std::move(it->completion);
            pending.erase(it);
        }
        SDWebImageFetchResult result;
        result.status = status;
        result.body = std::move(body);
        completion(std::move(result));
        return true;
    }
    std::size_t pendingCount() {
        std::lock_guard lock(mutex);
        return pending.size();
    }

    std::mutex mutex;
    std::vector<Pending> pending;
    std::vector<std::uint64_t> cancelled;
    std::uint64_t nextId = 0;
};

// What a caller heard. The count shows both a missing and a repeated callback. A type of none is
// the starting value and also what a network load reports, so it means something only once calls
// is 1.
struct Outcome {
    int calls = 0;
    UIImagePtr image;
    std::optional<SDWebImageError> error;
    SDImageCacheType type = SDImageCacheType::none;
};

class WebImage : public ::testing::Test {
protected:
    void SetUp() override {
        downloader.setFetcher(fetcher);
        downloader.setDownloadTimeout(30);
    }
    // Stops whatever a test left running while the fetcher, cache and manager still exist.
    void TearDown() override { downloader.cancelAllDownloads(); }

    // The callback keeps a reference to `out`, so the Outcome must live for as long as the load
    // can still report. A second call overwrites the first one's values but still raises the
    // count.
    SDWebImageManager::Completion record(Outcome& out) {
        return [&out](UIImagePtr image, const std::optional<SDWebImageError>& error, SDImageCacheType type,
                      const std::string&) {
            out.calls++;
            out.image = image;
            out.error = error;
            out.type = type;
        };
    }
    bool run(const std::function<bool()>& done) { return RunLoop::main().runUntil(done, 10); }
    // Lets queued work (decode, disk) finish and the main queue run.
    void settle() {
        // The predicate is never true, so each round ends only at its 0.01 limit. This is for
        // checking that something did not happen, where there is no condition to wait for.
        for (int i = 0; i < 50; ++i) {
            RunLoop::main().runUntil([] { return false; }, 0.01);
        }
    }

    // The order of the members matters: the cache takes its folder from the sandbox, and the
    // manager is built on the cache and the downloader. Destruction runs the other way, so the
    // manager goes first.
    TestSandbox sandbox;
    TestClock clock;
    // Shared with the downloader, so the test can answer the same requests the downloader makes.
    std::shared_ptr<ScriptedFetcher> fetcher = std::make_shared<ScriptedFetcher>();
    SDImageCache cache{sandbox.path("Library/Caches/test-images")};
    SDWebImageDownloader downloader;
    SDWebImageManager manager{cache, downloader};
    const std::string url = "http://img.test/p/a.png";
};

} // namespace

TEST_F(WebImage, NetworkThenDiskThenMemory) {
    Outcome first;
    manager.loadImageWithURL(url, record(first));
    // The request need not reach the fetcher before loadImageWithURL returns, and answer() fails
    // when nothing is pending, so wait for it first.
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));
    ASSERT_TRUE(fetcher->answer(url, 200, pngOfSize(8, 6)));
    ASSERT_TRUE(run([&] { return first.calls == 1; }));
    ASSERT_TRUE(first.image);
    // A picture from the network came from no cache, hence none.
    EXPECT_EQ(first.type, SDImageCacheType::none);
    EXPECT_EQ(first.image->size().width, 8);
    EXPECT_TRUE(cache.diskImageDataExistsWithKey(url)) << "written before the caller hears of it";
    EXPECT_NE(cache.cachePathForKey(url).find(".png"), std::string::npos);

    Outcome second;
    manager.loadImageWithURL(url, record(second));
    EXPECT_EQ(second.calls, 1) << "a memory hit answers before the call returns";
    EXPECT_EQ(second.type, SDImageCacheType::memory);

    // Only the memory copy goes; the file stays, so the third load has to come from disk.
    cache.clearMemory();
    Outcome third;
    manager.loadImageWithURL(url, record(third));
    ASSERT_TRUE(run([&] { return third.calls == 1; }));
    EXPECT_EQ(third.type, SDImageCacheType::disk);
    // Still one fetch after three loads: neither cache hit went to the network.
    EXPECT_EQ(downloader.fetchCount(), 1u);
}

TEST_F(WebImage, OneExchangePerAddressAndCancellingOneCaller) {
    Outcome a, b, c;
    auto opA = manager.loadImageWithURL(url, record(a));
    auto opB = manager.loadImageWithURL(url, record(b));
    auto opC = manager.loadImageWithURL(url, record(c));
    ASSERT_TRUE(run([&] { return downloader.activeDownloadCount() == 1 && fetcher->pendingCount() == 1; }));
    // Gives a second or third exchange time to appear before checking that there is none.
    settle();
    EXPECT_EQ(fetcher->pendingCount(), 1u);
    // Cancelling b takes away only its own callback; a and c still get the picture from the common
    // exchange.
    opB->cancel();
    ASSERT_TRUE(fetcher->answer(url, 200, pngOfSize(4, 4)));
    ASSERT_TRUE(run([&] { return a.calls == 1 && c.calls == 1; }));
    settle();
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(downloader.fetchCount(), 1u);
    EXPECT_TRUE(fetcher->cancelled.empty()) << "the exchange goes on while a caller is left";

    // Every caller gone: the exchange stops.
    cache.removeImageForKey(url);
    // The picture of the first part was just removed from the cache; otherwise this load would be
    // answered from there and no exchange would start.
    Outcome d;
    auto opD = manager.loadImageWithURL(url, record(d));
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));
    opD->cancel();
    // The loop does not run between the cancel and these checks, so the last caller's cancel must
    // reach the fetcher before it returns.
    EXPECT_EQ(fetcher->pendingCount(), 0u);
    EXPECT_EQ(fetcher->cancelled.size(), 1u);
    EXPECT_EQ(downloader.activeDownloadCount(), 0u);
}

TEST_F(WebImage, FailuresAreCleanAndStoreNothing) {
    struct Case {
        const char* name;
        long status;
        std::vector<std::uint8_t> body;
        SDWebImageErrorCode code;
    };
    std::string html = "<html>not a picture</html>";
    auto png = pngOfSize(2, 2);
    // The first half of a PNG still begins with a valid signature, so looking at the first bytes
    // is not enough to refuse it.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    // The 500 case carries a good picture to show that the status decides before the body. The 404
    // has an empty body and must report badStatus, not notAnImage.
    std::vector<Case> cases = {
        {"html body", 200, {html.begin(), html.end()}, SDWebImageErrorCode::notAnImage},
        {"empty body", 200, {}, SDWebImageErrorCode::notAnImage},
        {"cut picture", 200, truncated, SDWebImageErrorCode::notAnImage},
        {"server error", 500, png, SDWebImageErrorCode::badStatus},
        {"not found", 404, {}, SDWebImageErrorCode::badStatus},
    };
    int n = 0;
    for (auto& c : cases) {
        // A separate address for each case keeps one result from affecting the next.
        std::string address = "http://img.test/fail/" + std::to_string(n++) + ".png";
        Outcome out;
        manager.loadImageWithURL(address, record(out));
        ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; })) << c.name;
        ASSERT_TRUE(fetcher->answer(address, c.status, c.body)) << c.name;
        ASSERT_TRUE(run([&] { return out.calls == 1; })) << c.name;
        EXPECT_FALSE(out.image) << c.name;
        ASSERT_TRUE(out.error) << c.name;
        EXPECT_EQ(out.error->code, c.code) << c.name;
        EXPECT_FALSE(cache.diskImageDataExistsWithKey(address)) << c.name;
    }

    // The body is 101 bytes against a limit of 100, one too many. It is all zeros and so no
    // picture either; getting tooLarge shows that the size is judged first.
    downloader.setMaxResponseBytes(100);
    Outcome big;
    manager.loadImageWithURL(url, record(big));
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));
    ASSERT_TRUE(fetcher->answer(url, 200, std::vector<std::uint8_t>(101, 0)));
    ASSERT_TRUE(run([&] { return big.calls == 1; }));
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->code, SDWebImageErrorCode::tooLarge);

    // No answer is scripted here, yet each load must still report once. The list has an empty
    // address, two other schemes, an address without a host and one without a scheme.
    for (const char* bad : {"", "ftp://x/a.png", "file:///etc/passwd", "http://", "img.test/a.png"}) {
        Outcome out;
        manager.loadImageWithURL(bad, record(out));
        ASSERT_TRUE(run([&] { return out.calls == 1; })) << bad;
        ASSERT_TRUE(out.error) << bad;
        EXPECT_EQ(out.error->code, SDWebImageErrorCode::invalidURL) << bad;
    }
}

TEST_F(WebImage, AnAnswerThatNeverEndsTimesOutOnTheClock) {
    downloader.setDownloadTimeout(5);
    Outcome out;
    manager.loadImageWithURL(url, record(out));
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));
    // Stops 0.1 short of the limit of 5, where the load must still be waiting.
    clock.advance(4.9);
    settle();
    EXPECT_EQ(out.calls, 0);
    ASSERT_TRUE(run([&] { return out.calls == 1; })); // the loop moves the manual clock to the deadline
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, SDWebImageErrorCode::timedOut);
    EXPECT_EQ(fetcher->pendingCount(), 0u) << "the exchange was stopped";
    // A late answer after the time-out is ignored.
    EXPECT_FALSE(fetcher->answer(url, 200, pngOfSize(2, 2)));
    EXPECT_EQ(downloader.activeDownloadCount(), 0u);
}

TEST_F(WebImage, CorruptDiskFileIsDroppedAndFetchedAgain) {
    // Nothing has been stored yet, so the folder may be missing. An ofstream does not create
    // folders and fails silently, and then the checks below would pass without any corrupt file.
    std::filesystem::create_directories(cache.diskCacheDirectory());
    std::ofstream(cache.cachePathForKey(url)) << "garbage";
    // Reading the file fails to decode it and also deletes it, so afterwards the key looks as if
    // it had never been stored.
    EXPECT_FALSE(cache.imageFromDiskCacheForKey(url));
    EXPECT_FALSE(cache.diskImageDataExistsWithKey(url));
}

TEST_F(WebImage, MemoryCostLimitEvictsLeastRecentlyUsed) {
    // A 10 by 10 picture costs 10 * 10 * 4 = 400, so the limit of 1200 holds exactly three.
    cache.setMaxMemoryCost(3 * 10 * 10 * 4);
    for (int i = 0; i < 3; ++i)
        cache.storeImage(SDImageCache::decodeImageData(pngOfSize(10, 10)), nullptr, "k" + std::to_string(i), false);
    EXPECT_EQ(cache.memoryCount(), 3u);
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("k0")); // k0 becomes the most recent
    // A fourth picture would make 1600, so one must go. The lookup above made k0 recent, which
    // leaves k1 as the oldest.
    cache.storeImage(SDImageCache::decodeImageData(pngOfSize(10, 10)), nullptr, "k3", false);
    EXPECT_TRUE(cache.imageFromMemoryCacheForKey("k0"));
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("k1"));
    EXPECT_LE(cache.memoryCost(), cache.maxMemoryCost());
    // A picture larger than the whole limit is not kept in memory.
    cache.storeImage(SDImageCache::decodeImageData(pngOfSize(40, 40)), nullptr, "huge", false);
    EXPECT_FALSE(cache.imageFromMemoryCacheForKey("huge"));
}

TEST_F(WebImage, DiskFileNamesAreHashedAddresses) {
    // 32 characters of hash plus ".jpg"; the query after the question mark is not part of the
    // extension.
    EXPECT_EQ(SDImageCache::cachedFileNameForKey("http://a/b/c.jpg?x=1").size(), 32u + 4u);
    // None of these gets an extension: no dot in the last part, an extension that is too long, a
    // dot only in a folder name, and an empty last part. The name is then the bare 32 characters,
    // with no slash that could lead out of the cache folder.
    for (const char* key : {"http://a/../../etc/passwd", "http://a/b/c.verylongext", "http://a/b.d/c", "http://a/b/"}) {
        std::string name = SDImageCache::cachedFileNameForKey(key);
        EXPECT_EQ(name.find('/'), std::string::npos) << key;
        EXPECT_EQ(name.size(), 32u) << key;
    }
    EXPECT_NE(SDImageCache::cachedFileNameForKey("http://a/1.png"),
              SDImageCache::cachedFileNameForKey("http://a/2.png"));
}

TEST_F(WebImage, PngSuiteDecodesWithoutHarm) {
    const char* dir = std::getenv("QUILLORY_TESTDATA_DIR");
    // Stops the test when the variable is not set, because building a std::string from a null
    // pointer is undefined.
    ASSERT_TRUE(dir);
    int decoded = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(dir) + "/pngsuite")) {
        if (entry.path().extension() != ".png")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto image = SDImageCache::decodeImageData(bytes);
        // Files whose names start with x are the suite's broken pictures and must give null.
        // Others may fail to decode without failing the test; the count at the end makes sure that
        // enough of them did decode.
        if (entry.path().filename().string()[0] == 'x') {
            EXPECT_FALSE(image) << entry.path();
        } else if (image) {
            ++decoded;
            EXPECT_GT(SDImageCache::costForImage(*image), 0u);
        }
    }
    EXPECT_GT(decoded, 40);
}

TEST_F(WebImage, ResizeAndCrop) {
    auto image = SDImageCache::decodeImageData(pngOfSize(200, 100));
    ASSERT_TRUE(image);
    struct Case {
        SDImageScaleMode mode;
        CGSize target;
        CGSize expected;
    } cases[] = {
        {SDImageScaleMode::fill, {50, 50}, {50, 50}},
        {SDImageScaleMode::aspectFit, {50, 50}, {50, 25}},
        {SDImageScaleMode::aspectFill, {50, 50}, {50, 50}},
    };
    for (auto& c : cases) {
        auto out = sd_resizedImage(image, c.target, c.mode);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), c.expected);
    }
    // A side of zero or a null picture gives null, not an empty picture.
    EXPECT_FALSE(sd_resizedImage(image, {0, 10}));
    EXPECT_FALSE(sd_resizedImage(nullptr, {10, 10}));
    auto crop = sd_croppedImage(image, {{10, 10}, {30, 20}});
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->size(), (CGSize{30, 20}));
    // This rectangle lies wholly outside the 200 by 100 picture, so nothing is left to crop.
    EXPECT_FALSE(sd_croppedImage(image, {{500, 500}, {10, 10}}));
}

namespace {

// A checkerboard of black and white single pixels: any filter that skips pixels shows stripes, averaging gives grey.
UIImagePtr checkerboard(int w, int h) {
    CGImageRef bitmap = CGImage::create(w, h);
    cairo_surface_t* surface = bitmap->surface();
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards,
    // so that it does not go on with stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may be more than 4 * w, so rows are found by bytes before the
    // cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
    cairo_surface_mark_dirty(surface);
    return UIImage::imageWithCGImage(bitmap);
}

} // namespace

TEST_F(WebImage, DownscaleAveragesAndKeepsTheShape) {
    auto board = checkerboard(1000, 600);
    struct Case {
        CGSize target;
        CGSize expected;
    } cases[] = {
        {{300, 300}, {300, 180}},    // more than twice too large: halved, then filtered
        {{600, 600}, {600, 360}},    // less than twice
        {{2000, 2000}, {1000, 600}}, // already fits: the picture itself
    };
    for (const auto& c : cases) {
        auto out = sd_downscaledImage(board, c.target);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), c.expected) << c.target.width;
        // The unchanged board still has pure black and white pixels, so the grey check does not
        // apply to it.
        if (c.expected.width >= 1000)
            continue;
        for (CGPoint p : {CGPoint{10, 10}, CGPoint{c.expected.width / 2, c.expected.height / 2}}) {
            // Red is the top byte of pixelRGBA. Half black and half white averages to 127.5, and
            // 104 to 152 is accepted; a filter that picks single pixels would give 0 or 255.
            const int red = int(out->CGImage()->pixelRGBA(int(p.x), int(p.y)) >> 24);
            EXPECT_NEAR(red, 128, 24) << "grey, not stripes, at " << c.target.width;
        }
    }
    // Compares pointers: a picture that already fits comes back itself, not as a copy.
    EXPECT_EQ(sd_downscaledImage(board, {2000, 2000}), board);
    EXPECT_FALSE(sd_downscaledImage(board, {0, 10}));
    EXPECT_FALSE(sd_downscaledImage(nullptr, {10, 10}));
}

namespace {

// Premultiplied pixels with an alpha edge: columns left of `edge` transparent, the top half opaque, the bottom half
// of random alpha; colours random up to their alpha.
CGImageRef premultipliedFixture(int w, int h, int edge) {
    CGImageRef bitmap = CGImage::create(w, h);
    cairo_surface_t* surface = bitmap->surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(20261229);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = x < edge ? 0 : y < h / 2 ? 255 : random() % 256;
            std::uint32_t pixel = a << 24;
            // Each colour is drawn from 0 to a, which keeps the pixel premultiplied. With a = 0
            // the remainder is by 1, so a transparent pixel is zero in all channels.
            for (int shift : {16, 8, 0})
                pixel |= (random() % (a + 1)) << shift;
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = pixel;
        }
    cairo_surface_mark_dirty(surface);
    return bitmap;
}

// How much of source pixel `j` result pixel `i` covers, from `from` to `to` pixels along one side, as a fraction of
// the result pixel.
double coverage(int from, int to, int i, int j) {
    // Result pixel i covers the source from i * span to (i + 1) * span. From 37 to 19 pixels the
    // span is 37 / 19, about 1.947: result pixel 0 takes 19/37 of its value from source pixel 0
    // and 18/37 from source pixel 1, which add up to 1. Pixels that do not overlap give 0.
    const double span = double(from) / to;
    return std::max(0.0, std::min((i + 1) * span, j + 1.0) - std::max(i * span, double(j))) / span;
}

// Channel `shift` of result pixel (x, y) as the exact average of the source area it covers, with the lowest and
// highest value in that area.
struct Exact {
    // The limits start the wrong way round so that the first covered pixel sets both.
    double value = 0;
    std::uint32_t lowest = 255, highest = 0;
};

Exact exactAverage(const CGImage& source, int w2, int h2, int x, int y, int shift) {
    const unsigned char* data = cairo_image_surface_get_data(source.surface());
    const int stride = cairo_image_surface_get_stride(source.surface());
    Exact exact;
    // Integer division rounds down to the source pixel where the area begins: for x = 1 from 37 to
    // 19 that is 37 / 19 = 1.
    const int x0 = x * source.width() / w2, y0 = y * source.height() / h2; // the first pixels it covers
    // Four pixels each way are enough only while the shrink is under twice: an area less than 2
    // wide touches at most 3 source pixels. A stronger shrink would need a larger window here.
    for (int sy = y0; sy < std::min(source.height(), y0 + 4); ++sy)
        for (int sx = x0; sx < std::min(source.width(), x0 + 4); ++sx) {
            const double weight = coverage(source.width(), w2, x, sx) * coverage(source.height(), h2, y, sy);
            // Pixels in the window but outside the area must not widen the lowest and highest
            // values.
            if (weight <= 0)
                continue;
            const std::uint32_t v = (reinterpret_cast<const std::uint32_t*>(data + sy * stride)[sx] >> shift) & 0xFF;
            exact.value += weight * v;
            exact.lowest = std::min(exact.lowest, v), exact.highest = std::max(exact.highest, v);
        }
    return exact;
}

} // namespace

TEST_F(WebImage, DownscaleUnderTwiceIsTheAreaAverageWithinOne) {
    struct Case {
        int w, h, edge;
        CGSize target;
        int w2, h2;
    } cases[] = {
        {37, 23, 7, {19, 19}, 19, 12}, // just under twice both ways
        {37, 23, 7, {36, 36}, 36, 22}, // just over once
        {64, 48, 9, {33, 33}, 33, 25}, // rows of whole 16-byte runs
        {41, 5, 3, {40, 40}, 40, 5},   // across only
        {5, 41, 2, {40, 40}, 5, 40},   // down only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.w2 << "x" << c.h2);
        const CGImageRef source = premultipliedFixture(c.w, c.h, c.edge);
        const auto out = sd_downscaledImage(UIImage::imageWithCGImage(source, 1), c.target);
        ASSERT_TRUE(out && out->CGImage());
        const CGImage& result = *out->CGImage();
        ASSERT_EQ(result.width(), c.w2);
        ASSERT_EQ(result.height(), c.h2);
        const unsigned char* data = cairo_image_surface_get_data(result.surface());
        const int stride = cairo_image_surface_get_stride(result.surface());
        int worst = 0;
        for (int y = 0; y < c.h2; ++y)
            for (int x = 0; x < c.w2; ++x) {
                const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                for (int shift : {24, 16, 8, 0}) {
                    const int got = int((pixel >> shift) & 0xFF);
                    const Exact exact = exactAverage(*source, c.w2, c.h2, x, y, shift);
                    // Measures against the rounded exact average, so the scaler may be off by one
                    // step per channel but no more.
                    worst = std::max(worst, std::abs(got - int(std::lround(exact.value))));
                    // Over an area of a single value the tolerance of one is not allowed: opaque
                    // must stay 255 and clear must stay 0, or edges would show.
                    if (exact.lowest == exact.highest) { // one value throughout, opaque or clear edges included
                        EXPECT_EQ(got, int(exact.lowest)) << "channel " << shift << " at " << x << "," << y;
                    }
                    // Channels are rounded one by one, which could lift a colour above its alpha
                    // and make the pixel invalid as premultiplied. Shift 24 is the alpha itself.
                    if (shift != 24) {
                        EXPECT_LE(got, int(pixel >> 24)) << "premultiplied at " << x << "," << y;
                    }
                }
            }
        EXPECT_LE(worst, 1);
    }
}

// The view helpers use the shared manager: point its downloader at the scripted transport.
class WebImageView : public WebImage {
protected:
    // The shared cache outlives a single test, so it is emptied here; a picture left under the
    // same address would answer without any exchange.
    void SetUp() override {
        WebImage::SetUp();
        SDWebImageDownloader::sharedDownloader().setFetcher(fetcher);
        SDImageCache::sharedImageCache().clearMemory();
        SDImageCache::sharedImageCache().clearDisk();
    }
    // Cancels while the scripted fetcher is still in place, then takes it out of the shared
    // downloader, which lives on after this fixture.
    void TearDown() override {
        SDWebImageDownloader::sharedDownloader().cancelAllDownloads();
        SDWebImageDownloader::sharedDownloader().setFetcher(nullptr);
        WebImage::TearDown();
    }
};

TEST_F(WebImageView, PlaceholderThenPictureAndReuseCancelsTheOldLoad) {
    auto view = UIImageView::create();
    auto placeholder = SDImageCache::decodeImageData(pngOfSize(1, 1));
    int firstCalls = 0, secondCalls = 0;
    UIImagePtr shown;
    std::string other = "http://img.test/p/b.png";
    sd_setImageWithURL(
        view, url, placeholder,
        [&](UIImagePtr, const std::optional<SDWebImageError>&, SDImageCacheType, const std::string&) { firstCalls++; });
    // The loop has not run yet, so the placeholder is set within the call itself.
    EXPECT_EQ(view->image(), placeholder);
    // The view remembers the address while its load is under way; once the picture has arrived the
    // address is empty again.
    EXPECT_EQ(sd_imageURL(view), url);
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));

    // The cell is reused for another address before the first answer.
    sd_setImageWithURL(
        view, other, placeholder,
        [&](UIImagePtr image, const std::optional<SDWebImageError>&, SDImageCacheType, const std::string& address) {
            secondCalls++;
            shown = image;
            EXPECT_TRUE(RunLoop::isMainThread());
            EXPECT_EQ(address, other);
        });
    // One pending exchange was already there before the reuse, so the count alone would pass at
    // once; the noted cancel shows that the remaining one is new.
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1 && !fetcher->cancelled.empty(); }));
    EXPECT_FALSE(fetcher->answer(url, 200, pngOfSize(3, 3))) << "the first exchange was stopped";
    // The sizes 3 and 5 tell the two pictures apart when the view's width is checked below.
    ASSERT_TRUE(fetcher->answer(other, 200, pngOfSize(5, 5)));
    ASSERT_TRUE(run([&] { return secondCalls == 1; }));
    settle();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(view->image(), shown);
    EXPECT_EQ(view->image()->size().width, 5);
    EXPECT_EQ(sd_imageURL(view), "");

    // Explicit cancel: the view keeps its placeholder and hears nothing.
    SDImageCache::sharedImageCache().clearMemory();
    sd_setImageWithURL(view, "http://img.test/p/c.png", placeholder);
    sd_cancelCurrentImageLoad(view);
    // Gives a load that had not really been cancelled time to change the view.
    settle();
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(WebImageView, PrefetcherWarmsTheCache) {
    SDWebImagePrefetcher prefetcher(SDWebImageManager::sharedManager());
    prefetcher.setMaxConcurrentDownloads(2);
    std::vector<std::string> urls = {"http://img.test/1.png", "http://img.test/2.png", "http://img.test/3.png"};
    std::size_t finished = 0, skipped = 0;
    bool done = false;
    prefetcher.prefetchURLs(urls, {}, [&](std::size_t f, std::size_t s) {
        finished = f;
        skipped = s;
        done = true;
    });
    // With a limit of two, the third address waits until one of the first two ends.
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 2; }));
    settle();
    EXPECT_EQ(fetcher->pendingCount(), 2u) << "at most two at a time";
    ASSERT_TRUE(fetcher->answer(urls[0], 200, pngOfSize(2, 2)));
    // A failed download frees its place just as a good one does; the third exchange starts after
    // these two answers.
    ASSERT_TRUE(fetcher->answer(urls[1], 500, {}));
    ASSERT_TRUE(run([&] { return fetcher->pendingCount() == 1; }));
    ASSERT_TRUE(fetcher->answer(urls[2], 200, pngOfSize(2, 2)));
    ASSERT_TRUE(run([&] { return done; }));
    // Finished counts every address that was dealt with, failures included, and skipped counts
    // only the failures: 3 and 1 here.
    EXPECT_EQ(finished, 3u);
    EXPECT_EQ(skipped, 1u);
    EXPECT_TRUE(SDWebImageManager::sharedManager().cachedImageExistsForURL(urls[2]));
    EXPECT_FALSE(SDWebImageManager::sharedManager().cachedImageExistsForURL(urls[1]));
}

// The image service over real HTTP against the fake server: a picture and its thumbnail address fetched once and
// then served from memory and disk, a body that is no picture, a missing picture, a body past the size limit, and an
// answer that stalls for ever.
#include "app/Classes/Network/HttpFixture.h"

#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "packages/webimage/SDWebImageManager.h"
#include "uikit/drawing/ImageCodec.h"

namespace {

// The sizes passed in are how the tests tell one served picture from another after decoding; the
// bytes become a std::string because the server takes its bodies in that form.
std::string pngBytes(int w, int h) {
    auto bytes = ImageCodec::encodePNG(*CGImage::create(w, h));
    return std::string(bytes.begin(), bytes.end());
}

class ATWebImageFetcherTest : public HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        downloader.setFetcher(ATWebImageFetcher::create());
    }
    // Downloads still running are cancelled before the base fixture takes down what they talk to.
    void TearDown() override {
        downloader.cancelAllDownloads();
        HttpFixture::TearDown();
    }

    // What one load reported. The tests wait for calls to equal 1, and the other fields hold the
    // values of the latest callback.
    struct Outcome {
        int calls = 0;
        UIImagePtr image;
        std::optional<SDWebImageError> error;
        SDImageCacheType type = SDImageCacheType::none;
    };
    // The callback writes through a reference, so the Outcome must outlive the load; the tests
    // wait for the callback before theirs goes out of scope.
    std::shared_ptr<SDWebImageCombinedOperation> load(const std::string& url, Outcome& out) {
        return manager.loadImageWithURL(url, [&out](UIImagePtr image, const std::optional<SDWebImageError>& error,
                                                    SDImageCacheType type, const std::string&) {
            out.calls++;
            out.image = image;
            out.error = error;
            out.type = type;
        });
    }

    // Declared ahead of the manager, which is built from the cache and the downloader and is
    // destroyed before them.
    SDImageCache cache{sandbox.path("Library/Caches/fetcher-images")};
    SDWebImageDownloader downloader;
    SDWebImageManager manager{cache, downloader};
};

} // namespace

TEST_F(ATWebImageFetcherTest, PictureAndThumbnailOverHttp) {
    server.servePicture("/pics/a.png", pngBytes(64, 48), pngBytes(16, 12));
    std::string url = server.baseUrl() + "/pics/a.png";
    Outcome full, thumb;
    load(url, full);
    load(url + "_960x960_40.png", thumb);
    ASSERT_TRUE(waitFor([&] { return full.calls == 1 && thumb.calls == 1; }));
    ASSERT_TRUE(full.image);
    ASSERT_TRUE(thumb.image);
    EXPECT_EQ(full.image->size().width, 64);
    EXPECT_EQ(thumb.image->size().width, 16);
    EXPECT_TRUE(cache.diskImageDataExistsWithKey(url));

    // There is no wait here: type starts as none, so the check passes only if the memory hit calls
    // back before load returns.
    Outcome again;
    load(url, again);
    EXPECT_EQ(again.type, SDImageCacheType::memory);
    EXPECT_EQ(server.requestCount("/pics/a.png"), 1u);
}

TEST_F(ATWebImageFetcherTest, BadAnswersFailCleanly) {
    server.answerPath("/pics/page.png", {200, "<html>sorry</html>", "text/html", {}});
    server.answerPath("/pics/broken.png", {500, "oops", "text/plain", {}});
    // 64 KiB against the 16 KiB limit set below; the other bodies are a few bytes long, so only
    // this one can fail for its size.
    std::string big(64 * 1024, 'x');
    server.serveFile("/pics/big.png", big);
    downloader.setMaxResponseBytes(16 * 1024);
    struct Case {
        const char* path;
        SDWebImageErrorCode code;
    } cases[] = {
        {"/pics/page.png", SDWebImageErrorCode::notAnImage},
        {"/pics/broken.png", SDWebImageErrorCode::badStatus},
        {"/pics/missing.png", SDWebImageErrorCode::badStatus},
        {"/pics/big.png", SDWebImageErrorCode::tooLarge},
    };
    for (auto& c : cases) {
        Outcome out;
        load(server.baseUrl() + c.path, out);
        ASSERT_TRUE(waitFor([&] { return out.calls == 1; })) << c.path;
        ASSERT_TRUE(out.error) << c.path;
        EXPECT_EQ(out.error->code, c.code) << c.path;
        EXPECT_FALSE(cache.diskImageDataExistsWithKey(server.baseUrl() + c.path)) << c.path;
    }
}

TEST_F(ATWebImageFetcherTest, StalledAnswerTimesOut) {
    server.serveFile("/pics/slow.png", pngBytes(8, 8));
    server.stallAfter("/pics/slow.png", 10);
    downloader.setDownloadTimeout(3);
    Outcome out;
    load(server.baseUrl() + "/pics/slow.png", out);
    // The clock is moved only once the server holds the half-sent answer, so the request is known
    // to be under way; 3.5 seconds then passes the 3-second limit.
    ASSERT_TRUE(waitFor([&] { return server.heldCount("/pics/slow.png") == 1; }));
    clock.advance(3.5);
    ASSERT_TRUE(waitFor([&] { return out.calls == 1; }));
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->code, SDWebImageErrorCode::timedOut);
    server.release("/pics/slow.png");
}

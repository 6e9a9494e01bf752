// Movies from outside that lie in their boxes (tests/data/mp4, made by make-hostile.py from a plain movie of ours)
// end with a clear failure, never a picture beyond the canvas; a movie whose bytes stop coming ends at its budget.
#include "media/video/AVAsset.h"
#include "media/video/FFmpegMedia.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

std::string movie(const std::string& name) {
    return std::string(std::getenv("QUILLORY_TESTDATA_DIR")) + "/mp4/" + name;
}

// The bytes of a file, each read held back as a slow network would.
struct SlowSource : ffmedia::ByteSource {
    std::vector<char> bytes;
    explicit SlowSource(const std::string& path)
        : bytes(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {}) {}
    int read(std::int64_t offset, std::uint8_t* buffer, int size) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (offset >= std::int64_t(bytes.size()))
            return 0;
        const int n = std::min<std::int64_t>({size, 256, std::int64_t(bytes.size()) - offset});
        std::copy_n(bytes.data() + offset, n, buffer);
        return n;
    }
    std::int64_t length() override { return std::int64_t(bytes.size()); }
};

} // namespace

TEST(HostileMovies, PictureGrabsRefuseLyingBoxesWithAReason) {
    struct Case {
        const char* file;
        bool picture;
        const char* reason; // nullptr: any reason
    } cases[] = {
        {"plain-64x64.mp4", true, nullptr},
        {"declares-a-million-frames.mp4", false, "the index names more than the file"},
        {"declares-8192x8192.mp4", false, "the picture is too large"},
        // Only the parameter set lies: the decoder's own canvas limit refuses the picture.
        {"codes-8192x8192.mp4", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto asset = AVURLAsset::URLAssetWithURL("file://" + movie(c.file));
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
        for (double at : {0.1, 10.0}) {
            auto grab = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(at, 600));
            ASSERT_EQ(grab.ok(), c.picture) << (grab.ok() ? "a picture" : grab.error().localizedFailureReason);
            if (grab.ok())
                EXPECT_EQ(grab.value()->size(), CGSizeMake(64, 64));
            else if (c.reason)
                EXPECT_EQ(grab.error().localizedFailureReason, c.reason);
            else
                EXPECT_EQ(grab.error().code, AVErrorFileFailedToParse);
        }
    }
}

TEST(HostileMovies, AnOpenWhoseBytesComeTooSlowlyEndsAtItsBudget) {
    auto source = std::make_shared<SlowSource>(movie("plain-64x64.mp4"));
    ASSERT_FALSE(source->bytes.empty());
    auto opened = ffmedia::Demuxer::open(source, 0.25);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().localizedFailureReason, "the movie takes too long to read");
    EXPECT_TRUE(ffmedia::Demuxer::open(std::make_shared<SlowSource>(movie("plain-64x64.mp4")), 30)) << "in time";
}

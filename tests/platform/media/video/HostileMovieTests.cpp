// Movies from outside that lie in their boxes (tests/data/mp4, made by make-hostile.py from a plain movie of ours)
// end with a clear failure, never a picture beyond the canvas; a movie whose bytes stop coming ends at its budget.
#include "media/video/AVAsset.h"
#include "media/video/FFmpegMedia.h"
#include "media/video/Mp4SampleTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

std::string movie(const std::string& name) {
    return std::string(std::getenv("QUILLORY_TESTDATA_DIR")) + "/mp4/" + name;
}

// The bytes of a file, each read held back (by `delay`) as a slow network would.
struct SlowSource : ffmedia::ByteSource {
    std::vector<char> bytes;
    std::chrono::milliseconds delay{100};
    explicit SlowSource(const std::string& path)
        : bytes(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {}) {}
    int read(std::int64_t offset, std::uint8_t* buffer, int size) override {
        std::this_thread::sleep_for(delay);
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

// The sample tables are read before FFmpeg builds an index of them: a million samples of 100 bytes in a file of
// 1,629 bytes are refused from a file and from a source alike, before any index entry exists.
TEST(HostileMovies, SampleTablesCountingMoreThanTheFileHoldsAreRefusedBeforeTheIndex) {
    for (const auto& [file, fits] : std::vector<std::pair<const char*, bool>>{
             {"plain-64x64.mp4", true}, {"declares-a-million-frames.mp4", false}}) {
        SCOPED_TRACE(file);
        auto source = std::make_shared<SlowSource>(movie(file));
        source->delay = std::chrono::milliseconds(0);
        ASSERT_FALSE(source->bytes.empty());
        auto readAt = [&](std::int64_t offset, std::uint8_t* buffer, int size) {
            return source->read(offset, buffer, size);
        };
        EXPECT_EQ(ffmedia::sampleTablesFitTheFile(readAt, source->length()), fits);
        auto opened = ffmedia::Demuxer::open(source, 30);
        EXPECT_EQ(bool(opened), fits);
        if (!fits) {
            EXPECT_EQ(opened.error().localizedFailureReason, "the index names more than the file");
        }
    }
    // The table's count against its own box: a size table with no sizes that counts a million.
    std::vector<std::uint8_t> moov = {0,   0,   0, 44, 'm', 'o', 'o', 'v', 0,   0, 0, 36,   't',  'r', 'a',
                                      'k', 0,   0, 0,  28,  's', 't', 'b', 'l', 0, 0, 0,    20,   's', 't',
                                      's', 'z', 0, 0,  0,   0,   0,   0,   0,   0, 0, 0x0f, 0x42, 0x40};
    auto readMoov = [&](std::int64_t offset, std::uint8_t* buffer, int size) {
        const int n = static_cast<int>(std::min<std::int64_t>(size, std::int64_t(moov.size()) - offset));
        std::copy_n(moov.data() + offset, std::max(n, 0), buffer);
        return std::max(n, 0);
    };
    EXPECT_FALSE(ffmedia::sampleTablesFitTheFile(readMoov, std::int64_t(moov.size())));
    moov.back() = 0;
    moov[moov.size() - 2] = 0;
    moov[moov.size() - 3] = 0;
    EXPECT_TRUE(ffmedia::sampleTablesFitTheFile(readMoov, std::int64_t(moov.size()))) << "no samples";
}

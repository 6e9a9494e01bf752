// The video player package: the cache entry and its index, the range loader against a fake server, the preloader
// and the player on a manual clock.
#include "packages/videoplayer/VideoCacheFile.h"
#include "packages/videoplayer/VideoPlayer.h"
#include "packages/videoplayer/VideoPreloader.h"
#include "packages/videoplayer/VideoRangeLoader.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "support/MainLoopWait.h"
#include "support/ScopedUmask.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "video-fixtures/VideoFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs the disk cache, range loader, preloader and player against a local HTTP server, so that
// both the bytes returned and the requests behind them can be checked. VideoPackage owns the
// server and the cache folder; entry() opens a cache entry there and rangesAsked() turns the
// server's log into half-open ranges. StreamPlayerOnTheClock adds a manual clock and records the
// notifications of the players built by make(). Network and decoding go on in real time while the
// main loop turns, but playback time moves as a test advances the clock and calls tick().
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string feedFile(const std::string& name) {
    return readFile(std::string(QUILLORY_VIDEO_FIXTURE_DIR) + "/" + name);
}

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, while byte 256 is (1792
// + 1) & 0xff = 1. Data stored or read at a wrong offset therefore shows up in a comparison, which
// a constant fill would hide.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

using Ranges = std::vector<VideoCacheFile::Range>;

// Turns the main loop (real time, at most `seconds`) until `done`, never moving a manual clock.
bool waitKeepingTheClock(const std::function<bool()>& done, double seconds = 20) {
    // The deadline uses the steady clock, so a manual clock that stands still cannot stop the wait
    // from timing out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Sleeps only after a turn that returned false, so queued work is run without delay and an
        // idle loop does not spin.
        if (!RunLoop::main().runOnce())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct VideoPackage : ::testing::Test {
    TestSandbox sandbox;
    FakeHttpServer server;
    std::string folder;
    VideoPackage() {
        folder = sandbox.path("Documents/0/ShortVideoPlayCache");
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(server.start());
    }
    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    // A failed open is recorded as a test failure and gives null, so a test that goes on to use
    // the entry should assert on the pointer first.
    std::shared_ptr<VideoCacheFile> entry(const std::string& address) {
        auto opened = VideoCacheFile::open(folder, address);
        EXPECT_TRUE(opened);
        return opened ? opened.value() : nullptr;
    }
    // Every Range header the server received for the path, as [start, end) (end -1: open).
    Ranges rangesAsked(const std::string& path) const {
        Ranges asked;
        for (const auto& r : server.requests()) {
            if (r.path != path)
                continue;
            auto it = r.headers.find("range");
            // A request with no Range header asks for the whole body, which is written as {0, -1}.
            if (it == r.headers.end()) {
                asked.emplace_back(0, -1);
                continue;
            }
            // Skips the six characters of "bytes=". The last byte in the header is inclusive,
            // hence the + 1 below: "bytes=0-262143" becomes {0, 262144}, and "bytes=500-" becomes
            // {500, -1}.
            std::string spec = it->second.substr(6);
            auto dash = spec.find('-');
            std::int64_t start = std::stoll(spec.substr(0, dash));
            std::string last = spec.substr(dash + 1);
            asked.emplace_back(start, last.empty() ? -1 : std::stoll(last) + 1);
        }
        return asked;
    }
};

} // namespace

TEST_F(VideoPackage, CacheEntryMergesRangesKeepsThemAcrossOpensAndDropsAnIndexItCannotTrust) {
    const std::string address = "http://videos.test/a.mp4";
    const std::string bytes = pattern(1000);
    std::string dataPath;
    {
        // The inner scope matters: the entry must be released before the next block opens it, or
        // that block would get this same object back and prove nothing about what was written to
        // disk.
        auto file = entry(address);
        ASSERT_TRUE(file);
        dataPath = file->dataPath();
        EXPECT_EQ(fs::path(dataPath).filename(), VideoCacheFile::fileNameFor(address));
        EXPECT_EQ(entry(address), file) << "one object per entry in the process";
        auto put = [&](std::int64_t at, std::size_t n) {
            ASSERT_TRUE(file->write(at, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n));
        };
        put(100, 100);
        put(400, 100);
        put(150, 100); // overlaps the first
        put(500, 50);  // touches the second
        // [100, 200) and [150, 250) overlap and become [100, 250). [400, 500) and [500, 550) share
        // no byte but meet at 500, and they are joined as well.
        EXPECT_EQ(file->ranges(), (Ranges{{100, 250}, {400, 550}}));
        // Counts the cached bytes that follow an offset without a gap: 250 - 120 = 130. The end of
        // a range is exclusive, so offset 250 itself is not cached and gives 0.
        EXPECT_EQ(file->cachedFrom(120), 130);
        EXPECT_EQ(file->cachedFrom(250), 0);
        EXPECT_EQ(file->nextCachedAfter(250), 400);
        file->setLength(1000);
        std::uint8_t out[200];
        // The read asks for 200 bytes at 200, but the range ends at 250, so 50 come back and the
        // rest of the buffer is left out of the comparison.
        ASSERT_EQ(file->read(200, out, 200), 50) << "only the cached part";
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 50), bytes.substr(200, 50));
    }
    {
        auto again = entry(address);
        EXPECT_EQ(again->ranges(), (Ranges{{100, 250}, {400, 550}}));
        EXPECT_EQ(again->length(), 1000);
    }
    // One index without the expected header, one whose range runs past its own length of 1000, and
    // one whose range ends before it starts. Each must be rejected as a whole, including the
    // length it states.
    for (const std::string broken : {"garbage", "quillory-video-cache 1\nlength 1000\n0 99999\n",
                                     "quillory-video-cache 1\nlength 1000\n50 20\n"}) {
        // The index sits beside the data file, with .idx in place of the last four characters. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // entry is opened again.
        std::ofstream(dataPath.substr(0, dataPath.size() - 4) + ".idx", std::ios::trunc) << broken;
        auto reopened = entry(address);
        EXPECT_TRUE(reopened->ranges().empty()) << broken;
        EXPECT_EQ(reopened->length(), -1);
        EXPECT_EQ(fs::file_size(dataPath), 0u) << "bytes the index does not vouch for are dropped";
    }
}

TEST_F(VideoPackage, TheFolderIsTrimmedLeastRecentlyUsedFirstAndSparesOpenEntries) {
    const std::string block = pattern(1000);
    // The entry is released when the lambda returns, so the three files count as closed unless a
    // test holds them open afterwards.
    auto write = [&](const std::string& address) {
        auto file = entry(address);
        ASSERT_TRUE(file->write(0, reinterpret_cast<const std::uint8_t*>(block.data()), block.size()));
    };
    write("http://v.test/old.mp4");
    write("http://v.test/middle.mp4");
    write("http://v.test/new.mp4");
    // Sets the age through the modification time of the index file, which is what the trimming
    // order follows here. Explicit times avoid depending on how finely the file system tells three
    // quick writes apart.
    auto age = [&](const std::string& address, int secondsAgo) {
        auto idx = folder + "/" + VideoCacheFile::fileNameFor(address);
        idx = idx.substr(0, idx.size() - 4) + ".idx";
        fs::last_write_time(idx, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    };
    age("http://v.test/old.mp4", 300);
    age("http://v.test/middle.mp4", 200);
    age("http://v.test/new.mp4", 100);
    auto held = entry("http://v.test/old.mp4"); // open: spared, and now the most recent
    // Opening the entry refreshed its time, so it is made the oldest again. Now being open is the
    // one thing that can save it.
    age("http://v.test/old.mp4", 300);
    // Three entries of 1000 bytes make 3000, so one has to go to reach 2000. The oldest is held
    // open, which makes the middle one the next choice.
    VideoCacheFile::trimFolder(folder, 2000);
    auto exists = [&](const std::string& address) {
        return fs::exists(folder + "/" + VideoCacheFile::fileNameFor(address));
    };
    EXPECT_TRUE(exists("http://v.test/old.mp4")) << "open entries stay";
    EXPECT_FALSE(exists("http://v.test/middle.mp4"));
    EXPECT_TRUE(exists("http://v.test/new.mp4"));
}

TEST_F(VideoPackage, TheLoaderFetchesOnlyMissingPiecesAndReadsBackTheServedBytes) {
    const std::string bytes = pattern(700'000);
    server.serveFile("/v/a.mp4", bytes);
    auto file = entry(url("/v/a.mp4"));
    // Puts an island of cached bytes at [300000, 301000), in the middle of what would be the
    // loader's second chunk.
    ASSERT_TRUE(file->write(300'000, reinterpret_cast<const std::uint8_t*>(bytes.data()) + 300'000, 1000));
    VideoRangeLoader loader(url("/v/a.mp4"), file);
    std::string read;
    std::vector<std::uint8_t> buffer(64 * 1024);
    // The loop has no condition of its own: a read of 0 bytes marks the end of the video. A read
    // may return less than the buffer holds, so the offset moves by the count returned.
    for (std::int64_t at = 0;;) {
        auto got = loader.read(at, buffer.data(), static_cast<int>(buffer.size()));
        ASSERT_TRUE(got) << got.error().message;
        if (got.value() == 0)
            break;
        read.append(reinterpret_cast<char*>(buffer.data()), static_cast<std::size_t>(got.value()));
        at += got.value();
    }
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(loader.length(), 700'000);
    // Chunks are 262144 bytes. The second starts at 262144 and is cut short at the island at
    // 300000; fetching resumes at 301000 and runs to 301000 + 262144 = 563144; the last one stops
    // at the end of the file.
    const Ranges expected{{0, 262'144}, {262'144, 300'000}, {301'000, 563'144}, {563'144, 700'000}};
    EXPECT_EQ(loader.requested(), expected) << "chunks stop at cached bytes; nothing is fetched twice";
    // Checks the loader's own record against the requests that really reached the server.
    EXPECT_EQ(rangesAsked("/v/a.mp4"), expected);
    EXPECT_EQ(file->ranges(), (Ranges{{0, 700'000}}));
}

TEST_F(VideoPackage, ServersThatIgnoreRangesAnswer416FailOrBreakOffAreHandled) {
    const std::string bytes = pattern(10'000);
    server.serveFile("/v/whole.mp4", bytes);
    server.ignoreRanges("/v/whole.mp4");
    server.serveFile("/v/cut.mp4", bytes);
    server.cutAfter("/v/cut.mp4", 4000);
    std::vector<std::uint8_t> buffer(20'000);
    {
        VideoRangeLoader loader(url("/v/whole.mp4"), entry(url("/v/whole.mp4")));
        // The server sends all 10000 bytes although the read starts at 5000. Storing them as if
        // they began at 5000 would shift the data, so the answer has to go in from 0, leaving
        // 10000 - 5000 = 5000 bytes for this read.
        auto got = loader.read(5000, buffer.data(), 20'000);
        ASSERT_TRUE(got);
        EXPECT_EQ(got.value(), 5000) << "a whole answer is stored from 0";
        EXPECT_EQ(loader.cache()->ranges(), (Ranges{{0, 10'000}}));
        EXPECT_EQ(loader.read(10'000, buffer.data(), 10).value(), 0) << "the end";
    }
    {
        // A 416 past the end: the end.
        server.serveFile("/v/short.mp4", bytes);
        VideoRangeLoader loader(url("/v/short.mp4"), nullptr);
        // Offset 20000 lies beyond the 10000 bytes served. Either an error or a count of 0 is
        // accepted; what must not happen is a read that claims to have bytes.
        auto got = loader.read(20'000, buffer.data(), 10);
        EXPECT_TRUE(!got || got.value() == 0);
    }
    {
        VideoRangeLoader loader(url("/v/missing.mp4"), entry(url("/v/missing.mp4")));
        // The HTTP status is carried in the error, and the body of the 404 must not end up in the
        // cache as video data.
        auto got = loader.read(0, buffer.data(), 10);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().status, 404);
        EXPECT_TRUE(loader.cache()->ranges().empty());
    }
    {
        VideoRangeLoader loader(url("/v/cut.mp4"), entry(url("/v/cut.mp4")));
        // The connection ends after 4000 of 10000 bytes. The read fails although it wanted just 10
        // bytes, which had already arrived.
        EXPECT_FALSE(loader.read(0, buffer.data(), 10)) << "a broken-off answer is an error";
        EXPECT_TRUE(loader.cache()->ranges().empty()) << "and nothing of it is stored";
    }
}

// A loader held to 4,000 bytes: a declared length past it, a whole answer growing past it, and a read past it fail
// with nothing stored; a video within it reads whole.
TEST_F(VideoPackage, AVideoPastTheByteLimitFailsAndNothingOfItIsStored) {
    const std::string bytes = pattern(10'000);
    server.serveFile("/v/long.mp4", bytes);
    server.serveFile("/v/whole.mp4", bytes);
    server.ignoreRanges("/v/whole.mp4");
    server.serveFile("/v/fits.mp4", bytes.substr(0, 4000));
    std::vector<std::uint8_t> buffer(20'000);
    for (const char* path : {"/v/long.mp4", "/v/whole.mp4"}) {
        SCOPED_TRACE(path);
        VideoRangeLoader loader(url(path), entry(url(path)), 4000);
        auto got = loader.read(0, buffer.data(), 100);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().message, "the video is larger than the limit of 4000 bytes");
        EXPECT_TRUE(loader.cache()->ranges().empty());
        // 2000 bytes would fit under the limit, but the video as a whole does not, so filling its
        // beginning is refused too.
        EXPECT_FALSE(loader.fill(2000));
    }
    // The first request is cut to the limit of 4000 instead of asking for a full chunk of 262144.
    EXPECT_EQ(rangesAsked("/v/long.mp4").front(), (VideoCacheFile::Range{0, 4000})) << "no range asked past it";
    {
        // A fresh loader without a cache knows no length yet, so the refusal can rest on the
        // offset alone. The request count is taken beforehand to show that the server is not
        // contacted.
        VideoRangeLoader loader(url("/v/long.mp4"), nullptr, 4000);
        const std::size_t asked = server.requests().size();
        EXPECT_FALSE(loader.read(4000, buffer.data(), 100));
        EXPECT_EQ(server.requests().size(), asked) << "a read past the limit asks nothing";
    }
    VideoRangeLoader loader(url("/v/fits.mp4"), entry(url("/v/fits.mp4")), 4000);
    ASSERT_TRUE(loader.fill(4000));
    EXPECT_EQ(loader.cache()->ranges(), (Ranges{{0, 4000}}));
    // The file is exactly as long as the limit. Offset 4000 is refused above for the longer video,
    // but here the length is known from the fill, so the same offset is an ordinary end.
    EXPECT_EQ(loader.read(4000, buffer.data(), 10).value(), 0) << "the end, not the limit";
}

TEST_F(VideoPackage, OnlyHttpAddressesAreLoadedOrPlayed) {
    const std::size_t before = server.requests().size();
    for (const std::string address : {"", "file:///etc/passwd", "concat:http://127.0.0.1/a|http://127.0.0.1/b",
                                      "subfile,,start,0,end,10,,:/etc/passwd", "/etc/passwd", "ftp://127.0.0.1/a.mp4",
                                      "http:///etc/passwd", "data:video/mp4;base64,AAAA"}) {
        EXPECT_FALSE(VideoRangeLoader::allowedAddress(address)) << address;
        VideoRangeLoader loader(address, nullptr);
        std::uint8_t byte;
        EXPECT_FALSE(loader.read(0, &byte, 1)) << address;
        auto preloader = VideoPreloader::create();
        preloader->setCacheFolder(folder);
        preloader->start(address);
        // Checked without turning the main loop: the refusal has to take effect within start()
        // itself.
        EXPECT_FALSE(preloader->isRunning()) << address;
    }
    EXPECT_TRUE(VideoRangeLoader::allowedAddress("https://videos.test/a.mp4"));
    EXPECT_EQ(server.requests().size(), before);
    // The folder may be missing or may exist empty; both mean that no entry was written.
    EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder)) << "nothing cached for a refused address";
}

TEST_F(VideoPackage, AReadOnlyFolderLeavesTheLoaderReadingFromTheNetwork) {
    server.serveFile("/v/a.mp4", pattern(5000));
    fs::create_directories(folder);
    // Without the write right no new file can be created in the folder, so opening an entry there
    // must fail.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = VideoCacheFile::open(folder, url("/v/a.mp4"));
    // Root is not held back by permission bits, so the open may succeed for that user and the
    // check is skipped.
    if (::geteuid() != 0) {
        EXPECT_FALSE(opened);
    }
    VideoRangeLoader loader(url("/v/a.mp4"), nullptr);
    std::uint8_t buffer[100];
    // With no cache entry the bytes go straight from the network to the buffer. Of the 100 asked
    // for, 5000 - 4950 = 50 exist.
    auto got = loader.read(4950, buffer, 100);
    ASSERT_TRUE(got);
    EXPECT_EQ(got.value(), 50);
    // Gives the rights back so that the folder can be written to and cleared again.
    fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(VideoPackage, ThePreloaderFillsTheFirstBytesAndThePlayerAsksFromWhereTheyEnd) {
    const std::string clip = feedFile("feed_03.mp4");
    // The clip must be longer than the preloaded part. Otherwise the player would have nothing
    // left to request and the wait further down would run out.
    ASSERT_GT(clip.size(), 512'000u);
    server.serveFile("/v/3.mp4", clip);
    auto preloader = VideoPreloader::create();
    preloader->setCacheFolder(folder);
    preloader->setCacheSize(VideoPreloader::kDefaultCacheSize);
    preloader->start(url("/v/3.mp4"));
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return !preloader->isRunning(); }));
    EXPECT_TRUE(preloader->isFinished());
    EXPECT_EQ(rangesAsked("/v/3.mp4"), (Ranges{{0, 512'000}}));
    // Lets go of the preloader before the player opens the same address, so the player depends on
    // what was stored, not on a running download.
    preloader.reset();

    TestClock clock;
    AudioDevices::useFileBackend();
    auto player = VideoPlayer::create(url("/v/3.mp4"));
    player->setCacheFolder(folder);
    player->prepareToPlay();
    // Each check of the condition also moves the clock by one picture and ticks the player, so
    // playback goes on until a request is made.
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] {
        clock.advance(0.04);
        player->tick();
        return !player->requestedRanges().empty();
    }));
    auto asked = player->requestedRanges();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().first, 512'000) << "the preloaded bytes come from the disk";
    for (std::size_t i = 1; i < asked.size(); ++i)
        EXPECT_EQ(asked[i].first, asked[i - 1].second) << "no byte fetched twice";
    player->shutdown();
}

namespace {

struct StreamPlayerOnTheClock : VideoPackage {
    TestClock clock;
    // Stands for the observer in the notification centre; its value is not used.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> events;
    std::vector<std::pair<long long, long long>> progress;
    std::vector<int> finishes;
    StreamPlayerOnTheClock() {
        AudioDevices::useFileBackend();
        // The speaker is shared by the whole process, so sound left by an earlier test would
        // otherwise count as this test's.
        FileSpeaker::shared().clear();
    }
    std::shared_ptr<VideoPlayer> make(const std::string& path, bool loop) {
        auto player = VideoPlayer::create(url(path));
        player->setLoop(loop);
        player->setCacheFolder(folder);
        player->setScalingMode(VideoScalingMode::aspectFit);
        player->setShouldAutoplay(true);
        auto& centre = NSNotificationCenter::defaultCenter();
        for (const char* name :
             {VideoPlayerIsPreparedToPlayDidChangeNotification, VideoPlayerPlaybackStateDidChangeNotification,
              VideoPlayerLoadStateDidChangeNotification}) {
            // Passing the player limits the observer to that player's notifications. Load and
            // playback states are written out as numbers, such as "load 3", so a test can compare
            // the whole sequence, order included.
            centre.addObserver(owner, name, player, [this, name](const NSNotification& n) {
                auto p = n.object.as<VideoPlayer>();
                std::string text = name;
                if (text == VideoPlayerLoadStateDidChangeNotification)
                    text = "load " + std::to_string(p->loadState());
                else if (text == VideoPlayerPlaybackStateDidChangeNotification)
                    text = "state " + std::to_string(static_cast<int>(p->playbackState()));
                else
                    text = "prepared";
                events.push_back(text);
            });
        }
        // Both values are in milliseconds: a clip of 4 s reports a duration of 4000.
        centre.addObserver(owner, VideoPlayerPlayProgressNotification, player, [this](const NSNotification& n) {
            progress.emplace_back(n.userInfo["progress"].get<long long>(), n.userInfo["duration"].get<long long>());
        });
        centre.addObserver(owner, VideoPlayerPlaybackDidFinishNotification, player,
                           [this](const NSNotification& n) { finishes.push_back(n.userInfo["reason"].get<int>()); });
        return player;
    }
    // Moves the clock one picture interval at a time, waiting for the decoder to keep up.
    void play(const std::shared_ptr<VideoPlayer>& player, double seconds, double step = 0.04) {
        // Adding 0.04 repeatedly can end a hair below the target, which would give one step too
        // many. The small margin keeps 1.0 s at exactly 25 steps.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // A paused or finished player may never fill its buffer, so the wait also ends when it
            // is not playing. Without the wait the clock could overtake the decoder and the
            // picture counts would vary from run to run.
            waitKeepingTheClock([&] { return !player->isDecoderFilling() || !player->isPlaying(); }, 10);
            clock.advance(step);
            player->tick();
        }
    }
};

} // namespace

TEST_F(StreamPlayerOnTheClock, PlaysEveryPictureOnTheClockWithSoundLoopsAndReportsProgress) {
    server.serveFile("/v/1.mp4", feedFile("feed_01.mp4")); // 4 s at 25/s
    auto player = make("/v/1.mp4", true);
    auto view = player->view();
    player->prepareToPlay();
    ASSERT_TRUE(waitKeepingTheClock([&] { return player->isPlaying() && player->shownPictureCount() > 0; }));
    EXPECT_NEAR(player->duration(), 4.0, 0.05);
    EXPECT_EQ(player->naturalSize(), CGSizeMake(360, 640));
    EXPECT_EQ(player->loadState(), VideoLoadStatePlayable | VideoLoadStatePlaythroughOK);
    // The two load flags together make 3, so the last event must agree with the load state checked
    // above.
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "load 1", "state 1", "load 3"}));
    ASSERT_TRUE(view->layer().contents());
    EXPECT_EQ(view->layer().contentsGravity(), "resizeAspect");
    auto first = view->layer().contents();

    // 25 steps of 0.04 s show 25 pictures on top of the one already on screen, which gives 26.
    play(player, 1.0);
    EXPECT_EQ(player->shownPictureCount(), 26) << "the first picture and one per 0.04 s";
    EXPECT_NE(view->layer().contents(), first);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().second, 4000);
    EXPECT_NEAR(static_cast<double>(progress.back().first), 1000, 260);

    // 90 more steps bring the count to 26 + 90 = 116. The clip has 100 pictures, so 16 belong to
    // the second round, about 0.64 s in, and the reported progress is below 1000 again.
    play(player, 3.6);
    EXPECT_EQ(player->shownPictureCount(), 116) << "100 pictures, then the loop's first ones";
    EXPECT_LT(progress.back().first, 1000) << "the progress starts again with the loop";
    EXPECT_TRUE(finishes.empty()) << "a looping video does not finish";
    player->pause();
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::paused);
    const auto shown = player->shownPictureCount();
    // The clock still advances ten steps here, so a player that ignored the pause would show more
    // pictures.
    play(player, 0.4);
    EXPECT_EQ(player->shownPictureCount(), shown) << "paused: the picture stays";
    player->shutdown();
    // 44100 * 3 frames are three seconds of sound at 44.1 kHz, well under the 4.6 s played, which
    // leaves room for buffering.
    EXPECT_GT(player->playedSoundFrames(), 44100 * 3) << "the sound went to the audio output";
    EXPECT_FALSE(FileSpeaker::shared().segments().empty());
}

TEST_F(StreamPlayerOnTheClock, WithoutLoopingTheVideoFinishesOnceAtItsEnd) {
    server.serveFile("/v/2.mp4", feedFile("feed_02.mp4"));
    auto player = make("/v/2.mp4", false);
    player->prepareToPlay();
    ASSERT_TRUE(waitKeepingTheClock([&] { return player->shownPictureCount() > 0; }));
    // 100 pictures at 0.04 s last 4 s. Running on for another half second would reveal a second
    // finish notification or pictures beyond the end.
    play(player, 4.5);
    EXPECT_EQ(finishes, (std::vector<int>{static_cast<int>(VideoFinishReason::playbackEnded)}));
    EXPECT_EQ(player->shownPictureCount(), 100);
    EXPECT_EQ(player->playbackState(), VideoPlaybackState::stopped);
}

TEST_F(StreamPlayerOnTheClock, BodiesThatAreNotMoviesFinishWithAnErrorAndAreNotKept) {
    struct Case {
        const char* path;
        FakeHttpAnswer answer;
        bool serve; // serve the bytes as a file (ranges) rather than a fixed answer
        std::string bytes;
    };
    std::string clip = feedFile("feed_02.mp4");
    // The first three get a fixed answer: a page sent with status 200, an empty body and a 404.
    // The last is served with ranges and holds the second half of a real clip, so its bytes are
    // genuine video data that still cannot be opened.
    const Case cases[] = {
        {"/v/html.mp4", {200, "<html><body>Not here</body></html>", "text/html", {}}, false, {}},
        {"/v/empty.mp4", {200, "", "video/mp4", {}}, false, {}},
        {"/v/missing.mp4", {404, "no", "text/plain", {}}, false, {}},
        // The pictures without the index that says where they are.
        {"/v/noindex.mp4", {}, true, clip.substr(clip.size() / 2)},
    };
    for (const auto& c : cases) {
        if (c.serve)
            server.serveFile(c.path, c.bytes);
        else
            server.answerPath(c.path, c.answer);
        finishes.clear();
        // Looping is on, which shows that an error ends playback even for a video that would
        // otherwise never finish.
        auto player = make(c.path, true);
        player->prepareToPlay();
        ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return !finishes.empty(); })) << c.path;
        EXPECT_EQ(finishes, (std::vector<int>{static_cast<int>(VideoFinishReason::playbackError)})) << c.path;
        EXPECT_FALSE(player->isPreparedToPlay()) << c.path;
        EXPECT_EQ(player->shownPictureCount(), 0) << c.path;
        // The entry itself may be opened; what counts is that it holds no ranges, so a later
        // attempt does not start from bad bytes.
        auto entry = VideoCacheFile::open(folder, url(c.path));
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry.value()->ranges().empty()) << c.path;
    }
    // A playable video whose server declares it longer than a chat video may be: refused at its first piece.
    server.answerPathWith("/v/huge.mp4", [&clip](const FakeHttpRequest& request) {
        const std::string range = request.headers.count("range") ? request.headers.at("range") : "bytes=0-";
        // Clamped to the clip's size because substr throws when the start lies past the end.
        const std::size_t start = std::min<std::size_t>(std::stoull(range.substr(6)), clip.size());
        // Answers with at most 262144 bytes. Content-Range names the last byte inclusively, so a
        // first piece is "bytes 0-262143" followed by the declared total of 1073741824.
        const std::size_t end = std::min<std::size_t>(start + 262'144, clip.size());
        return FakeHttpAnswer{
            206,
            clip.substr(start, end - start),
            "video/mp4",
            {{"Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(end - 1) + "/1073741824"}}};
    });
    server.ignoreRanges("/v/huge.mp4"); // the handler cuts the pieces itself, keeping its declared length
    finishes.clear();
    auto huge = make("/v/huge.mp4", true);
    huge->prepareToPlay();
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, (std::vector<int>{static_cast<int>(VideoFinishReason::playbackError)}));
    EXPECT_EQ(huge->shownPictureCount(), 0);
    EXPECT_TRUE(VideoCacheFile::open(folder, url("/v/huge.mp4")).value()->ranges().empty());
    finishes.clear();
    auto refused = make("/v/x", true);
    auto bad = VideoPlayer::create("file:///etc/passwd");
    // This player does not come from make(), so it needs its own observer. The 9 merely marks that
    // this observer ran; the reason is not read.
    NSNotificationCenter::defaultCenter().addObserver(owner, VideoPlayerPlaybackDidFinishNotification, bad,
                                                      [this](const NSNotification&) { finishes.push_back(9); });
    bad->prepareToPlay();
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes.back(), 9);
}

TEST_F(StreamPlayerOnTheClock, AVideoCutShortPlaysWhatCameAndAStalledOneReportsItsLoadState) {
    std::string clip = feedFile("feed_03.mp4");
    server.serveFile("/v/slow.mp4", clip);
    server.throttle("/v/slow.mp4", 200'000);
    auto player = make("/v/slow.mp4", true);
    player->prepareToPlay();
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return player->shownPictureCount() > 0; }, 30));
    // The clock runs ahead of the bytes: the player waits and says so, then goes on.
    for (int i = 0; i < 40 && !(player->loadState() & VideoLoadStateStalled); ++i) {
        // Half-second steps without waiting for the decoder use up the buffer faster than the
        // throttled server refills it. At most 40 steps are made, or 20 s of playback time.
        clock.advance(0.5);
        player->tick();
    }
    EXPECT_TRUE(player->loadState() & VideoLoadStateStalled);
    ASSERT_TRUE(testsupport::turnMainLoopUntil(
        [&] {
            // Ticks without advancing the clock, so the download can catch up and the player can
            // leave the stalled state.
            player->tick();
            return (player->loadState() & VideoLoadStatePlaythroughOK) != 0;
        },
        30));
    player->shutdown();

    server.serveFile("/v/cut.mp4", clip);
    // Ends the answer before the clip is complete, so the player meets the break while it is
    // reading.
    server.cutAfter("/v/cut.mp4", 400'000);
    auto cut = make("/v/cut.mp4", true);
    // The list is shared by all players made in this test, so anything recorded for the first one
    // must go before the second starts.
    finishes.clear();
    cut->prepareToPlay();
    ASSERT_TRUE(testsupport::turnMainLoopUntil(
        [&] {
            clock.advance(0.04);
            cut->tick();
            return !finishes.empty();
        },
        30));
    EXPECT_EQ(finishes, (std::vector<int>{static_cast<int>(VideoFinishReason::playbackError)}));
}

TEST_F(StreamPlayerOnTheClock, A4KVideoIsKeptAtScreenSizeAndATenMinuteOneStartsAtOnce) {
    server.serveFile("/v/4k.mp4", feedFile("feed_4k.mp4"));
    auto player = make("/v/4k.mp4", false);
    player->prepareToPlay();
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return player->shownPictureCount() > 0; }, 30));
    // The natural size remains that of the source, while the picture on the layer is scaled down.
    // Fitted to a width of 720 with its shape kept, 3840 x 2160 comes to 720 x 405.
    EXPECT_EQ(player->naturalSize(), CGSizeMake(3840, 2160));
    auto picture = player->view()->layer().contents();
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->size().width, 720);
    EXPECT_LE(picture->size().height, 1280);
    player->shutdown();

    // Ten minutes: it starts at once and keeps only its buffer, not the whole film.
    server.serveFile("/v/long.mp4", feedFile("feed_long.mp4"));
    auto longer = make("/v/long.mp4", false);
    longer->prepareToPlay();
    // The clock stands still while the buffer fills, so none of the pictures counted below have
    // been used up by playback.
    ASSERT_TRUE(waitKeepingTheClock([&] { return longer->shownPictureCount() > 0 && !longer->isDecoderFilling(); }));
    EXPECT_NEAR(longer->duration(), 600, 1);
    EXPECT_LE(longer->bufferedPictureCount(), 3 * VideoPlayer::kMaxBufferedPictures);
    std::int64_t asked = 0;
    // An open range has an end of -1 and no known size, so it adds nothing to the sum.
    for (const auto& [start, end] : longer->requestedRanges())
        asked += (end < 0 ? 0 : end - start);
    EXPECT_LT(asked, 2 * VideoRangeLoader::kChunkBytes) << "only the start of the file was fetched";
}

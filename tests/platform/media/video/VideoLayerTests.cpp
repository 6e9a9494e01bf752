// The video layer against movies of our own: what the writer stores is what the asset reads back (lengths, sizes,
// transforms, tracks), pictures taken at a time, the address rules, broken movies from outside, the size-bounded
// export, and a player moved by the manual clock.
#include "foundation/NSNotificationCenter.h"
#include "media/audio/AudioDevices.h"
#include "media/video/AVAsset.h"
#include "media/video/AVAssetExportSession.h"
#include "media/video/AVAssetWriter.h"
#include "media/video/AVMediaSettings.h"
#include "media/video/AVPlayer.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "video-fixtures/VideoFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Movies are written by VideoFixtures::writeClip or taken from this folder, then read back through
// AVURLAsset and handed on to the image generator, the export session or the player. Files that a
// test makes go into its own sandbox. Loading, exporting and seeking finish asynchronously, so
// tests turn the main loop until a condition holds or a time limit passes. Playback is different:
// it follows a manual clock, and the player tests move that clock themselves in small steps.
const std::string kFixtures = QUILLORY_VIDEO_FIXTURE_DIR;

// Gives -1 when the file cannot be examined, so tests also use it to check that a file is absent;
// an empty file gives 0.
std::int64_t sizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the file can
// be opened by path as soon as this returns.
void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Integer division drops the fraction, so 99/100 gives 0 and 250/100 gives 2. A time without a
// positive timescale counts as 0, which also avoids dividing by zero.
std::int64_t wholeSeconds(CMTime t) {
    return t.timescale > 0 ? t.value / t.timescale : 0;
}

struct VideoLayer : ::testing::Test {
    TestSandbox sandbox;
    std::string path(const std::string& name) { return sandbox.path(name); }
};

} // namespace

TEST_F(VideoLayer, WrittenMovieReadsBackWithItsTracksSizeTransformAndLength) {
    VideoClipSpec spec;
    spec.seconds = 2;
    // A quarter turn: a point (x, y) goes to (720 - y, x), so the far corner (1280, 720) lands on
    // (0, 1280). The shift by 720 brings the turned picture back to non-negative coordinates.
    spec.transform = CGAffineTransformMake(0, 1, -1, 0, 720, 0);
    const auto file = path("turned.mp4");
    ASSERT_TRUE(VideoFixtures::writeClip(file, spec));

    auto asset = AVURLAsset::URLAssetWithURL("file://" + file);
    ASSERT_TRUE(asset->isReadable());
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 2.0, 0.001);
    auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
    auto sound = asset->tracksWithMediaType(AVMediaTypeAudio);
    // Both counts are asserted because the checks below index the first track of each kind.
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(sound.size(), 1u);
    // The stored size stays as coded, before the turn; only the display size has the transform
    // applied, which swaps the sides.
    EXPECT_EQ(video[0]->naturalSize, CGSizeMake(1280, 720));
    EXPECT_EQ(video[0]->preferredTransform, CGAffineTransformMake(0, 1, -1, 0, 720, 0));
    EXPECT_EQ(AVAssetTrackDisplaySize(*video[0]), CGSizeMake(720, 1280));
    EXPECT_NEAR(video[0]->nominalFrameRate, 15, 0.5);
    EXPECT_EQ(sound[0]->sampleRate, 44100);
    EXPECT_EQ(sound[0]->channelCount, 1);
    EXPECT_EQ(asset->fileSize(), sizeOf(file));
}

TEST_F(VideoLayer, ThePictureDecidesTheLengthToTheHundredthOfASecond) {
    struct Case {
        double seconds;
        std::int64_t whole;
    } cases[] = {{0.99, 0}, {1.00, 1}, {2.50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        VideoClipSpec spec;
        spec.width = 64;
        spec.height = 48;
        // At 100 pictures a second one picture lasts 0.01 s, so 0.99 s is 99 pictures and 1.00 s
        // is 100. The tolerance of 0.002 s is smaller than one picture, so a clip one picture too
        // long or too short fails.
        spec.frameRate = 100;
        spec.seconds = c.seconds;
        const auto file = path("len.mp4");
        ASSERT_TRUE(VideoFixtures::writeClip(file, spec));
        auto asset = AVURLAsset::URLAssetWithURL(file);
        EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), c.seconds, 0.002);
        // A length even slightly over would turn 0.99 s into a whole second, and one slightly
        // under would turn 1.00 s into none.
        EXPECT_EQ(wholeSeconds(asset->duration()), c.whole);
    }
}

TEST_F(VideoLayer, WriterRefusesWhatItCannotWriteAndCancellingDeletesTheFile) {
    // A folder that cannot take the file: the writer is not made.
    std::filesystem::create_directories(path("locked"));
    // Mode 0500 lets the owner list and enter the folder but not create files in it. The write
    // permission comes back right after the attempt, before any check.
    chmod(path("locked").c_str(), 0500);
    auto refused = AVAssetWriter::assetWriterWithURL(path("locked/a.mp4"), AVFileTypeMPEG4);
    chmod(path("locked").c_str(), 0700);
    if (geteuid() != 0) { // root writes anywhere
        EXPECT_FALSE(refused);
    }
    EXPECT_FALSE(AVAssetWriter::assetWriterWithURL("https://example.com/a.mp4", AVFileTypeMPEG4));

    auto writer = AVAssetWriter::assetWriterWithURL(path("c.mp4"), AVFileTypeMPEG4).value();
    auto input = AVAssetWriterInput::assetWriterInputWithMediaType(AVMediaTypeVideo, {{AVVideoCodecKey, "jpeg"}},
                                                                   CMVideoFormatDescriptionCreate(64, 48));
    EXPECT_FALSE(writer->canAddInput(input)) << "only H.264 is written";
    // This input has no settings, just a format description that gives the size, and it is the one
    // the writer takes.
    input = AVAssetWriterInput::assetWriterInputWithMediaType(AVMediaTypeVideo, nullptr,
                                                              CMVideoFormatDescriptionCreate(64, 48));
    writer->addInput(input);
    ASSERT_TRUE(writer->startWriting());
    EXPECT_FALSE(input->isReadyForMoreMediaData()) << "not before the session starts";
    // A picture before the session start is a caller's fault: the writer fails with it.
    auto picture = CMSampleBufferCreateForImage(CVPixelBuffer::create(64, 48), kCMTimeZero);
    // startWriting alone is not enough to take samples: the session has to be started too. The
    // refused append also moves the writer to failed and leaves an error behind.
    EXPECT_FALSE(input->appendSampleBuffer(picture));
    EXPECT_EQ(writer->status(), AVAssetWriterStatus::failed);
    ASSERT_TRUE(writer->error());
    // Cancelling comes after the failure, so this checks that a writer which has already failed
    // still ends with no file on disk.
    writer->cancelWriting();
    EXPECT_EQ(sizeOf(path("c.mp4")), -1) << "a cancelled writer leaves no file";
}

TEST_F(VideoLayer, PictureAtATimeIsUprightWhenTheTransformIsAppliedAndBrokenMoviesFailCleanly) {
    const auto portrait = kFixtures + "/portrait_720x1280.mp4";
    auto asset = AVURLAsset::URLAssetWithURL(portrait);
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    generator->appliesPreferredTrackTransform = true;
    // With no tolerance either way, the grab has to find the picture on screen at the requested
    // time, not a convenient one nearby.
    generator->requestedTimeToleranceBefore = kCMTimeZero;
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    CMTime actual = kCMTimeInvalid;
    auto first = generator->copyCGImageAtTime(CMTimeMake(0, 600), &actual);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.value()->size(), CGSizeMake(720, 1280));
    EXPECT_EQ(CMTimeGetSeconds(actual), 0);
    auto later = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(2.5, 600), &actual);
    ASSERT_TRUE(later);
    // A time between two pictures gets the earlier one. At 15 pictures a second, 2.5 s falls
    // between picture 37 (2.467 s) and picture 38 (2.533 s), so the actual time may lie up to one
    // picture before the request but not after it.
    EXPECT_NEAR(CMTimeGetSeconds(actual), 2.5, 1.0 / 15 + 1e-3);
    EXPECT_LE(CMTimeGetSeconds(actual), 2.5);
    generator->appliesPreferredTrackTransform = false;
    // The same movie without its transform comes out lying on its side, which shows that the
    // pictures are stored 1280 wide.
    EXPECT_EQ(generator->copyCGImageAtTime(kCMTimeZero).value()->size(), CGSizeMake(1280, 720));

    // A peer's movie cut short, or bytes that are no movie at all, give errors.
    auto bytes = bytesOf(portrait);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    } cases[] = {{"half.mp4", {bytes.begin(), bytes.begin() + bytes.size() / 2}},
                 {"head.mp4", {bytes.begin(), bytes.begin() + 200}},
                 {"noise.mp4", std::vector<char>(5000, '\x5a')},
                 {"empty.mp4", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), c.bytes);
        auto broken = AVURLAsset::URLAssetWithURL(path(c.name));
        auto grab = AVAssetImageGenerator::assetImageGeneratorWithAsset(broken)->copyCGImageAtTime(kCMTimeZero);
        // How much of a cut movie can be read depends on where its index lies, so three outcomes
        // pass: an asset that is not readable, a grab that returns an error, or a grab with a real
        // picture. A success holding a null picture does not.
        EXPECT_TRUE(!broken->isReadable() || !grab || grab.value());
        if (!broken->isReadable()) {
            // An asset that says it is not readable must not hand out a picture all the same.
            EXPECT_FALSE(grab);
        }
    }
}

TEST_F(VideoLayer, OnlyLocalFilesAndWebAddressesAreOpened) {
    const auto real = kFixtures + "/camera_back.mp4";
    // Two kinds of refusal, told apart by code. Other schemes, a file address naming another host
    // and a relative path break the address rules. /dev/zero and the missing file are well-formed
    // absolute paths, so they get past those rules and are reported as not found.
    struct Case {
        std::string url;
        long code;
    } cases[] = {
        {"concat:" + real + "|" + real, AVErrorURLNotAllowed},
        {"subfile,,start,0,end,0,,:" + real, AVErrorURLNotAllowed},
        {"pipe:0", AVErrorURLNotAllowed},
        {"data:video/mp4;base64,AAAA", AVErrorURLNotAllowed},
        {"ftp://127.0.0.1/a.mp4", AVErrorURLNotAllowed},
        {"file://otherhost" + real, AVErrorURLNotAllowed},
        {"relative/a.mp4", AVErrorURLNotAllowed},
        {"/dev/zero", AVErrorFileNotFound},
        {path("missing.mp4"), AVErrorFileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto asset = AVURLAsset::URLAssetWithURL(c.url);
        // Asserted first because the next line dereferences the error.
        ASSERT_FALSE(asset->isReadable());
        EXPECT_EQ(asset->error()->code, c.code);
    }
    // A file address may leave its host empty or name localhost; otherhost in the table above
    // shows that other hosts are refused.
    EXPECT_TRUE(AVURLAsset::URLAssetWithURL("file://" + real)->isReadable());
    EXPECT_TRUE(AVURLAsset::URLAssetWithURL("file://localhost" + real)->isReadable());
    // A web address goes to the network (nothing listens on this port): refused by the peer, not by the rules.
    auto web = AVURLAsset::URLAssetWithURL("http://127.0.0.1:9/clip.mp4");
    ASSERT_FALSE(web->isReadable());
    EXPECT_NE(web->error()->code, AVErrorURLNotAllowed);
}

TEST_F(VideoLayer, ExportWithALengthLimitIsNeverLargerAndKeepsTheTurnedPicture) {
    const auto source = kFixtures + "/portrait_720x1280.mp4";
    const auto limit = sizeOf(source);
    auto asset = AVURLAsset::URLAssetWithURL(source);
    // Runs one export to its end and returns the session, whether it completed or failed, so the
    // caller has to look at its status.
    auto exportTo = [&](const std::string& out, std::int64_t bytes) {
        auto session = AVAssetExportSession::exportSessionWithAsset(asset, AVAssetExportPresetMediumQuality);
        session->outputURL = "file://" + out;
        session->outputFileType = AVFileTypeMPEG4;
        session->shouldOptimizeForNetworkUse = true;
        session->fileLengthLimit = bytes;
        // The handler sets this flag and the loop below polls it; being atomic, it may be set from
        // another thread.
        std::atomic<bool> done{false};
        session->exportAsynchronouslyWithCompletionHandler([&done] { done = true; });
        EXPECT_TRUE(testsupport::turnMainLoopUntil([&] { return done.load(); }, 120));
        return session;
    };
    auto ok = exportTo(path("small.mp4"), limit);
    ASSERT_EQ(ok->status(), AVAssetExportSessionStatus::completed)
        << (ok->error() ? ok->error()->localizedFailureReason : "not finished");
    EXPECT_LE(sizeOf(path("small.mp4")), limit);
    auto result = AVURLAsset::URLAssetWithURL(path("small.mp4"));
    EXPECT_NEAR(CMTimeGetSeconds(result->duration()), 10, 0.1);
    auto track = result->tracksWithMediaType(AVMediaTypeVideo).at(0);
    // The 1280x720 picture is scaled by 0.75 before the turn, and the transform is carried over,
    // so the result is still shown upright at 540x960.
    EXPECT_EQ(track->naturalSize, CGSizeMake(960, 540));
    EXPECT_EQ(AVAssetTrackDisplaySize(*track), CGSizeMake(540, 960));
    EXPECT_EQ(result->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
    // Optimised for the network: the index comes before the media data.
    auto bytes = bytesOf(path("small.mp4"));
    std::string text(bytes.begin(), bytes.end());
    // find gives the largest possible position when a name is absent, so a file without moov fails
    // this too.
    EXPECT_LT(text.find("moov"), text.find("mdat"));

    // For ten seconds, 20000 bytes leave 16000 bits a second for picture and sound together. The
    // export has to fail with the limit's own error and leave no file behind.
    auto tooSmall = exportTo(path("tiny.mp4"), 20000);
    EXPECT_EQ(tooSmall->status(), AVAssetExportSessionStatus::failed);
    EXPECT_EQ(tooSmall->error()->code, AVErrorFileLengthLimit);
    EXPECT_EQ(sizeOf(path("tiny.mp4")), -1);
    // small.mp4 is still there from the first export, which is what this run must not replace.
    auto existing = exportTo(path("small.mp4"), 0);
    EXPECT_EQ(existing->status(), AVAssetExportSessionStatus::failed) << "an existing output is not overwritten";
    EXPECT_FALSE(AVAssetExportSession::exportSessionWithAsset(asset, "NoSuchPreset"));
}

// Adds a clock that moves only when told to and a speaker that keeps what is played as segments.
// The speaker is shared between tests, so it is cleared here; otherwise the first segment heard
// could belong to an earlier test.
struct PlayerOnTheClock : VideoLayer {
    TestClock clock;
    PlayerOnTheClock() {
        AudioDevices::useFileBackend();
        FileSpeaker::shared().clear();
    }
    // Waits in real time, up to 20 seconds, for loading or seeking to finish. It does not advance
    // the clock, so the playing position is not moved on by the wait.
    bool settle(const std::function<bool()>& done) { return testsupport::turnMainLoopUntil(done, 20); }
    // Moves the clock in steps of 1/60 s with one turn of the main loop after each, so timers and
    // observers run as they would frame by frame. The last step is cut to what is left; 0.5 s
    // takes 30 steps. The 1e-9 keeps rounding in the sum from adding a tiny extra step.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            clock.advance(std::min(1.0 / 60, seconds - t));
            RunLoop::main().runUntil([] { return false; }, 0.0);
        }
    }
};

TEST_F(PlayerOnTheClock, PlaysOnTheClockIntoItsLayerLoopsFromTheEndAndIsHeard) {
    VideoClipSpec spec;
    spec.seconds = 2;
    spec.transform = CGAffineTransformMake(0, 1, -1, 0, 720, 0);
    const auto file = path("play.mp4");
    ASSERT_TRUE(VideoFixtures::writeClip(file, spec));

    auto owner = std::make_shared<int>(0);
    auto item = AVPlayerItem::playerItemWithURL(file);
    std::vector<std::string> itemKeys;
    for (const char* key : {"status", "playbackLikelyToKeepUp"})
        item->addObserver(owner, key, [&itemKeys, key] { itemKeys.push_back(key); });
    auto player = AVPlayer::playerWithPlayerItem(item);
    // With no action at the end the player neither pauses nor moves to another item, which lets
    // the seek further down resume playback without a second play().
    player->actionAtItemEnd = AVPlayerActionAtItemEnd::none;
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    ASSERT_TRUE(settle([&] { return item->status() == AVPlayerItemStatus::readyToPlay && item->isSoundReady(); }));
    // Each key is reported once, and status comes last, so an observer of status runs after
    // playbackLikelyToKeepUp has been reported.
    EXPECT_EQ(itemKeys, (std::vector<std::string>{"playbackLikelyToKeepUp", "status"}));
    EXPECT_EQ(item->presentationSize(), CGSizeMake(720, 1280));
    ASSERT_TRUE(layer->isReadyForDisplay()) << "the first picture shows before playing";
    EXPECT_EQ(layer->contents()->size(), CGSizeMake(720, 1280));

    int ticks = 0, ends = 0;
    player->addPeriodicTimeObserverForInterval(CMTimeMake(1, 2), nullptr, [&ticks](CMTime) { ++ticks; });
    NSNotificationCenter::defaultCenter().addObserver(owner, AVPlayerItemDidPlayToEndTimeNotification, item,
                                                      [&ends](const NSNotification&) { ++ends; });
    player->play();
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatus::playing);
    // Keeps the first picture, so the comparison after one second is against what the layer showed
    // before playing.
    auto before = layer->contents();
    advance(1.0);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), 1.0, 1e-6);
    EXPECT_NE(layer->contents(), before) << "the picture moved on";
    // The clock has now moved 2.5 s over a 2 s movie: the end is passed once, and the position
    // stays at 2 s instead of running on.
    advance(1.5);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), 2.0, 1e-3) << "stays at the end";
    // Half-second marks over 2 s are 0.5, 1.0, 1.5 and 2.0, so at least four ticks are due; more
    // are allowed.
    EXPECT_GE(ticks, 4);
    bool sought = false;
    player->seekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero, [&sought](bool finished) { sought = finished; });
    // The seek has to report that it finished before the clock moves again, or the 0.5 s below
    // would not be counted from zero.
    ASSERT_TRUE(settle([&] { return sought; }));
    advance(0.5);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), 0.5, 1e-6) << "plays again from the start";
    player->pause();
    auto heard = FileSpeaker::shared().segments();
    ASSERT_FALSE(heard.empty());
    // The first segment belongs to the first pass: it carries the movie's path as its label and
    // lasts the full 2 s, not the 0.5 s played after the seek.
    EXPECT_EQ(heard.front().label, file);
    EXPECT_NEAR(heard.front().duration(), 2.0, 0.05);
}

TEST_F(PlayerOnTheClock, AnItemThatDoesNotOpenFailsAndAReplacedItemIsNotHeardFrom) {
    auto owner = std::make_shared<int>(0);
    auto bad = AVPlayerItem::playerItemWithURL("concat:/a|/b");
    auto player = AVPlayer::playerWithPlayerItem(bad);
    ASSERT_TRUE(settle([&] { return bad->status() == AVPlayerItemStatus::failed; }));
    EXPECT_EQ(bad->error()->code, AVErrorURLNotAllowed);
    player->play();
    // Playing a failed item does not raise an error; the player keeps the wish to play and waits.
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatus::waitingToPlayAtSpecifiedRate);

    int changes = 0;
    player->addObserver(owner, "currentItem", [&changes] { ++changes; });
    auto good = AVPlayerItem::playerItemWithURL(kFixtures + "/camera_back.mp4");
    player->replaceCurrentItemWithPlayerItem(good);
    // Setting the same item a second time is not a change, so the observer is told once.
    player->replaceCurrentItemWithPlayerItem(good);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(settle([&] { return good->status() == AVPlayerItemStatus::readyToPlay; }));
    // No second play() is needed: the request made while the failed item was current carries over
    // to its replacement once that is ready.
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatus::playing);
    player->setMuted(true);
    EXPECT_TRUE(player->isMuted());
}

// The dlib face judge: the frame's luma and light, its measures on the drawn face in every pose, the whole action
// sequence over the front camera's movie of it, its quality codes from measures fed in (detection skipped), and a
// missing model.
#include "foundation/RunLoop.h"
#include "kits/faceliveness/FaceLivenessDlib.h"
#include "media/capture/AVCaptureSession.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "video-fixtures/FaceFixtures.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace {

const std::string kFixtures = QUILLORY_VIDEO_FIXTURE_DIR;

bool modelPresent() {
    return std::filesystem::exists(DlibFaceJudge::defaultModelPath());
}

// A loaded judge for the whole file: the model takes a second to read.
DlibFaceJudge& loadedJudge() {
    static DlibFaceJudge judge;
    static const bool loaded = judge.loadModels();
    EXPECT_TRUE(loaded) << judge.loadError();
    return judge;
}

struct Frames : AVCaptureVideoDataOutputSampleBufferDelegate {
    std::mutex mutex;
    std::vector<UIImagePtr> images;
    void captureOutputDidOutputSampleBuffer(AVCaptureOutput&, const CMSampleBufferRef& buffer,
                                            AVCaptureConnection& connection) override {
        auto image = CMSampleBufferCopyImage(buffer, &connection, 480, 640);
        std::lock_guard lock(mutex);
        images.push_back(image);
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return images.size();
    }
};

// One pass of the face movie as the face screen's camera gives it (portrait, mirrored, at most 480 x 640).
std::shared_ptr<Frames> movieFrames() {
    TestClock clock;
    auto settings = AVCaptureDevice::settings();
    AVCaptureDevice::configure({kFixtures + "/camera_back.mp4", kFixtures + "/" + FaceFixtures::kMovieName, true, 16});
    auto session = AVCaptureSession::create();
    for (const auto& d : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo))
        if (d->position() == AVCaptureDevicePosition::front)
            session->addInput(AVCaptureDeviceInput::deviceInputWithDevice(d).value());
    auto frames = std::make_shared<Frames>();
    auto output = AVCaptureVideoDataOutput::create();
    output->setSampleBufferDelegate(frames, dispatch_queue_create("test.face.frames"));
    session->addOutput(output);
    auto connection = output->connectionWithMediaType(AVMediaTypeVideo);
    connection->videoOrientation = AVCaptureVideoOrientation::portrait;
    connection->videoMirrored = true;
    session->startRunning();
    double length = 0;
    for (const auto& step : FaceFixtures::steps())
        length += step.seconds;
    const auto wanted = static_cast<std::size_t>(length * FaceFixtures::kFrameRate);
    for (int i = 0; i < 2000 && frames->count() < wanted; ++i) {
        clock.advance(1.0 / 60);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        testsupport::turnMainLoopUntil([&] { return frames->count() * 4 >= static_cast<std::size_t>(i); }, 0.05);
    }
    session->stopRunning();
    RunLoop::main().runUntil([] { return false; }, 0.0);
    AVCaptureDevice::configure(settings);
    return frames;
}

} // namespace

TEST(DlibFaceJudge, TheFramesLumaIsEveryPixelsWeightedSumAndItsLightTheMeanOfEvery4thPixel) {
    // Widths around the converter's 16-pixel blocks, in surfaces whose rows are padded (cairo's stride).
    for (const int width : {1, 15, 16, 17, 40}) {
        SCOPED_TRACE(width);
        const int height = 3;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = 0xFF000000u | seed >> 8;
            }
        cairo_surface_mark_dirty(surface);
        const auto frame = UIImage::imageWithCGImage(CGImage::createFromSurface(surface), 1);
        std::vector<std::uint8_t> grey;
        const GrayPicture picture = faceFrameLuma(*frame, grey);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                const unsigned r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
                wrong += picture.data[y * picture.stride + x] != (r * 77 + g * 150 + b * 29) >> 8;
            }
        EXPECT_EQ(wrong, 0);
        cairo_surface_destroy(surface);
    }

    // A 10 x 9 picture whose pixel is x + 10 y: the mean of the pixels at every 4th column and row from the
    // area's clamped origin.
    std::vector<std::uint8_t> ramp(10 * 9);
    for (int i = 0; i < 90; ++i)
        ramp[i] = static_cast<std::uint8_t>(i);
    const GrayPicture picture{ramp.data(), 10, 9, 10};
    const struct {
        const char* what;
        CGRect area;
        double mean;
    } areas[] = {
        {"whole", CGRectMake(0, 0, 10, 9), 44.0},                      // x 0 4 8, y 0 4 8
        {"inside, not a multiple of 4", CGRectMake(1, 2, 6, 5), 43.0}, // x 1 5, y 2 6
        {"over the edge", CGRectMake(7, 6, 20, 20), 67.0},             // x 7, y 6
        {"outside", CGRectMake(20, 20, 5, 5), 0.0},
    };
    for (const auto& a : areas)
        EXPECT_DOUBLE_EQ(faceMeanLuma(picture, a.area), a.mean) << a.what;
}

TEST(DlibFaceJudge, TheDrawnFacesMeasuresFollowItsPose) {
    if (!modelPresent())
        GTEST_SKIP() << "dlib's model (libdlib-data) is not installed";
    auto& judge = loadedJudge();
    auto measure = [&](const FacePose& pose) {
        const auto luma = FaceFixtures::portraitLuma(pose, 480, 640);
        auto m = judge.measureFace({luma.data(), 480, 640, 480});
        EXPECT_TRUE(m) << "the drawn face is found";
        return m.value_or(FaceMeasures{});
    };
    const FaceMeasures neutral = measure({});
    EXPECT_GT(neutral.box.size.width, 180);
    EXPECT_NEAR(CGRectGetMidX(neutral.box), 240, 30);
    EXPECT_LT(std::abs(neutral.yaw), DlibFaceJudge::kFrontal);
    EXPECT_LT(neutral.mouthAspect, DlibFaceJudge::kMouthClosed);
    EXPECT_GT(neutral.sharpness, DlibFaceJudge::kMinSharpness);
    EXPECT_GT(neutral.luma, 60);

    const FaceMeasures blink = measure({0, 0, 0.05, 0});
    EXPECT_LT(blink.eyeAspect, DlibFaceJudge::kBlinkRatio * neutral.eyeAspect);
    EXPECT_GT(measure({0, 0, 1, 1}).mouthAspect, DlibFaceJudge::kMouthOpen);
    EXPECT_GT(measure({0.6, 0, 1, 0}).yaw, DlibFaceJudge::kTurn);
    EXPECT_LT(measure({-0.6, 0, 1, 0}).yaw, -DlibFaceJudge::kTurn);
    EXPECT_LT(measure({0, -0.6, 1, 0}).pitch, neutral.pitch - DlibFaceJudge::kNod);
    EXPECT_GT(measure({0, 0.6, 1, 0}).pitch, neutral.pitch + DlibFaceJudge::kNod);

    // A grey picture holds no face.
    const std::vector<std::uint8_t> blank(480 * 640, 128);
    EXPECT_FALSE(judge.measureFace({blank.data(), 480, 640, 480}));
}

TEST(DlibFaceJudge, TheKitPassesEveryActionOnTheCamerasFramesOfTheFaceMovieAndAStillFaceNone) {
    if (!modelPresent())
        GTEST_SKIP() << "dlib's model (libdlib-data) is not installed";
    auto frames = movieFrames();
    ASSERT_GT(frames->images.size(), 100u);
    ASSERT_TRUE(frames->images.front());
    EXPECT_EQ(frames->images.front()->size().height, 640);

    TestClock clock; // the condition time-out does not run out while frames are fed
    auto& config = FaceLivenessConfig::shared();
    config.illumination = 40;
    config.minFaceSize = 200;
    config.setJudge(std::make_shared<DlibFaceJudge>());
    ASSERT_EQ(config.loadModels(), 0);
    auto& kit = FaceLivenessAction::shared();
    // The face screen's rectangles on a 375 x 667 screen.
    const CGRect preview = CGRectMake(0, 118.75, 375, 375), detect = CGRectMake(56.25, 100.05, 262.5, 466.9);
    auto run = [&](const std::vector<UIImagePtr>& images, std::vector<int> actions, int passes) {
        kit.setActionList(actions, true, static_cast<long long>(actions.size()));
        kit.start();
        std::vector<unsigned> codes;
        for (int pass = 0; pass < passes; ++pass)
            for (const auto& image : images) {
                // The kit's queue writes the answer and then, as its last touch of this frame's locals, the flag.
                unsigned answer = 0;
                std::atomic<bool> done{false};
                kit.checkFrame(image, preview, detect,
                               [&answer, &done](unsigned code, const std::vector<FaceLivenessCrop>& crops) {
                                   answer = code == 0 && crops.empty() ? 1000 : code;
                                   done.store(true, std::memory_order_release);
                               });
                while (!done.load(std::memory_order_acquire))
                    std::this_thread::yield();
                codes.push_back(answer);
                if (codes.back() == 0)
                    return codes;
            }
        return codes;
    };
    const auto codes = run(frames->images, {0, 1, 2, 3, 4, 5, 6}, 2);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), 0u) << "the sequence passed with a crop";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 27u), 7);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 6u), 0) << "the face is found in every frame";

    // The movie's still frames pass no action.
    std::vector<UIImagePtr> still;
    for (std::size_t i = 0; i < frames->images.size(); ++i)
        if (std::string(FaceFixtures::stepAt(i / FaceFixtures::kFrameRate).name) == "neutral")
            still.push_back(frames->images[i]);
    ASSERT_GT(still.size(), 50u);
    for (int action = 0; action <= 6; ++action) {
        const auto stillCodes = run(still, {action}, 1);
        EXPECT_EQ(std::count(stillCodes.begin(), stillCodes.end(), 27u), 0) << "action " << action;
    }
    config.setJudge(nullptr);
}

TEST(DlibFaceJudge, QualityCodesAndActionsFromMeasuresFedIn) {
    auto& config = FaceLivenessConfig::shared();
    config.illumination = 40;
    config.minFaceSize = 200;
    DlibFaceJudge judge("/nonexistent/model.dat"); // nothing is detected: the measures are given
    const CGSize frame = CGSizeMake(480, 640);
    const CGRect area = FaceLivenessAction::detectAreaInFrame(CGRectMake(0, 118.75, 375, 375),
                                                              CGRectMake(56.25, 100.05, 262.5, 466.9), frame);
    EXPECT_NEAR(area.origin.x, 72, 0.01);
    EXPECT_NEAR(area.size.width, 336, 0.01);
    EXPECT_NEAR(area.origin.y, 56.06, 0.01);
    EXPECT_NEAR(CGRectGetMaxY(area), 640, 0.01) << "clamped to the frame";

    FaceMeasures good;
    good.box = CGRectMake(130, 180, 220, 220);
    good.eyeAspect = 0.3;
    good.mouthAspect = 0.1;
    good.luma = 150;
    good.sharpness = 6;
    const struct {
        const char* what;
        std::optional<FaceMeasures> face;
        double frameLuma;
        unsigned code;
    } quality[] = {
        {"good", good, 120, 20},
        {"no face", std::nullopt, 120, 6},
        {"dark frame", std::nullopt, 30, 5},
        {"dark face",
         [&] {
             auto m = good;
             m.luma = 20;
             return m;
         }(),
         120, 5},
        {"too close",
         [&] {
             auto m = good;
             m.box = CGRectMake(10, 100, 450, 450);
             return m;
         }(),
         120, 17},
        {"too far",
         [&] {
             auto m = good;
             m.box = CGRectMake(200, 250, 120, 120);
             return m;
         }(),
         120, 18},
        {"outside",
         [&] {
             auto m = good;
             m.box = CGRectMake(-60, 200, 220, 220);
             return m;
         }(),
         120, 19},
        {"blurred",
         [&] {
             auto m = good;
             m.sharpness = 0.5;
             return m;
         }(),
         120, 9},
        {"turned right during a blink",
         [&] {
             auto m = good;
             m.yaw = 0.4;
             return m;
         }(),
         120, 3},
        {"turned left during a blink",
         [&] {
             auto m = good;
             m.yaw = -0.4;
             return m;
         }(),
         120, 4},
    };
    for (const auto& q : quality) {
        judge.beginAction(0);
        EXPECT_EQ(judge.judgeMeasures(q.face, q.frameLuma, frame, area, 0).code, q.code) << q.what;
    }

    // Each action over a sequence of measures: the codes of its frames.
    auto with = [&](double yaw, double pitch, double eye, double mouth) {
        auto m = good;
        m.yaw = yaw, m.pitch = pitch, m.eyeAspect = eye, m.mouthAspect = mouth;
        return m;
    };
    const struct {
        int action;
        std::vector<FaceMeasures> frames;
        std::vector<unsigned> codes;
    } actions[] = {
        {0, {with(0, 0.3, 0.3, 0.1), with(0, 0.3, 0.28, 0.1), with(0, 0.3, 0.18, 0.1)}, {20, 20, 27}},
        {0, {with(0, 0.3, 0.18, 0.1), with(0, 0.3, 0.18, 0.1)}, {20, 20}}, // eyes never seen open wider
        {1, {with(0, 0.3, 0.3, 0.6), with(0, 0.3, 0.3, 0.1), with(0, 0.3, 0.3, 0.6)}, {21, 21, 27}},
        {2, {with(0.3, 0.3, 0.3, 0.1), with(0, 0.3, 0.3, 0.1), with(0.3, 0.3, 0.3, 0.1)}, {22, 22, 27}},
        {3, {with(0, 0.3, 0.3, 0.1), with(0.3, 0.3, 0.3, 0.1), with(-0.3, 0.3, 0.3, 0.1)}, {23, 23, 27}},
        {4, {with(0, 0.3, 0.3, 0.1), with(0, 0.26, 0.3, 0.1), with(0, 0.2, 0.3, 0.1)}, {24, 24, 27}},
        {5, {with(0, 0.3, 0.3, 0.1), with(0, 0.34, 0.3, 0.1), with(0, 0.4, 0.3, 0.1)}, {25, 25, 27}},
        {6,
         {with(0, 0.3, 0.3, 0.1), with(0.3, 0.3, 0.3, 0.1), with(0, 0.3, 0.3, 0.1), with(-0.3, 0.3, 0.3, 0.1)},
         {26, 26, 26, 27}},
    };
    for (const auto& a : actions) {
        judge.beginAction(a.action);
        std::vector<unsigned> codes;
        for (const auto& m : a.frames)
            codes.push_back(judge.judgeMeasures(m, 120, frame, area, a.action).code);
        EXPECT_EQ(codes, a.codes) << "action " << a.action;
    }
    config.illumination = 0;
    config.minFaceSize = 0;
}

TEST(DlibFaceJudge, AMissingModelIsASetUpErrorThatNeverPasses) {
    auto judge = std::make_shared<DlibFaceJudge>("/nonexistent/shape_predictor.dat");
    auto& config = FaceLivenessConfig::shared();
    config.setJudge(judge);
    ASSERT_EQ(config.loadModels(), 0);
    auto& kit = FaceLivenessAction::shared();
    kit.setActionList({0}, true, 1);
    kit.start();
    auto frame = UIImage::imageWithCGImage(CGImage::create(480, 640));
    std::vector<unsigned> codes;
    for (int i = 0; i < 3; ++i) {
        std::atomic<unsigned> code{999};
        kit.checkFrame(frame, CGRectZero, CGRectZero, [&](unsigned c, const auto&) { code = c; });
        while (code == 999)
            std::this_thread::yield();
        codes.push_back(code);
    }
    EXPECT_EQ(codes, (std::vector<unsigned>{29, 29, 29}));
    EXPECT_TRUE(config.modelsFailed());
    EXPECT_NE(judge->loadError().find("/nonexistent/shape_predictor.dat"), std::string::npos) << judge->loadError();
    config.setJudge(nullptr);
}

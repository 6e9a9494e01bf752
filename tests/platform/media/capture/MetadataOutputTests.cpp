// The metadata output over zxing-cpp: codes found inside the rectangle of interest of the camera's pictures (the
// generated code movies and their pictures), the first-code order, the type filter, frames skipped while the worker
// is busy, and the brightness reading.
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/capture/AVCaptureMetadataOutput.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "video-fixtures/CodeFixtures.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace {

const std::string kFixtures = QUILLORY_VIDEO_FIXTURE_DIR;
// The scanner page's square (40-point margins) on a 375 x 812 screen, in the sensor's coordinates.
const CGRect kScanCrop = CGRectMake(0.318, 0.177, 0.363, 0.646);
// Rectangles of interest are fractions of the picture, so this one takes in all of it whatever its
// size in pixels.
const CGRect kWhole = CGRectMake(0, 0, 1, 1);

// An unknown name gives an empty clip and not a failure at this point, so a misspelt name shows up
// later, when the picture is used.
CodeClip clipNamed(const std::string& name) {
    for (const auto& c : CodeFixtures::codeClips())
        if (c.name == name)
            return c;
    return {};
}

std::vector<std::string> texts(const std::vector<AVMetadataObjectRef>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects)
        if (auto code = std::dynamic_pointer_cast<const AVMetadataMachineReadableCodeObject>(o))
            out.push_back(code->type + ":" + code->stringValue.value_or("<none>"));
    return out;
}

// Hands over plane 0 alone, with that plane's own row length, which may be larger than the width.
std::vector<AVMetadataObjectRef> recognisePicture(const CVPixelBufferRef& p, CGRect rect,
                                                  const std::vector<AVMetadataObjectType>& types) {
    return AVCaptureMetadataOutput::recognise(p->planeData(0), p->width(), p->height(), p->bytesPerRow(0), rect, types);
}

// One entry per delivery, so a test can look at the first on its own. The delegate runs on the
// output's queue and the test on the main thread, hence the mutex.
struct Collector : AVCaptureMetadataOutputObjectsDelegate {
    std::mutex mutex;
    std::vector<std::vector<std::string>> deliveries;
    void captureOutputDidOutputMetadataObjects(AVCaptureMetadataOutput&,
                                               const std::vector<AVMetadataObjectRef>& objects,
                                               AVCaptureConnection&) override {
        std::lock_guard lock(mutex);
        deliveries.push_back(texts(objects));
    }
    // Takes the lock itself, so it must not be called by code already holding `mutex`.
    std::size_t count() {
        std::lock_guard lock(mutex);
        return deliveries.size();
    }
};

} // namespace

TEST(MetadataOutput, RecognisesTheCodesInsideTheRectangleOfInterest) {
    const std::string qr = AVMetadataObjectTypeQRCode + ":" + CodeFixtures::kQRText;
    const std::string second = AVMetadataObjectTypeQRCode + ":" + CodeFixtures::kSecondQRText;
    const std::string ean = AVMetadataObjectTypeEAN13Code + ":" + CodeFixtures::kEAN13Text;
    const auto all = AVCaptureMetadataOutput::allTypes();
    // The rows work in pairs that differ in one thing: the same movie before and after its code
    // appears, the same code with a fitting and an unfitting type, and the same picture with the
    // crop and as a whole. The last row shows that an empty rectangle finds nothing and does not
    // stand for the whole picture.
    struct Case {
        const char* clip;
        double at;
        CGRect rect;
        std::vector<AVMetadataObjectType> types;
        std::vector<std::string> expected;
    } cases[] = {
        {"code_qr_1s.mp4", 0.5, kScanCrop, all, {}},
        {"code_qr_1s.mp4", 1.0, kScanCrop, all, {qr}},
        {"code_ean13.mp4", 0, kScanCrop, all, {ean}},
        {"code_ean13.mp4", 0, kScanCrop, {AVMetadataObjectTypeQRCode}, {}},
        {"code_qr_1s.mp4", 1.0, kScanCrop, {AVMetadataObjectTypeEAN13Code}, {}},
        {"code_outside.mp4", 0, kScanCrop, all, {}},
        {"code_outside.mp4", 0, kWhole, all, {qr}},
        {"code_dark.mp4", 0, kScanCrop, all, {qr}},
        {"code_qr_1s.mp4", 1.0, CGRectMake(0, 0, 0, 0), all, {}},
    };
    for (const auto& c : cases) {
        auto picture = CodeFixtures::picture(clipNamed(c.clip), c.at);
        // Compares the whole list, so an extra code fails the case as much as a missing one.
        EXPECT_EQ(texts(recognisePicture(picture, c.rect, c.types)), c.expected) << c.clip << " at " << c.at;
    }
    // Two codes: both are reported, top of the portrait screen (left in the sensor) first.
    auto two = texts(recognisePicture(CodeFixtures::picture(clipNamed("code_two.mp4"), 0), kScanCrop, all));
    ASSERT_EQ(two.size(), 2u);
    // Compares which codes came back; together with the size of 2 above, this rules out one code
    // reported twice.
    EXPECT_EQ(std::set<std::string>(two.begin(), two.end()), (std::set<std::string>{qr, second}));
}

TEST(MetadataOutput, BadPlanesAndStridesGiveNothingOrTheSameCodes) {
    auto picture = CodeFixtures::picture(clipNamed("code_qr_1s.mp4"), 2);
    const auto all = AVCaptureMetadataOutput::allTypes();
    EXPECT_TRUE(AVCaptureMetadataOutput::recognise(nullptr, 1280, 720, 1280, kWhole, all).empty());
    // Rows of 1280 pixels cannot lie 100 bytes apart, and reading them that way would mix rows, so
    // the plane is refused.
    EXPECT_TRUE(AVCaptureMetadataOutput::recognise(picture->planeData(0), 1280, 720, 100, kWhole, all).empty())
        << "a stride shorter than a row";
    EXPECT_TRUE(AVCaptureMetadataOutput::recognise(picture->planeData(0), 0, 720, 1280, kWhole, all).empty());
    // The same picture in a plane with an odd, padded stride.
    const int stride = 1280 + 37;
    // Each row is 1317 bytes long, of which the last 37 stay zero. A reader that took the width
    // for the row length would slip 37 pixels further on every row and lose the code.
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride) * 720, 0);
    for (int row = 0; row < 720; ++row)
        std::copy_n(picture->planeData(0) + row * picture->bytesPerRow(0), 1280, padded.data() + row * stride);
    EXPECT_EQ(texts(AVCaptureMetadataOutput::recognise(padded.data(), 1280, 720, stride, kScanCrop, all)).size(), 1u);
}

TEST(MetadataOutput, OffersItsTypesOnceInASessionAndLeavesUnknownOnesOut) {
    TestSandbox sandbox;
    AVCaptureDevice::configure({kFixtures + "/code_qr_1s.mp4", "", false, 16});
    auto output = AVCaptureMetadataOutput::create();
    EXPECT_TRUE(output->availableMetadataObjectTypes().empty()) << "no camera yet";
    // The types on offer depend on the camera in the session. Without one there are none, so this
    // request leaves the list empty.
    output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
    EXPECT_TRUE(output->metadataObjectTypes().empty());
    auto session = AVCaptureSession::create();
    session->addInput(
        AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo))
            .value());
    session->addOutput(output);
    EXPECT_EQ(output->availableMetadataObjectTypes(), AVCaptureMetadataOutput::allTypes());
    // Now that the output belongs to a session, the known type is kept, the unknown one dropped
    // and the repeated one listed once.
    output->setMetadataObjectTypes({AVMetadataObjectTypeQRCode, "face", AVMetadataObjectTypeQRCode});
    EXPECT_EQ(output->metadataObjectTypes(), std::vector<AVMetadataObjectType>{AVMetadataObjectTypeQRCode});
    output->setRectOfInterest(CGRectMake(-1, 0.5, 3, 2));
    // The rectangle asked for spans -1 to 2 across and 0.5 to 2.5 down. Cut to the unit square,
    // that leaves 0 to 1 and 0.5 to 1.
    EXPECT_TRUE(output->rectOfInterest() == CGRectMake(0, 0.5, 1, 0.5));
    AVCaptureDevice::configure(AVCaptureDevice::settingsFromEnvironment());
}

TEST(MetadataOutput, ARunningSessionReportsTheQRCodeFromOneSecondAndSkipsPicturesWhileBusy) {
    TestSandbox sandbox;
    TestClock clock;
    AudioDevices::useFileBackend();
    AVCaptureDevice::configure({kFixtures + "/code_qr_1s.mp4", "", false, 16});
    auto session = AVCaptureSession::create();
    session->addInput(
        AVCaptureDeviceInput::deviceInputWithDevice(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo))
            .value());
    auto output = AVCaptureMetadataOutput::create();
    auto collector = std::make_shared<Collector>();
    session->addOutput(output);
    output->setMetadataObjectsDelegate(collector, dispatch_queue_create("test.metadata"));
    // Has to come after addOutput(): before that the list of available types is empty and nothing
    // would be looked for.
    output->setMetadataObjectTypes(output->availableMetadataObjectTypes());
    output->setRectOfInterest(kScanCrop);
    session->startRunning();
    RunLoop::main().runUntil([] { return false; }, 0.0);
    // 0.9 s: no code yet, whatever the worker managed to decode.
    for (int i = 0; i < 54; ++i) {
        clock.advance(1.0 / 60);
        RunLoop::main().runUntil([] { return false; }, 0.0);
    }
    // Recognition runs on a worker, so the test gives it time to finish before concluding that no
    // code was found.
    testsupport::turnMainLoopUntil([] { return false; }, 0.3);
    EXPECT_EQ(collector->count(), 0u);
    // Goes on from 0.9 s one picture at a time, for at most 60 pictures or 4 s of clock time, and
    // stops at the first delivery. The short wait after each step lets the worker finish, so that
    // the next picture is less likely to be skipped.
    for (int i = 0; i < 60 && collector->count() == 0; ++i) {
        clock.advance(1.0 / 15);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        testsupport::turnMainLoopUntil([] { return false; }, 0.05);
    }
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return collector->count() > 0; }, 10));
    {
        // The block ends the lock before the loop turns again; a delivery arriving meanwhile would
        // otherwise wait on the mutex.
        std::lock_guard lock(collector->mutex);
        EXPECT_EQ(collector->deliveries.front(),
                  std::vector<std::string>{AVMetadataObjectTypeQRCode + ":" + CodeFixtures::kQRText});
    }
    // Every picture was either decoded or skipped; none queued up behind the worker.
    testsupport::turnMainLoopUntil([&] { return false; }, 0.3);
    // A picture still being decoded is in neither count, which is why the worker gets a moment to
    // finish first.
    EXPECT_EQ(output->decodedPictures() + output->skippedPictures(), session->picturesDelivered());
    session->stopRunning();
    RunLoop::main().runUntil([] { return false; }, 0.0);
    // There is no fixture here to put the shared camera settings back, so the test does it itself.
    AVCaptureDevice::configure(AVCaptureDevice::settingsFromEnvironment());
}

TEST(MetadataOutput, BrightnessIsNegativeInTheDarkAndPositiveInAGreyScene) {
    auto dark = CMSampleBufferCreateForImage(CodeFixtures::picture(clipNamed("code_dark.mp4"), 0), kCMTimeZero);
    auto grey = CMSampleBufferCreateForImage(CodeFixtures::picture(clipNamed("code_ean13.mp4"), 0), kCMTimeZero);
    // The sign is what counts: below zero for the dark scene, above it for the grey one. No buffer
    // at all reads as 0, which is neither.
    EXPECT_LT(CMSampleBufferBrightnessValue(dark), 0);
    EXPECT_GT(CMSampleBufferBrightnessValue(grey), 0);
    EXPECT_EQ(CMSampleBufferBrightnessValue(nullptr), 0);
}

// The capture engine over the file camera: its status machine and notices, the permission answers (granted,
// refused, a page gone before the answer), set-up failures, the first-code rule, the type list, the rectangle of
// interest and the torch.
#include "app/MainMudule/MessageModule/ShortVideo/CameraFixture.h"

#include "MainMudule/MessageModule/Scan/YFScanner.h"
#include "video-fixtures/CodeFixtures.h"

#include <thread>

namespace {

// Turns each delegate call into a short string, so a test can compare the order of notices with a
// plain list. The mutex is needed because the metadata notice arrives on the session queue while
// the test thread reads.
struct Recorder : YFScannerDelegate {
    std::mutex mutex;
    std::vector<std::string> notices;
    std::vector<double> brightness;
    void add(std::string n) {
        std::lock_guard lock(mutex);
        notices.push_back(std::move(n));
    }
    void scannerWillStartSetup(YFScanner&) override { add("willStart"); }
    void scannerDidAddDeviceInputSucceed(YFScanner&) override { add("input"); }
    void scannerDidAddMetadataOutputSucceed(YFScanner&) override { add("metadata"); }
    // The number is read when the notice runs, not when the status changed, so a notice that runs
    // late shows the status of that later moment.
    void scannerDidSessionStatusChanged(YFScanner& s) override { add("status " + std::to_string(s.status())); }
    void scannerDidCaptureBrightnessSensitive(YFScanner&, double b) override {
        std::lock_guard lock(mutex);
        brightness.push_back(b);
    }
    // Returns a copy made under the lock, so the caller can search or erase in it while more
    // notices arrive.
    std::vector<std::string> list() {
        std::lock_guard lock(mutex);
        return notices;
    }
};

std::shared_ptr<AVMetadataMachineReadableCodeObject> code(const std::string& text) {
    auto c = std::make_shared<AVMetadataMachineReadableCodeObject>();
    c->type = AVMetadataObjectTypeQRCode;
    c->stringValue = text;
    return c;
}

// One recorder serves every engine a test makes, so its notices pile up across loop rounds. The
// result callback captures the fixture by raw pointer, so no engine may report a code after the
// fixture is gone.
struct ScannerEngine : CameraFixture {
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::vector<std::string> results;

    ScannerEngine() { useCameras(kVideoFixtures + "/code_qr_1s.mp4", kVideoFixtures + "/camera_front.mp4"); }
    std::shared_ptr<YFScanner> make() {
        // The engine begins its set-up on creation, before the delegate is attached in the next
        // statement, so early notices can pass unheard.
        auto s = YFScanner::create([this](const std::string& text) { results.push_back(text); });
        s->setDelegate(recorder);
        return s;
    }
    bool waitStatus(YFScanner& s, long status) {
        return settle([&] { return s.status() == status; }, 20);
    }
    void setPermission(AVAuthorizationStatus status, bool grants = true, double delay = 0) {
        // Works on a copy of the current settings and changes three fields, which keeps whatever
        // else was configured before.
        auto settings = AVCaptureDevice::settings();
        settings.cameraAuthorization = status;
        settings.promptGrants = grants;
        settings.promptDelaySeconds = delay;
        AVCaptureDevice::configure(settings);
    }
    // Lets the session queue finish what is queued, and the main loop the notices it posted.
    void drain(YFScanner& s) {
        // The flag is shared with the block because the wait below can time out and return while
        // the block is still queued; a local variable would then be gone. It is atomic because two
        // threads touch it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        dispatch_async(s.sessionQueue(), [done] { *done = true; });
        settle([&] { return done->load(); }, 20);
        // The condition is never true and the limit is zero, so this does not wait for new work.
        // It must follow the queue wait, since the queued blocks are what post the notices.
        RunLoop::main().runUntil([] { return false; }, 0.0);
    }
};

} // namespace

TEST_F(ScannerEngine, SetsUpOnItsQueueAndReportsEachStageThenRunsAndReadsTheFirstCode) {
    auto scanner = make();
    ASSERT_TRUE(waitStatus(*scanner, YFScannerStatusReady));
    drain(*scanner);
    // The delegate came after construction: no willStart. The metadata notice runs on the session queue inside the
    // set-up (it may have passed before the delegate was set); the other two reach the main thread after it.
    auto notices = recorder->list();
    std::erase(notices, "metadata");
    // Status notices are compared as numbers in text: 3 is ready here, 4 running and 2 a failed
    // set-up further down. Renumbering the status constants breaks these strings.
    EXPECT_EQ(notices, (std::vector<std::string>{"input", "status 3"}));
    EXPECT_EQ(scanner->captureSession()->inputs().size(), 1u);
    EXPECT_EQ(scanner->captureSession()->outputs().size(), 2u);
    EXPECT_EQ(scanner->metadataOutput()->metadataObjectTypes(), AVCaptureMetadataOutput::allTypes());

    scanner->startScanning();
    scanner->startScanning();
    // Checked before the drain: the status must already read as running when the start call
    // returns.
    EXPECT_EQ(scanner->status(), YFScannerStatusRunning);
    drain(*scanner);
    EXPECT_EQ(recorder->list().back(), "status 4");
    const auto afterStart = recorder->list().size();
    drain(*scanner);
    EXPECT_EQ(recorder->list().size(), afterStart) << "two starts queue one";
    advance(0.5);
    EXPECT_TRUE(results.empty()) << "no code before 1 s";
    ASSERT_TRUE(settle([&] {
        // Each poll moves the clock by a fifteenth of a second. With 0.5 s already gone, the 1 s
        // mark is passed on the eighth step (8/15 is about 0.53).
        advance(1.0 / 15);
        return !results.empty();
    }));
    EXPECT_EQ(results, std::vector<std::string>{CodeFixtures::kQRText});
    EXPECT_EQ(scanner->status(), YFScannerStatusStopped) << "a code stops the engine";
    advance(1);
    // The condition never holds, so this waits out the full time and gives an unwanted second
    // result the chance to show up.
    settle([] { return false; }, 0.3);
    EXPECT_EQ(results.size(), 1u) << "one start yields one result";
    // The mutex is not recursive, so the recorder's own locking methods must not be called from
    // here to the end of the scope.
    std::lock_guard lock(recorder->mutex);
    ASSERT_FALSE(recorder->brightness.empty());
    EXPECT_GT(recorder->brightness.back(), 0) << "a grey scene";
}

TEST_F(ScannerEngine, ARefusedOrUndecidedPermissionHoldsTheSetUpBack) {
    // The grant flag matters only for the undecided status. The denied and restricted rows set it
    // to true to show that a settled refusal wins over it.
    struct Case {
        AVAuthorizationStatus status;
        bool grants;
        long expected;
    } cases[] = {
        {AVAuthorizationStatus::denied, true, YFScannerStatusRefused},
        {AVAuthorizationStatus::restricted, true, YFScannerStatusRefused},
        {AVAuthorizationStatus::notDetermined, false, YFScannerStatusRefused},
        {AVAuthorizationStatus::notDetermined, true, YFScannerStatusReady},
    };
    for (const auto& c : cases) {
        // Must come before the engine is made, because creation alone triggers the permission
        // check.
        setPermission(c.status, c.grants, 0.05);
        auto scanner = make();
        ASSERT_TRUE(waitStatus(*scanner, c.expected)) << int(c.status) << " " << c.grants;
        drain(*scanner);
        // Compares two truths, so it tests both ways: a refused engine must have no inputs, and a
        // ready one must have some.
        EXPECT_EQ(scanner->captureSession()->inputs().empty(), c.expected == YFScannerStatusRefused)
            << "a refusal skips the set-up";
    }
}

TEST_F(ScannerEngine, AnEngineReleasedBeforeThePermissionAnswerLeavesALiveQueueBehind) {
    setPermission(AVAuthorizationStatus::notDetermined, false, 0.2);
    std::weak_ptr<YFScanner> weak;
    {
        auto scanner = make();
        weak = scanner;
    }
    // Expiry while the answer is still pending shows that the waiting request holds no strong
    // reference to the engine.
    EXPECT_TRUE(weak.expired());
    // 400 ms outlasts the 200 ms prompt delay, so the answer comes when the engine is already
    // gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    settle([] { return false; }, 0.2);
    // A new engine still sets up (the answer was stored: refused).
    auto next = make();
    EXPECT_TRUE(waitStatus(*next, YFScannerStatusRefused));
}

TEST_F(ScannerEngine, ACameraWithoutPicturesOrNoFileFailsTheSetUp) {
    for (const std::string& file : {kVideoFixtures + "/sound_only.mp4", sandbox.path("missing.mp4")}) {
        useCameras(file, "");
        auto scanner = make();
        ASSERT_TRUE(waitStatus(*scanner, YFScannerStatusSetupFailed)) << file;
        drain(*scanner);
        EXPECT_EQ(recorder->list().back(), "status 2");
        EXPECT_TRUE(scanner->captureSession()->outputs().empty());
    }
}

TEST_F(ScannerEngine, OnlyTheFirstObjectCountsAndOnlyAsNonEmptyText) {
    auto scanner = make();
    ASSERT_TRUE(waitStatus(*scanner, YFScannerStatusReady));
    auto connection = scanner->metadataOutput()->connectionWithMediaType(AVMediaTypeVideo);
    // Calls the engine's output callback directly with made-up objects, so no picture has to be
    // decoded, then gives a posted result time to run.
    auto deliver = [&](std::vector<AVMetadataObjectRef> objects) {
        scanner->captureOutputDidOutputMetadataObjects(*scanner->metadataOutput(), objects, *connection);
        settle([] { return false; }, 0.05);
    };
    scanner->startScanning();
    auto notCode = std::make_shared<AVMetadataObject>();
    // The first object is no code, so the readable one behind it must not be picked up.
    deliver({notCode, code("later")});
    auto binary = code("");
    // Removes the string altogether, which is a different case from the present but empty text
    // delivered next.
    binary->stringValue.reset();
    deliver({binary});
    deliver({code("")});
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(scanner->status(), YFScannerStatusRunning) << "nothing usable: the engine goes on";
    deliver({code("first"), code("second")});
    // Arrives after "first" has stopped the engine, so it must be dropped.
    deliver({code("third")});
    EXPECT_EQ(results, std::vector<std::string>{"first"});
    // Without a callback a code still stops the engine.
    scanner->setScanSuccessResult(nullptr);
    // The engine was stopped by "first", so it has to be started again before the case without a
    // callback can be tried.
    scanner->startScanning();
    deliver({code(std::string(4096, 'a'))});
    EXPECT_EQ(scanner->status(), YFScannerStatusStopped);
}

TEST_F(ScannerEngine, TypeListRectangleOfInterestAndTorch) {
    auto scanner = make();
    ASSERT_TRUE(waitStatus(*scanner, YFScannerStatusReady));
    EXPECT_EQ(scanner->metadataObjectTypes(), YFScanner::defaultMetaDataObjectTypes());
    EXPECT_EQ(YFScanner::defaultMetaDataObjectTypes().size(), 13u);
    scanner->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
    drain(*scanner);
    EXPECT_EQ(scanner->metadataOutput()->metadataObjectTypes(),
              std::vector<AVMetadataObjectType>{AVMetadataObjectTypeQRCode});
    // An empty list means the 13 default types, not "read nothing".
    scanner->setMetadataObjectTypes({});
    drain(*scanner);
    EXPECT_EQ(scanner->metadataOutput()->metadataObjectTypes(), YFScanner::defaultMetaDataObjectTypes());

    scanner->setRectOfInterest(CGRectMake(0.2, 0.3, 0.4, 0.5));
    // Sent right after a valid rectangle, so the checks below would see zeros if it were applied.
    scanner->setRectOfInterest(CGRectZero);
    drain(*scanner);
    const CGRect rect = scanner->metadataOutput()->rectOfInterest();
    EXPECT_NEAR(rect.origin.x, 0.2, 1e-9) << "an all-zero rectangle is ignored";
    EXPECT_NEAR(rect.size.height, 0.5, 1e-9);

    auto device = scanner->captureDeviceInput()->device();
    scanner->setTorchMode(AVCaptureTorchMode::on);
    // No drain comes before this check: the torch change must be visible on the device as soon as
    // the setter returns.
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::on);
    scanner->setTorchMode(AVCaptureTorchMode::off);
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::off);
}

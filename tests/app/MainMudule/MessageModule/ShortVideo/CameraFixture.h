// Set-up shared by the camera tests: a sandbox with a signed-in member, the manual clock, the file audio backend,
// the file camera on the fixture movies, portrait motion, a window with a page to present from, and helpers that
// move the clock the way the display and the camera see it.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/capture/AVCaptureDevice.h"
#include "media/capture/CMMotionManager.h"
#include "media/video/AVAsset.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"
#include "video-fixtures/VideoFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

inline const std::string kVideoFixtures = QUILLORY_VIDEO_FIXTURE_DIR;

inline std::int64_t fileBytes(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

inline std::string pathOf(const std::string& url) {
    return url.rfind("file://", 0) == 0 ? url.substr(7) : url;
}

// A valid movie padded with a top-level "free" box to exactly `bytes`.
inline void padMovieTo(const std::string& path, std::int64_t bytes) {
    std::int64_t have = fileBytes(path);
    ASSERT_GE(bytes - have, 8);
    std::uint32_t size = static_cast<std::uint32_t>(bytes - have);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const char header[8] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 'f', 'r', 'e', 'e'};
    out.write(header, 8);
    std::string zeros(size - 8, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

inline void saveCameraScreenshot(UIWindow& window, const std::string& name) {
    const char* env = std::getenv("QUILLORY_SCREENSHOT_DIR");
    std::filesystem::path dir = env && *env ? env : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    (void)LayerRenderer::writePNG(window.layer(), (dir / (name + ".png")).string());
}

struct CameraFixture : ::testing::Test {
    TestSandbox sandbox;
    ScopedApplication application;
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> page = std::make_shared<UIViewController>();

    CameraFixture() {
        std::error_code ec;
        std::filesystem::create_directories(sandbox.path("Documents"), ec);
        auto account = std::make_shared<ATAccount>();
        account->uid = 42;
        ATCurrentAccountSource::install([account] { return account; });
        AudioDevices::useFileBackend();
        MotionScript::reset();
        useCameras(kVideoFixtures + "/camera_back.mp4", kVideoFixtures + "/camera_front.mp4");
        window->setRootViewController(page);
        window->makeKeyAndVisible();
    }
    ~CameraFixture() override {
        RunLoop::main().runUntil([] { return false; }, 0.0);
        AVCaptureDevice::configure(AVCaptureDevice::settingsFromEnvironment());
        ATCurrentAccountSource::install(nullptr);
        MotionScript::reset();
    }
    static void useCameras(const std::string& back, const std::string& front) {
        AVCaptureDevice::configure({back, front, true, 16});
    }
    // Moves the clock in display refreshes, letting the main loop run each one (and waiting for work in flight).
    void advance(double seconds) {
        const double step = 1.0 / 60;
        for (double t = 0; t < seconds - 1e-9; t += step) {
            clock.advance(std::min(step, seconds - t));
            // The camera's queues, the writer and the exports finish what this refresh gave them.
            RunLoop::main().runUntil([] { return !BackgroundWork::inFlight(); }, 10);
            while (RunLoop::main().runOnce()) {}
        }
    }
    bool settle(const std::function<bool()>& done, double seconds = 60) {
        return testsupport::turnMainLoopUntil(done, seconds);
    }
    std::vector<std::string> recordings() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e :
             std::filesystem::directory_iterator(ATFileManagerHelper::videoDirectoryPathOfCurrentUser(), ec))
            out.push_back(e.path().string());
        return out;
    }
};

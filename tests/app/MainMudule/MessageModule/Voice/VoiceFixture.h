// Set-up shared by the voice tests: sandbox with a signed-in account, manual clock, the file audio backend, a
// fresh session, player and sensor, a window with a page for alerts and banners, and generated tones.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"
#include "foundation/BackgroundWork.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "media/audio/AACFileWriter.h"
#include "media/audio/AVAudioSession.h"
#include "media/audio/AudioDevices.h"
#include "media/audio/ProximitySensor.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

inline PcmAudio voiceTone(double seconds, double level = 0.5, int rate = 16000) {
    PcmAudio pcm;
    pcm.sampleRate = rate;
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        pcm.samples.push_back(static_cast<std::int16_t>(level * 32767 * std::sin(2 * M_PI * 330 * i / rate)));
    return pcm;
}

// Saves what the window shows for a person to look at, in $QUILLORY_SCREENSHOT_DIR or /tmp/quillory-screens.
inline void saveVoiceScreenshot(UIWindow& window, const std::string& name) {
    const char* env = std::getenv("QUILLORY_SCREENSHOT_DIR");
    std::filesystem::path dir = env && *env ? env : "/tmp/quillory-screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    (void)LayerRenderer::writePNG(window.layer(), (dir / (name + ".png")).string());
}

struct VoiceFixture : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> page = std::make_shared<UIViewController>();

    VoiceFixture() {
        auto account = std::make_shared<ATAccount>();
        account->uid = 42;
        ATCurrentAccountSource::install([account] { return account; });
        AudioDevices::useFileBackend();
        AVAudioSession::sharedInstance().reset();
        AVAudioSession::sharedInstance().setRecordPermission(AVAudioSessionRecordPermission::granted);
        ProximitySensor::shared().reset();
        ATAudioPlayer::resetForTesting();
        UIApplication::sharedApplication().setIdleTimerDisabled(false);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        ATVoiceHooks::reset();
        ATVoiceHooks::topDisplayController() = [this] { return page; };
    }
    ~VoiceFixture() override {
        ATAudioPlayer::resetForTesting();
        ATVoiceHooks::reset();
        ATCurrentAccountSource::install(nullptr);
        AVAudioSession::sharedInstance().reset();
        FileMicrophone::shared().reset();
        FileSpeaker::shared().clear();
    }
    // Moves the clock in small steps and runs what fell due, background work included.
    void wait(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            clock.advance(step);
            settle();
        }
    }
    // Lets queued work (the session queue, posted callbacks) finish without moving the clock.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            RunLoop::main().runUntil([] { return !BackgroundWork::inFlight(); }, 2);
            while (RunLoop::main().runOnce()) {}
        }
    }
    std::string voiceFile(const std::string& name, double seconds) {
        const std::string path = sandbox.path(name);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        EXPECT_TRUE(AACFileWriter::writeFile(path, voiceTone(seconds)));
        return path;
    }
};

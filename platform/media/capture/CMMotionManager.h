// CMMotionManager with scripted accelerometer readings: tests and the window say what the phone's accelerometer
// reads (MotionScript), and each active manager reports that reading at its update interval on the process clock.
// The script starts at portrait (x 0, y -1, z 0). Readings are passed on as given, NaN included; judging them is
// the receiver's job.
//
// Threads: a manager is made, started and stopped on the main thread; its handler runs on the queue given at the
// start. MotionScript may be set from any thread.
#pragma once

#include "foundation/Dispatch.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct CMAcceleration {
    double x = 0, y = 0, z = 0;
};

struct CMAccelerometerData {
    CMAcceleration acceleration;
    double timestamp = 0; // clock seconds
};

// The phone's physical orientation as the device reports it (the platform's UIDeviceOrientation values).
enum class UIDeviceOrientation : long {
    unknown = 0,
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeLeft = 3,
    landscapeRight = 4,
    faceUp = 5,
    faceDown = 6,
};
inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

// The device's orientation reports (the orientation part of the platform's UIDevice): while at least one caller
// has begun generating notifications, a change of the scripted orientation posts
// UIDeviceOrientationDidChangeNotification on the main thread.
class DeviceOrientation {
public:
    static UIDeviceOrientation current();
    static void beginGeneratingDeviceOrientationNotifications();
    static void endGeneratingDeviceOrientationNotifications();
    static bool isGeneratingDeviceOrientationNotifications();
};

class MotionScript {
public:
    // Scripts what DeviceOrientation reports.
    static void setDeviceOrientation(UIDeviceOrientation orientation);
    static void setAcceleration(CMAcceleration a);
    static CMAcceleration acceleration();
    static void setAccelerometerAvailable(bool available);
    static bool accelerometerAvailable();
    // Portrait and available again.
    static void reset();
};

class CMMotionManager : public std::enable_shared_from_this<CMMotionManager> {
public:
    static std::shared_ptr<CMMotionManager> create();
    ~CMMotionManager();

    bool isAccelerometerAvailable() const { return MotionScript::accelerometerAvailable(); }
    bool isAccelerometerActive() const { return active_; }
    double accelerometerUpdateInterval = 0.01;
    using Handler = std::function<void(std::optional<CMAccelerometerData>, std::optional<std::string> error)>;
    // Reports a reading every update interval, the first one interval after the start.
    void startAccelerometerUpdatesToQueue(dispatch_queue_t queue, Handler handler);
    void stopAccelerometerUpdates();
    // Number of managers with updates on (tests).
    static int activeCount();

private:
    CMMotionManager() = default;
    bool active_ = false;
    std::shared_ptr<class NSTimer> timer_;
};

// CADisplayLink: a timer in step with the display, here a repeating run-loop timer at `preferredFramesPerSecond`
// (60 by default) on the process clock. It holds its callback (and whatever that holds) until invalidated.
// Main thread only.
class CADisplayLink : public std::enable_shared_from_this<CADisplayLink> {
public:
    static std::shared_ptr<CADisplayLink> displayLinkWithTarget(std::function<void(CADisplayLink&)> callback);
    ~CADisplayLink();
    long preferredFramesPerSecond = 60;
    void addToRunLoop(class RunLoop& loop, const std::string& mode);
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    void invalidate();
    bool isValid() const { return valid_; }
    double timestamp() const { return timestamp_; }
    double duration() const { return preferredFramesPerSecond > 0 ? 1.0 / preferredFramesPerSecond : 1.0 / 60; }

private:
    CADisplayLink() = default;
    void schedule();
    void fire();
    std::function<void(CADisplayLink&)> callback_;
    std::shared_ptr<class NSTimer> timer_;
    class RunLoop* loop_ = nullptr;
    std::string mode_;
    bool paused_ = false;
    bool valid_ = true;
    double timestamp_ = 0;
};

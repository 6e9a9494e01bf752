/*
 * Keeps one process-wide script of acceleration, availability and orientation, and feeds it to
 * motion managers through repeating timers on the main run loop. A manager samples the script each
 * time its timer fires and passes the reading to the caller's queue, so a changed script shows at
 * the next firing without a restart. The display link uses none of that state: its timer exists
 * only while the link is attached, valid and not paused.
 */
#include "media/capture/CMMotionManager.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"

#include "foundation/NSNotificationCenter.h"

#include <atomic>

namespace {

std::mutex scriptMutex;
CMAcceleration scripted{0, -1, 0};
bool available = true;
// Managers with updates on; atomic because it is changed and read outside scriptMutex.
std::atomic<int> active{0};
UIDeviceOrientation deviceOrientation = UIDeviceOrientation::portrait;
int generating = 0;

} // namespace

UIDeviceOrientation DeviceOrientation::current() {
    std::lock_guard lock(scriptMutex);
    return deviceOrientation;
}

void DeviceOrientation::beginGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(scriptMutex);
    ++generating;
}

void DeviceOrientation::endGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(scriptMutex);
    // A surplus end is ignored, so begin, end, end, begin still leaves 1 and changes are posted
    // again.
    if (generating > 0)
        --generating;
}

bool DeviceOrientation::isGeneratingDeviceOrientationNotifications() {
    std::lock_guard lock(scriptMutex);
    return generating > 0;
}

void MotionScript::setDeviceOrientation(UIDeviceOrientation orientation) {
    bool post;
    {
        std::lock_guard lock(scriptMutex);
        // Must be compared before the assignment below. Setting landscapeLeft twice while
        // generating posts once.
        post = orientation != deviceOrientation && generating > 0;
        deviceOrientation = orientation;
    }
    if (post)
        RunLoop::main().post([] {
            NSNotificationCenter::defaultCenter().postNotificationName(UIDeviceOrientationDidChangeNotification);
        });
}

void MotionScript::setAcceleration(CMAcceleration a) {
    std::lock_guard lock(scriptMutex);
    scripted = a;
}

CMAcceleration MotionScript::acceleration() {
    std::lock_guard lock(scriptMutex);
    return scripted;
}

void MotionScript::setAccelerometerAvailable(bool a) {
    std::lock_guard lock(scriptMutex);
    available = a;
}

bool MotionScript::accelerometerAvailable() {
    std::lock_guard lock(scriptMutex);
    return available;
}

// Leaves the generating count alone and posts no notification, even if the orientation changes.
void MotionScript::reset() {
    std::lock_guard lock(scriptMutex);
    scripted = CMAcceleration{0, -1, 0};
    available = true;
    deviceOrientation = UIDeviceOrientation::portrait;
}

std::shared_ptr<CMMotionManager> CMMotionManager::create() {
    return std::shared_ptr<CMMotionManager>(new CMMotionManager);
}

CMMotionManager::~CMMotionManager() {
    stopAccelerometerUpdates();
}

void CMMotionManager::startAccelerometerUpdatesToQueue(dispatch_queue_t queue, Handler handler) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!handler || !queue)
        return;
    // Stopping first keeps a restart from counting twice, and leaves the manager inactive if the
    // accelerometer has become unavailable.
    stopAccelerometerUpdates();
    if (!isAccelerometerAvailable()) {
        dispatch_async(queue, [handler] { handler(std::nullopt, std::string("accelerometer not available")); });
        return;
    }
    active_ = true;
    ++active;
    // Floor of 5 ms: 0.02 stays, while 0.001, zero, negative and NaN become 0.005. Read once, so a
    // later change waits for the next start.
    double interval = accelerometerUpdateInterval > 0.005 ? accelerometerUpdateInterval : 0.005;
    // Captures the queue and handler but not the manager, so a running timer does not keep the
    // manager alive and the destructor can stop it.
    timer_ = NSTimer::timerWithTimeInterval(interval, true, [queue, handler](NSTimer&) {
        CMAccelerometerData data{MotionScript::acceleration(), Clock::monotonicNow()};
        dispatch_async(queue, [handler, data] { handler(data, std::nullopt); });
    });
    RunLoop::main().addTimer(timer_, NSRunLoopCommonModes);
}

void CMMotionManager::stopAccelerometerUpdates() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    // Lowers the count only for a manager that raised it, so repeated stops are harmless.
    if (active_) {
        active_ = false;
        --active;
    }
}

int CMMotionManager::activeCount() {
    return active.load();
}

std::shared_ptr<CADisplayLink> CADisplayLink::displayLinkWithTarget(std::function<void(CADisplayLink&)> callback) {
    std::shared_ptr<CADisplayLink> link(new CADisplayLink);
    link->callback_ = std::move(callback);
    return link;
}

CADisplayLink::~CADisplayLink() {
    if (timer_)
        timer_->invalidate();
}

void CADisplayLink::addToRunLoop(RunLoop& loop, const std::string& mode) {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!valid_ || loop_)
        return;
    loop_ = &loop;
    mode_ = mode;
    schedule();
}

void CADisplayLink::schedule() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (!valid_ || paused_ || !loop_)
        return;
    // The timer holds the link itself (as the platform's display link holds its target) until invalidate().
    auto self = shared_from_this();
    // duration() is read here, so a new frame rate applies only when the timer is rebuilt, as
    // after a pause and resume.
    timer_ = NSTimer::timerWithTimeInterval(duration(), true, [self](NSTimer&) { self->fire(); });
    loop_->addTimer(timer_, mode_);
}

void CADisplayLink::fire() {
    if (!valid_ || paused_)
        return;
    timestamp_ = Clock::monotonicNow();
    auto callback = callback_; // the callback may invalidate the link
    callback(*this);
}

void CADisplayLink::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    schedule();
}

void CADisplayLink::invalidate() {
    // Final: nothing sets valid_ again, so later calls to addToRunLoop() or setPaused() start no
    // timer.
    valid_ = false;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    callback_ = nullptr;
}

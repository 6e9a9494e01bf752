// The per-thread run loop: posted work, one deadline heap of timers and delayed calls, modes, and runUntil for tests.
#include "foundation/RunLoop.h"
#include "foundation/RunLoopSources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "foundation/BackgroundWork.h"
#include "foundation/Clock.h"
#include "foundation/ManualClock.h"
#include "foundation/NSTimer.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// How long runUntil() sleeps at a time while work on other threads is in flight under a manual clock.
constexpr auto kInFlightPoll = std::chrono::milliseconds(2);

// Function-local so that it is ready even for a static initializer elsewhere that reaches the main loop first.
struct MainRecord {
    std::atomic<RunLoop*> loop{nullptr};
    std::atomic<std::thread::id> thread{};
};

MainRecord& mainRecord() {
    static MainRecord record;
    return record;
}

} // namespace

namespace {

// A descriptor a loop watches; `live` turns false when it is removed, so a turn that already took it skips it.
struct WatchedSource {
    int fd = -1;
    std::function<void()> onReadable;
    std::atomic<bool> live{true};
};

// The sources of a loop in the order they were added, as a turn or a sleep looks at them. A new list is made at
// every addition and removal, so taking the current one costs a reference count, not a copy.
using SourceList = std::vector<std::shared_ptr<WatchedSource>>;

// A loop's descriptor sources (RunLoopSources), guarded by the loop's own mutex.
struct LoopSources {
    std::mutex* mutex = nullptr;      // the loop's mutex
    std::function<void()> wakeLocked; // wakes the loop; called under `mutex`
    std::map<RunLoopSources::Id, std::shared_ptr<WatchedSource>> sources;
    std::shared_ptr<const SourceList> list; // `sources` in id order; null while there are none
    RunLoopSources::Id next = 1;
    int wakeFd = -1;      // eventfd the sleeping poll() also watches; made with the first source
    bool polling = false; // the loop's thread sleeps in poll(): a wake-up must also signal wakeFd
    // What the last sleep's poll found readable, for the next turn: bit i stands for source i of `sleptOn`, the list
    // that poll watched (a list changed since is another list, and the readiness is dropped).
    std::shared_ptr<const SourceList> sleptOn;
    std::uint64_t sleptReady = 0; // 0 also when the list is longer than kReadyBits: the next turn polls

    void remakeListLocked() {
        if (sources.empty()) {
            list.reset();
            return;
        }
        auto made = std::make_shared<SourceList>();
        made->reserve(sources.size());
        for (const auto& [id, source] : sources)
            made->push_back(source);
        list = std::move(made);
    }
};

constexpr std::size_t kReadyBits = 64; // sources whose readiness a sleep hands to the next turn

// Room for the descriptors of one poll: on the stack for the few a loop usually watches, on the heap beyond.
constexpr std::size_t kPollOnStack = 8;
struct PollSet {
    explicit PollSet(std::size_t count) : size(count) {
        if (count > kPollOnStack) {
            spilled.resize(count);
            fds = spilled.data();
        }
    }
    std::array<pollfd, kPollOnStack> onStack{};
    std::vector<pollfd> spilled;
    pollfd* fds = onStack.data();
    std::size_t size;
};

// Each loop's sources by its loop, for RunLoopSources, which reaches a loop from outside.
std::mutex& watchesMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<const RunLoop*, LoopSources*>& watches() {
    static auto* all = new std::map<const RunLoop*, LoopSources*>;
    return *all;
}

LoopSources& watchOf(RunLoop& loop) {
    std::lock_guard lock(watchesMutex());
    return *watches().at(&loop);
}

// Runs the handler of every source whose descriptor is readable now. The readiness the sleep just before this turn
// found is taken as it stands when `sleepStillHolds` (this turn's posted work, which might have read a descriptor,
// ran nothing) and no source came or went since; otherwise a poll that does not wait looks at them.
bool runReadySources(LoopSources& watch, bool sleepStillHolds) {
    std::shared_ptr<const SourceList> list;
    std::shared_ptr<const SourceList> slept; // released unlocked, like `list`
    std::uint64_t ready = 0;
    {
        std::lock_guard lock(*watch.mutex);
        list = watch.list;
        slept = std::move(watch.sleptOn);
        if (sleepStillHolds && slept == list)
            ready = watch.sleptReady;
        watch.sleptReady = 0;
    }
    if (!list)
        return false;
    const SourceList& watched = *list;
    bool ran = false;
    auto runAt = [&](std::size_t i) {
        if (watched[i]->live.load()) {
            watched[i]->onReadable();
            ran = true;
        }
    };
    if (ready != 0) {
        for (std::size_t i = 0; i < watched.size() && i < kReadyBits; ++i) {
            if ((ready >> i & 1) != 0)
                runAt(i);
        }
        return ran;
    }
    PollSet set(watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i)
        set.fds[i] = {watched[i]->fd, POLLIN, 0};
    if (::poll(set.fds, set.size, 0) <= 0)
        return false;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        if (set.fds[i].revents != 0)
            runAt(i);
    }
    return ran;
}

} // namespace

struct RunLoop::TimerEntry {
    double deadline;
    std::uint64_t seq;
    std::shared_ptr<NSTimer> timer;
    std::uint64_t generation;
};

struct RunLoop::State {
    using Entry = TimerEntry;
    // Orders the heap so that the earliest deadline (then the earliest scheduled) is at the front.
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.seq > b.seq;
        }
    };

    using steady = std::chrono::steady_clock;

    mutable std::mutex mutex;
    std::condition_variable cv;
    std::uint64_t wakeups = 0;                 // bumped by anything that may end a wait
    LoopSources watch;                         // guarded by `mutex`
    std::vector<std::function<void()>> posted; // in the order posted
    std::vector<Entry> heap;
    std::vector<Entry> parked; // fell due while their modes were not running
    std::vector<NSRunLoopMode> modeStack;
    std::uint64_t nextSeq = 1;
    bool stopRequested = false;
    std::size_t compactThreshold = 64;
    Clock::ListenerId clockListener = 0;

    void wakeLocked() {
        ++wakeups;
        cv.notify_all();
        if (watch.polling) {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t written = ::write(watch.wakeFd, &one, sizeof one);
        }
    }

    // Sleeps until `woken` holds or `until` passes (none: no limit). With sources, the sleep is one poll() on them
    // and on wakeFd, which also ends when a source is ready or for no reason at all; callers look again.
    //
    // What that poll found readable is kept for the next turn (LoopSources::sleptOn), which then runs those handlers
    // without looking again.
    template <class Woken>
    void sleepLocked(std::unique_lock<std::mutex>& lock, std::optional<steady::time_point> until, Woken woken) {
        if (!watch.list) {
            if (until)
                cv.wait_until(lock, *until, woken);
            else
                cv.wait(lock, woken);
            return;
        }
        if (woken())
            return;
        // The lists are released unlocked: the last reference to a removed source may be among them, and its
        // handler's captures are destroyed with it.
        std::shared_ptr<const SourceList> stale = std::move(watch.sleptOn); // only this thread sets it
        watch.sleptReady = 0;
        std::shared_ptr<const SourceList> list = watch.list;
        PollSet set(list->size() + 1);
        set.fds[0] = {watch.wakeFd, POLLIN, 0};
        for (std::size_t i = 0; i < list->size(); ++i)
            set.fds[i + 1] = {(*list)[i]->fd, POLLIN, 0};
        watch.polling = true;
        lock.unlock();
        stale.reset();
        timespec limit{};
        if (until) {
            const auto left = std::max(steady::duration::zero(), *until - steady::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            limit.tv_sec = static_cast<time_t>(ns / 1000000000);
            limit.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        const int found = ::ppoll(set.fds, set.size, until ? &limit : nullptr, nullptr);
        if (set.fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t read = ::read(watch.wakeFd, &count, sizeof count);
        }
        std::uint64_t ready = 0;
        for (std::size_t i = 0; found > 0 && list->size() <= kReadyBits && i < list->size(); ++i)
            ready |= set.fds[i + 1].revents != 0 ? std::uint64_t(1) << i : 0;
        if (ready == 0)
            list.reset();
        lock.lock();
        watch.polling = false;
        watch.sleptOn = std::move(list);
        watch.sleptReady = ready;
    }
    void pushLocked(Entry entry) {
        heap.push_back(std::move(entry));
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
    void unparkLocked() {
        for (auto& e : parked)
            pushLocked(std::move(e));
        parked.clear();
    }
    // Forgets what the last sleep found readable (on leaving run() or runUntil(): a turn outside them, or in a later
    // call, has not just slept, and the descriptors may have been read since).
    void dropSleepReadiness() {
        std::shared_ptr<const SourceList> stale; // released unlocked, see sleepLocked
        std::lock_guard lock(mutex);
        stale = std::move(watch.sleptOn);
        watch.sleptReady = 0;
    }
    // Drops the sleep's readiness when run() or runUntil() returns.
    struct SleepReadinessScope {
        State& state;
        ~SleepReadinessScope() { state.dropSleepReadiness(); }
    };

    // Valid while the lock is held and no mode is pushed or popped.
    const NSRunLoopMode& modeLocked() const { return modeStack.empty() ? NSDefaultRunLoopMode : modeStack.back(); }
};

bool RunLoop::isLive(const TimerEntry& e) {
    std::lock_guard lock(e.timer->mutex_);
    return e.timer->valid_.load() && e.timer->generation_ == e.generation;
}

RunLoop::RunLoop() : state_(std::make_unique<State>()) {
    State* s = state_.get();
    s->watch.mutex = &s->mutex;
    s->watch.wakeLocked = [s] { s->wakeLocked(); };
    {
        std::lock_guard lock(watchesMutex());
        watches()[this] = &s->watch;
    }
    state_->clockListener = Clock::addListener(Clock::Listener{[s] {
                                                                   std::lock_guard lock(s->mutex);
                                                                   s->wakeLocked();
                                                               },
                                                               [s](double shift) {
                                                                   std::lock_guard lock(s->mutex);
                                                                   // A uniform shift keeps the heap order.
                                                                   for (auto* list : {&s->heap, &s->parked}) {
                                                                       for (auto& e : *list) {
                                                                           e.deadline += shift;
                                                                           std::lock_guard timerLock(e.timer->mutex_);
                                                                           if (e.timer->generation_ == e.generation)
                                                                               e.timer->fireDate_ = e.deadline;
                                                                       }
                                                                   }
                                                                   s->wakeLocked();
                                                               }});
}

RunLoop::~RunLoop() {
    {
        std::lock_guard lock(watchesMutex());
        watches().erase(this);
    }
    Clock::removeListener(state_->clockListener);
}

RunLoop& RunLoop::main() {
    static std::once_flag once;
    std::call_once(once, [] {
        mainRecord().thread.store(std::this_thread::get_id());
        // Never destroyed: work from other threads may still be posted while the process exits.
        mainRecord().loop.store(new RunLoop);
    });
    return *mainRecord().loop.load();
}

namespace {

// The process's first thread claims the main loop while static objects are set up, before main() runs, so that a
// library thread that happens to touch the main queue first can never become the main thread.
[[maybe_unused]] const bool mainClaimedAtStart = (RunLoop::main(), true);

// Ends a thread's loop with the thread: drops its pending work (the loop object itself stays, see current()).
struct ThreadLoopHolder {
    RunLoop* loop = nullptr;
    ~ThreadLoopHolder() {
        if (loop)
            loop->discardPendingWork();
    }
};

std::mutex& allLoopsMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::vector<RunLoop*>& allLoops() {
    static auto* loops = new std::vector<RunLoop*>;
    return *loops;
}

} // namespace

RunLoop& RunLoop::current() {
    if (isMainThread())
        return *mainRecord().loop.load();
    thread_local ThreadLoopHolder holder;
    if (!holder.loop) {
        holder.loop = new RunLoop;
        std::lock_guard lock(allLoopsMutex());
        allLoops().push_back(holder.loop); // kept reachable; references to it stay valid
    }
    return *holder.loop;
}

bool RunLoop::isMainThread() {
    return mainRecord().loop.load() != nullptr && mainRecord().thread.load() == std::this_thread::get_id();
}

void RunLoop::post(std::function<void()> fn) {
    if (!fn)
        return;
    std::lock_guard lock(state_->mutex);
    state_->posted.push_back(std::move(fn));
    state_->wakeLocked();
}

void RunLoop::postAfter(double delaySeconds, std::function<void()> fn, const std::vector<NSRunLoopMode>& modes) {
    performAfter(std::weak_ptr<void>(), delaySeconds, std::move(fn), modes);
}

void RunLoop::performAfter(std::weak_ptr<void> target, double delaySeconds, std::function<void()> fn,
                           const std::vector<NSRunLoopMode>& modes) {
    if (!fn)
        return;
    // An empty weak pointer (never pointed anywhere) means no target; an expired one means a target that died.
    const std::weak_ptr<void> none;
    const bool targeted = target.owner_before(none) || none.owner_before(target);
    const void* key = nullptr;
    if (targeted) {
        auto strong = target.lock();
        if (!strong)
            return; // aimed at an object that is already gone
        key = strong.get();
    }
    auto call = targeted ? std::function<void()>([target, fn = std::move(fn)] {
        if (auto strong = target.lock())
            fn();
    })
                         : std::move(fn);
    auto timer = std::make_shared<NSTimer>(NSTimer::Private{}, std::max(0.0, delaySeconds), false, std::any{},
                                           [call = std::move(call)](NSTimer&) { call(); });
    {
        std::lock_guard lock(timer->mutex_);
        timer->performTarget_ = key;
    }
    for (const auto& mode : modes.empty() ? std::vector<NSRunLoopMode>{NSDefaultRunLoopMode} : modes) {
        addTimer(timer, mode);
    }
}

void RunLoop::cancelPerforms(const void* target) {
    if (!target)
        return;
    std::vector<std::shared_ptr<NSTimer>> cancelled;
    {
        std::lock_guard lock(state_->mutex);
        for (auto* list : {&state_->heap, &state_->parked}) {
            for (auto& e : *list) {
                std::lock_guard timerLock(e.timer->mutex_);
                if (e.timer->performTarget_ == target)
                    cancelled.push_back(e.timer);
            }
        }
    }
    // Invalidated outside the loop's lock: releasing a block may run destructors that use the loop.
    for (auto& timer : cancelled)
        timer->invalidate();
}

void RunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, const NSRunLoopMode& mode) {
    if (!timer)
        return;
    const double now = Clock::monotonicNow();
    std::lock_guard lock(state_->mutex);
    std::lock_guard timerLock(timer->mutex_);
    if (!timer->valid_.load())
        return;
    if (timer->loop_ && timer->loop_ != this)
        return;
    if (std::find(timer->modes_.begin(), timer->modes_.end(), mode) == timer->modes_.end()) {
        timer->modes_.push_back(mode);
    }
    if (!timer->loop_) {
        timer->loop_ = this;
        timer->fireDate_ = now + std::max(0.0, timer->interval_);
        state_->pushLocked(State::Entry{timer->fireDate_, state_->nextSeq++, timer, ++timer->generation_});
    } else {
        // A new mode may let a parked firing run now.
        state_->unparkLocked();
    }
    state_->wakeLocked();
}

void RunLoop::reschedule(const std::shared_ptr<NSTimer>& timer) {
    std::lock_guard lock(state_->mutex);
    std::lock_guard timerLock(timer->mutex_);
    if (!timer->valid_.load() || timer->loop_ != this)
        return;
    state_->pushLocked(State::Entry{timer->fireDate_, state_->nextSeq++, timer, timer->generation_});
    state_->wakeLocked();
}

bool RunLoop::runOnce() {
    const double now = Clock::monotonicNow(); // one reading per turn
    const bool ranPosted = runPostedBatch();
    // Posted work may have read a descriptor the sleep before this turn found readable: then the sources are looked
    // at again.
    bool worked = runReadySources(state_->watch, !ranPosted) || ranPosted;
    worked = fireDueTimers(now) || worked;
    sweepStaleTimers();
    return worked;
}

bool RunLoop::runPostedBatch() {
    // The batch is taken under the lock and run outside it; work posted meanwhile waits for the next turn.
    State& s = *state_;
    std::vector<std::function<void()>> batch; // makes nothing on the heap in a turn that has no posted work
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.posted);
    }
    for (auto& fn : batch)
        fn();
    return !batch.empty();
}

RunLoopSources::Id RunLoopSources::addReadSource(RunLoop& loop, int fd, std::function<void()> onReadable) {
    if (fd < 0 || !onReadable)
        return 0;
    LoopSources& watch = watchOf(loop);
    auto source = std::make_shared<WatchedSource>();
    source->fd = fd;
    source->onReadable = std::move(onReadable);
    std::lock_guard lock(*watch.mutex);
    if (watch.wakeFd < 0)
        watch.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (watch.wakeFd < 0)
        return 0;
    const Id id = watch.next++;
    watch.sources.emplace(id, std::move(source));
    watch.remakeListLocked();
    watch.wakeLocked(); // a loop asleep on its condition variable starts watching the descriptor
    return id;
}

void RunLoopSources::removeSource(RunLoop& loop, Id id) {
    LoopSources& watch = watchOf(loop);
    std::shared_ptr<WatchedSource> removed; // its handler is released outside the lock
    std::lock_guard lock(*watch.mutex);
    auto it = watch.sources.find(id);
    if (it == watch.sources.end())
        return;
    removed = std::move(it->second);
    removed->live = false;
    watch.sources.erase(it);
    watch.remakeListLocked();
    watch.wakeLocked();
}

bool RunLoop::fireDueTimers(double now) {
    State& s = *state_;
    std::vector<State::Entry> due;
    std::vector<State::Entry> dropped; // released after unlocking (their destructors may use the loop)
    {
        std::lock_guard lock(s.mutex);
        const NSRunLoopMode& mode = s.modeLocked();
        while (!s.heap.empty() && s.heap.front().deadline <= now) {
            std::pop_heap(s.heap.begin(), s.heap.end(), State::Later{});
            State::Entry e = std::move(s.heap.back());
            s.heap.pop_back();
            if (!isLive(e)) {
                dropped.push_back(std::move(e));
            } else if (!e.timer->runsIn(mode)) {
                s.parked.push_back(std::move(e));
            } else {
                due.push_back(std::move(e));
            }
        }
    }
    bool fired = false;
    for (auto& e : due) {
        NSTimer& timer = *e.timer;
        std::shared_ptr<const NSTimer::Block> block;
        bool reschedule = false;
        {
            std::lock_guard timerLock(timer.mutex_);
            // Re-checked on delivery: an earlier firing of this turn may have invalidated or moved it.
            if (!timer.valid_.load() || timer.generation_ != e.generation)
                continue;
            block = timer.block_;
            if (timer.repeats_) {
                double next = timer.fireDate_ + timer.interval_;
                if (timer.interval_ <= 0) {
                    next = now; // pushed after this turn's collection, so it fires next turn
                } else if (next <= now) {
                    next =
                        timer.fireDate_ + (std::floor((now - timer.fireDate_) / timer.interval_) + 1) * timer.interval_;
                }
                timer.fireDate_ = next;
                ++timer.generation_;
                reschedule = true;
            }
        }
        if (reschedule)
            this->reschedule(e.timer);
        fired = true;
        if (block)
            (*block)(timer);
        if (!timer.repeats_)
            timer.invalidate();
    }
    return fired;
}

void RunLoop::sweepStaleTimers() {
    // Invalidated timers leave stale entries behind; sweep them once the heap has grown. The stale entries are
    // released after unlocking.
    State& s = *state_;
    std::vector<State::Entry> stale;
    std::lock_guard lock(s.mutex);
    if (s.heap.size() < s.compactThreshold)
        return;
    auto live = std::partition(s.heap.begin(), s.heap.end(), [](const State::Entry& e) { return isLive(e); });
    std::move(live, s.heap.end(), std::back_inserter(stale));
    s.heap.erase(live, s.heap.end());
    std::make_heap(s.heap.begin(), s.heap.end(), State::Later{});
    s.compactThreshold = std::max<std::size_t>(64, s.heap.size() * 2);
}

void RunLoop::run() {
    State& s = *state_;
    const State::SleepReadinessScope readiness{s};
    {
        std::lock_guard lock(s.mutex);
        s.stopRequested = false;
    }
    for (;;) {
        runOnce();
        std::unique_lock lock(s.mutex);
        if (s.stopRequested)
            break;
        if (!s.posted.empty())
            continue;
        const std::uint64_t seen = s.wakeups;
        auto woken = [&] { return s.wakeups != seen || s.stopRequested; };
        const double next = s.heap.empty() ? kInfinity : s.heap.front().deadline;
        if (next == kInfinity || Clock::currentManual()) {
            s.sleepLocked(lock, std::nullopt, woken); // a manual clock wakes us when it moves
        } else {
            const double wait = next - Clock::monotonicNow();
            if (wait > 0)
                s.sleepLocked(lock,
                              State::steady::now() + std::chrono::duration_cast<State::steady::duration>(
                                                         std::chrono::duration<double>(wait)),
                              woken);
        }
        if (s.stopRequested)
            break;
    }
    std::lock_guard lock(s.mutex);
    s.stopRequested = false;
}

void RunLoop::stop() {
    std::lock_guard lock(state_->mutex);
    state_->stopRequested = true;
    state_->wakeLocked();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    using steady = std::chrono::steady_clock;
    State& s = *state_;
    const State::SleepReadinessScope readiness{s};
    const auto realDeadline = steady::now() + std::chrono::duration_cast<steady::duration>(
                                                  std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    const double virtualLimit = Clock::monotonicNow() + std::max(0.0, timeoutSeconds);

    for (;;) {
        if (predicate())
            return true;
        const bool worked = runOnce();
        if (predicate())
            return true;
        const std::shared_ptr<ManualClock> manual = Clock::currentManual();
        if (worked) {
            // Under a manual clock another turn comes first, before time may move. Under a real one the loop goes
            // straight to the sleep below, as run() does: it returns at once for work posted meanwhile, a timer
            // that is due or a source that is readable, and a turn in between would only look at them in vain.
            if (manual)
                continue;
        } else if (steady::now() >= realDeadline) {
            return false;
        }

        std::unique_lock lock(s.mutex);
        if (!s.posted.empty())
            continue;
        // Drop stale entries at the front so the next deadline is a real one.
        std::vector<State::Entry> dropped;
        while (!s.heap.empty() && !isLive(s.heap.front())) {
            std::pop_heap(s.heap.begin(), s.heap.end(), State::Later{});
            dropped.push_back(std::move(s.heap.back()));
            s.heap.pop_back();
        }
        const double localNext = s.heap.empty() ? kInfinity : s.heap.front().deadline;
        const std::uint64_t seen = s.wakeups;
        auto woken = [&] { return s.wakeups != seen; };

        if (manual) {
            const double backgroundNext = BackgroundWork::nextDeadline();
            if (BackgroundWork::inFlight() || backgroundNext <= manual->now()) {
                s.sleepLocked(lock, steady::now() + kInFlightPoll, woken);
                continue;
            }
            const double next = std::min(localNext, backgroundNext);
            if (next <= manual->now())
                continue; // due already: the next turn fires it
            if (next <= virtualLimit) {
                lock.unlock();
                dropped.clear();
                manual->advanceTo(next);
                continue;
            }
            s.sleepLocked(lock, realDeadline, woken);
        } else {
            auto until = realDeadline;
            if (localNext != kInfinity) {
                const double wait = std::max(0.0, localNext - Clock::monotonicNow());
                const auto timerAt =
                    steady::now() + std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(wait));
                until = std::min(until, timerAt);
            }
            s.sleepLocked(lock, until, woken);
        }
    }
}

NSRunLoopMode RunLoop::currentMode() const {
    std::lock_guard lock(state_->mutex);
    return state_->modeLocked();
}

void RunLoop::pushMode(const NSRunLoopMode& mode) {
    std::lock_guard lock(state_->mutex);
    state_->modeStack.push_back(mode);
    state_->unparkLocked();
    state_->wakeLocked();
}

void RunLoop::popMode() {
    std::lock_guard lock(state_->mutex);
    if (state_->modeStack.empty())
        return;
    state_->modeStack.pop_back();
    state_->unparkLocked();
    state_->wakeLocked();
}

std::size_t RunLoop::pendingTimerCount() const {
    std::lock_guard lock(state_->mutex);
    std::vector<const NSTimer*> seen;
    for (const auto* list : {&state_->heap, &state_->parked}) {
        for (const auto& e : *list) {
            if (isLive(e) && std::find(seen.begin(), seen.end(), e.timer.get()) == seen.end()) {
                seen.push_back(e.timer.get());
            }
        }
    }
    return seen.size();
}

void RunLoop::discardPendingWork() {
    std::vector<std::function<void()>> posted;
    std::vector<State::Entry> entries;
    {
        std::lock_guard lock(state_->mutex);
        posted.swap(state_->posted);
        entries.swap(state_->heap);
        for (auto& e : state_->parked)
            entries.push_back(std::move(e));
        state_->parked.clear();
        state_->modeStack.clear();
        state_->wakeLocked();
    }
    for (auto& e : entries)
        e.timer->invalidate();
}

void RunLoop::beginExternalWork() {
    BackgroundWork::begin();
}

void RunLoop::endExternalWork() {
    BackgroundWork::end();
}

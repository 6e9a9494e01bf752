// The block animation records and their completions on the main run loop.
#include "uikit/views/UIViewAnimation.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "uikit/views/UIView.h"

#include <algorithm>
#include <cmath>

namespace {
// Runs animation blocks at once and keeps a record of each, with all state in one function-local
// static. The animateWithDuration overloads fill a record and hand it to run, which settles its
// timing, stores it, executes the block and posts the completion to the main run loop. The stack
// holds the settled records of the blocks now executing, so a nested call inherits from the
// innermost one. Clearing the records touches neither the stack nor the running count.
struct State {
    std::vector<UIViewAnimationRecord> records;
    std::uint64_t nextId = 1;
    std::size_t running = 0;
    bool enabled = true;
    int depth = 0;
    std::vector<UIViewAnimationRecord> stack;
};
State& state() {
    static State s;
    return s;
}
} // namespace

const std::vector<UIViewAnimationRecord>& UIViewAnimation::records() {
    return state().records;
}
void UIViewAnimation::clearRecords() {
    state().records.clear();
}
std::size_t UIViewAnimation::runningCount() {
    return state().running;
}
bool UIViewAnimation::areAnimationsEnabled() {
    return state().enabled;
}
void UIViewAnimation::setAnimationsEnabled(bool enabled) {
    state().enabled = enabled;
}
bool UIViewAnimation::isInsideAnimationBlock() {
    return state().depth > 0;
}

void UIViewAnimation::run(UIViewAnimationRecord record, const std::function<void()>& animations,
                          std::function<void(bool)> completion) {
    auto& s = state();
    // Negative values become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison is false.
    record.duration = std::max(0.0, record.duration);
    record.delay = std::max(0.0, record.delay);
    // Only duration and delay are inherited; options and spring values stay the caller's. Inside a
    // block of 0.3 s with delay 0.1, an inner call asking for 1 s is recorded as 0.3 and 0.1 and
    // completes after 0.4 s.
    if (!s.stack.empty() && !(record.options & UIViewAnimationOptionOverrideInheritedDuration)) {
        const auto& outer = s.stack.back();
        record.duration = outer.duration;
        record.delay = outer.delay;
    }
    // Comes after the inheritance, so switched-off animations win over an outer block's duration.
    if (!s.enabled)
        record.duration = record.delay = 0;
    record.id = s.nextId++;
    record.startTime = Clock::monotonicNow();
    s.records.push_back(record);
    ++s.running;
    s.stack.push_back(record);
    ++s.depth;
    if (animations)
        animations();
    --s.depth;
    s.stack.pop_back();
    std::uint64_t id = record.id;
    // A repeating animation never completes by itself.
    if (record.options & UIViewAnimationOptionRepeat)
        return;
    // Captures the id, not a pointer: the records may be reallocated or cleared before this runs.
    RunLoop::main().postAfter(record.delay + record.duration, [id, completion = std::move(completion)] {
        auto& st = state();
        auto it = std::find_if(st.records.begin(), st.records.end(), [&](const auto& r) { return r.id == id; });
        if (it != st.records.end())
            it->completed = true;
        if (st.running > 0)
            --st.running;
        // Runs last, so the callback sees its own animation finished and may start another, which
        // can move the records.
        if (completion)
            completion(true);
    });
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, unsigned options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion) {
    UIViewAnimationRecord r;
    r.duration = duration;
    r.delay = delay;
    r.options = options;
    UIViewAnimation::run(r, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, double springDamping, double springVelocity,
                                 unsigned options, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    UIViewAnimationRecord r;
    r.duration = duration;
    r.delay = delay;
    r.options = options;
    r.spring = true;
    r.springDamping = springDamping;
    r.springVelocity = springVelocity;
    UIViewAnimation::run(r, animations, std::move(completion));
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    // Putting back the saved value, not true, keeps animations off when such calls are nested.
    bool was = UIViewAnimation::areAnimationsEnabled();
    UIViewAnimation::setAnimationsEnabled(false);
    if (actions)
        actions();
    UIViewAnimation::setAnimationsEnabled(was);
}

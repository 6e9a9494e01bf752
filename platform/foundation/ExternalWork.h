// ExternalWork: a scoped mark of work that an outside library does on a thread of its own and that will post back
// to a run loop (a request in flight), over RunLoop::beginExternalWork and RunLoop::endExternalWork.
//
// While any mark is alive, runUntil() with a manual clock waits real time for the answer instead of jumping virtual
// time ahead to a time-out. The mark begins with the object and ends with it, or earlier at end() (once); a
// moved-from mark holds nothing. Keep it with the record of the work (the pending request), so that a request that
// is dropped or destroyed ends its mark too. Move-only; any thread, and a mark may end on another thread than the
// one that made it, as long as one thread at a time uses it.
#pragma once

class ExternalWork {
public:
    ExternalWork();
    ~ExternalWork();
    ExternalWork(ExternalWork&& other) noexcept;
    ExternalWork& operator=(ExternalWork&& other) noexcept;
    ExternalWork(const ExternalWork&) = delete;
    ExternalWork& operator=(const ExternalWork&) = delete;

    // Ends the mark now; no-op when it already ended.
    void end();
    bool active() const { return active_; }

private:
    bool active_ = true;
};

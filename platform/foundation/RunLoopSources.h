// RunLoopSources: file descriptors a run loop watches for reading, as the platform's run loop takes
// file-descriptor sources.
//
// While a loop has any source, it sleeps in poll() on the sources' descriptors and on a wake-up descriptor of its
// own instead of its condition variable, so data arriving on a watched descriptor wakes the loop's thread directly;
// posting, timers and stop() wake it as before. Each turn (after the posted batch, before the timers) runs the
// handler of every readable source (also on an error or hang-up), in every mode: the turn right after a sleep of the
// same run() or runUntil() takes the readiness that sleep's poll found, unless it ran posted work or a source came or
// went since; any other turn looks at the sources without waiting. Sources are level-triggered: a handler that leaves data unread runs again at
// the next turn. A descriptor read by posted work of the same turn is looked at again, but one read by another
// thread between the sleep and the turn is not: its handler must not block on an empty descriptor.
//
// Thread contract: both functions are thread-safe; handlers run on the loop's own thread. The caller keeps the
// descriptor open until its source is removed.
#pragma once

#include <cstdint>
#include <functional>

class RunLoop;

namespace RunLoopSources {

using Id = std::uint64_t;

// Watches `fd` for reading on `loop` and wakes the loop. Returns the source's id, or 0 when the loop cannot watch
// descriptors (no wake-up descriptor could be made) or `fd` is negative.
Id addReadSource(RunLoop& loop, int fd, std::function<void()> onReadable);

// Stops watching. Called on the loop's own thread, the handler never runs after this returns (also when a handler
// of the same turn removes it); from another thread, a handler already running may still finish. Unknown ids are
// ignored.
void removeSource(RunLoop& loop, Id id);

} // namespace RunLoopSources

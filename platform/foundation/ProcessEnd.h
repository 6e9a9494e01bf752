// ProcessEnd: what the end of main() does before the process's static objects are destroyed.
//
// The worker pool's threads are detached; a block still running when main() returns would go on while exit
// destroys the names, caches and library state it uses. settleBackgroundWork() waits until the pool has no block
// queued or running, for at most `limitSeconds`, and answers whether it settled; when it did not, it says so on
// stderr with the number of blocks left (a block waiting for the main queue, or for a peer that does not answer,
// cannot end while main() waits). Main thread, once, at the end of main().
//
// addEndStep() keeps a step for the end of main() (a test process's shared service stopped, its threads joined):
// runEndSteps() runs them, last added first, after the background work settled and before exit destroys the static
// objects their threads use. A handler given to std::atexit cannot promise that: a library's function-local static
// made after the handler was registered is destroyed before the handler runs. Main thread.
#pragma once

#include <functional>

namespace ProcessEnd {

bool settleBackgroundWork(double limitSeconds = 2);

void addEndStep(std::function<void()> step);
void runEndSteps();

} // namespace ProcessEnd

// ProcessEnd: what the end of main() does before the process's static objects are destroyed.
//
// The worker pool's threads are detached; a block still running when main() returns would go on while exit
// destroys the names, caches and library state it uses. settleBackgroundWork() waits until the pool has no block
// queued or running, for at most `limitSeconds`, and answers whether it settled; when it did not, it says so on
// stderr with the number of blocks left (a block waiting for the main queue, or for a peer that does not answer,
// cannot end while main() waits). Main thread, once, at the end of main().
#pragma once

namespace ProcessEnd {

bool settleBackgroundWork(double limitSeconds = 2);

} // namespace ProcessEnd

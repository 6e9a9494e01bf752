// Now, read from the process-wide clock's wall time.
#include "foundation/NSDate.h"

#include "foundation/Clock.h"

NSDate NSDate::date() {
    return NSDate{Clock::wallTimeNow()};
}

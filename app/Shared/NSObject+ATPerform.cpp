// The hand-over to the main run loop, with a promise when the caller waits.
#include "Shared/NSObject+ATPerform.h"

#include <future>

#include "foundation/RunLoop.h"

void at_performOnMainThread(std::function<void()> call, bool waitUntilDone) {
    if (waitUntilDone && RunLoop::isMainThread()) {
        call();
        return;
    }
    if (!waitUntilDone) {
        RunLoop::main().post(std::move(call));
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    RunLoop::main().post([call = std::move(call), done] {
        call();
        done->set_value();
    });
    finished.wait();
}

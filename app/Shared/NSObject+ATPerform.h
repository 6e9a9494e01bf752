// performSelectorOnMainThread: calls a member function with two arguments on the main thread.
//
// Any thread. The call holds the receiver and both arguments until it has run. With `waitUntilDone` the caller
// blocks until the main thread has run it (on the main thread itself it runs at once); without, it runs at the main
// run loop's next turn, also when asked on the main thread. A null receiver or member does nothing, as a receiver
// without the method does. Precondition: RunLoop::main() was made by the main thread (main() does so first).
// NOTE: waiting from a thread the main thread is itself waiting for deadlocks, as on the device.
#pragma once

#include <functional>
#include <memory>
#include <utility>

// Runs `call` on the main run loop; blocks until it ran when `waitUntilDone` (at once on the main thread).
void at_performOnMainThread(std::function<void()> call, bool waitUntilDone);

template <class T, class R, class A, class B, class X, class Y>
void performSelectorOnMainThread(const std::shared_ptr<T>& receiver, R (T::*selector)(A, B), X&& first, Y&& second,
                                 bool waitUntilDone) {
    if (!receiver || !selector)
        return;
    at_performOnMainThread([receiver, selector, a = std::decay_t<A>(std::forward<X>(first)),
                            b = std::decay_t<B>(std::forward<Y>(second))]() mutable { ((*receiver).*selector)(a, b); },
                           waitUntilDone);
}

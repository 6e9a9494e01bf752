// MemoryPressure: the process's list of what can be emptied when memory runs short (the app's memory warning).
//
// A holder of memory that can be made again (a cache) adds a handler and removes it, by its handle, before it goes;
// relieve() runs every handler once, in the order added. Any thread. relieve() holds the list's lock while the
// handlers run, so a handler removed on another thread has finished (or never starts) when remove() returns; a
// handler may add or remove handlers itself, but must not wait for another thread that does.
#pragma once

#include <cstdint>
#include <functional>

class MemoryPressure {
public:
    using Handle = std::uint64_t;
    static Handle add(std::function<void()> handler);
    static void remove(Handle handle);
    static void relieve();
};

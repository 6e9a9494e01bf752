// Random: the process-wide source of random numbers (request-id seeds, retry jitter, random colours).
//
// Every function is thread-safe; calls from several threads draw distinct values of one sequence. The source starts
// from system entropy; a test calls `seed` to make the sequence repeatable.
#pragma once

#include <cstdint>

class Random {
public:
    // A uniformly random 32-bit value.
    static std::uint32_t next();

    // A uniformly random value in [0, upperBound) without modulo bias; 0 when upperBound is 0 or 1.
    static std::uint32_t uniform(std::uint32_t upperBound);

    // Restarts the sequence from `value`: the same seed gives the same values in the same order.
    static void seed(std::uint64_t value);

    // Restarts the sequence from system entropy (undoes a test's `seed`).
    static void seedFromSystem();
};

// FUZZ_CHECK: a property every fuzz target asserts about what a reader gave back.
//
// A failed check prints the condition and its place and aborts, so libFuzzer keeps the input as a crash. It stays
// active in every build type (unlike assert), because the fuzz build is where these properties are tested.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

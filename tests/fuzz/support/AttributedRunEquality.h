// Forced into every C++ file of the fuzz build, only while uikit/NSAttributedString.h does not compile under clang
// (tests/fuzz/CMakeLists.txt checks at configure time).
//
// NSAttributedString's inline operator== compares vectors of NSAttributedRun, whose operator== the header declares
// only after the class. gcc finds it at the end of the translation unit; clang looks it up where the vector
// comparison is first instantiated, finds nothing, and stops. This template, visible ahead of the header, is what
// that comparison finds; it takes part only for NSAttributedRun itself, and wherever the header's own operator is
// visible too, overload resolution prefers that one (a non-template), so the two never clash.
#pragma once

#ifdef __cplusplus
#include <type_traits>

struct NSAttributedRun;

template <class Run, std::enable_if_t<std::is_same_v<Run, NSAttributedRun>, int> = 0>
bool operator==(const Run& a, const Run& b) {
    return a.range == b.range && a.attributes == b.attributes;
}
#endif

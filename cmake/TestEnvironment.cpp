// Linked into every test executable: sanitizer defaults and the environment the tests read, set before main().
#include <cstdlib>

extern "C" {
// The sanitizer runtimes look these up weakly at start-up; the environment variables still override them.
const char* __asan_default_options() {
    return "detect_stack_use_after_return=1:strict_string_checks=1";
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
const char* __lsan_default_options() {
    return "suppressions=" QUILLORY_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" QUILLORY_TSAN_SUPPRESSIONS;
}
}

namespace {
// Keeps a value the caller's environment already gives.
struct TestEnvironment {
    TestEnvironment() {
        setenv("QUILLORY_SOURCE_DIR", QUILLORY_SOURCE_DIR_DEFAULT, 0);
        // The outside conformance suites the tests read live in the repository (tests/data).
        setenv("QUILLORY_TESTDATA_DIR", QUILLORY_TESTDATA_DIR_DEFAULT, 0);
    }
} testEnvironment;
} // namespace

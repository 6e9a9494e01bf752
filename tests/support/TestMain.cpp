// The main() of every test executable that does not link GoogleTest's own: it claims the main run loop for the
// main thread before any test runs, so a test that first touches RunLoop from another thread cannot become "main".
// At the end it lets background blocks finish and runs the end steps (shared services stopped) before the static
// objects they use are destroyed.
// (Kept alone in this file: the linker takes it only when no other main() is linked.)
#include <gtest/gtest.h>

#include "foundation/ProcessEnd.h"
#include "foundation/RunLoop.h"

int main(int argc, char** argv) {
    RunLoop::main();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ProcessEnd::settleBackgroundWork();
    ProcessEnd::runEndSteps();
    return result;
}

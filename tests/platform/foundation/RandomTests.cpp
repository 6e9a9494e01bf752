// The seedable process-wide random source.
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Checks that a seed replays its sequence and that bounded draws stay in range and spread evenly.
// The source is shared by the process, so the guard's destructor reseeds it from the system even
// when a failed assertion leaves the test early.
struct SeedGuard {
    ~SeedGuard() { Random::seedFromSystem(); }
};

TEST(Random, TheSameSeedRepeatsTheSequence) {
    SeedGuard guard;
    Random::seed(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::next());
    Random::seed(42);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Random::next(), first[static_cast<std::size_t>(i)]);
    Random::seed(43);
    EXPECT_NE(Random::next(), first[0]);
}

TEST(Random, UniformStaysInRangeAndCoversItEvenly) {
    SeedGuard guard;
    Random::seed(7);
    EXPECT_EQ(Random::uniform(0), 0u);
    EXPECT_EQ(Random::uniform(1), 0u);
    std::array<int, 10> counts{};
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t v = Random::uniform(10);
        // Fatal on failure, because the value indexes the ten counters next.
        ASSERT_LT(v, 10u);
        ++counts[v];
    }
    // 20000 draws over 10 values average 2000 each; the fixed seed makes the outcome repeatable.
    for (const int count : counts)
        EXPECT_NEAR(count, 2000, 200);
    // The largest bound, where rejection matters most, still answers in range.
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(Random::uniform(0xFFFFFFFFu), 0xFFFFFFFFu);
}

} // namespace

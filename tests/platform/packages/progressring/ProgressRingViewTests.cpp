// The loading ring: progress clamped into its arc, the spin, and the error look that ends a spin.
#include "packages/progressring/ProgressRingView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ProgressRingView, ProgressSpinAndError) {
    auto ring = ProgressRingView::create();
    EXPECT_EQ(ring->radius(), 13);
    EXPECT_EQ(ring->lineWidth(), 4);
    struct Case {
        double given, shown;
    } cases[] = {{0.4, 0.4}, {1.7, 1}, {-0.2, 0}, {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        ring->setProgress(c.given);
        EXPECT_DOUBLE_EQ(ring->progress(), c.shown) << c.given;
        EXPECT_DOUBLE_EQ(ring->arcLayer()->strokeEnd(), c.shown);
    }
    ring->startAnimating();
    EXPECT_TRUE(ring->isAnimating());
    EXPECT_EQ(ring->arcLayer()->animationKeys().size(), 1u);
    ring->startAnimating(); // one spin, however often it is started
    EXPECT_EQ(ring->arcLayer()->animationKeys().size(), 1u);
    ring->showError();
    EXPECT_TRUE(ring->isShowingError());
    EXPECT_FALSE(ring->isAnimating()) << "a failed load never leaves the ring turning";
    EXPECT_TRUE(ring->arcLayer()->animationKeys().empty());
    ring->setProgress(0.5);
    EXPECT_FALSE(ring->isShowingError());
}

// Geometry values, transforms and colours.
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/drawing/UIColor.h"

#include <gtest/gtest.h>

#include <numbers>

// Checks the geometry and colour values against results small enough to work out by hand, with a
// tolerance where trigonometry rounds.
TEST(CGAffineTransform, StepsApplyBeforeTheTransformTheyExtend) {
    // translate(identity, W, H) then rotate(pi): a point is rotated first, then moved.
    CGAffineTransform t =
        CGAffineTransformRotate(CGAffineTransformTranslate(CGAffineTransformIdentity, 10, 20), std::numbers::pi);
    // Rotating (1, 2) by pi gives (-1, -2); moving that by (10, 20) gives (9, 18). The other order
    // would give (-11, -22).
    CGPoint p = CGPointApplyAffineTransform({1, 2}, t);
    EXPECT_NEAR(p.x, 9, 1e-9);
    EXPECT_NEAR(p.y, 18, 1e-9);
    CGPoint back = CGPointApplyAffineTransform(p, CGAffineTransformInvert(t));
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 2, 1e-9);
}

TEST(CGRect, IntersectionUnionAndInsets) {
    CGRect a = CGRectMake(0, 0, 10, 10), b = CGRectMake(5, 5, 10, 10);
    EXPECT_EQ(CGRectIntersection(a, b), CGRectMake(5, 5, 5, 5));
    EXPECT_EQ(CGRectIntersection(a, CGRectMake(20, 20, 1, 1)), CGRectZero);
    EXPECT_EQ(CGRectUnion(a, b), CGRectMake(0, 0, 15, 15));
    // The insets run top, left, bottom, right: the origin becomes (2, 1), the width 10 - 2 - 4 = 4
    // and the height 10 - 1 - 3 = 6.
    EXPECT_EQ(UIEdgeInsetsInsetRect(a, UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(2, 1, 4, 6));
    EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -4, -6)), CGRectMake(6, 4, 4, 6));
    EXPECT_TRUE(CGRectContainsPoint(a, {0, 0}));
    // The far edges are outside: x = 10 misses a rectangle spanning 0 to 10, while its origin is
    // inside.
    EXPECT_FALSE(CGRectContainsPoint(a, {10, 5}));
    EXPECT_EQ(NSStringFromCGRect(CGRectMake(1.5, 0, 20, 3)), "{{1.5, 0}, {20, 3}}");
}

TEST(UIColor, ComponentsAreClampedAndComparedLoosely) {
    UIColor c = UIColor::colorWithRed(1.2, -0.1, 0.5, 2);
    EXPECT_DOUBLE_EQ(c.red(), 1);
    EXPECT_DOUBLE_EQ(c.green(), 0);
    EXPECT_DOUBLE_EQ(c.alpha(), 1);
    EXPECT_EQ(UIColor::whiteColor(), UIColor::colorWithRed(1, 1, 1, 1));
    // White keeps its gray space yet equals the RGB white above, so equality looks past the colour
    // space.
    EXPECT_EQ(UIColor::whiteColor().space(), UIColor::Space::gray);
    EXPECT_FALSE(UIColor::redColor() == UIColor::redColor().colorWithAlphaComponent(0.5));
}

// The loading spinner and the three progress views.
#include "Shared/ATCircleProgressView.h"
#include "Shared/ATDownloadProgressView.h"
#include "Shared/ATRoundAnimationView.h"
#include "Shared/SBPieChartView.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Draws the content of the view's layer into a recording context of the size of its bounds. The
// tests then read the drawing operations, with their paths and colours, instead of comparing
// pixels.
std::unique_ptr<CGContext> record(UIView& view) {
    auto ctx = CGContext::createRecording(view.bounds().size);
    LayerRenderer::renderContent(view.layer(), *ctx);
    return ctx;
}

// Returns the first arc of the path, or null if it has none. The pointer leads into the path's own
// elements, so the path must outlive it; most callers read through it unchecked and rely on an arc
// being there.
const CGPathElement* arcOf(const CGPath& p) {
    for (const auto& e : p.elements())
        if (e.type == CGPathElementType::addArc)
            return &e;
    return nullptr;
}

} // namespace

TEST(ATRoundAnimationView, RingArcAndRotation) {
    auto view = ATRoundAnimationView::create(CGRectMake(0, 0, 40, 40));
    // The video cell's look: clear ring, white arc, one turn a second, four fifths of the circle, centred.
    view->updateWithConfigure([](ATRoundAnimationViewConfigure& c) {
        c.outBackgroundColor = UIColor::clearColor();
        c.inBackgroundColor = UIColor::whiteColor();
        c.duration = 1;
        c.strokeStart = 0;
        c.strokeEnd = 0.8;
        c.outLineWidth = 1;
        c.inLineWidth = 3; // capped to the ring's width
        c.position = 1;
    });
    // The arc asked for 3 points in a ring of 1, and the stored configuration already holds the
    // capped value, so later readers see 1.
    EXPECT_EQ(view->configure().inLineWidth, 1);
    // Configuring alone builds no layers; they appear with startAnimation.
    EXPECT_EQ(view->backgroundLayer(), nullptr);
    view->startAnimation();
    ASSERT_TRUE(view->backgroundLayer() && view->animationLayer());
    EXPECT_EQ(view->layer().sublayers().size(), 2u);
    // Both shapes are masks on the two sublayers, so the paths are read from the masks and not
    // from the layers themselves.
    auto ring = std::static_pointer_cast<CAShapeLayer>(view->backgroundLayer()->mask());
    auto arc = std::static_pointer_cast<CAShapeLayer>(view->animationLayer()->mask());
    // A stroke is centred on its path. With a width of 1 in a 40-point view the radius is 19.5,
    // which puts the outer edge exactly at 20.
    EXPECT_EQ(arcOf(*ring->path())->radius, (40 - 1) / 2.0);
    // The written-out 0 is the ring's width less the arc's width. Both are 1 after the cap, so
    // position 1 moves the arc by nothing and it lies right on the ring.
    EXPECT_EQ(arcOf(*arc->path())->radius, (40 - 1 - 0) / 2.0);
    EXPECT_EQ(arc->strokeEnd(), 0.8);
    EXPECT_EQ(arc->lineCap(), kCALineCapRound);
    // The stroked part of the arc covers four fifths of the circle, from 3 o'clock.
    const CGPath stroked = arc->strokedPath();
    const auto* part = arcOf(stroked);
    EXPECT_NEAR(part->endAngle - part->startAngle, 0.8 * 2 * pi, 1e-9);
    // The key has to be spelled exactly as it is here. A failed lookup gives null, the cast passes
    // null on, and the assertion below stops the test before it is read.
    auto spin =
        std::static_pointer_cast<CABasicAnimation>(view->animationLayer()->animationForKey("rotationAnnimation"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_EQ(spin->duration, 1);
    EXPECT_TRUE(std::isinf(spin->repeatCount));
    EXPECT_FALSE(spin->removedOnCompletion);
    // A full turn ends at the angle where it began, so the endless repeats join without a jump.
    EXPECT_EQ(std::get<double>(*spin->toValue), 2 * pi);
}

TEST(ATRoundAnimationView, DefaultsAndPositions) {
    auto view = ATRoundAnimationView::create(CGRectMake(0, 0, 50, 50));
    EXPECT_EQ(view->configure().strokeEnd, 0.2);
    EXPECT_EQ(view->configure().inBackgroundColor, UIColor::orangeColor());
    struct Case {
        unsigned position;
        double radius;
    };
    // The radius is (size - arc width - position x (ring width - arc width)) / 2. The ring of 5
    // covers 20 to 25 from the centre. Position 0 gives 24, an arc over 23 to 25 at the outer
    // edge; 1 gives 22.5, in the middle; 2 gives 21, over 20 to 22 at the inner edge.
    for (const Case& c : {Case{0, (50 - 2) / 2.0}, Case{1, (50 - 2 - 3) / 2.0}, Case{2, (50 - 2 - 6) / 2.0}}) {
        view->updateWithConfigure([&](ATRoundAnimationViewConfigure& cfg) {
            cfg.outLineWidth = 5;
            cfg.inLineWidth = 2;
            cfg.position = c.position;
        });
        // The shape is asked for directly, so the three positions can be compared without starting
        // the animation.
        auto shape = view->shapeLayerWithLineWidth(2, 0, 0.2, false);
        EXPECT_EQ(arcOf(*shape->path())->radius, c.radius) << c.position;
    }
    view->startAnimation();
    view->updateWithConfigure([](ATRoundAnimationViewConfigure& c) { c.duration = 2; });
    // A configuration changed after the start also counts: the rotation animation now has the new
    // duration.
    EXPECT_EQ(view->rotationAnimation()->duration, 2);
}

TEST(ATDownloadProgressView, PercentThenCloseAndHide) {
    TestClock clock;
    FixedTextScope text;
    auto view = ATDownloadProgressView::create(CGRectMake(0, 0, 100, 100));
    // The centre view gets its size in layout, so the pass has to come before its frame is read.
    view->layoutIfNeeded();
    EXPECT_EQ(view->centerView()->frame().size, CGSizeMake(58.5, 58.5));
    // The corner radius is half of 58.5, which turns the square into a circle.
    EXPECT_EQ(view->centerView()->layer().cornerRadius(), 29.25);
    view->setProgress(0.456);
    // The percentage is cut off, not rounded: 45.6 shows as 45, where rounding would show 46.
    EXPECT_EQ(view->progressLabel()->text(), "45%");
    // The mask: the bounds and a round window of 50 x 0.65, filled even-odd.
    auto ctx = record(*view);
    auto fills = ctx->operations(CGDrawOp::Kind::fill);
    // The mask is found by its even-odd flag and not by its place among the fills. Under that rule
    // the area inside both the rectangle and the circle stays unpainted, which makes the window.
    auto mask = std::find_if(fills.begin(), fills.end(), [](const CGDrawOp& op) { return op.evenOdd; });
    ASSERT_NE(mask, fills.end());
    EXPECT_EQ(arcOf(mask->path)->radius, 32.5);
    view->startAnima();
    EXPECT_NE(view->centerView()->layer().animationForKey("centerScale"), nullptr);

    view->setProgress(1.0);
    // At 1.0 the label is emptied instead of showing 100%, the pulse of the centre stops and the
    // window starts to open.
    EXPECT_EQ(view->progressLabel()->text(), "");
    EXPECT_EQ(view->centerView()->layer().animationForKey("centerScale"), nullptr);
    auto open = std::static_pointer_cast<CABasicAnimation>(view->edgeShapeLayer()->animationForKey("path"));
    ASSERT_TRUE(open);
    // The corners of a 100-point square lie about 70.7 from its centre, so a circle of 132.5
    // uncovers the whole view.
    EXPECT_EQ(arcOf(std::get<CGPath>(*open->toValue))->radius, 32.5 + 100);
    EXPECT_FALSE(view->isHidden());
    // The clock goes just past the 0.3 s animation, and the loop turn after it delivers the end.
    // The view must still be visible until then.
    clock.advance(0.31);
    RunLoop::main().runOnce();
    EXPECT_TRUE(view->isHidden()); // the first end (0.3 s) hides it
    EXPECT_EQ(view->backgroundColor()->alpha(), 0);
    // After the end the layer's own path has the small radius, not 132.5, so the window is closed
    // again for a later use.
    EXPECT_EQ(arcOf(*view->edgeShapeLayer()->path())->radius, 32.5);
}

TEST(ATCircleProgressView, WedgeFullDiscAndError) {
    auto view = ATCircleProgressView::create(CGRectMake(10, 20, 300, 300));
    // Only the origin of the requested frame is used; the size becomes 50 x 50 whatever was asked
    // for.
    EXPECT_EQ(view->frame(), CGRectMake(10, 20, 50, 50));
    EXPECT_TRUE(view->errorLayer()->isHidden());
    view->setProgress(0);
    const auto& empty = *view->fanshapedLayer()->path();
    // The wedge starts at the centre (25, 25) and goes straight up to 25 - 22.5 = 2.5, which is 12
    // o'clock. Only the first 17 characters are compared, as the arc follows them.
    EXPECT_EQ(empty.description().substr(0, 17), "M 25 25 L 25 2.5 ");
    EXPECT_EQ(arcOf(empty)->endAngle, arcOf(empty)->startAngle);
    view->setProgress(1);
    const auto* full = arcOf(*view->fanshapedLayer()->path());
    EXPECT_EQ(full->radius, 22.5);
    // The two angles must stay a whole turn apart. Brought into the same range they would be
    // equal, and a finished progress would look like the empty one above.
    EXPECT_NEAR(full->endAngle - full->startAngle, 2 * pi, 1e-12);
    view->showError();
    EXPECT_FALSE(view->errorLayer()->isHidden());
    EXPECT_TRUE(view->fanshapedLayer()->isHidden());
    auto ctx = record(*view);
    // The plus sign turned 45 degrees about the centre: its 30-point square of bars now spans 30 x sqrt(2).
    auto fills = ctx->operations(CGDrawOp::Kind::fill);
    ASSERT_EQ(fills.size(), 2u); // the disc and the cross, no wedge
    EXPECT_NEAR(fills[1].bounds.size.width, 30 * std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(CGRectGetMidX(fills[1].bounds), 25, 1e-6);
    // New progress takes the error cross away by itself; no separate call is needed.
    view->setProgress(0.5);
    EXPECT_TRUE(view->errorLayer()->isHidden());
}

TEST(SBPieChartView, TypesDrawTheirPies) {
    auto view = SBPieChartView::create(CGRectMake(0, 0, 40, 40));
    // The value is used as a fraction, whatever the method's name says: 0.25 gives the quarter pie
    // checked below. It is set once and survives the changes of type.
    view->updateDownloadedBytes(0.25);
    EXPECT_TRUE(record(*view)->operations(CGDrawOp::Kind::fill).empty()); // type 0 draws nothing

    view->setPieChartType(1);
    auto ring = record(*view)->operations(CGDrawOp::Kind::fill);
    // The fills are listed in the order drawn, and each covers what lies below it: the white one,
    // then the progress wedge, then the inner disc that hides the wedge's middle.
    ASSERT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[0].color, UIColor::whiteColor());
    const auto* quarter = arcOf(ring[1].path);
    EXPECT_NEAR(quarter->startAngle, -pi / 2, 1e-12); // 12 o'clock
    // Angles count from 3 o'clock, so a start at -pi/2 plus 0.25 x 2 pi ends at 0.
    EXPECT_NEAR(quarter->endAngle, 0, 1e-12);         // to 3 o'clock
    EXPECT_EQ(quarter->radius, 20);
    EXPECT_EQ(arcOf(ring[2].path)->radius, 20 - 9); // the inner disc leaves a ring of progress

    // The video cell's outlined pie.
    view->setPieChartType(3);
    view->setRadiusOffset(2);
    view->setProgressColor(UIColor::colorWithWhite(1, 0.8));
    view->setProgressBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    auto ctx = record(*view);
    auto strokes = ctx->operations(CGDrawOp::Kind::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].lineWidth, 1);
    auto pies = ctx->operations(CGDrawOp::Kind::fill);
    ASSERT_EQ(pies.size(), 2u);
    // The radius offset of 2 is taken from the half width of 20, which leaves 18.
    EXPECT_EQ(arcOf(pies[0].path)->radius, 18);
    EXPECT_EQ(pies[1].color, UIColor::colorWithWhite(1, 0.8));
}

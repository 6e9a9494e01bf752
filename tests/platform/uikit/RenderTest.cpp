// Rendering view and layer trees: pixels of a rounded, bordered view; recorded operations of shape layers,
// masks and custom drawing; z-order and clipping.
#include "UikitTestSupport.h"
#include "support/TestSandbox.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAGradientLayer.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <numbers>

namespace {

// Gives the recording test one stroke, one clearing fill and one text, each at a spot that tells
// whether the view's own origin was applied. Nothing here calls drawRect directly: the test only
// puts the view in a tree and lets the renderer reach it.
class Cross : public UIView {
public:
    using UIView::UIView;
    // Draws through the current context, so it relies on the renderer having made one current and
    // moved it to the view's origin. The points start at 0,0 and only the size of rect is read.
    void drawRect(CGRect rect) override {
        CGContext* ctx = UIGraphicsGetCurrentContext();
        ctx->setStrokeColor(UIColor::redColor());
        ctx->setLineWidth(2);
        ctx->moveToPoint(0, 0);
        ctx->addLineToPoint(rect.size.width, rect.size.height);
        ctx->strokePath();
        ctx->setBlendMode(CGBlendMode::clear);
        ctx->fillRect(CGRectMake(0, 0, 2, 2));
        // The blend mode stays set until it is changed, so without this reset the text below would
        // be drawn in clear mode too.
        ctx->setBlendMode(CGBlendMode::normal);
        NSAttributes a;
        a.font = UIFont::systemFontOfSize(10);
        NSAttributedString("mark", a).drawAtPoint({2, 4});
    }
};

} // namespace

// Checks the whole way from a layer tree to a file and back: the picture is written, read again
// from disk and probed at points chosen to fall into one region each.
TEST(LayerRenderer, PngShowsAFilledRoundedBorderedView) {
    TestSandbox sandbox;
    // The written bitmap takes its scale from the screen, so the profile is fixed before anything
    // is rendered; the 180 pixels expected below depend on it.
    ScopedScreen screen{ScreenProfile{}};
    auto root = UIView::create(CGRectMake(0, 0, 60, 40));
    root->setBackgroundColor(UIColor::whiteColor());
    auto card = UIView::create(CGRectMake(10, 5, 40, 30));
    card->setBackgroundColor(UIColor::colorWithRed(1, 0, 0, 1));
    card->layer().setCornerRadius(10);
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(UIColor::blueColor());
    root->addSubview(card);
    const std::string path = sandbox.path("card.png");
    ASSERT_TRUE(LayerRenderer::writePNG(root->layer(), path));
    auto file = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(file);
    // Wrapped again at scale 3, so that the probes below can be given in points of the view tree
    // instead of pixels.
    auto image = UIImage::imageWithCGImage(file->CGImage(), 3);
    EXPECT_EQ(image->CGImage()->width(), 180);          // 60 points at scale 3
    EXPECT_EQ(pixelAt(*image, 30, 20), 0xFF0000FFu);    // filled inside
    // The border lies inside the card's frame: with a width of 2 it covers y from 5 to 7, and 5.5
    // falls within it.
    EXPECT_EQ(pixelAt(*image, 30, 5.5), 0x0000FFFFu);   // border along the top edge
    // The corner's arc has its centre at (20, 15) and radius 10. This point is about 13.4 away
    // from it, so it is outside the rounded shape although it is inside the card's frame.
    EXPECT_EQ(pixelAt(*image, 10.5, 5.5), 0xFFFFFFFFu); // the rounded corner shows the white root
    EXPECT_EQ(pixelAt(*image, 5, 20), 0xFFFFFFFFu);     // outside the card
}

// Sizes that cannot become a bitmap must end in a plain failure, false from writePNG and null from
// createBitmap, not in a crash or a huge allocation. At scale 3 the 1e9 square would need 9e18
// pixels.
TEST(LayerRenderer, SizesWithoutABitmapRenderNothing) {
    TestSandbox sandbox;
    ScopedScreen screen{ScreenProfile{}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A frame from a layout that divided by zero, one too large for a bitmap, an empty one.
    for (CGSize size : {CGSize{nan, nan}, CGSize{40, nan}, CGSize{1e9, 1e9}, CGSize{0, 0}}) {
        SCOPED_TRACE(NSStringFromCGSize(size));
        auto view = UIView::create(CGRectMake(0, 0, size.width, size.height));
        view->setBackgroundColor(UIColor::whiteColor());
        EXPECT_FALSE(LayerRenderer::writePNG(view->layer(), sandbox.path("none.png")));
        EXPECT_EQ(CGContext::createBitmap(size, 3, false), nullptr);
    }
    EXPECT_EQ(CGContext::createBitmap({-10, -10}, 3, false), nullptr);
    // An absurd shadow radius still draws.
    auto root = UIView::create(CGRectMake(0, 0, 20, 20));
    auto shadowed = UIView::create(CGRectMake(5, 5, 10, 10));
    shadowed->setBackgroundColor(UIColor::whiteColor());
    shadowed->layer().setShadowOpacity(1);
    // The radius is finite, so a check for NaN or infinity alone would let it through; the drawing
    // still has to succeed.
    shadowed->layer().setShadowRadius(1e300);
    root->addSubview(shadowed);
    EXPECT_TRUE(LayerRenderer::writePNG(root->layer(), sandbox.path("shadow.png")));
}

// Probes one point, (15, 15), that both subviews cover, so its colour tells which of them is on
// top. An image is a snapshot, so the tree is rendered again after each change.
TEST(LayerRenderer, ZOrderClippingAndOpacity) {
    ScopedScreen screen{ScreenProfile{}};
    auto root = UIView::create(CGRectMake(0, 0, 20, 20));
    root->setClipsToBounds(true);
    auto under = UIView::create(CGRectMake(0, 0, 20, 20));
    under->setBackgroundColor(UIColor::redColor());
    auto over = UIView::create(CGRectMake(10, 10, 20, 20)); // half outside the clipped root
    over->setBackgroundColor(UIColor::greenColor());
    root->addSubview(under);
    root->addSubview(over);
    auto img = LayerRenderer::image(root->layer(), 1);
    EXPECT_EQ(pixelAt(*img, 15, 15), 0x00FF00FFu);
    root->sendSubviewToBack(over);
    img = LayerRenderer::image(root->layer(), 1);
    EXPECT_EQ(pixelAt(*img, 15, 15), 0xFF0000FFu);
    // The green view reaches to 30, but the image keeps the root's width of 20.
    EXPECT_EQ(img->CGImage()->width(), 20);
    under->setAlpha(0.5);
    img = LayerRenderer::image(root->layer(), 1);
    std::uint32_t p = pixelAt(*img, 15, 15); // half red over the green below it
    // Half of 255 is 127.5 in both the red and the green byte; the tolerance of 2 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(double(p >> 24), 128, 2);
    EXPECT_NEAR(double((p >> 16) & 0xff), 128, 2);
}

// Reads the list of recorded operations instead of pixels, which gives exact bounds, colours and
// order. The shape layer is added before the cross, so its fill and stroke come first in their
// lists and the cross's come last.
TEST(LayerRenderer, RecordsShapeMaskAndCustomDrawing) {
    auto ctx = CGContext::createRecording({100, 100});
    auto host = UIView::create(CGRectMake(0, 0, 100, 100));
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(10, 10, 40, 40));
    CGPath ring;
    ring.addRect(CGRectMake(0, 0, 40, 40));
    ring.addArc({20, 20}, 10, 0, 2 * std::numbers::pi, true);
    shape->setPath(ring);
    // With the even-odd rule the circle inside the square becomes a hole whichever way the arc
    // runs. The bounds of the fill remain those of the square.
    shape->setFillRule(kCAFillRuleEvenOdd);
    shape->setFillColor(UIColor::blackColor());
    shape->setStrokeColor(UIColor::whiteColor());
    shape->setLineWidth(4);
    shape->setStrokeEnd(0.5);
    host->layer().addSublayer(shape);
    auto cross = std::make_shared<Cross>(CGRectMake(50, 50, 20, 20));
    host->addSubview(cross);
    LayerRenderer::renderContent(host->layer(), *ctx);

    auto fills = ctx->operations(CGDrawOp::Kind::fill);
    ASSERT_GE(fills.size(), 1u);
    EXPECT_TRUE(fills[0].evenOdd);
    EXPECT_EQ(fills[0].bounds, CGRectMake(10, 10, 40, 40));
    auto strokes = ctx->operations(CGDrawOp::Kind::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].color, UIColor::whiteColor());
    EXPECT_EQ(strokes[0].lineWidth, 4);
    // The diagonal spans 50 to 70 both ways, and half of the line width of 2 is added on each
    // side: 49 to 71, which is 22.
    EXPECT_EQ(strokes[1].bounds, CGRectMake(49, 49, 22, 22)); // the cross, in its place, widened by the pen
    auto texts = ctx->operations(CGDrawOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "mark");
    EXPECT_EQ(texts[0].bounds.origin.x, 52); // drawn through the engine in the view's own space
    auto last = ctx->operations(CGDrawOp::Kind::fill).back();
    EXPECT_EQ(last.blendMode, CGBlendMode::clear);
    EXPECT_EQ(last.bounds, CGRectMake(50, 50, 2, 2));
}

// The mask's path covers the left half only, so the layer's blue stays at x = 5 and goes at x =
// 15. For the second point only the alpha byte is compared, as the colour of a transparent pixel
// does not matter.
TEST(LayerRenderer, MaskKeepsOnlyTheMaskedArea) {
    auto layer = CALayer::layer();
    layer->setFrame(CGRectMake(0, 0, 20, 20));
    layer->setBackgroundColor(UIColor::blueColor());
    auto mask = CAShapeLayer::layer();
    mask->setFrame(layer->bounds());
    CGPath left;
    left.addRect(CGRectMake(0, 0, 10, 20));
    mask->setPath(left);
    layer->setMask(mask);
    auto img = LayerRenderer::image(*layer, 1);
    EXPECT_EQ(pixelAt(*img, 5, 10), 0x0000FFFFu);
    EXPECT_EQ(pixelAt(*img, 15, 10) & 0xff, 0u); // transparent
}

TEST(LayerRenderer, WritesAScreenWithTextAndGradient) {
    TestSandbox sandbox;
    ScopedScreen screen{ScreenProfile{}};
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor::whiteColor());
    auto gradient = CAGradientLayer::layer();
    gradient->setFrame(CGRectMake(0, 0, 375, 120));
    gradient->colors = {UIColor::colorWithRed(1, 0.82, 0, 1), UIColor::whiteColor()};
    // Added before the label, so the gradient lies beneath the text.
    window->layer().addSublayer(gradient);
    auto label = UILabel::create(CGRectMake(20, 60, 335, 40));
    label->setText("装修师傅 Quillory 😀");
    label->setFont(UIFont::boldSystemFontOfSize(24));
    window->addSubview(label);
    ASSERT_TRUE(LayerRenderer::writePNG(window->layer(), sandbox.path("screen.png")));
    auto img = UIImage::imageWithContentsOfFile(sandbox.path("screen.png"));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->CGImage()->width(), 1125);
    EXPECT_EQ(img->CGImage()->height(), 2436);
    // Some dark text pixels inside the label's area.
    int dark = 0;
    // Red is full in both gradient colours and in the white window, so a red byte below 80 cannot
    // come from the background. Every second pixel both ways is enough: 503 x 60 samples, of which
    // more than 100 must be dark.
    for (int x = 20 * 3; x < 355 * 3; x += 2)
        for (int y = 60 * 3; y < 100 * 3; y += 2)
            if ((img->CGImage()->pixelRGBA(x, y) >> 24) < 80)
                ++dark;
    EXPECT_GT(dark, 100);
}

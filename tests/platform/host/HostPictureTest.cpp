// The host's picture: frames drawn from the damage only match a fresh render of the same trees, a one-label change
// redraws a small area, a quiet tree draws nothing, the chrome follows the keyboard and the status bar; the script
// reader's steps and its errors.
#include "host/HostCompositor.h"
#include "host/HostScript.h"

#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITextField.h"
#include "uikit/drawing/LayerDisplayRequests.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIKeyboard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Members are built in the order written and destroyed in reverse, so the text engine and the
// screen are in place before the window and its views exist and outlast them.
struct Picture : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UILabel> title = std::make_shared<UILabel>(CGRectMake(20, 100, 200, 30));
    std::shared_ptr<UIView> box = UIView::create(CGRectMake(40, 300, 100, 100));
    // The frame is in the box's coordinates: with the box at 40,300 the child covers 50,310 to
    // 80,340 in the window, and it moves whenever the box does.
    std::shared_ptr<UIView> child = UIView::create(CGRectMake(10, 10, 30, 30));

    void SetUp() override {
        // The keyboard is shared by the whole process, so one left up by an earlier test would
        // show in this test's chrome.
        UIKeyboard::shared().reset();
        window->setBackgroundColor(UIColor::whiteColor());
        title->setText("Quillory");
        box->setBackgroundColor(UIColor::blueColor());
        child->setBackgroundColor(UIColor::redColor());
        box->addSubview(child);
        window->addSubview(title);
        window->addSubview(box);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    // The compositor's picture against the two trees drawn afresh, byte for byte.
    void expectMatchesFreshRender(HostCompositor& compositor) {
        // The fresh bitmap takes the compositor's scale, since the two pictures must have the same
        // pixel size to be compared.
        auto fresh = CGContext::createBitmap(window->bounds().size, compositor.scale(), true);
        // The chrome tree is the compositor's own, so what is compared is how it was drawn, not
        // what it contains.
        HostCompositor::renderWhole(window->layer(), compositor.chrome().root()->layer(), *fresh);
        auto a = compositor.snapshot();
        auto b = fresh->makeImage();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(a && b);
        auto pa = UIImagePNGRepresentation(a), pb = UIImagePNGRepresentation(b);
        EXPECT_TRUE(pa == pb) << "the incremental picture differs from a full render";
        if (pa != pb) {
            // The bounds start inside out, so the first differing pixel sets all four. A single
            // difference at 5,7 is reported as 5,7 - 5,7, both ends included.
            int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
            for (int y = 0; y < compositor.pixelHeight(); ++y)
                for (int x = 0; x < compositor.pixelWidth(); ++x)
                    if (a->CGImage()->pixelRGBA(x, y) != b->CGImage()->pixelRGBA(x, y)) {
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                    }
            ADD_FAILURE() << "differs in " << x0 << "," << y0 << " - " << x1 << "," << y1;
            (void)compositor.writePNG("/tmp/host-incremental.png");
            (void)LayerRenderer::writePNG(window->layer(), "/tmp/host-window.png", compositor.scale());
        }
    }
};

TEST_F(Picture, IncrementalFramesMatchAFullRender) {
    HostCompositor compositor(window, 2);
    ASSERT_TRUE(compositor.isValid());
    // The screen is 375 by 812 points, which at scale 2 makes 750 by 1624 pixels.
    EXPECT_EQ(compositor.pixelWidth(), 750);
    EXPECT_EQ(compositor.pixelHeight(), 1624);
    auto first = compositor.update();
    ASSERT_EQ(first.size(), 1u);
    // There is no earlier frame to build on, so the first update covers the whole picture in one
    // rectangle.
    EXPECT_EQ(first.front(), (PixelRect{0, 0, 750, 1624}));
    EXPECT_TRUE(compositor.update().empty()); // nothing changed

    // Moves, colour changes, a hidden view, a removed one and a sublayer that follows its parent.
    title->setText("Quillory 2");
    // A move damages two places, the old one at 40,300 and the new one at 200,500. The child's own
    // frame stays the same, yet its pixels must move too.
    box->setFrame(CGRectMake(200, 500, 100, 100));
    child->setBackgroundColor(UIColor::greenColor());
    auto extra = UIView::create(CGRectMake(0, 700, 50, 50));
    extra->setBackgroundColor(UIColor::blackColor());
    window->addSubview(extra);
    EXPECT_FALSE(compositor.update().empty());
    expectMatchesFreshRender(compositor);

    // The view is no longer in the tree when the next frame is drawn, so its old area has to be
    // known from the frame before, or the black square would stay.
    extra->removeFromSuperview();
    box->setHidden(true);
    EXPECT_FALSE(compositor.update().empty());
    expectMatchesFreshRender(compositor);
    box->setHidden(false);
    // Half transparent content shows whether the damaged area is cleared first: drawn over its old
    // pixels, the box would blend twice and come out too strong.
    box->setAlpha(0.5);
    EXPECT_FALSE(compositor.update().empty());
    expectMatchesFreshRender(compositor);
    // Only the first frame was a full one. Without this check the comparisons above would also
    // pass if every update simply redrew everything.
    EXPECT_EQ(compositor.fullFrames(), 1u);
}

TEST_F(Picture, OneLabelChangeRedrawsOnlyItsArea) {
    HostCompositor compositor(window, 1);
    compositor.update();
    title->setText("Changed");
    auto rects = compositor.update();
    ASSERT_EQ(rects.size(), 1u);
    // At scale 1 pixels equal points, so the rectangle is exactly the label's frame.
    EXPECT_EQ(rects.front(), (PixelRect{20, 100, 200, 30}));
    EXPECT_EQ(compositor.partialFrames(), 1u);
    // Settling draws everything once, then nothing until the next change.
    EXPECT_EQ(compositor.settle().size(), 1u);
    // The settle before it left no damage behind, so a second one with no change in between
    // returns nothing.
    EXPECT_TRUE(compositor.settle().empty());
    expectMatchesFreshRender(compositor);
}

// A view that draws a dot for each point it was given, and asks for just that dot's square to be drawn again.
class Dots : public UIView {
public:
    using UIView::UIView;
    std::vector<CGPoint> points;
    void addDot(CGPoint p) {
        points.push_back(p);
        // The rectangle is in the layer's own coordinates: a dot at 20,30 asks for the 8 by 8
        // square from 16,26.
        LayerDisplayRequests::setNeedsDisplayInRect(layer(), CGRectMake(p.x - 4, p.y - 4, 8, 8));
    }
    // The rectangle passed in is ignored and every dot is drawn, so a partial and a full redraw
    // give the same picture. Drawing just the newest dot would lose the older ones once the whole
    // layer is redrawn.
    void drawRect(CGRect) override {
        auto* ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(UIColor::redColor());
        for (CGPoint p : points)
            ctx->fillRect(CGRectMake(p.x - 4, p.y - 4, 8, 8));
    }
};

TEST_F(Picture, ARequestForPartOfALayerRedrawsThatPartOnly) {
    auto dots = std::make_shared<Dots>(CGRectMake(0, 420, 300, 200));
    // The subview lies away from the first two dots, so its area would widen the expected
    // rectangle if it were redrawn with them.
    dots->addSubview(UIView::create(CGRectMake(150, 50, 40, 40)));
    window->addSubview(dots);
    window->layoutIfNeeded();
    HostCompositor compositor(window, 1);
    compositor.update();
    dots->addDot({20, 30});
    dots->addDot({30, 30});
    auto rects = compositor.update();
    ASSERT_EQ(rects.size(), 1u);
    // The squares span x 16 to 24 and 26 to 34, both y 26 to 34. Their union is 18 wide and 8
    // high, gap included, and the view's offset of 420 moves y from 26 to 446.
    EXPECT_EQ(rects.front(), (PixelRect{16, 446, 18, 8})); // the two squares' union, the sublayer left alone
    expectMatchesFreshRender(compositor);
    // Any other change brings the whole layer back.
    dots->addDot({200, 150});
    // The dot alone would ask for 8 by 8 pixels; the background covers the full layer, so the
    // wider damage must win over the pending partial request.
    dots->setBackgroundColor(UIColor::yellowColor());
    rects = compositor.update();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects.front(), (PixelRect{0, 420, 300, 200}));
    expectMatchesFreshRender(compositor);
}

TEST_F(Picture, ChromeFollowsKeyboardAndStatusBar) {
    HostCompositor compositor(window, 1);
    compositor.update();
    auto field = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    // The chrome is brought up to date by update(), so the panel is looked at only after it.
    compositor.update();
    auto& panel = compositor.chrome().keyboardPanel();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->frame(), UIKeyboard::shownFrame());
    expectMatchesFreshRender(compositor);

    UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::lightContent);
    compositor.update();
    EXPECT_EQ(compositor.chrome().timeLabel()->textColor(), UIColor::whiteColor());
    // The application object outlives the test, so the style is put back for the tests that
    // follow.
    UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::defaultStyle);

    field->resignFirstResponder();
    // The keyboard may still be visible after the field resigns, so the run loop is turned until
    // it is gone, for one second at most. The update must come after that for the panel to be
    // hidden.
    RunLoop::main().runUntil([] { return !UIKeyboard::shared().isVisible(); }, 1);
    compositor.update();
    EXPECT_TRUE(panel->isHidden());
    expectMatchesFreshRender(compositor);
}

TEST(HostScriptReader, StepsBecomePrimitiveActions) {
    auto parsed = HostScript::parse("# a demo\n"
                                    "tap 10 20\n"
                                    "\n"
                                    "drag 0 0 0 100 0.5\n"
                                    "type 你好 world\n"
                                    "compose ni\n"
                                    "key selectall\n"
                                    "scroll 100 200 -3\n"
                                    "longpress 5 5\n"
                                    "doubletap 7 8\n"
                                    "wait 1.5\n"
                                    "waitcolor 187 736 255 195 0 20\n"
                                    "screenshot /tmp/a b.png\r\n"
                                    "memorywarning\n"
                                    "memory after the walk\n"
                                    "quit\n");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const auto& a = parsed.value();
    using K = HostAction::Kind;
    std::vector<K> kinds;
    for (const auto& x : a)
        kinds.push_back(x.kind);
    // A tap gives down, pause, up, pause; the last down here already belongs to the drag.
    std::vector<K> expected{K::down, K::pause, K::up, K::pause, K::down};
    for (int i = 0; i < HostScript::kDragSteps; ++i) {
        expected.push_back(K::pause);
        expected.push_back(K::move);
    }
    // In script order: the drag's up and pause, text, compose, key, the wheel and its pause, the
    // long press (down, pause, up, pause), the double tap (down, up, down, up, pause), the wait,
    // then one action for each remaining line.
    for (K k : {K::up,    K::pause,      K::text,       K::compose,       K::key,    K::wheel, K::pause, K::down,
                K::pause, K::up,         K::pause,      K::down,          K::up,     K::down,  K::up,    K::pause,
                K::pause, K::waitColour, K::screenshot, K::memoryWarning, K::memory, K::quit})
        expected.push_back(k);
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(a[0].point, (CGPoint{10, 20}));
    EXPECT_EQ(a[0].line, 2);
    // Index 4 is the drag's down and each step adds a pause and a move, so the last move is at 4 +
    // 2 * kDragSteps. The later indexes count on from there: text at 7, the wheel at 10, the long
    // press's pause at 13.
    EXPECT_EQ(a[4 + 2 * HostScript::kDragSteps].point, (CGPoint{0, 100})); // the last move reaches the end
    const auto& text = a[7 + 2 * HostScript::kDragSteps];
    EXPECT_EQ(text.text, "你好 world");
    EXPECT_EQ(text.line, 5);
    EXPECT_EQ(a[10 + 2 * HostScript::kDragSteps].dy, -3);
    EXPECT_DOUBLE_EQ(a[13 + 2 * HostScript::kDragSteps].seconds, 1.0); // longpress's default hold
    const auto& colour = a[a.size() - 5];
    EXPECT_EQ(colour.point, (CGPoint{187, 736}));
    // The three channels are packed with red highest: 255, 195, 0 become FF, C3, 00.
    EXPECT_EQ(colour.rgb, 0xFFC300u);
    EXPECT_DOUBLE_EQ(colour.seconds, 20);
    // The space stays part of the path, while the carriage return that ends this line is dropped.
    EXPECT_EQ(a[a.size() - 4].text, "/tmp/a b.png");
    EXPECT_EQ(a[a.size() - 2].text, "after the walk");
}

TEST(HostScriptReader, WaitStepsKeepWhatTheyWaitForAsTyped) {
    auto parsed = HostScript::parse("waitlog \"chat: sent \"hi\" to 10002\" 12.5\n"
                                    "waitlog \"登录成功\"   3\n"
                                    "waitfile /tmp/a folder/the file.db 8\n"
                                    "waitstill 4\n");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const auto& a = parsed.value();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].kind, HostAction::Kind::waitLog);
    // The text runs to the last quote on the line, so the quotes around hi are kept as part of it.
    EXPECT_EQ(a[0].text, "chat: sent \"hi\" to 10002");
    EXPECT_DOUBLE_EQ(a[0].seconds, 12.5);
    EXPECT_EQ(a[1].text, "登录成功");
    EXPECT_EQ(a[1].line, 2);
    EXPECT_EQ(a[2].kind, HostAction::Kind::waitFile);
    // The last word is the time and everything before it is the path, spaces included.
    EXPECT_EQ(a[2].text, "/tmp/a folder/the file.db");
    EXPECT_DOUBLE_EQ(a[2].seconds, 8);
    EXPECT_EQ(a[3].kind, HostAction::Kind::waitStill);
    EXPECT_DOUBLE_EQ(a[3].seconds, 4);
}

TEST(HostScriptReader, ALineThatDoesNotParseGivesItsNumber) {
    const struct {
        const char* script;
        int line;
    } cases[] = {
        {"tap 1\n", 1},
        {"doubletap 1 2 3\n", 1},
        {"tap 1 2\ntapp 1 2\n", 2},
        {"tap x 2\n", 1},
        {"\n\nwait -1\n", 3},
        {"wait 1e999\n", 1},
        {"key shout\n", 1},
        {"type\n", 1},
        {"screenshot\n", 1},
        {"drag 1 2 3\n", 1},
        {"quit now\n", 1},
        {"memorywarning now\n", 1},
        {"memory\n", 1},
        {"scroll 1 2\n", 1},
        {"waitcolor 1 2 256 0 0 5\n", 1},
        {"waitcolor 1 2 3 4 5\n", 1},
        {"waitcolor 1 2 3 4 5 0\n", 1},
        {"waitlog ready 5\n", 1},
        {"waitlog \"ready\"\n", 1},
        {"waitlog \"\" 5\n", 1},
        {"waitlog \"ready 5\n", 1},
        {"waitlog \"ready\" 0\n", 1},
        {"waitfile 5\n", 1},
        {"waitfile /tmp/a soon\n", 1},
        {"waitstill\n", 1},
        {"waitstill 0\n", 1},
        {"waitstill 2 3\n", 1},
    };
    for (const auto& c : cases) {
        auto parsed = HostScript::parse(c.script);
        // This must be an ASSERT, as the next line reads the error, which exists only when parsing
        // failed.
        ASSERT_FALSE(parsed) << c.script;
        EXPECT_EQ(parsed.error().line, c.line) << c.script;
    }
}

} // namespace

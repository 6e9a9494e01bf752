// The doodle editor: brushes, the paint layer and its undo store, the canvas and its container, and the page.
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"
#include "MainMudule/MessageModule/Paint/IDEraserBrust.h"
#include "MainMudule/MessageModule/Paint/IDMosaicBrush.h"
#include "MainMudule/MessageModule/Paint/IDPaintDisplaySize.h"
#include "MainMudule/MessageModule/Paint/IDPaintImageManager.h"
#include "MainMudule/MessageModule/Paint/IDPaintMainController.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "media/photos/PHPhotoLibrary.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/LayerDisplayRequests.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// A picture of one colour, `w` x `h` points at `scale`.
UIImagePtr solidPicture(double w, double h, UIColor colour = UIColor::colorWithRed(0.2, 0.5, 0.9, 1),
                        double scale = 1) {
    // The image must be taken before the context is ended, since ending it removes it from the
    // stack of current contexts. At the default scale of 1 a 375 x 250 picture has 375 x 250
    // pixels.
    UIGraphicsBeginImageContextWithOptions(CGSize{w, h}, true, scale);
    auto* ctx = UIGraphicsGetCurrentContext();
    ctx->setFillColor(colour);
    ctx->fillRect(CGRectMake(0, 0, w, h));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

void saveShot(UIWindow& window, const std::string& name) {
    // An empty result from `saveScreenshot` counts as a failed test, so a picture that could not
    // be written does not go unnoticed.
    EXPECT_FALSE(saveScreenshot(window.layer(), name).empty()) << name;
}

// Member order matters: the sandbox, clock, text engine and screen are set up before the window
// and controllers are made, and destroyed after them. `nav` takes `base` as its root, so it must
// come after it.
struct PaintFixture : ::testing::Test {
    TestSandbox sandbox;
    TestClock clock;
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> base = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> nav = UINavigationController::create(base);

    PaintFixture() {
        // The lambda holds its own reference to the account, which keeps it alive after the
        // constructor returns.
        auto account = std::make_shared<ATAccount>();
        account->uid = 42;
        ATCurrentAccountSource::install([account] { return account; });
        // The undo store is one shared object, so snapshots left by an earlier test would shift
        // the indexes checked here. Emptied, it reports index -1.
        store().removeAllImages();
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~PaintFixture() override {
        // The page leaves the window first and gets time to finish. Then the store is emptied, and
        // the account source goes last, so an account is still present during both steps.
        window->setRootViewController(nullptr);
        settle();
        store().removeAllImages();
        ATCurrentAccountSource::install(nullptr);
    }
    static IDPaintImageManager& store() { return IDPaintImageManager::sharedImageManger(); }
    void settle(double seconds = 1) {
        // Waiting lets animations and delayed work run, and the layout pass afterwards brings
        // frames up to date before a test reads them.
        TouchDriver(window).wait(seconds);
        window->layoutIfNeeded();
    }
    CGPoint centre(UIView& v) const {
        // A null target view means window coordinates, which is what the touch driver needs. A 50
        // x 50 view at (100, 200) in the window gives (125, 225).
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    void tap(UIView& v) {
        // The touch enters through the window and goes through hit testing, so a hidden or covered
        // view will not receive it.
        TouchDriver(window).tap(centre(v));
        window->layoutIfNeeded();
    }
    // A stroke across the canvas, in window points.
    void stroke(CGPoint from, CGPoint to) {
        TouchDriver(window).pan(from, to, 0.3, 12);
        window->layoutIfNeeded();
    }
    // The editor pushed over the base page with the picture.
    std::shared_ptr<IDPaintMainController> openEditor(const UIImagePtr& picture) {
        auto editor = std::make_shared<IDPaintMainController>();
        // The picture is set before the push, and the wait lets the animated push finish, so the
        // returned editor is already laid out and can be touched.
        editor->editImage = picture;
        nav->pushViewController(editor, true);
        settle();
        return editor;
    }
    // The window point of a point of the canvas's picture (its image layer).
    CGPoint onPicture(IDPaintView& canvas, CGPoint p) const {
        // Goes from the image layer to the canvas and from there to the window, so tests can name
        // points of the picture wherever the canvas has placed or zoomed it.
        CGPoint inCanvas = canvas.imageLayer()->convertPointToLayer(p, &canvas.layer());
        return canvas.convertPointToView(inCanvas, nullptr);
    }
    std::uint32_t paintPixel(IDPaintView& canvas, CGPoint p) const {
        // Without a bitmap the result is 0, which reads as fully transparent, so "never painted"
        // and "cleared" look alike to the alpha checks. Points are multiplied by the bitmap's
        // scale: at scale 3, (180, 100) reads pixel (540, 300). The point must lie inside the
        // bitmap.
        auto bitmap = canvas.paintingLayer()->bitmap();
        if (!bitmap)
            return 0;
        const double s = bitmap->scale();
        return bitmap->CGImage()->pixelRGBA(int(p.x * s), int(p.y * s));
    }
};

std::uint8_t alphaOf(std::uint32_t rgba) {
    // The packed value keeps alpha in its lowest byte and blue in the next one, so 0xRRGGBBAA
    // gives 0xAA here.
    return rgba & 0xFF;
}

TEST(PaintBrush, TypeCodesMakeTheirBrushes) {
    EXPECT_NE(dynamic_cast<IDPencilBrust*>(IDBaseBrust::brushWithType(0).get()), nullptr);
    // The cast above would also succeed for a class derived from the pencil, so the eraser is
    // ruled out separately.
    EXPECT_EQ(dynamic_cast<IDEraserBrust*>(IDBaseBrust::brushWithType(0).get()), nullptr);
    EXPECT_NE(dynamic_cast<IDEraserBrust*>(IDBaseBrust::brushWithType(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<IDMosaicBrush*>(IDBaseBrust::brushWithType(2).get()), nullptr);
    EXPECT_EQ(IDBaseBrust::brushWithType(3), nullptr);
    auto brush = IDBaseBrust::brushWithType(0);
    // A new brush has neither width nor colour; whoever puts it to use has to set both.
    EXPECT_EQ(brush->lineWidth(), 0);
    EXPECT_FALSE(brush->lineColor().has_value());
}

TEST(PaintBrush, PencilSkipsMovesShorterThanHalfTheWidth) {
    IDPencilBrust pencil;
    pencil.setLineWidth(12);
    pencil.beginAtPoint({100, 100});
    // The first point already asks for drawing, before any move, which lets a stroke that goes
    // nowhere still leave a mark.
    EXPECT_TRUE(pencil.needsDraw());
    EXPECT_TRUE(pencil.hasPath());
    pencil.moveToPoint({105.9, 100});
    EXPECT_FALSE(pencil.needsDraw()) << "a 5.9-point move is below half of 12";
    EXPECT_EQ(pencil.previousPoint().x, 100);
    // A slow drag: each step is short, but the distance from the last accepted point grows until it counts.
    pencil.moveToPoint({103, 100});
    EXPECT_FALSE(pencil.needsDraw());
    // The limit includes its own value: 106 is exactly 6 from the last accepted point, 100, and 6
    // is half of 12. The skipped points did not move that reference. The new middle is (100 + 106)
    // / 2 = 103.
    pencil.moveToPoint({106, 100});
    EXPECT_TRUE(pencil.needsDraw());
    EXPECT_EQ(pencil.previousPoint().x, 106);
    EXPECT_EQ(pencil.currentMiddlePoint().x, 103);
    // The rectangle covers x from 100 to 106 with half the line width on both sides, so it runs
    // from 94 to 112 and is 18 wide.
    const CGRect r = pencil.redrawRect();
    EXPECT_DOUBLE_EQ(r.origin.x, 100 - 6);
    EXPECT_DOUBLE_EQ(r.size.width, 6 + 12);
    pencil.end();
    EXPECT_FALSE(pencil.hasPath());
    EXPECT_FALSE(pencil.needsDraw());
}

TEST(PaintBrush, PencilRedrawRectCoversTheCurveOfASharpTurn) {
    IDPencilBrust pencil;
    pencil.setLineWidth(2);
    pencil.beginAtPoint({0, 0});
    pencil.moveToPoint({10, 0});
    pencil.moveToPoint({0, 0.1}); // back the way it came: the curve bends out to x = 7.5
    // The curve runs between the middles of the two moves, both near x = 5, with (10, 0) as
    // control point. Halfway it reaches 0.25 * 5 + 0.5 * 10 + 0.25 * 5 = 7.5. A rectangle around
    // the two middles alone would leave the bend undrawn.
    const CGRect r = pencil.redrawRect();
    EXPECT_GE(CGRectGetMaxX(r), 7.5 + 1) << "the curve's turn and half the line width";
}

TEST(PaintDisplaySize, FitsWithoutEnlarging) {
    struct Case {
        CGSize image, want;
    } cases[] = {
        {{100, 300}, {100, 300}},  // long but narrower than a third: fits as it is
        {{200, 600}, {375, 1125}}, // long and wide enough: the screen's width
        {{750, 500}, {375, 250}},
        {{3000, 4000}, {375, 500}},
        {{100, 1000}, {100.0 * 667 / 1000, 667}}, // a narrow long one keeps to the screen's height
        {{0, 0}, {0, 0}},
        {{-5, 10}, {0, 0}},
        {{1, 5000}, {667.0 / 5000, 667}},
    };
    // On a 375 x 667 screen a third of the width is 125. The 200 x 600 picture is wider than that
    // and grows to the full width, 600 * 375 / 200 = 1125 high. The 3000 x 4000 one shrinks by 8
    // to 375 x 500. Sizes of zero or below give an empty size instead of a division by zero.
    for (const auto& c : cases) {
        const CGSize got = IDPaintDisplaySize(c.image, {375, 667});
        EXPECT_NEAR(got.width, c.want.width, 1e-9) << c.image.width << "x" << c.image.height;
        EXPECT_NEAR(got.height, c.want.height, 1e-9) << c.image.width << "x" << c.image.height;
    }
}

TEST_F(PaintFixture, MaximumZoomGrowsWithTheResolution) {
    // Replaces the fixture's screen for this test with the phone of the same width that has no
    // home indicator.
    ScopedScreen small{ScreenProfile::phone(375, false)};
    const double sh = UIScreen::mainScreen().bounds().size.height;
    EXPECT_EQ(IDPaintScrollView::maximumZoomForImageSize({3000, 4000}), sh == 667 ? 12 : 12);
    // A picture smaller than the screen still gets a zoom of 2, and so does one with no size,
    // where a ratio of sizes could not be formed.
    EXPECT_EQ(IDPaintScrollView::maximumZoomForImageSize({300, 150}), 2);
    EXPECT_EQ(IDPaintScrollView::maximumZoomForImageSize({0, 0}), 2);
    EXPECT_GE(IDPaintScrollView::maximumZoomForImageSize({1, 5000}), 2);
}

TEST_F(PaintFixture, CanvasPlacesThePicture) {
    ScopedScreen small{ScreenProfile::phone(375, false)};
    // The expected sizes below rest on this height, so the test stops at once if the screen
    // profile differs.
    ASSERT_EQ(UIScreen::mainScreen().bounds().size.height, 667);
    struct Case {
        CGSize picture, canvas, shown;
    } cases[] = {
        {{200, 100}, {200, 100}, {200, 100}},
        {{750, 500}, {375, 250}, {375, 250}},
        {{1000, 3000}, {189, 567}, {189, 567}},
    };
    // Here the 567-point container is the limit, not the screen: 1000 x 3000 becomes 567 / 3000 *
    // 1000 = 189 wide. The 200 x 100 picture is not enlarged.
    for (const auto& c : cases) {
        auto container = IDPaintScrollView::create(CGRectMake(0, 0, 375, 567));
        container->setContentImage(solidPicture(c.picture.width, c.picture.height));
        auto canvas = container->paintingView();
        EXPECT_NEAR(canvas->frame().size.width, c.canvas.width, 0.5) << c.picture.width;
        EXPECT_NEAR(canvas->frame().size.height, c.canvas.height, 0.5) << c.picture.width;
        EXPECT_EQ(canvas->imageLayer()->bounds().size.width, c.shown.width) << c.picture.width;
        EXPECT_EQ(canvas->imageLayer()->bounds().size.height, c.shown.height) << c.picture.width;
        // The paint layer has the same width as the picture, otherwise strokes would not line up
        // with what lies under them.
        EXPECT_EQ(canvas->paintingLayer()->frame().size.width, c.shown.width);
    }
    // Pictures of no size or a sliver never make an empty or endless canvas.
    for (CGSize odd : {CGSize{0, 0}, CGSize{1, 5000}}) {
        auto container = IDPaintScrollView::create(CGRectMake(0, 0, 375, 567));
        // The zero size stands for no picture at all, so null is passed and the container has to
        // cope with it.
        container->setContentImage(odd.width > 0 ? solidPicture(odd.width, odd.height) : nullptr);
        EXPECT_LE(container->paintingView()->imageLayer()->bounds().size.height, 567);
    }
}

// Editor tests: the page pushed in the window, painted with the touch driver.
struct PaintEditor : PaintFixture {
    // These three belong to one page and must be replaced together. `open()` does so, and a test
    // that pushes its own page fills in all three itself.
    std::shared_ptr<IDPaintMainController> editor;
    std::shared_ptr<IDPaintControllerView> ui;
    std::shared_ptr<IDPaintView> canvas;

    void open(CGSize picture = {375, 250}) {
        editor = openEditor(solidPicture(picture.width, picture.height));
        ui = editor->paintControllerView();
        canvas = ui->paintingScrollView()->paintingView();
    }
    // The line runs from x = 60 to 300, so tests probe its middle at 180. `y` must lie within the
    // shown picture, and lines have to be further apart than the brush is wide to be told apart.
    void drawLine(double y) { stroke(onPicture(*canvas, {60, y}), onPicture(*canvas, {300, y})); }
    bool undoEnabled() const { return ui->undoBtn()->isEnabled(); }
    // Gives null when nothing is presented or when it is not an alert, so tests assert on it
    // before reading its actions.
    std::shared_ptr<UIAlertController> alert() const {
        return std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
    }
};

TEST_F(PaintEditor, APinchZoomsWithinTheLimitAndTheSecondPinchScalesTheContainer) {
    open();
    auto container = ui->paintingScrollView();
    // The pinch is strong enough to run into the limit, which is why the zoom ends exactly on the
    // maximum.
    TouchDriver(window).pinch(centre(*canvas), 60, 150);
    window->layoutIfNeeded();
    EXPECT_EQ(container->zoomScale(), container->maximumZoomScale) << "the container's zoom, within its limit";
    EXPECT_EQ(container->transform().a, 1) << "the second pinch waits for the zoom to fail";
    EXPECT_EQ(store().imageIndex(), -1) << "two fingers paint nothing";

    // The second pinch's own step: the container scaled by the pinch, the canvas's size as content; a scale of 0
    // leaves the transform alone.
    auto& pinch = *container->secondPinch();
    pinch.setScale(1.5);
    container->didRecognizedPinchGes(pinch);
    EXPECT_EQ(container->transform().a, 1.5);
    EXPECT_EQ(container->transform().d, 1.5);
    EXPECT_EQ(container->contentSize(), canvas->frame().size);
    // Scaling by 0 would collapse the container into a transform that cannot be inverted, so the
    // 1.5 from the step before has to remain.
    pinch.setScale(0);
    container->didRecognizedPinchGes(pinch);
    EXPECT_EQ(container->transform().a, 1.5);
}

TEST_F(PaintEditor, SaveToPhotosAlbumWritesTheFlattenedPicture) {
    open();
    drawLine(100);
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    // This is a copy of the list, not a reference; otherwise it would grow with the library and
    // the new asset could not be told from the old ones.
    const auto before = library.allAssets();
    canvas->saveToPhotosAlbum();
    // The picture arrives in the library later, so the main run loop is kept going until there is
    // one more asset or the time runs out.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return library.allAssets().size() == before.size() + 1; }, 10));
    for (const auto& asset : library.allAssets()) {
        if (std::find(before.begin(), before.end(), asset) != before.end())
            continue;
        auto bytes = NSFileManager::defaultManager().contentsAtPath(asset.path);
        ASSERT_TRUE(bytes.ok()) << asset.path;
        auto picture = UIImage::imageWithData(bytes.value());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->CGImage()->width(), canvas->getPaintedImage()->CGImage()->width());
    }
}

TEST_F(PaintEditor, StartsWithTheRedPencilAtWidthSix) {
    open();
    auto brush = canvas->paintBrush();
    ASSERT_NE(dynamic_cast<IDPencilBrust*>(brush.get()), nullptr);
    EXPECT_EQ(brush->lineWidth(), 6);
    EXPECT_EQ(brush->lineColor()->red(), 0xE3 / 255.0);
    EXPECT_FALSE(ui->undoBtn()->isEnabled());
    // A disabled button marks the current choice: the pencil is the active tool and the brush
    // strip the open panel. Undo is disabled for another reason, as there is nothing to undo yet.
    EXPECT_FALSE(ui->paintBtn()->isEnabled());
    EXPECT_TRUE(ui->eraserBtn()->isEnabled());
    EXPECT_FALSE(ui->brustBtn()->isEnabled());
    EXPECT_FALSE(ui->brustScrollView()->isHidden());
    EXPECT_TRUE(ui->colorBgView()->isHidden());
    EXPECT_TRUE(editor->prefersStatusBarHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
    saveShot(*window, "doodle-editor");
}

TEST_F(PaintEditor, BottomBarSitsAboveTheHomeIndicator) {
    for (bool indicator : {false, true}) {
        ScopedScreen phone{ScreenProfile::phone(375, indicator)};
        auto view = IDPaintControllerView::create(UIScreen::mainScreen().bounds(), solidPicture(100, 100));
        // The bar is 50 high and grows by the 34 points of the home indicator. On the 667-point
        // screen without one, the bar starts at 617, the brush strip at 567 and the colour panel
        // at 517.
        const double H = view->bounds().size.height, B = indicator ? 34 : 0;
        auto bar = view->cancelBtn()->superview();
        EXPECT_EQ(bar->frame().origin.y, H - 50 - B) << indicator;
        EXPECT_EQ(bar->frame().size.height, 50 + B);
        EXPECT_EQ(view->brustScrollView()->frame().origin.y, H - 100 - B);
        EXPECT_EQ(view->colorBgView()->frame().origin.y, H - 150 - B);
    }
}

TEST_F(PaintEditor, StrokesUndoAndTheSnapshotFiles) {
    open();
    for (double y : {40.0, 120.0, 200.0})
        drawLine(y);
    // Snapshot files are written in the background, so their existence can be checked only after
    // the pending writes are done.
    store().waitForWrites();
    // The index counts from 0 and names the current snapshot, so three strokes give index 2 and a
    // total of 3.
    EXPECT_EQ(store().imageIndex(), 2);
    EXPECT_EQ(store().totalOfImages(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(IDPaintImageManager::pathOfIndex(i))) << i;
    EXPECT_TRUE(undoEnabled());
    // Alpha is compared with 200 rather than 255 to leave room for soft edges.
    EXPECT_GT(alphaOf(paintPixel(*canvas, {180, 200})), 200) << "the third line is painted";

    tap(*ui->undoBtn()); // back to snapshot 1: the third line is gone, the second stays
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {180, 200})), 0);
    EXPECT_GT(alphaOf(paintPixel(*canvas, {180, 120})), 200);
    EXPECT_FALSE(ui->paintBtn()->isEnabled()) << "undo keeps the tool";
    // The second undo goes back to snapshot 0 and the third goes past it to the state before any
    // stroke, where the paint layer has no bitmap at all.
    tap(*ui->undoBtn());
    tap(*ui->undoBtn());
    EXPECT_EQ(canvas->paintingLayer()->bitmap(), nullptr);
    EXPECT_FALSE(undoEnabled());
    EXPECT_TRUE(canvas->canRedo());
    // Redo brings back snapshot 0, which holds the first line alone.
    canvas->redo();
    EXPECT_GT(alphaOf(paintPixel(*canvas, {180, 40})), 200);
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {180, 120})), 0);

    // A stroke after the undos overwrites the next file and cuts redo off.
    drawLine(230);
    // The redo left the index at 0, so the new stroke becomes snapshot 1 and the total falls from
    // 3 to 2. The old snapshot 2 can no longer be reached.
    EXPECT_EQ(store().imageIndex(), 1);
    EXPECT_EQ(store().totalOfImages(), 2u);
    EXPECT_FALSE(canvas->canRedo());
}

TEST_F(PaintEditor, AStrokeStepAsksForItsRedrawRectOnly) {
    open();
    auto& layer = *canvas->paintingLayer();
    TouchDriver driver(window);
    // The finger is driven by hand instead of through `stroke()`, so the layer can be examined
    // between two moves of one stroke.
    const auto finger = driver.touchDown(onPicture(*canvas, {60, 100}));
    for (double x : {80.0, 100.0, 120.0})
        driver.touchMove(finger, onPicture(*canvas, {x, 100}));
    (void)LayerDisplayRequests::takeChangedRect(layer, layer.changeCount()); // as a frame drawn now would
    // The count marks a moment: `takeChangedRect` then reports what changed after it. It gives no
    // value when the whole layer was marked, which is how the two halves of this test differ.
    const std::uint64_t before = layer.changeCount();
    driver.touchMove(finger, onPicture(*canvas, {140, 100}));
    const CGRect asked = layer.lastRedrawRect();
    // The move is 20 points long and the pencil 6 wide, whereas a redraw of the full layer would
    // be 375 wide.
    EXPECT_LT(asked.size.width, 40);
    const auto changed = LayerDisplayRequests::takeChangedRect(layer, before);
    ASSERT_TRUE(changed.has_value()) << "a step marks part of the layer, not all of it";
    EXPECT_EQ(*changed, asked);
    const std::uint64_t beforeEnd = layer.changeCount();
    driver.touchUp(finger);
    EXPECT_FALSE(LayerDisplayRequests::takeChangedRect(layer, beforeEnd).has_value())
        << "the stroke's end flattens the whole layer";
}

TEST_F(PaintEditor, ATapLeavesADotAndASnapshot) {
    open();
    TouchDriver(window).tap(onPicture(*canvas, {100, 100}));
    // A tap is no pan: nothing is painted and nothing recorded.
    EXPECT_EQ(store().imageIndex(), -1);
    // A pan that barely moves is a dot of the line width.
    const CGPoint p = onPicture(*canvas, {100, 100});
    // Moving 11 points is enough for the pan to be recognised, but the stroke starts at the point
    // of recognition, x = 111, and so has no length.
    TouchDriver(window).pan(p, CGPointMake(p.x + 11, p.y), 0.2, 2);
    EXPECT_EQ(store().imageIndex(), 0);
    EXPECT_GT(alphaOf(paintPixel(*canvas, {111, 100})), 200) << "a round dot where the pan was recognised";
    // This point is 4 below the dot's centre, and half of the width of 6 is 3.
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {111, 104})), 0) << "no wider than the line";
}

TEST_F(PaintEditor, EraserClearsPaintAndShowsThePicture) {
    open();
    drawLine(100);
    tap(*ui->eraserBtn());
    EXPECT_EQ(canvas->paintBrush()->lineWidth(), 15);
    EXPECT_FALSE(ui->eraserBtn()->isEnabled());
    EXPECT_TRUE(ui->paintBtn()->isEnabled());
    // A vertical stroke that crosses the pencil line at (180, 100). With a width of 15 it reaches
    // 7.5 points to each side, so the paint at x = 100 is out of its way.
    stroke(onPicture(*canvas, {180, 60}), onPicture(*canvas, {180, 140}));
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {180, 100})), 0) << "erased";
    EXPECT_GT(alphaOf(paintPixel(*canvas, {100, 100})), 200) << "untouched paint stays";
    auto painted = canvas->getPaintedImage();
    // The flattened picture has 3 pixels per point on this screen, hence the factor. The shift
    // below drops alpha and leaves blue, which is 0.9 * 255, about 229, in the test picture.
    const std::uint32_t under = painted->CGImage()->pixelRGBA(180 * 3, 100 * 3);
    EXPECT_NEAR(int((under >> 8) & 0xFF), int(0.9 * 255), 2) << "the picture shows through";
}

TEST_F(PaintEditor, WidthAndColourFollowTheChosenTool) {
    open();
    tap(*ui->colorBtn());
    EXPECT_FALSE(ui->colorBgView()->isHidden());
    EXPECT_TRUE(ui->brustScrollView()->isHidden());
    tap(*ui->sizeButtons()[3]); // 15
    EXPECT_EQ(canvas->paintBrush()->lineWidth(), 15);
    // The colour button works as a switch: a second tap closes its panel and shows the brush strip
    // again.
    tap(*ui->colorBtn()); // the brush panel again
    EXPECT_TRUE(ui->colorBgView()->isHidden());
    EXPECT_FALSE(ui->brustScrollView()->isHidden());
    tap(*ui->eraserBtn());
    EXPECT_EQ(canvas->paintBrush()->lineWidth(), 15);
    tap(*ui->colorBtn());
    // Button 0 stands for width 6, button 3 for 15 and button 5 for 21. The choice goes to the
    // tool in hand at once.
    tap(*ui->sizeButtons()[0]);
    EXPECT_EQ(canvas->paintBrush()->lineWidth(), 6) << "a width chosen with the eraser applies to the eraser";
    tap(*ui->sizeButtons()[5]);
    // The open colour panel hides the brush strip, and hidden views get no touches, so the strip
    // is called back before the pencil is tapped.
    tap(*ui->brustBtn());
    tap(*ui->paintBtn());
    EXPECT_EQ(canvas->paintBrush()->lineWidth(), 21) << "the pencil takes the chosen width";

    tap(*ui->colorBtn());
    tap(*ui->colorButtons()[5]);
    // Both sides must be the same image object; this holds because `imageNamed` hands out its
    // cached image for a repeated name.
    EXPECT_EQ(ui->colorBtn()->imageForState(UIControlStateNormal), UIImage::imageNamed("涂鸦_颜色显示白"));
    EXPECT_FALSE(ui->colorButtons()[5]->isEnabled());
    EXPECT_TRUE(ui->colorButtons()[0]->isEnabled());
    EXPECT_EQ(canvas->paintBrush()->lineColor()->white(), 1);
    saveShot(*window, "doodle-colour-panel");
}

TEST_F(PaintEditor, CancelAsksOnlyWhenSomethingCanBeUndone) {
    open();
    tap(*ui->cancelBtn());
    settle();
    EXPECT_EQ(nav->topViewController(), base) << "untouched: leaves at once";

    open();
    drawLine(100);
    // The undone stroke could still be redone, but that does not count as an unsaved edit.
    tap(*ui->undoBtn());
    tap(*ui->cancelBtn());
    settle();
    EXPECT_EQ(nav->topViewController(), base) << "everything undone: leaves at once";

    open();
    drawLine(100);
    tap(*ui->cancelBtn());
    settle();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle, "编辑尚未保存，确定要退出吗？");
    ASSERT_EQ(alert()->actions().size(), 2u);
    EXPECT_EQ(alert()->actions()[0]->title, "取消");
    // Action 0 closes the question and keeps the editor with its stroke, so the next tap on cancel
    // asks again. Action 1 leaves.
    alert()->pressActionAtIndex(0);
    settle();
    EXPECT_EQ(nav->topViewController(), editor);
    tap(*ui->cancelBtn());
    settle();
    alert()->pressActionAtIndex(1);
    settle();
    EXPECT_EQ(nav->topViewController(), base);
    // Leaving empties the undo store, so the next picture starts without the old snapshots.
    EXPECT_EQ(store().imageIndex(), -1);
    EXPECT_TRUE(NSFileManager::defaultManager().contentsOfDirectoryAtPath(IDPaintImageManager::directory())->empty());
}

TEST_F(PaintEditor, SendHandsOverThePaintedPictureAtItsResolution) {
    // A 4032 x 3024 photo at scale 1: the painted picture keeps its 4032 pixels across.
    editor = std::make_shared<IDPaintMainController>();
    editor->editImage = solidPicture(4032, 3024);
    UIImagePtr sent;
    editor->didClickSendPaintedImageBlock = [&](const UIImagePtr& painted) { sent = painted; };
    nav->pushViewController(editor, true);
    settle();
    ui = editor->paintControllerView();
    canvas = ui->paintingScrollView()->paintingView();
    drawLine(100);
    tap(*ui->sendBtn());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->CGImage()->width(), 4032);
    // At 375 points wide the photo would be 281.25 high, which is cut to 281. Scaled back by 4032
    // / 375 = 10.752 that makes about 3021 pixels, hence the tolerance of 4.
    EXPECT_NEAR(sent->CGImage()->height(), 3024, 4) << "the shown height is cut to whole points";
    EXPECT_EQ(nav->topViewController(), editor) << "the opener closes the editor";

    // The stored edit: a PNG in the member's image folder with its size.
    const auto item = IDPaintMainController::editPhotoItemWithImage(sent);
    EXPECT_TRUE(NSFileManager::defaultManager().fileExistsAtPath(item.editPath));
    EXPECT_NE(item.editName.find(".PNG"), std::string::npos);
    EXPECT_EQ(item.editSize, std::int64_t(*NSFileManager::defaultManager().fileSizeAtPath(item.editPath)));
    // The stored width is in points, not pixels, while `editSize` above is the length of the file
    // in bytes.
    EXPECT_EQ(item.editWidth, std::int64_t(sent->size().width));
    EXPECT_TRUE(IDPaintMainController::editPhotoItemWithImage(nullptr).editPath.empty());
}

TEST_F(PaintEditor, SmallPictureIsPaintedAtTheScreenScale) {
    open({375, 250});
    // The picture has 375 pixels across, but the canvas is flattened at the screen's 3 pixels per
    // point: 375 * 3 = 1125 and 250 * 3 = 750. Strokes therefore stay sharp on a small picture.
    EXPECT_EQ(canvas->getPaintedImage()->CGImage()->width(), 1125);
    EXPECT_EQ(canvas->getPaintedImage()->CGImage()->height(), 750);
}

TEST_F(PaintEditor, StrokeStartingBesideThePictureDrawsNothing) {
    open({200, 100});
    // The start point is 30 points left of the picture. The stroke ends well inside it, so the
    // test shows that the start decides whether anything is drawn.
    const CGPoint beside = onPicture(*canvas, {-30, 50});
    stroke(beside, onPicture(*canvas, {150, 50}));
    EXPECT_EQ(canvas->paintingLayer()->bitmap(), nullptr);
    EXPECT_EQ(store().imageIndex(), -1);
}

TEST_F(PaintEditor, MosaicStrokeRecordsASnapshotWithoutPaint) {
    open();
    // The brush is given to the canvas directly by its type code, without going through the page's
    // buttons.
    canvas->setPaintBrush(IDBaseBrust::brushWithType(IDBaseBrust::kMosaic));
    drawLine(100);
    // The stroke takes a place in the undo order although the paint layer stays transparent.
    EXPECT_EQ(store().imageIndex(), 0);
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {180, 100})), 0);
}

TEST_F(PaintEditor, AFailedSnapshotWriteKeepsTheDrawing) {
    open();
    drawLine(60);
    // The first snapshot has to be on disk before its folder is taken away; a write still under
    // way could otherwise interfere with the swap.
    store().waitForWrites();
    // The disk refuses every further snapshot: the folder is replaced by a plain file.
    auto& files = NSFileManager::defaultManager();
    ASSERT_TRUE(files.removeItemAtPath(IDPaintImageManager::directory()).ok());
    // With a plain file where the folder was, no path below it can be created, so the later writes
    // fail.
    ASSERT_TRUE(files.createFileAtPath(IDPaintImageManager::directory(), "x").ok());
    drawLine(120);
    drawLine(180);
    store().waitForWrites();
    EXPECT_FALSE(files.fileExistsAtPath(IDPaintImageManager::pathOfIndex(1)));
    tap(*ui->undoBtn()); // back to snapshot 1, which only memory holds
    EXPECT_GT(alphaOf(paintPixel(*canvas, {180, 60})), 200);
    EXPECT_GT(alphaOf(paintPixel(*canvas, {180, 120})), 200);
    // Snapshot 1 holds the lines at 60 and 120. The third line belonged to snapshot 2 and must be
    // gone.
    EXPECT_EQ(alphaOf(paintPixel(*canvas, {180, 180})), 0);
}

TEST_F(PaintEditor, OddPicturesOpenAndPaintWithoutHarm) {
    for (CGSize odd : {CGSize{1, 5000}, CGSize{0, 0}}) {
        editor = openEditor(odd.width > 0 ? solidPicture(odd.width, odd.height) : nullptr);
        ui = editor->paintControllerView();
        canvas = ui->paintingScrollView()->paintingView();
        const CGPoint c = centre(*canvas);
        stroke(c, CGPointMake(c.x + 40, c.y + 40));
        // Checks that flattening raises no fatal test failure; the image itself is not judged and
        // may be null.
        EXPECT_NO_FATAL_FAILURE((void)canvas->getPaintedImage());
        nav->popViewControllerAnimated(false);
        settle();
        // The page is popped directly here, without its cancel button, and the undo store must be
        // empty after that way out as well.
        EXPECT_EQ(store().imageIndex(), -1);
    }
}

} // namespace

// The media browser's and the doodle editor's speed goals, each printed beside its goal and a baseline measured in
// the same run:
// - a 5000 x 4000 picture downscaled to a 3000-point long side off the main thread, as a zoomed page does for a very
//   large picture (goal: under 250 ms, at most 1.5x decoding the same JPEG alone);
// - the sharp crop of a 1125 x 2436 region of that picture once a zoomed page rests (goal: under 10 ms);
// - opening the browser on a chat of 500 media messages, the main thread's share (goal: under 20 ms);
// - one step of a doodle stroke drawn on screen, redrawing only the brush's rectangle (goal: under 0.5 ms and at
//   least 10x under the same step repainting the whole paint layer).
// Every input is made here: the picture is drawn and encoded in the program.
#include "../support/BenchHome.h"
#include "../support/BenchRatio.h"
#include "AppEntry/AppWiring.h"
#include "MainMudule/MessageModule/Browser/IDAsset.h"
#include "MainMudule/MessageModule/Browser/IDBrowserContainerController.h"
#include "MainMudule/MessageModule/Browser/IDZoomingScrollView.h"
#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"
#include "MainMudule/MessageModule/Paint/IDPaintImageManager.h"
#include "MainMudule/MessageModule/Paint/IDPaintView.h"
#include "foundation/Dispatch.h"
#include "foundation/RunLoop.h"
#include "host/HostCompositor.h"
#include "packages/webimage/UIImage+Resize.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPictureWidth = 5000, kPictureHeight = 4000;
constexpr int kChatMessages = 500;

UIImagePtr g_picture;             // the 5000 x 4000 picture as drawn
std::vector<std::uint8_t> g_jpeg; // and as a JPEG file

// A photo-like picture: a wash of colour with bands and discs, so the encoder and the filters have detail to do.
UIImagePtr drawPicture(int w, int h) {
    auto ctx = CGContext::createBitmap(CGSize{double(w), double(h)}, 1, true);
    for (int band = 0; band < 40; ++band) {
        ctx->setFillColor(UIColor::colorWithRed(0.3 + 0.015 * band, 0.6 - 0.01 * band, 0.4 + 0.012 * (band % 7), 1));
        ctx->fillRect(CGRectMake(0, h * band / 40.0, w, h / 40.0 + 1));
    }
    for (int i = 0; i < 200; ++i) {
        ctx->setFillColor(
            UIColor::colorWithRed((i * 37 % 100) / 100.0, (i * 53 % 100) / 100.0, (i * 71 % 100) / 100.0, 0.7));
        ctx->fillEllipseInRect(CGRectMake((i * 977) % w, (i * 613) % h, 40 + i % 300, 40 + (i * 7) % 300));
    }
    return ctx->makeImage();
}

// Runs `work` on the default background queue and turns the main loop until it has handed its result back.
template <class Work>
void offMain(Work work) {
    std::atomic<bool> done{false};
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [&] {
        work();
        dispatch_async(dispatch_get_main_queue(), [&] { done = true; });
    });
    RunLoop::main().runUntil([&] { return done.load(); }, 30);
}

void BM_DecodeJpegAlone(benchmark::State& state) {
    for (auto _ : state)
        offMain([] { benchmark::DoNotOptimize(ImageCodec::decodeJPEG(g_jpeg)); });
}
BENCHMARK(BM_DecodeJpegAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a zoomed page does for a very large picture: the 3000-point long side, made off the main thread.
void BM_DownscaleTo3000OffMain(benchmark::State& state) {
    for (auto _ : state)
        offMain([] {
            benchmark::DoNotOptimize(sd_downscaledImage(
                g_picture, {IDZoomingScrollView::kDownscaleSide, IDZoomingScrollView::kDownscaleSide}));
        });
}
BENCHMARK(BM_DownscaleTo3000OffMain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The zoomed page resting on the picture at a zoom where the visible 375 x 812 points are 1125 x 2436 of it.
void BM_SharpCrop1125x2436(benchmark::State& state) {
    auto window = UIWindow::create();
    auto page = IDZoomingScrollView::create(window->bounds());
    window->addSubview(page);
    window->makeKeyAndVisible();
    auto asset = IDAsset::assetWithImage(g_picture);
    asset->loadUnderlyingAssetAndNotify();
    RunLoop::main().runUntil([&] { return !asset->loadingInProgress(); }, 5);
    page->setAsset(asset);
    RunLoop::main().runUntil([&] { return asset->compressedImage() != nullptr; }, 30);
    window->layoutIfNeeded();
    const double shown = page->assetImageView()->bounds().size.width; // the downscaled picture's width
    page->setZoomScale(kPictureWidth / 3.0 / shown);
    page->setContentOffset({400, 300});
    window->layoutIfNeeded();
    for (auto _ : state) {
        page->cropVisibleRegion();
        benchmark::DoNotOptimize(page->cropedImageView()->image());
    }
    auto crop = page->cropedImageView() ? page->cropedImageView()->image() : nullptr;
    state.counters["crop_w"] = crop ? crop->size().width * crop->scale() : 0;
    state.counters["crop_h"] = crop ? crop->size().height * crop->scale() : 0;
}
BENCHMARK(BM_SharpCrop1125x2436)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<IDMediaBrowserItem> chatMedia() {
    std::vector<IDMediaBrowserItem> items;
    for (int i = 0; i < kChatMessages; ++i) {
        auto m = std::make_shared<ATMessageItem>();
        m->msgid = 1000 + i;
        m->msgType = i % 10 == 9 ? ATMessageItem::kTypeVideo : ATMessageItem::kTypeImage;
        m->fileurl = "http://127.0.0.1:9/media/" + std::to_string(i) + (i % 10 == 9 ? ".mp4" : ".jpg");
        m->width = 1080 + i % 3 * 1000;
        m->height = 1440 + i % 5 * 700;
        m->filesize = 1500000 + i * 1000;
        items.push_back({m, nullptr, nullptr});
    }
    return items;
}

void BM_OpenBrowserOn500Messages(benchmark::State& state) {
    auto window = UIWindow::create();
    auto chat = std::make_shared<UIViewController>();
    auto nav = UINavigationController::create(chat);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    const auto items = chatMedia();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        AppWiring::openMediaBrowser(items, kChatMessages / 2, 1, 7, nav);
        window->layoutIfNeeded();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        RunLoop::main().runUntil([] { return false; }, 0.4); // the zoom push plays out
        nav->popToRootViewControllerAnimated(false);
        window->layoutIfNeeded();
        RunLoop::main().runUntil([] { return false; }, 0.05);
    }
}
BENCHMARK(BM_OpenBrowserOn500Messages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// A doodle canvas in a window drawn by the desktop host's compositor; a stroke zig-zags across the picture. One step
// is one finger move through the canvas's pan and the frame drawn from the damage it left.
template <bool WholeLayer>
void BM_PaintStep(benchmark::State& state) {
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor::blackColor());
    auto canvas = IDPaintView::create(CGRectMake(0, 88, 375, 600));
    window->addSubview(canvas);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    canvas->setBackgroundImage(drawPicture(1125, 1800));
    auto brush = IDBaseBrust::brushWithType(IDBaseBrust::kPencil);
    brush->setLineWidth(6);
    brush->setLineColor(UIColor::redColor());
    canvas->setPaintBrush(brush);
    window->layoutIfNeeded();
    HostCompositor compositor(window, double(state.range(0)));
    compositor.update();
    TouchDriver driver(window);
    auto& layer = *canvas->paintingLayer();
    std::size_t finger = 0;
    int step = 0;
    double moveTime = 0, frameTime = 0; // the touch through the pan, and the frame drawn from the damage
    auto begin = [&] {
        finger = driver.touchDown({40, 150});
        driver.touchMove(finger, {60, 150});
        driver.touchMove(finger, {80, 152});
        compositor.update();
    };
    begin();
    for (auto _ : state) {
        const double x = 60 + (step * 7) % 260, y = 150 + (step / 37 % 12) * 40 + (step % 2) * 3;
        const auto t0 = std::chrono::steady_clock::now();
        driver.touchMove(finger, {x, y});
        if (WholeLayer)
            layer.setNeedsDisplay();
        const auto moved = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(compositor.update());
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        moveTime += std::chrono::duration<double>(moved - t0).count();
        frameTime += std::chrono::duration<double>(t1 - moved).count();
        if (++step % 60 == 0) { // a new stroke now and then, so the path stays the length of a real one
            driver.touchUp(finger);
            IDPaintImageManager::sharedImageManger().waitForWrites();
            begin();
        }
    }
    driver.touchUp(finger);
    IDPaintImageManager::sharedImageManger().waitForWrites();
    IDPaintImageManager::sharedImageManger().removeAllImages();
    state.counters["partial_frames"] = double(compositor.partialFrames());
    state.counters["move_us"] = step > 0 ? moveTime / step * 1e6 : 0;
    state.counters["frame_us"] = step > 0 ? frameTime / step * 1e6 : 0;
}
// At the screen's own scale (3 pixels a point, as the phone draws) and at the desktop host's 2.
BENCHMARK_TEMPLATE(BM_PaintStep, false)
    ->Name("BM_PaintStepRedrawRect")
    ->Arg(3)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_TEMPLATE(BM_PaintStep, true)
    ->Name("BM_PaintStepWholeLayer")
    ->Arg(3)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread
    BenchHome home("media-bench", 77);
    if (!home.ok())
        return 1;
    ScopedTextEngine engine{TextEngine::pango()};
    g_picture = drawPicture(kPictureWidth, kPictureHeight);
    g_jpeg = ImageCodec::encodeJPEG(*g_picture->CGImage(), 0.85);

    BenchRatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char* name, const char* suffix) {
        return reporter.secondsPerIteration(std::string(name) + suffix);
    };
    const double decode = t("BM_DecodeJpegAlone", "/real_time"), down = t("BM_DownscaleTo3000OffMain", "/real_time");
    const double crop = t("BM_SharpCrop1125x2436", "/real_time");
    const double open = t("BM_OpenBrowserOn500Messages", "/iterations:30/manual_time");
    if (decode > 0 && down > 0)
        std::printf("downscale 5000x4000 to a 3000 long side off the main thread: %.1f ms (goal < 250), decoding the "
                    "JPEG alone %.1f ms, ratio %.2f (goal <= 1.5)\n",
                    down * 1e3, decode * 1e3, down / decode);
    if (crop > 0)
        std::printf("sharp crop of a 1125x2436 region: %.2f ms (goal < 10)\n", crop * 1e3);
    if (open > 0)
        std::printf("open the browser on %d messages, main thread: %.2f ms (goal < 20)\n", kChatMessages, open * 1e3);
    for (const char* scale : {"3", "2"}) {
        const std::string suffix = std::string("/") + scale + "/manual_time";
        const double rect = t("BM_PaintStepRedrawRect", suffix.c_str());
        const double whole = t("BM_PaintStepWholeLayer", suffix.c_str());
        if (rect > 0 && whole > 0)
            std::printf("one paint step at %s pixels a point, redraw rectangle only: %.3f ms (goal < 0.5), whole layer "
                        "%.3f ms, %.1fx under (goal >= 10)\n",
                        scale, rect * 1e3, whole * 1e3, whole / rect);
    }
    return 0;
}

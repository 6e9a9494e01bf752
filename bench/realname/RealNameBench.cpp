// Real-name verification's and the scanner's speed goals, each beside a baseline measured in the same run:
// - the liveness judge on one 480 x 640 camera frame of the drawn face (goal: at most 33 ms, and at most 1.3x dlib's
//   detection alone on the same frame at the judge's search scale; detection at full scale is printed too);
// - a 720 x 1280 camera picture (the sensor's 1280 x 720 turned to portrait) into an image (goal: at most 2 ms);
// - recognising one side of the ID card (goal: at most 0.5 s), against Tesseract's command line on the same
//   picture (`tesseract card.png stdout -l chi_sim`, process start and model load included);
// - decoding the QR code inside the scanner's crop of a 1080 x 1920 frame (goal: at most 10 ms, and at most 0.5x
//   decoding the whole frame).
#include <benchmark/benchmark.h>

#include "../support/BenchRatio.h"
#include "MainMudule/MessageModule/Scan/YFScanPreviewView.h"
#include "foundation/RunLoop.h"
#include "kits/faceliveness/FaceLivenessDlib.h"
#include "kits/idcard/IDCardTesseract.h"
#include "media/capture/AVCaptureMetadataOutput.h"
#include "media/capture/AVCaptureSession.h"
#include "media/video/FFmpegMedia.h"
#include "uikit/drawing/UIImage.h"
#include "video-fixtures/CodeFixtures.h"
#include "video-fixtures/FaceFixtures.h"
#include "video-fixtures/IDCardFixtures.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The drawn face as the face screen's camera gives it: a 480 x 640 image.
UIImagePtr faceFrame() {
    const auto luma = FaceFixtures::portraitLuma({}, 480, 640);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 480, 640);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 480; ++x) {
            const std::uint32_t v = luma[static_cast<std::size_t>(y) * 480 + x];
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    cairo_surface_mark_dirty(surface);
    auto image = UIImage::imageWithCGImage(CGImage::createFromSurface(surface), 1);
    cairo_surface_destroy(surface);
    return image;
}

DlibFaceJudge& judge() {
    static DlibFaceJudge j;
    static const bool loaded = j.loadModels();
    if (!loaded)
        std::fprintf(stderr, "face model: %s\n", j.loadError().c_str());
    return j;
}

void BM_LivenessJudgeFrame(benchmark::State& state) {
    auto frame = faceFrame();
    auto& j = judge();
    FaceLivenessConfig::shared().minFaceSize = 200;
    FaceLivenessConfig::shared().illumination = 40;
    j.beginAction(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(j.judge(*frame, CGRectMake(0, 0, 480, 640), 0).code);
}
BENCHMARK(BM_LivenessJudgeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drawn face's luma and a landmarker with the model loaded, for the detection and landmark runs.
struct FaceLuma {
    UIImagePtr frame = faceFrame();
    std::vector<std::uint8_t> grey;
    GrayPicture picture = faceFrameLuma(*frame, grey);
    std::unique_ptr<DlibFaceLandmarker> landmarker;
    FaceLuma() {
        std::string error;
        landmarker = DlibFaceLandmarker::load(DlibFaceJudge::defaultModelPath(), error);
    }
};

FaceLuma* faceLuma(benchmark::State& state) {
    static FaceLuma face;
    if (!face.landmarker)
        state.SkipWithError("dlib's face model is not installed");
    return face.landmarker ? &face : nullptr;
}

void BM_DlibDetection(benchmark::State& state) {
    FaceLuma* face = faceLuma(state);
    if (!face)
        return;
    const double scale = state.range(0) / 100.0;
    std::size_t found = 0;
    for (auto _ : state)
        found = face->landmarker->detect(face->picture, scale).size();
    state.counters["faces"] = static_cast<double>(found);
}
BENCHMARK(BM_DlibDetection)
    ->Arg(50)
    ->Name("BM_DlibDetectionAtTheJudgesScale")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DlibDetection)
    ->Arg(100)
    ->Name("BM_DlibDetectionAtFullScale")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 68 points of the face alone, for the judge's cost split.
void BM_LandmarksAlone(benchmark::State& state) {
    FaceLuma* face = faceLuma(state);
    if (!face)
        return;
    const auto boxes = face->landmarker->detect(face->picture, 0.5);
    if (boxes.empty()) {
        state.SkipWithError("no face");
        return;
    }
    state.counters["face_width"] = boxes.front().width;
    for (auto _ : state)
        benchmark::DoNotOptimize(face->landmarker->shape(face->picture, boxes.front()));
}
BENCHMARK(BM_LandmarksAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraPictureToImage(benchmark::State& state) {
    CodeClip scene{"scene", {}, 0, 1, 150};
    const auto picture = CodeFixtures::picture(scene, 0);
    // The portrait connection's turn (what CMSampleBufferCopyImage hands over).
    const CGAffineTransform portrait = CGAffineTransformMake(0, 1, -1, 0, 0, 0);
    for (auto _ : state) {
        auto image = ffmedia::imageFromPixelBuffer(*picture, &portrait);
        if (!image || image->CGImage()->width() != 720)
            state.SkipWithError("no 720 x 1280 image");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_CameraPictureToImage)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string cardFile() {
    static const std::string path = [] {
        const std::string p =
            std::filesystem::temp_directory_path() / ("quillory-card-" + std::to_string(getpid()) + ".png");
        auto png = UIImagePNGRepresentation(IDCardFixtures::cardPicture(IDCardFixtures::frontLines()));
        if (FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

void BM_RecogniseOneSide(benchmark::State& state) {
    auto card = IDCardFixtures::cardPicture(IDCardFixtures::frontLines());
    TesseractIDCardRecognizer recognizer;
    (void)recognizer.recognise(*card, IDCardSide::front); // the model loads once, before the runs
    for (auto _ : state) {
        auto read = recognizer.recognise(*card, IDCardSide::front);
        if (!read || !read.value()["words_result"].contains("公民身份号码"))
            state.SkipWithError("the number was not read");
    }
}
BENCHMARK(BM_RecogniseOneSide)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_TesseractCommandLine(benchmark::State& state) {
    const std::string command = "tesseract " + cardFile() + " stdout -l chi_sim >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("tesseract's command line failed");
}
BENCHMARK(BM_TesseractCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_DecodeScanFrame(benchmark::State& state) {
    const bool cropOnly = state.range(0) != 0;
    CodeClip clip{"qr", {{"QR", CodeFixtures::kQRText, 960, 540, 420}}, 0, 1, 150};
    auto picture = CodeFixtures::picture(clip, 0, 1920, 1080);
    // The scanner page's square on a 375 x 812 screen, as the sensor's rectangle of interest.
    const CGSize screen = CGSizeMake(375, 812);
    const auto configuration = YFScanPreviewViewConfiguration::defaultConfiguration();
    const CGRect crop =
        YFScanPreviewView::rectOfInterest(screen, YFScanPreviewView::scanCropRect(screen, *configuration));
    const CGRect rect = cropOnly ? crop : CGRectMake(0, 0, 1, 1);
    const auto& types = AVCaptureMetadataOutput::allTypes();
    for (auto _ : state) {
        auto codes =
            AVCaptureMetadataOutput::recognise(picture->planeData(0), 1920, 1080, picture->bytesPerRow(0), rect, types);
        if (codes.empty())
            state.SkipWithError("the code was not read");
    }
}
BENCHMARK(BM_DecodeScanFrame)->Arg(1)->Name("BM_DecodeInsideTheScanCrop")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeScanFrame)->Arg(0)->Name("BM_DecodeTheWholeFrame")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread
    BenchRatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto t = [&](const char* name) { return reporter.secondsPerIteration(std::string(name) + "/real_time"); };
    const double judged = t("BM_LivenessJudgeFrame"), detected = t("BM_DlibDetectionAtTheJudgesScale/50"),
                 full = t("BM_DlibDetectionAtFullScale/100"), points = t("BM_LandmarksAlone");
    const double image = t("BM_CameraPictureToImage");
    const double ocr = t("BM_RecogniseOneSide/min_time:2.000"), cli = t("BM_TesseractCommandLine/min_time:2.000");
    const double crop = t("BM_DecodeInsideTheScanCrop/1"), whole = t("BM_DecodeTheWholeFrame/0");
    if (judged > 0 && detected > 0)
        std::printf(
            "liveness judge on a 480 x 640 frame: %.1f ms (goal <= 33), dlib detection alone at the judge's "
            "scale %.1f ms, ratio %.2f (goal <= 1.3); detection at full scale %.1f ms, the 68 points alone %.1f ms\n",
            judged * 1e3, detected * 1e3, judged / detected, full * 1e3, points * 1e3);
    if (image > 0)
        std::printf("720 x 1280 camera picture to image: %.2f ms (goal <= 2)\n", image * 1e3);
    if (ocr > 0 && cli > 0)
        std::printf("OCR of one card side: %.0f ms (goal <= 500), tesseract's command line %.0f ms, ratio %.2f\n",
                    ocr * 1e3, cli * 1e3, ocr / cli);
    if (crop > 0 && whole > 0)
        std::printf("decoding inside the scan crop of 1080 x 1920: %.2f ms (goal <= 10), whole frame %.2f ms, ratio "
                    "%.2f (goal <= 0.5)\n",
                    crop * 1e3, whole * 1e3, crop / whole);
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove(cardFile(), ec);
    return 0;
}

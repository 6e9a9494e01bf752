// The photo picker's speed goals, each beside a baseline measured in the same run (inputs made by the program):
// - listing a 10,000- and a 100,000-asset album as the picker opens it (the whole-library album fetched, one record
//   per asset, the selection carried), against reading and stat'ing the same folder; goals under 50 ms and under
//   300 ms;
// - a grid thumbnail from a 12-megapixel JPEG through the image manager (the first time, and from the small picture
//   the library keeps afterwards), against a full-size decode of the same bytes; goal under 25 ms. The photo
//   carries a 320 x 240 EXIF preview, as a camera's do; the same photo without one times the reduced-size decode;
// - a screenful of 24 grid cells configured and laid out from their cached thumbnails, on the main thread; goal
//   under 4 ms;
// - file mode: 9 photos of 4 MB picked, compressed to at most 150 KB each and stored; goal under 1.5 s.
#include "../support/BenchRatio.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"
#include "Shared/ATNavigationController.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "media/photos/PHAssetCollection.h"
#include "media/photos/PHImageDecoder.h"
#include "media/photos/PHImageManager.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

// Builds photo libraries under a temporary home, times the picker's work on them, and prints the
// goals beside their baselines. main writes the grid, 12-megapixel and file-mode inputs and leaves
// their paths in globals, so it must fill these before the benchmarks run; the listing libraries
// are written on first use. The shared photo library looks at one folder at a time, so each
// benchmark that uses it sets its own folder first. After the runs main finds each time by its
// registered name, which has to match the options given at registration.
constexpr int kFileModePhotos = 9;
// 153,600 bytes. A stored photo of exactly this size still passes the file-mode check.
constexpr std::size_t kSmallLimit = 150 * 1024;

std::string g_listingRoot, g_gridFolder, g_bigFolder, g_filesFolder;
// The JPEG without a preview, the same bytes as plain.jpg. The full-size baseline decodes it from
// memory, so that figure holds no file reading.
std::vector<std::uint8_t> g_twelveMegapixels;

// A picture with detail everywhere (blocks of random colour over a gradient), so its JPEG is as large as a photo's.
std::vector<std::uint8_t> photoJpeg(int w, int h, int block, double quality, unsigned seed) {
    // Scale 1 makes a point one pixel, so 4000 x 3000 gives exactly 12,000,000 pixels whatever
    // screen is set up.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    // The generator is seeded by the caller, so the sequence of colours, and with it the amount of
    // detail, does not change from run to run.
    std::mt19937 random(seed);
    for (int y = 0; y < h; y += block)
        for (int x = 0; x < w; x += block) {
            // Red and blue are random per block while green rises from left to right: at x = 2000
            // of 4000 it is 0.5.
            ctx->setFillColor(
                UIColor::colorWithRed(double(random() % 256) / 255, double(x) / w, double(random() % 256) / 255, 1));
            // Blocks may reach past the edge. With width 4000 and blocks of 6 the last starts at
            // 3996 and would end at 4002; the part outside the bitmap is not drawn.
            ctx->fillRect(CGRectMake(x, y, block, block));
        }
    // The image has to be taken while the context is still current, so this comes before the
    // context is ended.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return UIImageJPEGRepresentation(image, quality);
}

// The JPEG with an EXIF segment holding `preview` as its embedded thumbnail, inserted after the start marker.
std::vector<std::uint8_t> withExifPreview(std::vector<std::uint8_t> jpeg, const std::vector<std::uint8_t>& preview) {
    // The JPEG is taken by value, so the caller's bytes stay without a preview and can still be
    // used as the plain photo.
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    // The ExifData owns this buffer from here on and frees it in exif_data_unref, which is why it
    // comes from malloc and is not freed below.
    exif->data = static_cast<unsigned char*>(std::malloc(preview.size()));
    std::copy(preview.begin(), preview.end(), exif->data);
    exif->size = static_cast<unsigned int>(preview.size());
    unsigned char* data = nullptr;
    unsigned int size = 0;
    // libexif allocates the output and the caller frees it. The output already begins with the
    // Exif identifier, so only the marker and the length are added in front.
    exif_data_save_data(exif, &data, &size);
    // FF E1 is the APP1 marker. The length is big-endian and counts its own two bytes but not the
    // marker: 10,000 bytes of data give 10,002, written as 27 12. The field has 16 bits, so the
    // data may be at most 65,533 bytes.
    std::vector<std::uint8_t> segment{0xFF, 0xE1, std::uint8_t((size + 2) >> 8), std::uint8_t((size + 2) & 0xFF)};
    segment.insert(segment.end(), data, data + size);
    // The first two bytes are the start marker FF D8, which must stay in front of every segment.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    std::free(data);
    exif_data_unref(exif);
    return jpeg;
}

// Input files are written plainly (no sync): they only need to be there for the runs.
void writeFile(const std::string& path, const void* data, std::size_t size) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// A library folder of `count` copies of `bytes`, each with its record (date and pixel size), written at once.
void writeLibrary(const std::string& folder, int count, const std::vector<std::uint8_t>& bytes, int w, int h) {
    (void)NSFileManager::defaultManager().createDirectoryAtPath(folder);
    // The records are keyed by file name, so every name in the folder must be distinct.
    nlohmann::json records = nlohmann::json::object();
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Five digits cover the largest library: 100,000 assets run from IMG_00000.JPG to
        // IMG_99999.JPG, all names of equal length.
        std::snprintf(name, sizeof name, "IMG_%05d.JPG", i);
        writeFile(folder + "/" + name, bytes.data(), bytes.size());
        // Dates lie 60 apart, so no two assets share one and their order by date is the order of
        // their numbers. Asset 100 gets 1,600,006,000.
        records[name] = {{"date", 1.6e9 + i * 60.0}, {"width", w}, {"height", h}};
    }
    const std::string text = records.dump();
    // The leading dot keeps this file out of the count in the folder-reading baseline, which skips
    // such names.
    writeFile(folder + "/.assets.json", text.data(), text.size());
}

// libjpeg decoding every pixel, the cost a thumbnail would have without scaled decoding.
std::size_t fullDecode(const std::vector<std::uint8_t>& bytes) {
    // Needs a valid JPEG: libjpeg's standard error handler ends the process on a fatal error
    // instead of returning.
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from this memory, so the bytes must stay alive and unchanged until
    // decoding is finished.
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Must stand between reading the header, which sets the default, and starting the decoder,
    // which fixes the output format. RGB is what makes 3 bytes per pixel right below: 4000 x 3000
    // needs 36,000,000 bytes.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<std::uint8_t> pixels(std::size_t(cinfo.output_width) * cinfo.output_height * 3);
    // jpeg_read_scanlines advances output_scanline itself, so the row pointer moves down the
    // buffer and the loop ends after the last row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // The width is kept before the decoder is destroyed; the caller compares it with the expected
    // 4000.
    const std::size_t width = cinfo.output_width;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return width;
}

// Shared by the bare manager and the shown picker. The photo limit equals the number of photos
// file mode selects, so all nine fit in one selection.
ATPhotoPickerConfig formConfig() {
    ATPhotoPickerConfig c;
    c.type = 0;
    c.setMaxNum(kFileModePhotos);
    c.setVideoMaxNum(0);
    return c;
}

// Stands in for the page that opened the picker. The file-mode run clears answered before each
// round, waits for it to turn true and then reads files.
struct Recorder : ATPhotoPickerPicListVCDelegate {
    ATPhotoItemList files;
    bool answered = false;
    void photoPickerFinishSelectPhotos(const ATPhotoItemList& items) override {
        files = items;
        answered = true;
    }
};

// A picker shown in a window over the library in `folder`, its first album listed.
struct ShownPicker {
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATPhotoPickerPicListVC> picker = std::make_shared<ATPhotoPickerPicListVC>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    explicit ShownPicker(const std::string& folder) {
        // The folder is a setting of the shared library, so it is chosen before the window goes up
        // and the picker makes its first listing.
        PHPhotoLibrary::sharedPhotoLibrary().setFolder(folder);
        picker->setConfig(formConfig());
        picker->setDelegate(recorder);
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(ATNavigationController::create(picker));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // Waits at most 30 s for the listing to bring its first items.
        RunLoop::main().runUntil([&] { return !picker->allArray().empty(); }, 30);
        // This condition is never true, so the loop runs for the whole 0.3 s and work queued after
        // the listing is done before the last layout, outside any timed part.
        RunLoop::main().runUntil([] { return false; }, 0.3);
        window->layoutIfNeeded();
    }
    ~ShownPicker() {
        // The picker leaves the window first and the loop runs on for 0.2 s while the members
        // still exist; they are destroyed only after this body.
        window->setRootViewController(nullptr);
        RunLoop::main().runUntil([] { return false; }, 0.2);
    }
};

// The listing library of `count` assets, written the first time it is asked for.
std::string listingFolder(int count) {
    // The folder's existence marks the library as written. The listing and its baseline share it,
    // and benchmark may call a function several times to settle its iteration count, so without
    // the check the files would be written again and again. Callers ask before their timed loop.
    const std::string folder = g_listingRoot + "/" + std::to_string(count);
    if (!NSFileManager::defaultManager().fileExistsAtPath(folder))
        writeLibrary(folder, count, photoJpeg(64, 48, 8, 0.8, 1), 64, 48);
    return folder;
}

void BM_ListAlbum(benchmark::State& state) {
    const int count = int(state.range(0));
    PHPhotoLibrary::sharedPhotoLibrary().setFolder(listingFolder(count));
    // One manager serves all iterations; what is timed is fetching the album and listing it, not
    // building the manager.
    auto manager = std::make_shared<ATPhotoPickerManager>();
    manager->setConfiguration(formConfig());
    for (auto _ : state) {
        // Starts at 0 in every round, so an answer that did not arrive in time shows up as a wrong
        // count below.
        std::size_t listed = 0;
        // On the main thread both answers arrive before the calls return.
        manager->getAllPhotoAlbums(
            [&](ATAlbumItemPtr album) {
                manager->getPhotoListWithAlbum(album,
                                               [&](const ATPhotoPickerManager::Listing& l) { listed = l.all.size(); });
            },
            nullptr, true);
        if (listed != std::size_t(count))
            state.SkipWithError("the album did not list every asset");
    }
}
// Arg and UseRealTime both add to the name: main finds the first of these as
// BM_ListAlbum/10000/real_time.
BENCHMARK(BM_ListAlbum)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAndStatTheFolder(benchmark::State& state) {
    const std::string folder = listingFolder(int(state.range(0)));
    for (auto _ : state) {
        std::size_t files = 0;
        DIR* dir = ::opendir(folder.c_str());
        while (dirent* e = ::readdir(dir)) {
            struct stat st {};
            // Skips ".", ".." and the record file .assets.json, which leaves the photos alone to
            // be stat'ed.
            if (e->d_name[0] != '.' && ::stat((folder + "/" + e->d_name).c_str(), &st) == 0)
                ++files;
        }
        ::closedir(dir);
        // Keeps the compiler from dropping the count as unused.
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_ReadAndStatTheFolder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A grid cell's thumbnail request answered at once; `firstTime`: the library has kept no small picture of it yet.
void gridThumbnail(benchmark::State& state, bool firstTime, const char* name = "big.jpg") {
    PHPhotoLibrary::sharedPhotoLibrary().setFolder(g_bigFolder);
    auto asset = PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier(name);
    if (!asset) {
        state.SkipWithError("no 12-megapixel asset");
        return;
    }
    // The target size comes from the picker's own item at four to a row, so the benchmark follows
    // the grid if that calculation changes.
    ATPhotoItem sizing;
    sizing.rowCount = 4;
    const CGSize target = sizing.requestSize();
    PHImageRequestOptions options;
    // With a synchronous request the handler has run by the time the call returns, so thumb can be
    // checked straight after it.
    options.synchronous = true;
    for (auto _ : state) {
        // The kept pictures are removed before every request, off the clock, or only the first
        // round would start from the big JPEG. The whole folder goes, including what was kept for
        // the other photo.
        if (firstTime) {
            state.PauseTiming();
            (void)NSFileManager::defaultManager().removeItemAtPath(g_bigFolder + "/.thumbnails");
            state.ResumeTiming();
        }
        UIImagePtr thumb;
        PHImageManager::defaultManager().requestImageForAsset(
            *asset, target, PHImageContentMode::aspectFill, options,
            [&](UIImagePtr image, const PHImageInfo&) { thumb = std::move(image); });
        // Accepts up to four times the target height and refuses a full-size answer: with a target
        // 200 high, 800 would pass and 3000 would not.
        if (!thumb || thumb->size().height > 4 * target.height)
            state.SkipWithError("no thumbnail of the grid's size");
    }
}

void BM_GridThumbnailOf12MegapixelsFirstTime(benchmark::State& state) {
    gridThumbnail(state, true);
}
BENCHMARK(BM_GridThumbnailOf12MegapixelsFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridThumbnailOf12MegapixelsWithoutPreviewFirstTime(benchmark::State& state) {
    // plain.jpg has the same picture data as big.jpg and lacks only the EXIF segment, so the two
    // first-time figures differ by what the preview saves.
    gridThumbnail(state, true, "plain.jpg");
}
BENCHMARK(BM_GridThumbnailOf12MegapixelsWithoutPreviewFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridThumbnailOf12MegapixelsKept(benchmark::State& state) {
    // Nothing is removed here. If no small picture is there yet, the first request has to make it
    // and the later ones can use it.
    gridThumbnail(state, false);
}
BENCHMARK(BM_GridThumbnailOf12MegapixelsKept)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSizeDecodeOf12Megapixels(benchmark::State& state) {
    for (auto _ : state)
        if (fullDecode(g_twelveMegapixels) != 4000)
            state.SkipWithError("no full-size picture");
}
BENCHMARK(BM_FullSizeDecodeOf12Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenfulOfCellsFromCache(benchmark::State& state) {
    ShownPicker shown(g_gridFolder);
    // One decoded picture is given to every item before the loop, so no cell waits for a thumbnail
    // while the clock runs.
    auto thumb = PHImageDecoder::decode(photoJpeg(140, 140, 7, 0.9, 3), 0);
    for (const auto& item : shown.picker->allArray())
        item->thumbPhoto = thumb;
    auto grid = shown.picker->photoListView();
    std::size_t cells = 0;
    for (auto _ : state) {
        // reloadData is followed by a forced layout so that the cells are configured and laid out
        // inside the timed part, not at some later turn of the run loop.
        grid->reloadData();
        grid->layoutIfNeeded();
        state.PauseTiming();
        cells = grid->visibleCells().size();
        // The thumbnails the cells asked for arrive off the clock.
        RunLoop::main().runUntil([] { return PHImageManager::defaultManager().pendingRequestCount() == 0; }, 5);
        state.ResumeTiming();
    }
    state.counters["cells"] = double(cells);
    // The goal is stated for a screenful of 24, so a smaller grid would make the figure look
    // better than it is.
    if (cells < 24)
        state.SkipWithError("fewer than 24 cells on screen");
}
BENCHMARK(BM_ScreenfulOfCellsFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileModeNinePhotosOf4MB(benchmark::State& state) {
    ShownPicker shown(g_filesFolder);
    auto& picker = *shown.picker;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts from an empty selection and from items without a stored path or name,
        // so the results of the round before are not carried over.
        picker.manager()->clearSelectedData();
        for (const auto& item : picker.allArray()) {
            item->filepath.clear();
            item->filename.clear();
            picker.manager()->selectedListAddPhotoModel(item);
        }
        // Has to be cleared before Done is pressed, or the wait would end at once on the previous
        // round's answer.
        shown.recorder->answered = false;
        state.ResumeTiming();
        // Calls the Done handler directly; the time runs from here until the delegate has the
        // finished items.
        picker.bottomBarDidClickDoneBtn();
        RunLoop::main().runUntil([&] { return shown.recorder->answered; }, 60);
        state.PauseTiming();
        bool ok = shown.recorder->files.size() == std::size_t(kFileModePhotos);
        for (const auto& item : shown.recorder->files)
            ok = ok && item->filesize > 0 && std::size_t(item->filesize) <= kSmallLimit;
        if (!ok)
            state.SkipWithError("not every photo was stored at 150 KB or less");
        // The clock must be running at the end of the body, because the next round begins by
        // pausing it and the library stops it after the last one.
        state.ResumeTiming();
    }
}
// A fixed iteration count also becomes part of the name, which is why main asks for
// BM_FileModeNinePhotosOf4MB/iterations:5.
BENCHMARK(BM_FileModeNinePhotosOf4MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // An array and not a pointer to a literal, since mkdtemp writes the chosen name over the X's.
    char home[] = "/tmp/quillory-photopicker-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    Sandbox::setHome(home);
    auto account = std::make_shared<ATAccount>();
    account->uid = 1;
    ATCurrentAccountSource::install([account] { return account; });
    // The text engine and the 375-point-wide screen are scoped objects, so they stay in force
    // until main returns and cover every benchmark.
    ScopedTextEngine engine{TextEngine::pango()};
    ScopedScreen screen{ScreenProfile::phone(375, false)};
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);

    const std::string root = std::string(home) + "/libraries";
    g_listingRoot = root + "/listing";
    g_gridFolder = root + "/grid";
    g_bigFolder = root + "/big";
    g_filesFolder = root + "/files";
    (void)NSFileManager::defaultManager().createDirectoryAtPath(g_listingRoot);
    // 60 assets are more than the 24 cells that have to be on screen.
    writeLibrary(g_gridFolder, 60, photoJpeg(400, 300, 10, 0.8, 2), 400, 300);
    g_twelveMegapixels = photoJpeg(4000, 3000, 6, 0.88, 4);
    (void)NSFileManager::defaultManager().createDirectoryAtPath(g_bigFolder);
    // These two photos are written without a record file, unlike the libraries above, and are
    // fetched by file name.
    writeFile(g_bigFolder + "/plain.jpg", g_twelveMegapixels.data(), g_twelveMegapixels.size());
    const auto withPreview = withExifPreview(g_twelveMegapixels, photoJpeg(320, 240, 6, 0.8, 6));
    writeFile(g_bigFolder + "/big.jpg", withPreview.data(), withPreview.size());
    // Blocks of 3 pixels and quality 0.97 bring a 2400 x 1800 picture to the size of a much larger
    // photo; the size reached is printed below.
    auto fourMB = photoJpeg(2400, 1800, 3, 0.97, 5);
    writeLibrary(g_filesFolder, kFileModePhotos, fourMB, 2400, 1800);
    std::printf("inputs: 12 MP JPEG of %.1f MB, file-mode photos of %.1f MB\n", g_twelveMegapixels.size() / 1048576.0,
                fourMB.size() / 1048576.0);

    BenchRatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Adds the suffix that UseRealTime gives every name here. Lines below are printed only when
    // all the times they divide are above zero, so a run limited to some benchmarks prints just
    // their figures.
    auto t = [&](const char* name) { return reporter.secondsPerIteration(std::string(name) + "/real_time"); };
    const double listing10k = t("BM_ListAlbum/10000"), stat10k = t("BM_ReadAndStatTheFolder/10000");
    const double listing100k = t("BM_ListAlbum/100000"), stat100k = t("BM_ReadAndStatTheFolder/100000");
    const double first = t("BM_GridThumbnailOf12MegapixelsFirstTime"), kept = t("BM_GridThumbnailOf12MegapixelsKept");
    const double full = t("BM_FullSizeDecodeOf12Megapixels");
    const double plain = t("BM_GridThumbnailOf12MegapixelsWithoutPreviewFirstTime");
    const double cells = t("BM_ScreenfulOfCellsFromCache");
    const double files = t("BM_FileModeNinePhotosOf4MB/iterations:5");
    // Times are in seconds and printed in milliseconds: 0.030 against 0.060 prints 30.0 ms, 60.0
    // ms and ratio 0.50.
    if (listing10k > 0 && stat10k > 0)
        std::printf("listing a 10,000-asset album: %.1f ms (goal < 50), reading and stat'ing the folder %.1f ms, "
                    "ratio %.2f\n",
                    listing10k * 1e3, stat10k * 1e3, listing10k / stat10k);
    if (listing100k > 0 && stat100k > 0)
        std::printf("listing a 100,000-asset album: %.1f ms (goal < 300), reading and stat'ing the folder %.1f ms, "
                    "ratio %.2f\n",
                    listing100k * 1e3, stat100k * 1e3, listing100k / stat100k);
    if (first > 0 && kept > 0 && full > 0)
        std::printf("grid thumbnail of a 12 MP JPEG: %.1f ms kept, %.1f ms the first time (goal < 25), full-size "
                    "decode %.1f ms, ratios %.2f and %.2f\n",
                    kept * 1e3, first * 1e3, full * 1e3, kept / full, first / full);
    if (plain > 0 && full > 0)
        std::printf("the same photo without an EXIF preview, the first time: %.1f ms, ratio %.2f\n", plain * 1e3,
                    plain / full);
    if (cells > 0)
        std::printf("24 grid cells configured from cache: %.2f ms (goal < 4)\n", cells * 1e3);
    if (files > 0)
        std::printf("file mode, %d photos of 4 MB to <= 150 KB: %.0f ms (goal < 1500)\n", kFileModePhotos, files * 1e3);
    benchmark::Shutdown();
    // The library's folder lies under the temporary home, so this setting is replaced before the
    // directory is removed.
    PHPhotoLibrary::sharedPhotoLibrary().setFolder("");
    ATCurrentAccountSource::install(nullptr);
    (void)NSFileManager::defaultManager().removeItemAtPath(home);
    return 0;
}

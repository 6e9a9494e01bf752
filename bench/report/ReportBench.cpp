// The report screens' speed goals, each beside a baseline measured in the same run:
// - ten voucher tiles of the objection form from 4032 x 3024 camera JPEGs, through the tile itself (goal: at most 2x
//   one full-size decode of one such file with plain libjpeg);
// - ten 2 MB objection photos through the upload line, ATUdpFileTaskManager with the photos as one task, against a
//   plain libcurl multi upload of the same files, all ten at once, to the same in-process server (goal: the upload
//   line at least 0.8x the plain rate);
// - a progress timeline of 20 records with 5 pictures each (the pictures in the image cache, as after their first
//   load), reloaded and scrolled through, against the same 20 records without pictures (goal: at most 2x).
#include "../support/BenchCurl.h"
#include "../support/BenchFileServer.h"
#include "../support/BenchRatio.h"

#include "Classes/Network/ATUdpFileTaskManager.h"
#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "packages/webimage/SDImageCache.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/CGImage.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <curl/curl.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the report screens' tiles, uploads and timeline, each next to a plainer way of doing
// comparable work. main starts an in-process server, writes ten camera JPEGs and ten upload files,
// and hands them to the benchmarks through globals, which must be filled before the runs. Results
// come back by two ways: the tile and timeline times are looked up in the reporter by name, while
// the two upload benchmarks leave their rates in globals. main then prints the ratios, stops the
// server and removes the files.
constexpr int kPhotoWidth = 4032, kPhotoHeight = 3024;
// Also the number of camera files main writes, since tile i shows the photo at index i.
constexpr int kTiles = 10;
// 2,097,152 bytes; one round of ten files moves 20,971,520.
constexpr std::size_t kUploadBytes = 2 * 1024 * 1024;
constexpr int kUploads = 10;

std::vector<std::string> g_photoPaths;  // the 4032 x 3024 JPEGs
std::vector<std::string> g_uploadPaths; // the 2 MB files
// Not owned: it points at the server inside main's BenchFileServer, which outlives all runs.
FakeHttpServer* g_server = nullptr;
// Benchmark may call a function several times while it settles the iteration count. Each call
// overwrites its rate, so the last one stays; zero means that the benchmark did not run, and its
// line is left out.
double g_uploadOurs = 0, g_uploadPlain = 0; // bytes per second

// A camera-like picture: smooth colour gradients under fine noise, so the JPEG holds as much detail (and as many
// bytes, some 3 MB) as a phone photo of a room.
std::vector<std::uint8_t> cameraJpeg(unsigned seed) {
    auto image = CGImage::create(kPhotoWidth, kPhotoHeight);
    cairo_surface_t* surface = image->surface();
    // cairo requires a flush before the pixels are touched directly and cairo_surface_mark_dirty
    // afterwards; without them it could work with stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::mt19937 noise(seed);
    for (int y = 0; y < kPhotoHeight; ++y) {
        // Rows are found by the stride in bytes, which may be larger than four times the width.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < kPhotoWidth; ++x) {
            // One value from 0 to 31 is added to all three channels, so the noise changes
            // brightness more than colour.
            const unsigned n = noise() & 0x1F;
            // At x = 2016 the ramp gives 2016 * 200 / 4032 = 100, so red lies between 100 and 131.
            // The highest values are 230 for red and 210 for green and blue, so the masks never
            // cut anything off.
            const unsigned r = (x * 200 / kPhotoWidth + n) & 0xFF;
            const unsigned g = (y * 180 / kPhotoHeight + n) & 0xFF;
            const unsigned b = ((x + y) * 120 / (kPhotoWidth + kPhotoHeight) + 60 + n) & 0xFF;
            // Each pixel is one 32-bit number with the unused or alpha byte on top, then red,
            // green and blue, as cairo lays it out in the machine's own byte order.
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return ImageCodec::encodeJPEG(*image, 0.9);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- voucher tiles ------------------------------------------------------------------------------------------------

// Ten tiles configured as the objection form's list does, timed until every tile shows its photo. Each round
// first touches the files, so no tile comes from the decoded-tile cache (range 0); range 1 is a reload of the same
// list, which the cache answers.
void BM_VoucherTiles(benchmark::State& state) {
    const bool reload = state.range(0) != 0;
    std::vector<std::shared_ptr<ATRecommendDetailImageCell>> tiles;
    std::vector<std::shared_ptr<ATRecommendDetailImageItem>> photos;
    for (int i = 0; i < kTiles; ++i) {
        auto tile = ATRecommendDetailImageCell::create("ATRecommendDetailImageCell");
        // Every tile gets its 78 x 78 frame before it is configured, so its size is known when the
        // photo is asked for.
        tile->setFrame(CGRectMake(0, 0, 78, 78));
        tiles.push_back(tile);
        photos.push_back(ATRecommendDetailImageItem::local("photo.jpg", g_photoPaths[std::size_t(i)],
                                                           CGSizeMake(kPhotoWidth, kPhotoHeight)));
    }
    // True once every tile has an image. It looks only at whether there is one, not at which photo
    // it shows, so the tiles have to be emptied before each round.
    const auto allShown = [&] {
        for (const auto& tile : tiles)
            if (!tile->imageView()->image())
                return false;
        return true;
    };
    double side = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Resets the tiles off the clock; an image left from the round before would satisfy
        // allShown at once.
        for (auto& tile : tiles)
            tile->prepareForReuse();
        // The new file times are set while the clock is paused, so the cost of touching ten files
        // is not part of the figure.
        if (!reload)
            for (const auto& path : g_photoPaths)
                std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
        state.ResumeTiming();
        // All ten are configured before the wait begins, so the time runs from the first request
        // to the last photo shown, with any work the tiles do side by side counted once.
        for (int i = 0; i < kTiles; ++i)
            tiles[std::size_t(i)]->configImageItem(photos[std::size_t(i)], false);
        if (!RunLoop::main().runUntil(allShown, 30))
            state.SkipWithError("a tile never showed its photo");
        // Reported as a counter, which shows whether the tiles hold reduced pictures or the full
        // 4032 pixels.
        side = tiles.front()->imageView()->image()->size().width;
    }
    state.counters["tile_pixels_wide"] = side;
}

// One decode at full size with libjpeg alone: the file read, every scanline decoded into one RGB buffer.
void BM_OneFullSizeDecode(benchmark::State& state) {
    // Lives outside the loop, so the memory is allocated in the first round and later rounds reuse
    // it.
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        // The read is timed on purpose: the tiles start from files too.
        const auto bytes = readFile(g_photoPaths.front());
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The standard error handler ends the process on a fatal decoding error, so no result has
        // to be checked below.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&cinfo, TRUE);
        // Set after the header is read, which would overwrite it, and before decoding starts,
        // which fixes it. The row size below counts on three bytes per pixel.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        const std::size_t rowBytes = std::size_t(cinfo.output_width) * 3;
        // 4032 * 3 * 3024 = 36,578,304 bytes. Unlike a tile, the baseline keeps every pixel.
        pixels.resize(rowBytes * cinfo.output_height);
        // The decoder moves output_scanline on with each call; the row pointer is worked out anew
        // from it.
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + rowBytes * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        // Makes the compiler treat the pixels as used.
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- uploads ------------------------------------------------------------------------------------------------------

void BM_UploadLine(benchmark::State& state) {
    // One manager serves all rounds, so its setup is not part of any measured time.
    auto manager = ATUdpFileTaskManager::create();
    manager->setupWithProjectType(3, 0);
    // Measured separately from benchmark's own time, because that also covers clearing the server
    // between rounds. The rate compared in main comes from this sum.
    double seconds = 0;
    for (auto _ : state) {
        bool done = false;
        std::int64_t result = 0;
        std::size_t addresses = 0;
        const auto start = std::chrono::steady_clock::now();
        (void)manager->uploadFileWithModuleType(
            ATUdpFileTaskManager::kModuleFile, g_uploadPaths, 1, nullptr,
            [&](std::int64_t code, const auto&, const std::optional<std::vector<std::string>>& urls, const auto&) {
                // The callback writes to this round's locals by reference; the run loop below is
                // driven until done is set.
                result = code;
                // The address list is optional; a missing one counts as 0 and so fails the check
                // after the wait.
                addresses = urls ? urls->size() : 0;
                done = true;
            });
        // Waits at most 120 s for the task to report back.
        RunLoop::main().runUntil([&] { return done; }, 120);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A success code alone is not enough: the ten files went in as one task and have to come
        // back as ten addresses.
        if (result != ATUdpFileTaskManager::kResultSuccess || addresses != std::size_t(kUploads))
            state.SkipWithError("upload failed");
        // Drops what the server holds of this round, so 20 MB per round do not pile up. It comes
        // after the clock has been read.
        g_server->clearUploads();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kUploadBytes) * kUploads);
    // Bytes of all rounds over the summed seconds: 5 rounds are 104,857,600 bytes, and in 2 s that
    // makes about 52.4 million bytes per second.
    g_uploadOurs = double(state.iterations()) * double(kUploadBytes) * kUploads / seconds;
}

void BM_UploadPlainCurlMulti(benchmark::State& state) {
    const std::string url = g_server->baseUrl() + "/upload";
    double seconds = 0;
    for (auto _ : state) {
        // The clock starts before the handles are made and stops after they are freed, so every
        // round pays for its own setup, connections and cleanup.
        const auto start = std::chrono::steady_clock::now();
        CURLM* multi = curl_multi_init();
        std::vector<CURL*> easies;
        std::vector<curl_mime*> forms;
        for (const auto& path : g_uploadPaths) {
            CURL* easy = curl_easy_init();
            curl_mime* form = curl_mime_init(easy);
            // Two short text fields go before the file part, so the request is a form with fields
            // and not a bare file.
            for (const auto& [name, value] : {std::pair<const char*, const char*>{"uid", "1"}, {"guid", "PLAIN"}}) {
                curl_mimepart* field = curl_mime_addpart(form);
                curl_mime_name(field, name);
                curl_mime_data(field, value, CURL_ZERO_TERMINATED);
            }
            curl_mimepart* part = curl_mime_addpart(form);
            curl_mime_name(part, "file");
            // libcurl reads the file from this path during the transfer; it is not loaded into
            // memory here.
            curl_mime_filedata(part, path.c_str());
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            // The easy handle only refers to the form, which therefore has to live until the
            // transfer is over and is freed separately below.
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, form);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, benchCurlDiscard);
            // All ten are added before the first perform, so they run at the same time.
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
            forms.push_back(form);
        }
        // Starts at 1 only to enter the loop; the first perform sets the real number.
        int running = 1;
        while (running > 0) {
            // Moves all transfers on without blocking. The poll after it sleeps until a socket is
            // ready or 1000 ms have passed, so the loop does not spin.
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Results have to be read before the handles are removed, because a message is no longer
        // valid after that.
        int failed = 0, left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->data.result != CURLE_OK)
                ++failed;
        // Each handle leaves the multi handle before it and its form are freed, and the multi
        // handle goes last, when nothing is attached to it.
        for (std::size_t i = 0; i < easies.size(); ++i) {
            curl_multi_remove_handle(multi, easies[i]);
            curl_mime_free(forms[i]);
            curl_easy_cleanup(easies[i]);
        }
        curl_multi_cleanup(multi);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (failed > 0)
            state.SkipWithError("upload failed");
        g_server->clearUploads();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kUploadBytes) * kUploads);
    g_uploadPlain = double(state.iterations()) * double(kUploadBytes) * kUploads / seconds;
}

// ---- the timeline -------------------------------------------------------------------------------------------------

struct Timeline : UITableViewDataSource, UITableViewDelegate {
    std::vector<ATRecommendDetailItem> records;
    // The number of pictures is the only difference between the two timelines; the texts are the
    // same, so the ratio shows what the pictures cost.
    explicit Timeline(int pictures) {
        for (int i = 0; i < 20; ++i) {
            ATRecommendDetailItem r;
            // The remainders mix the kinds of row. Record 15, for example, has a tag (15 % 5 = 0),
            // an info text (15 % 3 = 0) and a remark (odd), while record 1 has only the remark.
            r.title = i % 4 == 0 ? "业主已成交" : "平台已核实";
            r.titleColor = i % 2 ? "#FF7800" : "#333333";
            r.tag = i % 5 == 0 ? "奖励" : "";
            r.info = i % 3 == 0 ? "门店已确认业主到店，正在核对成交金额与合同，请耐心等待审核结果" : "";
            r.infoColor = "#999999";
            // With 0 pictures the list stays empty and the row is text only. The addresses differ
            // for every picture, and cachePictures stores an image under each of them.
            for (int k = 0; k < pictures; ++k)
                r.picList.push_back("http://127.0.0.1:9/pictures/" + std::to_string(i) + "-" + std::to_string(k) +
                                    ".jpg");
            r.remark = i % 2 ? "备注：业主选择了全屋定制套餐" : "";
            // Records are one day apart, newest first: record 2 has 1699827200.
            r.time = std::to_string(1700000000 - i * 86400);
            records.push_back(std::move(r));
        }
    }
    long numberOfRowsInSection(UITableView&, long) override { return long(records.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        auto cell =
            std::dynamic_pointer_cast<ATRecommendDetailCell>(table.dequeueReusableCellWithIdentifier("row", path));
        cell->configCell(records[std::size_t(path.row)]);
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override {
        // heightFor is static, so the table can learn a row's height without building a cell.
        return ATRecommendDetailCell::heightFor(records[std::size_t(path.row)], 375);
    }
};

// The pictures of the timeline in the memory cache, as the image cache holds them once they have loaded.
void cachePictures(const Timeline& timeline) {
    // One 156 x 156 picture stands for all of them: five pictures in 20 records store it under 100
    // addresses. A text-only timeline stores nothing.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(156, 156), true, 1);
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    for (const auto& r : timeline.records)
        for (const auto& url : r.picList)
            SDImageCache::sharedImageCache().storeImage(picture, nullptr, url, false);
}

void BM_Timeline(benchmark::State& state) {
    // Text is measured and drawn by pango for as long as this benchmark runs; the object is made
    // first so that it covers the building of the table.
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    // This variable keeps the records alive for the whole function while the table uses them as
    // data source and delegate.
    auto source = std::make_shared<Timeline>(int(state.range(0)));
    // Filled before the first reload, so that the cells find their pictures in memory.
    cachePictures(*source);
    auto table = UITableView::create(window->bounds());
    table->estimatedRowHeight = 60;
    table->allowsSelection = false;
    // Has to come before the first reload, because the data source asks for cells by this name.
    table->registerCell("row", [](const std::string& id) { return ATRecommendDetailCell::create(id); });
    table->dataSource = source;
    table->setDelegate(source);
    window->addSubview(table);
    for (auto _ : state) {
        // The round before ended at the bottom, so each one goes back to the top before reloading.
        table->setContentOffset({0, 0});
        table->reloadData();
        table->layoutIfNeeded();
        const double screen = table->bounds().size.height;
        // Scrolls one screen at a time. The content height is read again at each step, because
        // real row heights may replace the estimated 60 on the way.
        for (double offset = screen; offset < table->contentSize().height; offset += screen) {
            // The last step is held at the end of the content: with a screen of 667 and a content
            // of 1500, the offsets are 667 and then 833 instead of 1334.
            table->setContentOffset({0, std::min(offset, table->contentSize().height - screen)});
            // Forces the rows at the new offset to be made now; several offset changes without a
            // layout could skip the screens between them.
            table->layoutIfNeeded();
        }
    }
    state.counters["content_height"] = table->contentSize().height;
}

} // namespace

// Name replaces the function's name, then the argument and the real-time mark are added, which
// gives Report/ten-voucher-tiles/0/real_time. A change to these options needs the same change in
// main's lookups.
BENCHMARK(BM_VoucherTiles)->Arg(0)->Name("Report/ten-voucher-tiles")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VoucherTiles)
    ->Arg(1)
    ->Name("Report/ten-voucher-tiles-reloaded")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OneFullSizeDecode)
    ->Name("Report/one-full-size-decode-baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UploadLine)->Name("Report/ten-photos-upload-line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadPlainCurlMulti)
    ->Name("Report/ten-photos-plain-curl-multi-baseline")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The timelines are timed by CPU time, as UseRealTime is not set, so their names end with the
// argument and have no real_time suffix.
BENCHMARK(BM_Timeline)->Arg(5)->Name("Report/timeline-five-pictures")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Timeline)->Arg(0)->Name("Report/timeline-text-only-baseline")->Unit(benchmark::kMillisecond);
// The figures are looked up by the names benchmark gives the runs (an argument and real time add suffixes).

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread
    BenchFileServer fileServer("report-bench");
    if (!fileServer.ok())
        return 1;
    FakeHttpServer& server = fileServer.server();
    // Set before the runs, since both upload benchmarks use the server through this pointer.
    g_server = &server;
    auto& files = NSFileManager::defaultManager();
    for (int i = 0; i < kTiles; ++i) {
        g_photoPaths.push_back(Sandbox::documents() + "/photo-" + std::to_string(i) + ".jpg");
        // The loop index is the noise seed, so the ten photos all differ. A failed write ends the
        // program here, before anything is timed.
        if (!files.writeAtomically(g_photoPaths.back(), cameraJpeg(unsigned(i))))
            return 1;
    }
    std::string content(kUploadBytes, '\0');
    for (int i = 0; i < kUploads; ++i) {
        // A repeating pattern shifted by the file number: byte 2 of file 3 is (262 + 3) & 0xFF =
        // 9. The same buffer is refilled for each file, and no two files agree at any position.
        // Despite the .jpg name the bytes are no picture.
        for (std::size_t k = 0; k < content.size(); ++k)
            content[k] = char((k * 131 + std::size_t(i)) & 0xFF);
        g_uploadPaths.push_back(Sandbox::documents() + "/upload-" + std::to_string(i) + ".jpg");
        if (!files.writeAtomically(g_uploadPaths.back(), content))
            return 1;
    }
    // Shows the size really reached, since it depends on the noise and the encoder.
    std::printf("camera JPEG: %zu bytes\n", readFile(g_photoPaths.front()).size());

    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double tiles = reporter.secondsPerIteration("Report/ten-voucher-tiles/0/real_time");
    const double reloaded = reporter.secondsPerIteration("Report/ten-voucher-tiles-reloaded/1/real_time");
    const double full = reporter.secondsPerIteration("Report/one-full-size-decode-baseline/real_time");
    // Ten tiles are set against a single decode: 150 ms of tiles and 100 ms for the decode print
    // 1.50x.
    if (tiles > 0 && full > 0)
        std::printf("ten voucher tiles %.1f ms (reloaded %.2f ms), one full-size decode %.1f ms: %.2fx (goal: at most "
                    "2x)\n",
                    tiles * 1e3, reloaded * 1e3, full * 1e3, tiles / full);
    // Here the ratio is of rates, not times, so higher is better: 80 against 100 MB/s gives 0.80x.
    // A megabyte is 1,000,000 bytes in this line.
    if (g_uploadOurs > 0 && g_uploadPlain > 0)
        std::printf("ten 2 MB photos: upload line %.1f MB/s, plain libcurl multi %.1f MB/s: %.2fx (goal: at least "
                    "0.8x)\n",
                    g_uploadOurs / 1e6, g_uploadPlain / 1e6, g_uploadOurs / g_uploadPlain);
    const double pictured = reporter.secondsPerIteration("Report/timeline-five-pictures/5");
    const double text = reporter.secondsPerIteration("Report/timeline-text-only-baseline/0");
    if (pictured > 0 && text > 0)
        std::printf("timeline of 20 rows: five pictures each %.2f ms, text only %.2f ms: %.2fx (goal: at most 2x)\n",
                    pictured * 1e3, text * 1e3, pictured / text);
    benchmark::Shutdown();
    // The server is stopped before its home directory, with the photos and upload files, is
    // removed.
    server.stop();
    (void)NSFileManager::defaultManager().removeItemAtPath(fileServer.home());
    return 0;
}

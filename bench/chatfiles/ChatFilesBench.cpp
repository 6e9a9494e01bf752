// The chat file pages' speed, each against a baseline measured in the same run:
// - the file picker's first screenful over 10,000 stored file messages (view loaded, rows read, the visible cells
//   laid out), against a raw SQLite select of the same rows; goal under 60 ms;
// - a 50 MB loopback download through ATNetwork with a progress callback that hops to the main queue as the
//   received-file page's does, against a plain libcurl download to a file; goal at least 0.8 of its rate;
// - 5 MB of GB 18030 text to UTF-16 as the preview prepares it (UTF-8 tried first), against ICU's converter alone;
//   goal at most 1.2 times its time;
// - the first page of a 20-page PDF on screen (opened, laid out, the pages in sight drawn at screen scale); goal under
//   150 ms.
#include "../support/BenchCurl.h"
#include "../support/BenchRatio.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATNetwork.h"
#include "MainMudule/MessageModule/Files/ATFilePickerController.h"
#include "MainMudule/MessageModule/Files/IDScanFileVC.h"
#include "fake-service/http/FakeChatFiles.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/TextEncoding.h"
#include "quicklook/PDFDocument.h"
#include "quicklook/QLPreviewViews.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sqlite3.h>
#include <unicode/ucnv.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Times the chat file pages' heavy work and sets most of it beside a bare library doing the same
// job. main first builds a temporary home with a signed-in account, a filled message table, a
// served file, and the text and PDF bytes kept in globals; the benchmark bodies rely on all of
// that being ready. The reporter collects seconds per iteration by benchmark name, and main looks
// those names up afterwards to print times and ratios.
constexpr int kFileMessages = 10000;
// 50 x 1,048,576 = 52,428,800 bytes: the size of the served file, the size told to the download,
// and the basis of the rates.
constexpr size_t kDownloadBytes = 50u << 20;

// Borrowed from main's stack; set before the benchmarks run and not owned here.
FakeHttpServer* g_server = nullptr;
std::string g_gb18030;
std::string g_pdf;

void BM_FilePickerFirstScreen(benchmark::State& state) {
    auto window = UIWindow::create();
    for (auto _ : state) {
        auto picker = std::make_shared<ATFilePickerController>();
        window->setRootViewController(picker);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // The run loop is not turned before this check, so the rows must be listed by the time
        // layout returns. The table holds as many text messages as file messages, so an unfiltered
        // list would fail here too.
        if (picker->dataList().size() != size_t(kFileMessages))
            state.SkipWithError("the picker did not list every file message");
        // Lets go of the picker, so the next pass loads a new one from the start; this release is
        // part of the measured time.
        window->setRootViewController(nullptr);
    }
}

// Opens its own read-only connection in each pass, so opening and preparing count towards the
// baseline. The 77 in the path must be the uid of the account main installs.
void BM_RawSelectOfTheFileRows(benchmark::State& state) {
    const std::string path = ATFileManagerHelper::documentsDirectoryWithUid(77) + "/UserDB";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM MessageTable WHERE msgType = ?", -1, &stmt, nullptr);
        // This type must match the one storeFileMessages gives its file messages; the row count
        // below fails the run if it does not.
        sqlite3_bind_int(stmt, 1, 6);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Stepping alone does not hand over the values, so each column is read as text to make
            // the baseline pay for fetching them.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++rows;
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (rows != kFileMessages)
            state.SkipWithError("the raw select missed rows");
    }
}

void BM_DownloadWithProgress(benchmark::State& state) {
    const std::string url = g_server->baseUrl() + "/files/big.bin";
    const std::string target = Sandbox::documents() + "/ours.bin";
    for (auto _ : state) {
        // Removes the last pass's file, so each download starts without a target in place.
        std::remove(target.c_str());
        bool done = false, ok = false;
        int reports = 0;
        ATNetwork::reqForDownloadWithUrl(
            url, target,
            [&reports](const ATHttpProgress&) { dispatch_async(dispatch_get_main_queue(), [&reports] { ++reports; }); },
            [&](bool success, const auto&, const auto&) {
                ok = success;
                done = true;
            },
            std::int64_t(kDownloadBytes));
        // Turns the main loop while waiting, since the progress blocks are queued to this thread.
        // If 120 seconds pass first, ok is still false and the run is marked as failed, as is one
        // without a single progress report.
        RunLoop::main().runUntil([&] { return done; }, 120);
        if (!ok || reports == 0)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kDownloadBytes));
}

// Fetches the same URL to a file without any progress callback, so the difference in time is what
// the app's own channel and its reports cost.
void BM_DownloadPlainCurl(benchmark::State& state) {
    const std::string url = g_server->baseUrl() + "/files/big.bin";
    const std::string target = Sandbox::documents() + "/plain.bin";
    for (auto _ : state) {
        std::remove(target.c_str());
        CURLcode code = benchCurlDownload(url, target);
        if (code != CURLE_OK)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kDownloadBytes));
}

void BM_Gb18030ToUtf16ForThePreview(benchmark::State& state) {
    // Copied before the loop, so the conversion from string to bytes is not timed.
    const std::vector<std::uint8_t> bytes(g_gb18030.begin(), g_gb18030.end());
    for (auto _ : state) {
        auto utf16 = IDScanFileVC::utf16TextOf(bytes);
        if (!utf16)
            state.SkipWithError("not read as GB 18030");
        benchmark::DoNotOptimize(utf16);
    }
}

void BM_Gb18030ToUtf16IcuAlone(benchmark::State& state) {
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open("GB18030", &status);
        // One UTF-16 unit per input byte is always enough: a line feed is 1 byte and 1 unit, a
        // common Chinese character 2 bytes and 1 unit, a four-byte sequence at most 2 units. The
        // extra unit leaves room for the terminator.
        std::u16string out(g_gb18030.size() + 1, u'\0');
        int32_t n = ucnv_toUChars(converter, out.data(), int32_t(out.size()), g_gb18030.data(),
                                  int32_t(g_gb18030.size()), &status);
        ucnv_close(converter);
        // The returned length leaves out the terminator, so this cuts the buffer to the text
        // itself.
        out.resize(size_t(n));
        benchmark::DoNotOptimize(out);
    }
}

void BM_PdfFirstPageOnScreen(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes(g_pdf.begin(), g_pdf.end());
    for (auto _ : state) {
        auto document = PDFDocument::openData(bytes);
        if (!document) {
            state.SkipWithError("the PDF did not open");
            // There is no document to move into the view below, so the loop has to end here.
            break;
        }
        auto view = std::make_shared<QLPDFPreviewView>(CGRectMake(0, 0, 375, 724), std::move(document.value()));
        view->layoutIfNeeded();
        // Layout alone must have drawn a page; nothing else prompts drawing before this check.
        if (view->renderedPageCount() < 1)
            state.SkipWithError("no page drawn");
    }
}

// Wall time is used because downloads spend much of theirs waiting, which CPU time would miss. It
// also adds "/real_time" to the reported names, which main's lookup depends on.
BENCHMARK(BM_FilePickerFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSelectOfTheFileRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadPlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gb18030ToUtf16ForThePreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gb18030ToUtf16IcuAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfFirstPageOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fills the table with 20,000 rows, half file messages and half text, so that both selects have
// rows to pass over.
void storeFileMessages() {
    ATMessageDBHelper::Messages batch;
    for (int i = 0; i < kFileMessages; ++i) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = "bench-file-" + std::to_string(i);
        // Spreads the messages over chats 1 to 40: message 39 goes to chat 40 and message 40 to
        // chat 1 again, 250 file messages in each.
        m->chatId = 1 + i % 40;
        m->msgType = ATMessageItem::kTypeFile;
        m->filename = "施工资料-" + std::to_string(i) + ".pdf";
        m->fileurl = "https://files.quillory.test/" + std::to_string(i);
        m->filesize = 1000 + i;
        m->msgTime = 1700000000 + i;
        m->msgid = 100000 + i;
        batch.push_back(m);
        // A copy of the file message that differs in guid and type alone.
        auto text = std::make_shared<ATMessageItem>(*m);
        text->guid = "bench-text-" + std::to_string(i);
        text->msgType = 0;
        batch.push_back(text);
    }
    (void)ATMessageDBHelper::insertMessages(batch);
}

} // namespace

int main(int argc, char** argv) {
    RunLoop::main(); // this thread is the main thread
    // A writable array, because mkdtemp replaces the X's in place.
    char home[] = "/tmp/quillory-chatfiles-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    // The home and the account come before the messages are stored, so that the table lands under
    // this temporary home and this user.
    Sandbox::setHome(home);
    auto account = std::make_shared<ATAccount>();
    account->uid = 77;
    ATCurrentAccountSource::install([account] { return account; });
    storeFileMessages();

    FakeHttpServer server;
    if (!server.start())
        return 1;
    g_server = &server;
    std::string content(kDownloadBytes, '\0');
    // Gives a repeating 256-byte pattern: 0, 131, 6 (262 - 256), 137 and so on.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 131) & 0xff);
    server.serveFile("/files/big.bin", content);

    std::string text;
    // The limit counts UTF-8 bytes. The Chinese characters take 3 bytes there but 2 in GB 18030,
    // so the converted input is about two thirds of this size.
    while (text.size() < (5u << 20))
        text += "施工说明：卫生间先做闭水试验四十八小时，墙面找平后再贴砖。完工后清理现场。\n";
    auto gb = TextEncoding::fromUtf8(text, "GB18030");
    g_gb18030.assign(gb.begin(), gb.end());
    g_pdf = fakeservice::fakeQuotePDF(20);

    BenchRatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives seconds per iteration. The checks for values above zero below skip a line when one of
    // its benchmarks has no time, as when a filter left it out.
    auto t = [&](const char* name) { return reporter.secondsPerIteration(std::string(name) + "/real_time"); };
    const double picker = t("BM_FilePickerFirstScreen"), raw = t("BM_RawSelectOfTheFileRows");
    const double ours = t("BM_DownloadWithProgress"), plain = t("BM_DownloadPlainCurl");
    const double preview = t("BM_Gb18030ToUtf16ForThePreview"), icu = t("BM_Gb18030ToUtf16IcuAlone");
    const double pdf = t("BM_PdfFirstPageOnScreen");
    if (picker > 0 && raw > 0)
        std::printf("file picker first screen over %d file messages: %.1f ms (goal < 60), raw select %.1f ms, "
                    "ratio %.2f\n",
                    kFileMessages, picker * 1e3, raw * 1e3, picker / raw);
    // Rate is the inverse of time, so the ratio is plain over ours: 0.10 s against 0.125 s gives
    // 0.8, just meeting the goal.
    if (ours > 0 && plain > 0)
        std::printf("50 MB download with progress: ours %.0f MB/s, plain libcurl %.0f MB/s, ratio %.2f (goal >= 0.8)\n",
                    kDownloadBytes / ours / 1e6, kDownloadBytes / plain / 1e6, plain / ours);
    if (preview > 0 && icu > 0)
        std::printf("5 MB GB 18030 to UTF-16: preview %.1f ms, ICU alone %.1f ms, ratio %.2f (goal <= 1.2)\n",
                    preview * 1e3, icu * 1e3, preview / icu);
    if (pdf > 0)
        std::printf("first page of a 20-page PDF on screen: %.1f ms (goal < 150)\n", pdf * 1e3);
    benchmark::Shutdown();
    server.stop();
    // The database is closed before its directory is deleted below.
    ATDatabaseManager::closeUserTableDatabase();
    // Replaces the source whose lambda shares ownership of the account.
    ATCurrentAccountSource::install(nullptr);
    (void)NSFileManager::defaultManager().removeItemAtPath(home);
    return 0;
}

// The image readers against hostile and outside files: headers that claim huge sizes, libraries' messages, and the
// public PNG suite.
#include "UikitTestSupport.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "uikit/drawing/ImageCodec.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer runtimes' allocation hooks (their public interface; gcc ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#define QUILLORY_HAS_MALLOC_HOOKS 1
#endif

namespace {

// The largest single heap block asked for while a probe lives, and the peak of the bytes it saw allocated and not yet
// freed, seen through the sanitizer's allocation hooks. One probe at a time.
class AllocationProbe {
public:
    AllocationProbe() {
        peak().store(0);
        live().store(0);
        peakLive().store(0);
        armed().store(true);
    }
    ~AllocationProbe() { armed().store(false); }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    // Whether allocations can be seen at all (a sanitizer build); installs the hook on first use.
    static bool available() {
#ifdef QUILLORY_HAS_MALLOC_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        return installed;
#else
        return false;
#endif
    }
    std::size_t largest() const {
        return peak().load();
    }
    std::size_t peakInUse() const {
        return std::size_t(std::max<long long>(0, peakLive().load()));
    }

private:
    static std::atomic<bool>& armed() {
        static std::atomic<bool> a{false};
        return a;
    }
    static std::atomic<std::size_t>& peak() {
        static std::atomic<std::size_t> p{0};
        return p;
    }
    static std::atomic<long long>& live() {
        static std::atomic<long long> l{0};
        return l;
    }
    static std::atomic<long long>& peakLive() {
        static std::atomic<long long> p{0};
        return p;
    }
    static void onFree(const volatile void* block) {
#ifdef QUILLORY_HAS_MALLOC_HOOKS
        if (armed().load(std::memory_order_relaxed) && block)
            live().fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(block)));
#else
        (void)block; // a build without the hooks never installs this
#endif
    }
    static void onMalloc(const volatile void*, std::size_t size) {
        if (!armed().load(std::memory_order_relaxed))
            return;
        std::size_t seen = peak().load(std::memory_order_relaxed);
        while (size > seen && !peak().compare_exchange_weak(seen, size)) {}
        const long long now = live().fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
        long long top = peakLive().load(std::memory_order_relaxed);
        while (now > top && !peakLive().compare_exchange_weak(top, now)) {}
    }
};

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// A 1 x 1 RGBA PNG header followed by a text chunk whose length field claims `claimed` bytes, and no more data.
std::vector<std::uint8_t> pngClaimingAHugeTextChunk(std::uint32_t claimed) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    put32(out, 1);
    put32(out, 1);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    put32(out, 0x1F15C489); // CRC of this IHDR
    put32(out, claimed);
    out.insert(out.end(), {'t', 'E', 'X', 't', 'k', 0, 'v'});
    return out;
}

// A small JPEG (progressive or baseline) whose frame header is then changed to claim `width` x `height`.
std::vector<std::uint8_t> jpegClaiming(unsigned width, unsigned height, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(16 * 3, 0x80);
    while (cinfo.next_scanline < 16) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    for (std::size_t i = 2; i + 9 < out.size(); ++i) {
        // The start of the frame (C2 progressive, C0 baseline): length, precision, height, width.
        if (out[i] == 0xFF && out[i + 1] == (progressive ? 0xC2 : 0xC0)) {
            out[i + 5] = std::uint8_t(height >> 8);
            out[i + 6] = std::uint8_t(height);
            out[i + 7] = std::uint8_t(width >> 8);
            out[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return out;
}

// A grey PNG of `side` x `side` black pixels, written whole (it deflates to a few kilobytes per million pixels).
std::vector<std::uint8_t> blackPng(std::uint32_t side, bool interlaced = false) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t len) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + len);
        },
        nullptr);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_GRAY, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(side, 0);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < side; ++y)
            png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A GIF of a few dozen bytes whose screen claims `width` x `height`, with one 1 x 1 frame.
std::vector<std::uint8_t> gifWithAHugeCanvas(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> out = {'G',
                                     'I',
                                     'F',
                                     '8',
                                     '9',
                                     'a',
                                     std::uint8_t(width),
                                     std::uint8_t(width >> 8),
                                     std::uint8_t(height),
                                     std::uint8_t(height >> 8),
                                     0x80,
                                     0,
                                     0,
                                     0,
                                     0,
                                     0,
                                     255,
                                     255,
                                     255};
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
    return out;
}

// A GIF with a 1 x 1 canvas and one frame that claims `width` x `height`, with a few bytes of picture data.
std::vector<std::uint8_t> gifWithAHugeFrame(std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    out.insert(out.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                           std::uint8_t(height >> 8), 0});
    out.insert(out.end(), {2, 4, 0x84, 0x8F, 0xA9, 0xCB, 0, 0x3B}); // code size 2, one block, end, trailer
    return out;
}

// Everything written to the process's standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(2);
        ::dup2(::fileno(file_), 2);
    }
    std::string finish() {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += char(c);
        std::fclose(file_);
        return text;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

class LogRecorder : public Logger {
public:
    // Without a formatter each line is the message text as it stands.
    void writeLines(std::string_view lines) override {
        std::lock_guard lock(mutex_);
        for (std::size_t at = 0; at < lines.size();) {
            std::size_t end = lines.find('\n', at);
            if (end == std::string_view::npos)
                end = lines.size();
            lines_.emplace_back(lines.substr(at, end - at));
            at = end + 1;
        }
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

} // namespace

TEST(ImageLimits, HeadersClaimingHugeSizesTakeNoMoreThanTheBudget) {
    if (!AllocationProbe::available())
        GTEST_SKIP() << "allocation hooks need a sanitizer build";
    constexpr std::size_t kSmall = 16u << 20; // far below what any of these headers claims
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"PNG text chunk claiming 1 GB", pngClaimingAHugeTextChunk(0x3FFFFFFF)},
        {"progressive JPEG claiming 65000 x 65000", jpegClaiming(65000, 65000, true)},
        {"progressive JPEG claiming 9000 x 6000", jpegClaiming(9000, 6000, true)},
        {"GIF frame of 60000 x 20000 on a 1 x 1 canvas", gifWithAHugeFrame(60000, 20000)},
        {"GIF frame of 9000 x 5000 on a 1 x 1 canvas", gifWithAHugeFrame(9000, 5000)},
    };
    for (const auto& c : cases) {
        AllocationProbe one;
        EXPECT_EQ(ImageCodec::decodePNG(c.bytes), nullptr) << c.what;
        EXPECT_EQ(ImageCodec::decodeJPEG(c.bytes), nullptr) << c.what;
        EXPECT_TRUE(ImageCodec::decodeGIF(c.bytes).frames.empty()) << c.what;
        EXPECT_LT(one.largest(), kSmall) << c.what;
    }
}

// Sub-kilobyte (or few-kilobyte) files claiming 6000 x 6000 peaked at 165-333 MB. Now every decoder keeps to one
// pixel budget: the claim is decoded scaled, or refused, and nothing holds more than 64 MB at any moment.
TEST(ImageLimits, ClaimsPastTheBudgetDecodeScaledOrFailWithinIt) {
    if (!AllocationProbe::available())
        GTEST_SKIP() << "allocation hooks need a sanitizer build";
    constexpr std::size_t kCeiling = 64u << 20;
    const auto png = blackPng(6000);
    auto cutPng = png;
    cutPng.resize(900);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool decodes; // scaled within the budget; otherwise refused
    };
    const Case cases[] = {
        {"PNG of 6000 x 6000", png, true},
        {"PNG of 6000 x 6000 cut to 900 bytes", cutPng, false},
        {"interlaced PNG of 3000 x 3000", blackPng(3000, true), false},
        {"baseline JPEG claiming 6000 x 6000", jpegClaiming(6000, 6000, false), true},
        {"progressive JPEG claiming 6000 x 6000", jpegClaiming(6000, 6000, true), false},
        {"GIF canvas of 6000 x 6000", gifWithAHugeCanvas(6000, 6000), false},
    };
    for (const auto& c : cases) {
        AllocationProbe one;
        CGImageRef image;
        switch (ImageCodec::sniff(c.bytes)) {
            case ImageCodec::Format::png:
                image = ImageCodec::decodePNG(c.bytes);
                break;
            case ImageCodec::Format::jpeg:
                image = ImageCodec::decodeJPEG(c.bytes);
                break;
            default: {
                auto frames = ImageCodec::decodeGIF(c.bytes);
                image = frames.frames.empty() ? nullptr : frames.frames.front();
            }
        }
        EXPECT_EQ(bool(image), c.decodes) << c.what;
        if (image) {
            EXPECT_LE(std::uint64_t(image->width()) * image->height(), ImageCodec::kMaxBitmapPixels) << c.what;
        }
        image.reset();
        EXPECT_LT(one.peakInUse(), kCeiling) << c.what;
    }
}

TEST(ImageLimits, LibraryMessagesGoToTheLogNotToStandardError) {
    auto recorder = std::make_shared<LogRecorder>();
    Log::addLogger(recorder);
    auto png = pngClaimingAHugeTextChunk(12);
    auto jpeg = jpegClaiming(16, 16, true);
    jpeg.resize(jpeg.size() / 2); // cut inside the scans: libjpeg warns
    StderrCapture capture;
    EXPECT_EQ(ImageCodec::decodePNG(png), nullptr);
    (void)ImageCodec::decodeJPEG(jpeg);
    const std::string printed = capture.finish();
    Log::flush();
    Log::removeLogger(recorder);
    EXPECT_EQ(printed, "");
    const auto lines = recorder->lines();
    const auto mentions = [&](const char* library) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(library) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("libpng")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(mentions("libjpeg")) << ::testing::PrintToString(lines);
}

TEST(ImageLimits, EveryPngOfThePublicSuiteDecodesAtItsHeaderSize) {
    const char* testdata = std::getenv("QUILLORY_TESTDATA_DIR");
    ASSERT_TRUE(testdata);
    const std::filesystem::path suite = std::filesystem::path(testdata) / "pngsuite";
    ASSERT_TRUE(std::filesystem::is_directory(suite)) << suite;
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        if (entry.path().extension() != ".png")
            continue;
        const auto bytes = readFile(entry.path());
        ASSERT_GE(bytes.size(), 24u);
        const auto image = ImageCodec::decodePNG(bytes);
        ASSERT_TRUE(image) << entry.path().filename();
        EXPECT_EQ(std::uint32_t(image->width()), read32(bytes, 16)) << entry.path().filename();
        EXPECT_EQ(std::uint32_t(image->height()), read32(bytes, 20)) << entry.path().filename();
        ++decoded;
        // An interlaced file ("i" + the plain name) gives the same pixels as its plain twin.
        const auto twin = suite / ("i" + entry.path().filename().string());
        if (!std::filesystem::exists(twin))
            continue;
        const auto interlaced = ImageCodec::decodePNG(readFile(twin));
        ASSERT_TRUE(interlaced) << twin.filename();
        ASSERT_EQ(interlaced->width(), image->width());
        ASSERT_EQ(interlaced->height(), image->height());
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                ASSERT_EQ(interlaced->pixelRGBA(x, y), image->pixelRGBA(x, y))
                    << twin.filename() << " at " << x << "," << y;
    }
    EXPECT_GE(decoded, 60);
}

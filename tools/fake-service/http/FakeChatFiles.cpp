// The walk-through chat's files.
#include "fake-service/http/FakeChatFiles.h"

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "foundation/TextEncoding.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace fakeservice {

namespace {

// Shifts give whole MiB: 20 << 20 is 20,971,520 bytes, 3 << 20 is 3,145,728 and 1 << 20 is
// 1,048,576. kCutAt has to stay below kCutBodySize, or the body would arrive whole instead of
// breaking off.
constexpr std::size_t kBigSize = 20u << 20, kCutBodySize = 3u << 20, kCutAt = 1u << 20;

// Cairo hands the PDF over in pieces, so each call appends to the string that `closure` points to.
// That string must outlive the surface.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The table holds the CRC of each single byte value, so the main loop handles a byte per step
// instead of a bit. The register starts with all bits set and is inverted at the end; empty input
// therefore gives 0, and the usual check text "123456789" gives 0xCBF43926. ZIP readers compare
// this value with the entry's data.
std::uint32_t crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first, as ZIP wants it: 0x1234 is written as 34 12. Bits above the lowest sixteen are
// dropped.
void put16(std::string& out, std::uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 comes out as the bytes 50 4B 03 04, which begin with
// "PK".
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The result is a byte container and no longer UTF-8: a reader has to detect or be told the
// encoding to show the text.
std::string gb18030Text() {
    auto bytes = TextEncoding::fromUtf8("施工说明\n一、卫生间防水：先做闭水试验四十八小时。\n二、墙面找平后再贴砖。\n"
                                        "三、完工后清理现场，垃圾装袋下楼。\n",
                                        "GB18030");
    return std::string(bytes.begin(), bytes.end());
}

// A xorshift generator: the same seed gives the same bytes at each start, so repeated downloads
// can be compared. The seed must not be zero, because shifts and XORs of zero stay zero and the
// whole body would be zero bytes.
std::string pseudoRandomBytes(std::size_t size, std::uint64_t seed) {
    std::string out(size, '\0');
    std::uint64_t x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        out[i] = char(x & 0xFF);
    }
    return out;
}

} // namespace

std::string fakeQuotePDF(int pages) {
    std::string out;
    const double w = 595, h = 842;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToString, &out, w, h);
    cairo_t* cr = cairo_create(surface);
    for (int p = 0; p < pages; ++p) {
        // Each page begins blank after cairo_show_page(), so the white ground and the coloured
        // band are painted again for every page.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.95, 0.76, 0.0);
        cairo_rectangle(cr, 0, 0, w, 80);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.08, 0.09, 0.1);
        cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 28);
        cairo_move_to(cr, 48, 52);
        char heading[64];
        // The fixed text takes 36 bytes in UTF-8, and an int adds at most 11, so 64 bytes hold the
        // heading with its terminator. A longer heading would be truncated, perhaps in the middle
        // of a character.
        std::snprintf(heading, sizeof heading, "卫生间改造报价单 · 第 %d 页", p + 1);
        cairo_show_text(cr, heading);
        cairo_select_font_face(cr, "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 16);
        const char* lines[] = {"防水涂料 20 平方米 × 45 元", "墙地砖铺贴 32 平方米 × 60 元", "卫浴安装 1 套 × 300 元",
                               "垃圾清运 1 次 × 150 元"};
        // Baselines fall at 140, 176, 212 and 248; the loop leaves y at 284, where the grey rule
        // is drawn. Adding a line to the list moves the rule down with it.
        double y = 140;
        for (const char* line : lines) {
            cairo_move_to(cr, 48, y);
            cairo_show_text(cr, line);
            y += 36;
        }
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_rectangle(cr, 48, y, w - 96, 2);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing the surface writes the rest of the PDF through appendToString(), so `out` is
    // complete only after this call and must not be used before it.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

// Builds the archive in one pass: `out` collects each local header with its data while `central`
// collects the matching directory records, which are appended at the end. Stored data is not
// compressed, so both size fields hold the same number. Offsets and sizes have 32 bits and the
// entry count 16, which bounds what may be passed in.
std::string fakeStoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    for (const auto& [name, bytes] : entries) {
        // The offset is taken before the header is written, since the directory must point at the
        // header's first byte. In the contract archive the second entry starts at 78: a 30-byte
        // header, a 19-byte name and 29 bytes of data.
        const std::uint32_t offset = std::uint32_t(out.size()), crc = crc32(bytes), size = std::uint32_t(bytes.size());
        put32(out, 0x04034b50);
        put16(out, 10); // version
        put16(out, 0);  // flags
        put16(out, 0);  // stored
        put16(out, 0);
        // The DOS date packs month 1 shifted left by five and day 1 into 0x21, with year 0 meaning
        // 1980. A zero here would name month 0 and day 0.
        put16(out, 0x21); // time and date
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, std::uint32_t(name.size()));
        put16(out, 0);
        out += name;
        out += bytes;
        // The directory record repeats the CRC, sizes and name of the local header; the two must
        // agree, so change them together.
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, std::uint32_t(name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // Measured after the last entry and before the directory is appended, so it is the position
    // where the directory begins.
    const std::uint32_t centralOffset = std::uint32_t(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice, for this disk and for the whole archive, which are equal in a
    // single-part file. With no entries the result is just this 22-byte end record.
    put16(out, std::uint32_t(entries.size()));
    put16(out, std::uint32_t(entries.size()));
    put32(out, std::uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// Built on the first call and shared from then on; the language makes that first call thread-safe.
// The paths are repeated as literals in serveChatFiles(), so a renamed path has to change in both
// places.
const std::vector<FakeChatFile>& chatFiles() {
    static const std::vector<FakeChatFile> files = {
        {"/chatfiles/quote.pdf", "卫生间改造报价单.pdf"}, {"/chatfiles/notes-gb18030.txt", "施工说明.txt"},
        {"/chatfiles/materials.txt", "材料清单.txt"},     {"/chatfiles/contract.docx", "装修合同.docx"},
        {"/chatfiles/photos.zip", "现场照片.zip"},        {"/chatfiles/plan", "户型图"},
        {"/chatfiles/empty.txt", "空白记录.txt"},         {"/chatfiles/archive.rar", "全套施工资料.rar"},
        {"/chatfiles/expired.pdf", "已过期的报价单.pdf"}, {"/chatfiles/broken.mp4", "验收视频.mp4"},
    };
    return files;
}

void serveChatFiles(FakeHttpServer& http) {
    // The PDFs (Cairo and a CJK font) and the large bodies are made when first asked for, not at every start.
    http.serveFileMadeOnDemand("/chatfiles/quote.pdf", [] { return fakeQuotePDF(2); });
    http.serveFile("/chatfiles/notes-gb18030.txt", gb18030Text());
    http.serveFile("/chatfiles/materials.txt", "材料清单\n- 防水涂料 2 桶\n- 瓷砖胶 6 袋\n- 美缝剂 2 支\n");
    http.serveFile("/chatfiles/contract.docx",
                   fakeStoredZip({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                                  {"word/document.xml", "<?xml version=\"1.0\"?><w:document/>"}}));
    http.serveFile("/chatfiles/photos.zip", fakeStoredZip({{"现场1.txt", "照片说明"}}));
    http.serveFileMadeOnDemand("/chatfiles/plan", [] { return fakeQuotePDF(1); });
    http.serveFile("/chatfiles/empty.txt", "");
    http.serveFileMadeOnDemand("/chatfiles/archive.rar", [] { return pseudoRandomBytes(kBigSize, 27); });
    // 20 MiB at 2 MiB a second takes about ten seconds, long enough to watch progress or cancel.
    http.throttle("/chatfiles/archive.rar", 2u << 20);
    http.serveFileMadeOnDemand("/chatfiles/broken.mp4", [] { return pseudoRandomBytes(kCutBodySize, 11); });
    // The cut is kept by path, apart from the body, so it may be set before or after the file is
    // registered.
    http.cutAfter("/chatfiles/broken.mp4", kCutAt);
    // "/chatfiles/expired.pdf" is not served: it answers 404.
}

// All four bodies are built before the first existence check, so the PDF is drawn even when
// nothing needs writing.
void seedDocumentProviders(const std::string& providersRoot) {
    auto& fm = NSFileManager::defaultManager();
    const std::pair<const char*, std::string> device[] = {
        {"本机/厨房改造说明.txt", "厨房改造：周三进场，周五完工。\n"},
        {"本机/水电报价.pdf", fakeQuotePDF(1)},
        {"iCloud Drive/合同/装修合同.docx", fakeStoredZip({{"word/document.xml", "<w:document/>"}})},
        {"iCloud Drive/施工说明.txt", gb18030Text()},
    };
    for (const auto& [relative, bytes] : device) {
        const std::string path = providersRoot + "/" + relative;
        // A document that is already there is left alone, so changes made to it survive the next
        // start.
        if (fm.fileExistsAtPath(path))
            continue;
        // The path was joined with "/", so rfind() finds a separator and the folder part is well
        // defined.
        const std::string folder = path.substr(0, path.rfind('/'));
        // Seeding is best effort: if the folder cannot be made, that document is skipped and the
        // loop goes on with the next.
        if (fm.createDirectoryAtPath(folder, true).ok())
            (void)fm.createFileAtPath(path, bytes);
    }
}

} // namespace fakeservice

// The preview layer: what a file is read as, PDF pages, text in its character sets, pictures, video played on the clock,
// the "cannot preview" and damaged states, and the in-app handlers of the interaction controller.
#include "QuickLookTestSupport.h"

#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "platform/uikit/UikitTestSupport.h"
#include "quicklook/PDFDocument.h"
#include "quicklook/QLContentSniffer.h"
#include "quicklook/QLImageLoader.h"
#include "quicklook/QLPreviewController.h"
#include "quicklook/QLPreviewViews.h"
#include "quicklook/QLVideoPreviewAdapter.h"
#include "quicklook/UIDocumentInteractionController.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace {

struct QuickLook : ::testing::Test {
    TestSandbox sandbox;
    ScopedTextEngine engine{TextEngine::fixed()};

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; the path comes
    // back even if the write failed.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = sandbox.path(name);
        EXPECT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, bytes).ok());
        return path;
    }
    static std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }
};

// Hands out `item` as it is at the time of the call, so a test can change it and call reloadData()
// to move the same controller to another file.
struct OneItem : QLPreviewControllerDataSource {
    std::string item;
    long numberOfPreviewItemsInPreviewController(QLPreviewController&) override { return 1; }
    std::string previewItemAtIndex(QLPreviewController&, long) override { return item; }
};

TEST_F(QuickLook, MimeTypeAndNameDecideTheKind) {
    // Neither input wins outright: the PDF type beats a .txt name, yet an Office name beats a text
    // type. Plain data is settled by the name, text for gb.txt and unsupported for blob.
    struct Case {
        const char* mime;
        const char* name;
        QLContentKind kind;
    } cases[] = {
        {"application/pdf", "plan", QLContentKind::pdf},  // content wins over a missing extension
        {"application/pdf", "a.txt", QLContentKind::pdf}, // and over a wrong one
        {"text/plain", "notes.txt", QLContentKind::text},
        {"application/octet-stream", "gb.txt", QLContentKind::text}, // GB 18030 often reads as plain data
        {"application/octet-stream", "blob", QLContentKind::unsupported},
        {"application/x-empty", "empty.txt", QLContentKind::text},
        {"image/png", "x.bin", QLContentKind::image},
        {"image/heic", "x.heic", QLContentKind::image},
        {"audio/x-wav", "a.wav", QLContentKind::audio},
        {"video/mp4", "v.mp4", QLContentKind::video},
        {"application/zip", "合同.docx", QLContentKind::unsupported},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "a.docx",
         QLContentKind::unsupported},
        {"application/zip", "slides.key", QLContentKind::unsupported},
        {"application/x-shockwave-flash", "a.swf", QLContentKind::unsupported},
        {"text/xml", "broken.docx", QLContentKind::unsupported}, // an Office name is never shown as text
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLContentSniffer::classify(c.mime, c.name).kind, c.kind) << c.mime << " " << c.name;
    // The type says just zip, so the Word label can come from nothing but the .docx ending.
    EXPECT_EQ(QLContentSniffer::classify("application/zip", "合同.docx").kindLabel, "Word 文档");
}

TEST_F(QuickLook, SniffingReadsTheBytesAndRefusesWhatIsNoRegularFile) {
    // The name has no extension, so the kind has to come from the bytes.
    EXPECT_EQ(QLContentSniffer::sniff(write("plan", quicklooktest::pdf(1))).kind, QLContentKind::pdf);
    EXPECT_EQ(QLContentSniffer::sniff(write("empty.txt", "")).kind, QLContentKind::text);
    EXPECT_EQ(QLContentSniffer::sniff(write("说明.txt", quicklooktest::gb18030("卫生间防水"))).kind,
              QLContentKind::text);
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a sniff that
    // simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(sandbox.path("pipe.txt").c_str(), 0600), 0);
    const std::string unreadable = write("secret.txt", "x");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    // A pipe, a path with no file, a folder and an empty path share one answer, `missing`, even
    // where the name ends in .txt or .pdf.
    for (const std::string& path :
         {sandbox.path("pipe.txt"), sandbox.path("missing.pdf"), sandbox.home(), std::string()})
        EXPECT_EQ(QLContentSniffer::sniff(path).kind, QLContentKind::missing) << path;
    // Root can read a file whatever its mode bits say, so the check makes sense for other users
    // alone.
    if (::geteuid() != 0) {
        EXPECT_EQ(QLContentSniffer::sniff(unreadable).kind, QLContentKind::missing);
    }
}

TEST_F(QuickLook, PdfPagesAreDrawnAndDamagedPdfsAreErrors) {
    auto doc = PDFDocument::openFile(write("quote.pdf", quicklooktest::pdf(2)));
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_EQ(doc.value()->pageCount(), 2);
    // Pages count from 0: index 1 is the last of two, and index 2 gives an empty size instead of
    // an error.
    EXPECT_EQ(doc.value()->pageSize(1).width, 595);
    EXPECT_EQ(doc.value()->pageSize(2).width, 0);
    auto page = doc.value()->renderPage(0, 0.5);
    ASSERT_TRUE(page);
    // 595 x 0.5 is 297.5, and the half pixel is rounded up to 298; 842 x 0.5 is exactly 421.
    EXPECT_EQ(page->width(), 298);
    EXPECT_EQ(page->height(), 421);
    // The band at the top is dark blue; below it the page is white.
    EXPECT_LT(page->pixelRGBA(10, 10) >> 24, 0x40u);
    // At half scale row 400 is point 800 of 842, well below the band, which ends at 120, and the
    // page number at 200.
    EXPECT_EQ(page->pixelRGBA(10, 400), 0xFFFFFFFFu);
    // Past the last page the result is null, so callers have to check the pointer.
    EXPECT_EQ(doc.value()->renderPage(5, 1), nullptr);

    // The first third keeps the PDF header but loses the cross-reference table and trailer, which
    // stand at the end of the file.
    const std::string good = quicklooktest::pdf(1);
    for (const std::string& bad :
         {std::string(), std::string("%PDF-1.4\n"), good.substr(0, good.size() / 3), std::string("not a pdf at all")}) {
        // Both ways in, from memory and from a file, must refuse the same bytes; bad.pdf is
        // written anew for each case.
        EXPECT_FALSE(PDFDocument::openData(bytesOf(bad))) << bad.size();
        EXPECT_FALSE(PDFDocument::openFile(write("bad.pdf", bad)));
    }
}

TEST_F(QuickLook, TextIsReadAsUtf16Utf8OrGb18030AndOtherBytesAreShownAsTheyAre) {
    auto utf16 = TextEncoding::utf16LittleEndianWithBom(u"报价单");
    std::vector<std::uint8_t> utf16be = {0xFE, 0xFF, 0x62, 0xA5}; // 报
    // A byte order mark selects UTF-16 in either byte order: after FE FF, the bytes 62 A5 are
    // U+62A5. The GB 18030 row is not valid UTF-8, so it tests the fallback. FF 41 starts with FF
    // but is not the mark FF FE, and FF opens no character in UTF-8 or GB 18030.
    struct Case {
        std::vector<std::uint8_t> bytes;
        // Expected text in UTF-8. In the U+FFFD row the literal is split before the letter A,
        // since A is a hex digit and would otherwise be read as part of the last escape.
        std::string shown;
    } cases[] = {
        {utf16, "报价单"},
        {utf16be, "报"},
        {bytesOf("材料清单 ok"), "材料清单 ok"},
        {bytesOf(quicklooktest::gb18030("施工说明")), "施工说明"},
        {{0xFF, 0x41},
         "\xEF\xBF\xBD"
         "A"}, // neither: shown as it is, the broken byte as U+FFFD
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLTextPreviewView::decodeForDisplay(c.bytes), c.shown);
}

TEST_F(QuickLook, EachKindGetsItsViewAndOfficeFilesTheCannotPreviewState) {
    auto window = UIWindow::create();
    const std::string video = sandbox.path("clip.mp4");
    ASSERT_TRUE(quicklooktest::writeVideo(video));
    std::vector<std::uint8_t> png = UIImagePNGRepresentation(noisyImage(40, 30));
    struct Case {
        std::string path;
        QLContentKind kind;
        const char* viewClass;
        // Separates two uses of QLMessagePreviewView: a .docx shows it as a normal state, with
        // false, while a broken PDF or a missing file shows it with true.
        bool error;
    } cases[] = {
        {write("quote.pdf", quicklooktest::pdf(2)), QLContentKind::pdf, "QLPDFPreviewView", false},
        {write("说明.txt", quicklooktest::gb18030("施工")), QLContentKind::text, "QLTextPreviewView", false},
        {write("photo.png", std::string(png.begin(), png.end())), QLContentKind::image, "QLImagePreviewView", false},
        {video, QLContentKind::video, "QLVideoPreviewAdapter", false},
        {write("合同.docx", "PK\x03\x04 not really"), QLContentKind::unsupported, "QLMessagePreviewView", false},
        {write("slides.key", "keynote"), QLContentKind::unsupported, "QLMessagePreviewView", false},
        {write("broken.pdf", "%PDF-1.4\n1 0 obj"), QLContentKind::pdf, "QLMessagePreviewView", true},
        {write("broken.png", "\x89PNG\r\n\x1a\n...."), QLContentKind::image, "QLMessagePreviewView", true},
        {sandbox.path("gone.txt"), QLContentKind::missing, "QLMessagePreviewView", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto source = std::make_shared<OneItem>();
        // The item travels as a file URL, yet shownPath() must give back the plain path, so names
        // such as 合同.docx also test the way there and back.
        source->item = fileURLWithPath(c.path);
        auto preview = std::make_shared<QLPreviewController>();
        preview->setDataSource(source);
        window->setRootViewController(preview);
        window->makeKeyAndVisible();
        // The checks follow this layout pass without a turn of the main loop, so the view and the
        // error state have to be settled by now. For the video that means the adapter is in place,
        // not that its movie has loaded.
        window->layoutIfNeeded();
        EXPECT_EQ(preview->shownPath(), c.path);
        EXPECT_EQ(preview->shownKind(), c.kind);
        EXPECT_EQ(preview->isShowingError(), c.error);
        // Stops the test here, since the next lines read through this pointer.
        ASSERT_TRUE(preview->contentView());
        EXPECT_STREQ(preview->contentView()->className(), c.viewClass);
        if (c.kind == QLContentKind::unsupported) {
            EXPECT_EQ(std::static_pointer_cast<QLMessagePreviewView>(preview->contentView())->titleLabel()->text(),
                      QLPreviewController::kCannotPreviewTitle);
        }
    }
}

// The files of scripts/make-hostile-pdfs: each took a gigabyte or many seconds to draw or read; each page now fails
// within its bounds, and the preview shows that page's failure.
TEST_F(QuickLook, HostilePdfsFailTheirPageWithinBounds) {
    const char* data = std::getenv("QUILLORY_TESTDATA_DIR");
    // Must come before the string below is built, because building one from a null pointer is
    // undefined.
    ASSERT_TRUE(data);
    const std::string folder = std::string(data) + "/hostile-pdf/";
    for (const char* name : {"huge-image.pdf", "many-operators.pdf", "nested-saves.pdf"}) {
        auto doc = PDFDocument::openFile(folder + name);
        // Opening succeeds for these three; the bounds apply later, when a page is drawn or its
        // text is read.
        ASSERT_TRUE(doc) << name << ": " << doc.error();
        EXPECT_EQ(doc.value()->renderPage(0, 1.0), nullptr) << name;
        EXPECT_EQ(doc.value()->pageText(0), "") << name;
        // The document moves into the view, so the direct checks on it have to come first.
        auto view = std::make_shared<QLPDFPreviewView>(CGRectMake(0, 0, 375, 600), std::move(doc.value()));
        view->layoutIfNeeded();
        // The view tries the page during layout and counts it as failed, so it never appears among
        // the rendered ones.
        EXPECT_EQ(view->failedPageCount(), 1) << name;
        EXPECT_EQ(view->renderedPageCount(), 0) << name;
    }
    // 100,000 pages are as many objects, which poppler would read all at once: the file is refused.
    auto pages = PDFDocument::openFile(folder + "many-pages.pdf");
    // The message can be read only from a failed result, so the test ends here if the file opened.
    ASSERT_FALSE(pages);
    EXPECT_EQ(pages.error(), "the PDF has more than 50000 objects");
    auto some = PDFDocument::openFile(folder + "2000-pages.pdf");
    ASSERT_TRUE(some) << some.error();
    // The count equals the limit, so kMaxPages - 1 is the last index with a size and kMaxPages
    // already gives width 0.
    EXPECT_EQ(some.value()->pageCount(), PDFDocument::kMaxPages);
    EXPECT_EQ(some.value()->pageSize(PDFDocument::kMaxPages - 1).width, 612);
    EXPECT_EQ(some.value()->pageSize(PDFDocument::kMaxPages).width, 0);
    EXPECT_TRUE(some.value()->renderPage(0, 0.25));
}

TEST_F(QuickLook, APdfDrawsOnlyThePagesInSight) {
    auto view = std::make_shared<QLPDFPreviewView>(
        CGRectMake(0, 0, 375, 600), std::move(PDFDocument::openData(bytesOf(quicklooktest::pdf(20))).value()));
    view->layoutIfNeeded();
    EXPECT_EQ(view->pageCount(), 20);
    // An A4 page fitted to a width of 375 is about 531 high (375 x 842 / 595), so a height of 600
    // shows the first page and the top of the second.
    EXPECT_EQ(view->renderedPageCount(), 2);
    // The furthest scroll position: content height less the 600 in view, which brings the end of
    // the last page to the bottom edge.
    view->setContentOffset(CGPointMake(0, view->contentSize().height - 600));
    view->layoutIfNeeded();
    // A lower bound, as the exact number depends on where the page edges fall; the next line
    // checks the last page itself.
    EXPECT_GE(view->renderedPageCount(), 3);
    EXPECT_TRUE(view->pageViews().back()->image());
}

// Tests using this fixture move time by hand, so playback positions can be compared with exact
// numbers and not with how long the test ran.
struct VideoPreview : QuickLook {
    TestClock clock;
    // Runs before the test body, so the audio backend is chosen before an adapter or player
    // exists.
    VideoPreview() { AudioDevices::useFileBackend(); }
    // Moves the clock in display refreshes, turning the main loop after each.
    void advance(double seconds) {
        // The 1e-9 keeps rounding in the summed steps from adding a tiny extra one, and the last
        // step is cut to what remains: 0.5 s takes 30 steps, while 0.02 s takes one full step and
        // one of about 0.0033 s.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
            clock.advance(std::min(1.0 / 60, seconds - t));
            // The condition is never true and the timeout is zero, so this handles what is ready
            // and returns without waiting.
            RunLoop::main().runUntil([] { return false; }, 0.0);
        }
    }
    static void tap(QLVideoPreviewAdapter& adapter) {
        // Sends the event straight to the control, so no touch or hit test is involved.
        adapter.tapArea()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
};

TEST_F(VideoPreview, TheMoviePlaysOnTheClockPausesOnATapAndReplaysFromTheEnd) {
    auto adapter = std::make_shared<QLVideoPreviewAdapter>(CGRectMake(0, 0, 320, 480));
    adapter->loadFile(std::string(QUILLORY_VIDEO_FIXTURE_DIR) + "/camera_back.mp4");
    // Loading finishes on the main loop, so it has to be turned. isLoaded() also becomes true for
    // a file that could not be opened, hence the separate didFail() check.
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return adapter->isLoaded(); }, 20));
    ASSERT_FALSE(adapter->didFail());
    auto layer = adapter->playerLayer();
    ASSERT_TRUE(layer->isReadyForDisplay()) << "the first frame shows before playing";
    EXPECT_EQ(adapter->durationLabel()->text(), "00:04");
    EXPECT_FALSE(adapter->playMark()->isHidden());
    // Kept to compare with later pictures: a change shows that the movie moved on, equality that
    // it stood still.
    auto firstFrame = layer->contents();

    tap(*adapter);
    EXPECT_TRUE(adapter->isPlaying());
    EXPECT_TRUE(adapter->playMark()->isHidden());
    advance(1.0);
    EXPECT_NEAR(CMTimeGetSeconds(adapter->player()->currentTime()), 1.0, 1e-3);
    auto second = layer->contents();
    EXPECT_NE(second, firstFrame) << "the picture moves on";

    tap(*adapter);
    EXPECT_FALSE(adapter->isPlaying());
    // Time passes while paused, and neither the picture nor the playing position may follow it.
    advance(0.5);
    EXPECT_EQ(layer->contents(), second) << "a paused movie holds its picture";

    tap(*adapter);
    // 1.0 s played before the pause and 3.5 s now make 4.5 s, more than the 4 s movie, so the
    // position must stop at 4.0.
    advance(3.5);
    EXPECT_FALSE(adapter->isPlaying()) << "the player stops at the end";
    EXPECT_NEAR(CMTimeGetSeconds(adapter->player()->currentTime()), 4.0, 0.01);
    EXPECT_FALSE(adapter->playMark()->isHidden());
    EXPECT_NE(layer->contents(), second);

    // At the end a tap first has to bring the movie back to its start, which may need turns of the
    // main loop, so playing is waited for and not expected at once.
    tap(*adapter);
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return adapter->isPlaying(); }, 5));
    advance(0.5);
    // Had the tap resumed at the end instead of rewinding, the position would be near 4 and not
    // 0.5.
    EXPECT_NEAR(CMTimeGetSeconds(adapter->player()->currentTime()), 0.5, 0.01) << "plays again from the start";
}

TEST_F(VideoPreview, ADamagedVideoSaysSoAndThePlayerGoesWithThePreviewItem) {
    auto broken = std::make_shared<QLVideoPreviewAdapter>(CGRectMake(0, 0, 320, 480));
    broken->loadFile(write("fake.mp4", "not a video"));
    // A failed load also ends the wait; without that, the adapter would look as if it were still
    // loading.
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return broken->isLoaded(); }, 20));
    EXPECT_TRUE(broken->didFail());
    EXPECT_EQ(broken->durationLabel()->text(), "视频无法打开");
    // A tap on a failed video must not start playback.
    tap(*broken);
    EXPECT_FALSE(broken->isPlaying());

    const std::string video = sandbox.path("clip.mp4");
    // Ten frames at ten a second last one second, which is the 00:01 expected on the label below.
    ASSERT_TRUE(quicklooktest::writeVideo(video, 10));
    auto source = std::make_shared<OneItem>();
    source->item = fileURLWithPath(video);
    auto window = UIWindow::create();
    auto preview = std::make_shared<QLPreviewController>();
    preview->setDataSource(source);
    window->setRootViewController(preview);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // The checked cast gives null if the controller chose another view, and the next line then
    // ends the test.
    auto adapter = std::dynamic_pointer_cast<QLVideoPreviewAdapter>(preview->contentView());
    ASSERT_TRUE(adapter);
    ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return adapter->isLoaded(); }, 20));
    EXPECT_EQ(adapter->durationLabel()->text(), "00:01");
    tap(*adapter);
    // The test keeps its own reference, so the player's rate can still be read after the adapter
    // has let go of it.
    AVPlayerRef player = adapter->player();
    ASSERT_TRUE(player);
    EXPECT_NE(player->rate(), 0);

    // The new item is a text file, so on reload the controller has to replace the video view and
    // not just load another movie into it.
    source->item = fileURLWithPath(write("notes.txt", "材料"));
    preview->reloadData();
    EXPECT_EQ(player->rate(), 0) << "the old item's player stopped";
    // The test still holds the adapter, so these empty pointers show that it was shut down on
    // purpose and not merely destroyed along with the view.
    EXPECT_FALSE(adapter->player());
    EXPECT_FALSE(adapter->playerLayer()->player());
}

TEST_F(QuickLook, PicturesDecodeThroughTheCodecAndBrokenHeifGivesNothing) {
    std::vector<std::uint8_t> png = UIImagePNGRepresentation(noisyImage(20, 10));
    EXPECT_TRUE(QLImageLoader::loadFile(write("a.png", std::string(png.begin(), png.end()))));
    // The length is passed because the bytes include zeros, at which a plain C string would end.
    // The literal is split after \x18 because the f of ftyp is a hex digit. The size field 0x18 is
    // 24, the full length of this box.
    std::string heifHeader("\0\0\0\x18"
                           "ftypheic\0\0\0\0mif1heic",
                           24);
    EXPECT_TRUE(QLImageLoader::looksLikeHEIF(bytesOf(heifHeader)));
    EXPECT_FALSE(QLImageLoader::looksLikeHEIF(png));
    // The header alone passes looksLikeHEIF(), so this reaches past the type check; a file that
    // then holds no picture gives null.
    EXPECT_EQ(QLImageLoader::loadFile(write("broken.heic", heifHeader + "garbage")), nullptr);
    EXPECT_EQ(QLImageLoader::loadFile(write("empty.png", "")), nullptr);
}

// A 64 x 64 HEIC of ours and copies whose image-size box declares another size (tests/data/heic): the picture is
// the decoded one, whatever the box says.
TEST_F(QuickLook, HeicPicturesTakeTheirSizeFromTheDecodedImageNotTheDeclaredOne) {
    const std::string folder = std::string(std::getenv("QUILLORY_TESTDATA_DIR")) + "/heic/";
    // The four files hold the same picture, so one set of expectations fits them, whether the
    // declared size is larger, smaller or right.
    for (const char* name :
         {"plain-64x64.heic", "declares-64x16384.heic", "declares-64x128.heic", "declares-8x8.heic"}) {
        SCOPED_TRACE(name);
        auto picture = QLImageLoader::loadFile(folder + name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), CGSizeMake(64, 64));
        // Drawn as red = 4x, green = 4y, blue = 128: the far corner is read from the last decoded row.
        const std::uint32_t corner = pixelAt(*picture, 63, 63);
        // 4 x 63 is 252. Red is the top byte and green the next; the margin of 24 allows for lossy
        // coding.
        EXPECT_NEAR(int(corner >> 24), 252, 24);
        EXPECT_NEAR(int((corner >> 16) & 0xff), 252, 24);
    }
}

// The same picture whose coded parameter set alone claims 32768 x 32768 (its image-size box says 64 x 64): refused
// before libde265 sees the claim (that decode took 52 s and 7 GB, and gave a picture the canvas then refused).
TEST_F(QuickLook, AHeicWhoseParameterSetClaimsAHugePictureIsRefusedBeforeDecoding) {
    const std::string folder = std::string(std::getenv("QUILLORY_TESTDATA_DIR")) + "/heic/";
    // An unreadable file comes back as an empty vector, which the two ASSERT_FALSE lines below
    // catch, so a refusal cannot be mistaken for a file that was not found.
    auto bytesOfFile = [&](const char* name) {
        auto data = NSFileManager::defaultManager().contentsAtPath(folder + name);
        return data ? std::vector<std::uint8_t>(data->begin(), data->end()) : std::vector<std::uint8_t>();
    };
    const auto plain = bytesOfFile("plain-64x64.heic"), huge = bytesOfFile("codes-32768x32768.heic");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(huge.empty());
    EXPECT_TRUE(QLImageLoader::codedSizesWithinLimits(plain));
    // This file's box declares 64 x 16384, yet it passes: the check goes by the coded size, which
    // is still 64 x 64.
    EXPECT_TRUE(QLImageLoader::codedSizesWithinLimits(bytesOfFile("declares-64x16384.heic")));
    EXPECT_FALSE(QLImageLoader::codedSizesWithinLimits(huge));
    // Cut inside the configuration box: its parameter sets cannot be read, so nothing is decoded.
    EXPECT_FALSE(QLImageLoader::codedSizesWithinLimits(std::vector<std::uint8_t>(plain.begin(), plain.begin() + 240)));
    // loadFile() has to apply the same check itself, so a caller gets null without asking first.
    EXPECT_EQ(QLImageLoader::loadFile(folder + "codes-32768x32768.heic"), nullptr);
}

TEST_F(QuickLook, TheOpenInMenuOffersInAppHandlersOnlyAndSavesIntoTheDeviceFolder) {
    const std::string file = write("报价单.pdf", quicklooktest::pdf(1));
    auto controller = UIDocumentInteractionController::interactionControllerWithURL(fileURLWithPath(file));
    EXPECT_EQ(controller->path(), file);
    // Compares the whole list, so an added handler fails the test as well as a lost one.
    EXPECT_EQ(controller->availableHandlerTitles(), std::vector<std::string>{"保存到文件夹"});
    auto window = UIWindow::create();
    auto page = std::make_shared<UIViewController>();
    window->setRootViewController(page);
    // The page has to be the root of a visible window before it can present the menu.
    window->makeKeyAndVisible();
    ASSERT_TRUE(controller->presentOpenInMenuFromRect(page->view()->bounds(), *page->view(), false));
    ASSERT_TRUE(controller->menu());
    // The menu is cast to the base class so that both sides have the same pointer type; the page
    // must present this very menu, not a copy.
    EXPECT_EQ(page->presentedViewController(), std::static_pointer_cast<UIViewController>(controller->menu()));
    EXPECT_TRUE(controller->performHandler("保存到文件夹"));
    // Saving the same file twice must keep both: the second copy takes the name 报价单 2.pdf and the
    // first is not overwritten.
    EXPECT_TRUE(controller->performHandler("保存到文件夹"));
    const std::string folder =
        UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kDeviceProvider);
    auto& fm = NSFileManager::defaultManager();
    EXPECT_TRUE(fm.fileExistsAtPath(folder + "/报价单.pdf"));
    EXPECT_TRUE(fm.fileExistsAtPath(folder + "/报价单 2.pdf"));
    // A title that is not on offer is refused with false.
    EXPECT_FALSE(controller->performHandler("用其他程序打开"));

    // A folder or a missing file has no handler, so no menu.
    for (const std::string& path : {sandbox.home(), sandbox.path("gone.pdf")}) {
        // Reuses the controller that had a handler a moment ago, so the list has to follow the new
        // URL and not keep its earlier answer.
        controller->setURL(fileURLWithPath(path));
        EXPECT_TRUE(controller->availableHandlerTitles().empty());
        EXPECT_FALSE(controller->presentOpenInMenuFromRect(CGRectZero, *page->view(), false));
    }
}

TEST_F(QuickLook, FileUrlsRoundTripPathsWithSpacesPercentSignsAndHashes) {
    // In a URL, # and ? start the fragment and the query, and % starts an escape, so the three
    // must be escaped on the way out and restored on the way back.
    for (const std::string& path : {std::string("/a/施工图 v2.pdf"), std::string("/a/100%#?.txt")})
        EXPECT_EQ(pathOfFileURL(fileURLWithPath(path)), path);
    // An escaped zero byte would end the path early in C calls, so the whole URL gives an empty
    // path.
    EXPECT_EQ(pathOfFileURL("file:///a%00b"), "");
    // Text without a scheme is taken as a path already and comes back unchanged.
    EXPECT_EQ(pathOfFileURL("/plain/path"), "/plain/path");
    // The host localhost names this machine and is dropped, leaving just the path.
    EXPECT_EQ(pathOfFileURL("file://localhost/x"), "/x");
}

} // namespace

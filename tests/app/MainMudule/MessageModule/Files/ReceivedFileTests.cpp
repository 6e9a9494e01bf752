// The received-file page against the fake HTTP server: its layouts by name, download with progress into the
// user's download folder with the path written back, stop and resume by Range, a server that ignores Range,
// status errors (told to the member) and broken-off bodies, addresses and names from outside, a failed move, leaving mid-download,
// the preview and the open-in menu, and a member's taps through it.
#include "FilesFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "MainMudule/MessageModule/Files/ATFileInfoView.h"
#include "MainMudule/MessageModule/Files/ATFileToolBarView.h"
#include "MainMudule/MessageModule/Files/IDReceivedFilesVC.h"
#include "MainMudule/MessageModule/Files/IDScanFileVC.h"
#include "Shared/ATNotSupportGuideView.h"
#include "Shared/NSString+Hash.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UIProgressView.h"

namespace {

// Takes IDReceivedFilesVC through whole downloads. open() pushes a page for a stored message,
// tap() presses its buttons, waitForBar() waits for the outcome, and the tests then compare HUD,
// disk, database row and the server's request log. The tool bar's number is the main signal: 0
// before a download, 1 while it runs, 2 after it was stopped or failed, 3 when the file is here.
// How the server treats a path (stall, cut, ignore Range) is set up before the tap that requests
// it. reloads counts the finish notifications, which must come only with a saved file.
struct ReceivedFile : FilesFixture {
    std::shared_ptr<IDReceivedFilesVC> page;
    int reloads = 0;
    // Given to the notification centre as the observer. It is a member so that it lives as long as
    // the counter the callback writes to.
    std::shared_ptr<int> observerOwner = std::make_shared<int>(0);

    ReceivedFile() {
        NSNotificationCenter::defaultCenter().addObserver(observerOwner, IDReceivedFilesVC::kFinishDownloadNotification,
                                                          [this](const NSNotification&) { ++reloads; });
    }
    void open(const std::shared_ptr<ATMessageItem>& message) {
        // A new page for each call, so nothing a former page held in memory helps the next one.
        page = std::make_shared<IDReceivedFilesVC>();
        page->setItem(message);
        nav->pushViewController(page, false);
        settle(0.1);
    }
    long bar() const { return page->toolView()->barStatus(); }
    void tap(UIView& v) {
        TouchDriver(window).tap(centre(v));
        window->layoutIfNeeded();
    }
    bool waitForBar(long state, double seconds = 20) {
        // Both conditions count: the bar has the state and no download is running, so files and
        // messages are looked at only after the work has ended.
        return settleUntil([&] { return bar() == state && !page->isDownloading(); }, seconds);
    }
    // Reads the row afresh from the database, not the item in memory. A missing row and a row
    // without a path both give an empty string.
    std::string storedPathOf(const std::string& guid) {
        auto stored = ATMessageDBHelper::selectMessageWithGuid(guid);
        return stored ? stored->filepath() : std::string();
    }
    // Bytes step by 7 modulo 251 and repeat only every 251 bytes, starting at the seed. Byte
    // 100000 stands at place 102 of the cycle, so a body begun again at that offset does not match
    // the true continuation.
    static std::string body(std::size_t size, char seed) {
        std::string out(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            out[i] = char(seed + i * 7 % 251);
        return out;
    }
};

TEST_F(ReceivedFile, TheLayoutFollowsTheWholeExtension) {
    using L = IDReceivedFilesVC::Layout;
    // Previewable names match in any case, archives only in lower case: "backup.zip" gets the
    // guide, "backup.ZIP" does not. The short and overlong ones ("a.o", "a.p", "a.pdfx") make sure
    // that a mere part of a known extension, or more than one, does not match.
    struct Case {
        const char* name;
        L layout;
    } cases[] = {
        {"slides.PPTX", L::previewable}, {"report.pdf", L::previewable},  {"a.Doc", L::previewable},
        {"backup.zip", L::archiveGuide}, {"backup.rar", L::archiveGuide}, {"backup.ZIP", L::notSupported},
        {"notes", L::notSupported},      {"a.o", L::notSupported},        {"o", L::notSupported},
        {"x.", L::notSupported},         {"", L::notSupported},           {"a.p", L::notSupported},
        {"a.pdfx", L::notSupported},     {"plan.dwg", L::notSupported},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDReceivedFilesVC::layoutForName(c.name), c.layout) << c.name;
}

TEST_F(ReceivedFile, ThePageOpensDownloadedOrNotAndShowsItsLayout) {
    auto local = fileMessage("报价单.pdf", "/f/quote.pdf", 0);
    // The file lies outside the download folder and was never fetched. A recorded path with a file
    // behind it is enough for the page to open in state 3.
    const std::string onDisk = sandbox.path("Documents/报价单.pdf");
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(onDisk, quicklooktest::pdf(1)).ok());
    local->setFilepath(onDisk);
    open(local);
    EXPECT_EQ(bar(), 3);
    EXPECT_FALSE(page->toolView()->externalOpenBtn->isHidden());
    // The message was stored with size 0, which is shown as unknown rather than as zero bytes.
    EXPECT_EQ(page->fileInfoView()->sizeLabel->text(), "未知大小");
    EXPECT_FALSE(page->reviewBtn()->isHidden());
    // "在线预览" on a file already here opens the preview without a request.
    tap(*page->reviewBtn());
    settle(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<IDScanFileVC>(nav->topViewController()));
    EXPECT_TRUE(http.requests().empty());
    nav->popViewControllerAnimated(false);

    open(fileMessage("backup.zip", "/f/backup.zip", 2048));
    EXPECT_EQ(bar(), 0);
    ASSERT_TRUE(page->guideView());
    // The pointer itself is tested: an archive's page has no preview button at all, not a hidden
    // one.
    EXPECT_FALSE(page->reviewBtn());
    // 2048 / 1024 = 2, shown with two decimals.
    EXPECT_EQ(page->fileInfoView()->sizeLabel->text(), "2.00KB");
    nav->popViewControllerAnimated(false);

    open(fileMessage("notes", "/f/notes"));
    ASSERT_TRUE(page->indicatorLabel());
    EXPECT_FALSE(page->indicatorLabel()->isHidden());
    EXPECT_EQ(page->indicatorLabel()->text(), "文件暂不支持在线预览，请下载后再用其他应用打开。");
}

// A member's way through: download, close, "恢复下载" (continuing by Range), "在线预览" and back.
TEST_F(ReceivedFile, DownloadStopAndResumeByRangeThenPreviewAndBack) {
    // The newlines make the body far longer than the 120000 bytes after which the server stalls,
    // so the stop falls in the middle of it.
    const std::string pdf = quicklooktest::pdf(2) + std::string(400000, '\n'); // a PDF with a long tail
    http.serveFile("/f/quote.pdf", pdf);
    http.stallAfter("/f/quote.pdf", 120000);
    auto message = fileMessage("卫生间改造报价单.pdf", "/f/quote.pdf", std::int64_t(pdf.size()));
    open(message);
    ASSERT_EQ(bar(), 0);
    tap(*page->toolView()->downBtn);
    EXPECT_EQ(bar(), 1);
    // Waits until the server holds the request and some bytes have been counted. A stop before the
    // first byte would leave nothing to continue from, and the resume could not ask for a later
    // offset.
    ASSERT_TRUE(settleUntil(
        [&] { return http.heldCount("/f/quote.pdf") == 1 && page->toolView()->progressView->progress() > 0; }));
    EXPECT_EQ(page->toolView()->progressLabel->text().rfind("下载中...(", 0), 0u)
        << page->toolView()->progressLabel->text();
    EXPECT_FALSE(page->reviewBtn()->isEnabled());
    screenshot("received-file-downloading");

    tap(*page->toolView()->closeBtn);
    EXPECT_EQ(bar(), 2) << "stopped at once: the HTTP layer reports nothing for a stopped request";
    EXPECT_FALSE(page->isDownloading());
    EXPECT_EQ(page->toolView()->downBtn->titleForState(UIControlStateNormal).value_or(""), "恢复下载");
    EXPECT_TRUE(page->reviewBtn()->isEnabled());
    // A stop the member asked for is not a failure, so no message may appear.
    EXPECT_EQ(hudText(page->view()), "");
    screenshot("received-file-stopped");
    // The held answer is let go and the loop turned before the resume, so anything still under way
    // for the stopped request comes first.
    http.release("/f/quote.pdf");
    settle(0.3);

    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(3));
    const auto requests = http.requests();
    ASSERT_GE(requests.size(), 2u);
    ASSERT_TRUE(requests.back().headers.count("range"));
    EXPECT_EQ(requests.back().headers.at("range").rfind("bytes=", 0), 0u);
    // How much had arrived before the stop varies from run to run, so only the form of the header
    // is checked and that it does not start at 0.
    EXPECT_NE(requests.back().headers.at("range"), "bytes=0-");
    const std::string final =
        ATFileManagerHelper::filePathOfCurrentUserWithFileurl(message->fileurl, message->filename);
    EXPECT_EQ(page->finalString(), final);
    // A plain comparison in EXPECT_TRUE keeps a mismatch from printing two bodies of 400 KB.
    EXPECT_TRUE(contents(final) == pdf);
    // The path has to reach both places: the stored row, for later openings, and the item in
    // memory that this page uses.
    EXPECT_EQ(storedPathOf(message->guid), final);
    EXPECT_EQ(message->filepath(), final);
    // Two requests but one notification: the stopped attempt must not announce a file.
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(page->toolView()->externalOpenBtn->isHidden());
    screenshot("received-file-done");

    tap(*page->reviewBtn());
    settle(0.6);
    auto scan = std::dynamic_pointer_cast<IDScanFileVC>(nav->topViewController());
    ASSERT_TRUE(scan);
    ASSERT_TRUE(scan->previewVC());
    EXPECT_EQ(scan->previewVC()->shownKind(), QLContentKind::pdf);
    EXPECT_FALSE(scan->previewVC()->isShowingError());
    screenshot("file-preview-pdf");
    // The back button is a custom view in the bar item, so both must exist before its centre can
    // be tapped.
    auto back = nav->navigationBar()->topItem()->leftBarButtonItem();
    ASSERT_TRUE(back && back->customView);
    tap(*back->customView);
    settle(0.6);
    EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(ReceivedFile, AServerThatIgnoresRangeStartsTheFileAgainNeverAppends) {
    const std::string full = body(300000, 3);
    http.serveFile("/f/plain.bin", full);
    http.ignoreRanges("/f/plain.bin");
    // The first answer breaks off after 100000 of 300000 bytes, which leaves a part on disk for
    // the second tap to continue.
    http.cutAfter("/f/plain.bin", 100000);
    auto message = fileMessage("plain.pdf", "/f/plain.bin", 300000);
    open(message);
    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(2));
    EXPECT_EQ(hudText(page->view()), "请检查你的网络");
    http.clearCut("/f/plain.bin");
    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(3));
    EXPECT_TRUE(http.requests().back().headers.count("range")) << "the resume asked for the rest";
    // The server answers the Range request with all 300000 bytes. Appended to the part kept, that
    // would make 400000, so the page has to start the file over; the size is printed on failure to
    // show which happened.
    EXPECT_TRUE(contents(page->finalString()) == full) << contents(page->finalString()).size();
}

TEST_F(ReceivedFile, StatusErrorsAndCutBodiesSaveNothingAndACutBodyResumes) {
    http.answerPath("/f/broken.pdf", FakeHttpAnswer{500, "oops", "text/plain", {}});
    // Two kinds of refusal: a path the server was never given, and a 500 whose body must not end
    // up as the file.
    for (const char* path : {"/f/never-served.pdf", "/f/broken.pdf"}) {
        SCOPED_TRACE(path);
        auto message = fileMessage("x.pdf", path);
        open(message);
        tap(*page->toolView()->downBtn);
        ASSERT_TRUE(waitForBar(2));
        EXPECT_EQ(hudText(page->view()), "文件下载失败");
        // Neither the temporary file, the final file nor a path in the row may remain, or the next
        // opening could take an error's body for the document.
        EXPECT_FALSE(exists(page->mTempPath()));
        EXPECT_FALSE(exists(page->finalString()));
        EXPECT_EQ(storedPathOf(message->guid), "");
        nav->popViewControllerAnimated(false);
        settle(0.1);

        // In preview mode the hidden "在线预览" button comes with the reason.
        open(message);
        tap(*page->reviewBtn());
        // Waits on the download flag because the bar gives no signal in preview mode: it still
        // reads 0 after the failure, not 2.
        ASSERT_TRUE(settleUntil([&] { return !page->isDownloading(); }));
        EXPECT_TRUE(page->reviewBtn()->isHidden());
        EXPECT_TRUE(page->indicatorLabel()->isHidden());
        EXPECT_EQ(bar(), 0);
        EXPECT_EQ(hudText(page->view()), "文件下载失败");
        nav->popViewControllerAnimated(false);
        settle(0.1);
    }

    // 2 << 20 is 2097152 bytes and the cut comes at 1048576, exactly half way.
    const std::string big = body(2u << 20, 5);
    http.serveFile("/f/video.mp4", big);
    http.cutAfter("/f/video.mp4", 1u << 20);
    auto message = fileMessage("验收视频.mp4", "/f/video.mp4", std::int64_t(big.size()));
    open(message);
    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(2));
    EXPECT_EQ(hudText(page->view()), "请检查你的网络");
    http.clearCut("/f/video.mp4");
    settle(1.6);
    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(3));
    // Bytes 0 to 1048575 are on disk, so the next offset equals their number; one more or less
    // would lose or double a byte.
    EXPECT_EQ(http.requests().back().headers.at("range"), "bytes=1048576-");
    EXPECT_TRUE(contents(page->finalString()) == big);
}

TEST_F(ReceivedFile, AddressesThatAreNotHttpAndNamesWithoutABareNameFetchNothing) {
    for (const std::string address :
         {"", "(null)", "file:///etc/passwd", "javascript:alert(1)", "ftp://x", "http://"}) {
        SCOPED_TRACE(address);
        open(fileMessage("报价单.pdf", address));
        tap(*page->toolView()->downBtn);
        // Read straight after the tap without a wait: the refusal must come before any download
        // starts.
        EXPECT_EQ(bar(), 0);
        EXPECT_EQ(hudText(page->view()), "文件地址无效");
        // The preview is the other way into a download and has to refuse the address as well; it
        // is called directly here instead of through its button.
        page->previewAction();
        EXPECT_FALSE(page->isDownloading());
        nav->popViewControllerAnimated(false);
        settle(0.05);
    }
    // The length 3 is needed for "a\0b", since the constructor without it would stop at the zero
    // byte and store just "a". "dir/" has nothing after its last slash.
    for (const std::string& name :
         {std::string("."), std::string(".."), std::string(""), std::string("a\0b", 3), std::string("dir/")}) {
        SCOPED_TRACE(name);
        open(fileMessage(name, "/f/any"));
        tap(*page->toolView()->downBtn);
        EXPECT_EQ(bar(), 0);
        EXPECT_EQ(hudText(page->view()), "文件名无效");
        nav->popViewControllerAnimated(false);
        settle(0.05);
    }
    // Covers both loops: not one of the refused taps reached the server.
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(ReceivedFile, NamesFromOutsideStayInsideTheirDigestFolder) {
    // 296 letters and ".pdf" make 300 bytes, more than the 255 a file name may have. Its stored
    // name is left empty in the table, so only the length and the folder are checked for it.
    std::string longName(296, 'n');
    longName += ".pdf"; // 300 bytes
    struct Case {
        std::string name, stored;
    } cases[] = {{"../../UserDB", "UserDB"}, {"a/b.pdf", "b.pdf"}, {longName, ""}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        const std::string path = "/f/named-" + std::to_string(++n);
        // Each body names its own path, so a file mixed up with another case's would show.
        http.serveFile(path, "bytes of " + path);
        auto message = fileMessage(c.name, path);
        open(message);
        tap(*page->toolView()->downBtn);
        ASSERT_TRUE(waitForBar(3));
        // The folder is named by the hash of the address, so files of the same name from different
        // addresses do not meet.
        const std::string folder = ATFileManagerHelper::fileDirectoryPathOfCurrentUser() + "/" + Hash(message->fileurl);
        EXPECT_EQ(page->finalString().rfind(folder + "/", 0), 0u) << page->finalString();
        // What follows the digest folder must be one bare name: "../../UserDB" is cut to "UserDB"
        // and "a/b.pdf" to "b.pdf".
        const std::string component = page->finalString().substr(folder.size() + 1);
        if (!c.stored.empty()) {
            EXPECT_EQ(component, c.stored);
        }
        EXPECT_LE(component.size(), 255u);
        EXPECT_EQ(contents(page->finalString()), "bytes of " + path);
        nav->popViewControllerAnimated(false);
        settle(0.05);
    }
    // Joined as it stands, "../../UserDB" would climb out of the digest folder and the download
    // folder; nothing of that name may turn up in Documents.
    EXPECT_FALSE(exists(sandbox.path("Documents/UserDB")));
}

TEST_F(ReceivedFile, AMoveThatFailsIsAFailureNeverDownloaded) {
    http.serveFile("/f/in-the-way.pdf", "%PDF-1.4 bytes");
    auto message = fileMessage("in-the-way.pdf", "/f/in-the-way.pdf");
    const std::string final =
        ATFileManagerHelper::filePathOfCurrentUserWithFileurl(message->fileurl, message->filename);
    // A directory with something in it now stands where the file should go, so moving the file
    // there cannot succeed although the download itself does.
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(final + "/blocker").ok());
    open(message);
    tap(*page->toolView()->downBtn);
    ASSERT_TRUE(waitForBar(2));
    // A text of its own, different from the network and status errors, because the bytes did
    // arrive.
    EXPECT_EQ(hudText(page->view()), "文件保存失败");
    EXPECT_EQ(storedPathOf(message->guid), "");
    // No path in the row and no notification: other pages must not hear of a file that is not in
    // place.
    EXPECT_EQ(reloads, 0);
}

TEST_F(ReceivedFile, LeavingThePageStopsTheDownloadWithoutAMessage) {
    http.serveFile("/f/slow.pdf", body(400000, 9));
    http.stallAfter("/f/slow.pdf", 50000);
    open(fileMessage("slow.pdf", "/f/slow.pdf"));
    tap(*page->toolView()->downBtn);
    // The server is holding the request at this point, so the page is left with the download
    // surely unfinished.
    ASSERT_TRUE(settleUntil([&] { return http.heldCount("/f/slow.pdf") == 1; }));
    auto kept = page;
    nav->popViewControllerAnimated(false);
    settle(0.2);
    EXPECT_FALSE(kept->isDownloading());
    // Leaving ends in the same state as the close button, 2, and just as quietly.
    EXPECT_EQ(kept->toolView()->barStatus(), 2);
    EXPECT_EQ(hudText(kept->view()), "");
    http.release("/f/slow.pdf");
}

TEST_F(ReceivedFile, PreviewModeDownloadsThenOpensThePreviewAndTheOpenInMenuIsInApp) {
    // The text is in GB18030, so its size is the count of the encoded bytes, not the length of the
    // literal in this source.
    const std::string text = quicklooktest::gb18030("施工说明：先做闭水试验。");
    http.serveFile("/f/notes.txt", text);
    auto message = fileMessage("施工说明.txt", "/f/notes.txt", std::int64_t(text.size()));
    open(message);
    tap(*page->reviewBtn());
    // One tap leads through the download to the preview, so the wait is for the new top page, not
    // for the bar.
    ASSERT_TRUE(
        settleUntil([&] { return std::dynamic_pointer_cast<IDScanFileVC>(nav->topViewController()) != nullptr; }));
    // A download begun by the preview button ends like one from the tool bar, in state 3, which is
    // why the open-in button can be used next.
    EXPECT_EQ(bar(), 3);
    EXPECT_TRUE(page->indicatorLabel()->isHidden());
    EXPECT_TRUE(page->remindLabel()->isHidden());
    nav->popViewControllerAnimated(false);
    settle(0.2);

    tap(*page->toolView()->externalOpenBtn);
    settle(0.3);
    ASSERT_TRUE(page->interactionController());
    auto sheet = page->interactionController()->menu();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->actions().size(), 2u);
    EXPECT_EQ(sheet->actions()[0]->title, "保存到文件夹");
    EXPECT_EQ(sheet->actions()[1]->title, "取消");
    sheet->dismissViewControllerAnimated(false);
    settle(0.2);
    // The file went meanwhile: nothing can open it.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(page->mFilePath()).ok());
    tap(*page->toolView()->externalOpenBtn);
    settle(0.1);
    EXPECT_EQ(hudText(page->view()), "此应用无法打开该文件");
}

} // namespace

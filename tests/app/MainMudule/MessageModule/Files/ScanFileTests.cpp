// The file preview screen: text handed over as UTF-16 when it reads as UTF-8 or GB 18030 (only for the exact
// endings), pictures with the save button, and the notice for what cannot be opened.
#include "FilesFixture.h"

#include "MainMudule/MessageModule/Files/IDScanFileVC.h"
#include "media/photos/PHPhotoLibrary.h"
#include "quicklook/QLPreviewViews.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/drawing/UIGraphics.h"

#include <sys/stat.h>

namespace {

// Adds a photo library folder inside the sandbox to the files fixture. The library is one shared
// object that outlives the test, so the destructor resets its folder.
struct ScanFile : FilesFixture {
    ScanFile() { PHPhotoLibrary::sharedPhotoLibrary().setFolder(sandbox.path("Media/Library")); }
    ~ScanFile() override { PHPhotoLibrary::sharedPhotoLibrary().setFolder(""); }

    // The path is set before the push, so the page already has it when it comes on screen. The
    // page stays on the navigation stack: a caller that shows several pops each one first.
    std::shared_ptr<IDScanFileVC> show(const std::string& path, const std::string& name = "文件") {
        auto message = std::make_shared<ATMessageItem>();
        message->filename = name;
        auto scan = IDScanFileVC::initWithMessageModel(message);
        scan->setFilepath(path);
        nav->pushViewController(scan, false);
        settle(0.1);
        return scan;
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = sandbox.path(name);
        EXPECT_TRUE(NSFileManager::defaultManager().createFileAtPath(path, bytes).ok());
        return path;
    }
};

TEST_F(ScanFile, TextInUtf8OrGb18030IsHandedOverAsUtf16AndOtherBytesUnchanged) {
    // `reencoded` tells whether the preview shows another file than the one written. In the broken
    // text 0x80 and 0xFF each become one replacement character, while the A between them survives.
    // The empty file counts as readable text and gets a copy too.
    struct Case {
        std::string name, bytes;
        bool reencoded;
        std::string shown;
    } cases[] = {
        {"材料.txt", "材料清单：水泥", true, "材料清单：水泥"},
        {"说明.TXT", quicklooktest::gb18030("施工说明：闭水试验"), true, "施工说明：闭水试验"},
        {"乱码.txt", std::string("\x80\x41\xFF", 3), false,
         "\xEF\xBF\xBD"
         "A"
         "\xEF\xBF\xBD"},
        {"mixed.Txt", quicklooktest::gb18030("施工"), false, "施工"}, // no re-encoding, the preview still reads it
        {"empty.txt", "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.bytes);
        auto scan = show(path, c.name);
        ASSERT_TRUE(scan->previewVC());
        EXPECT_EQ(scan->previewVC()->shownPath() != path, c.reencoded);
        // The cast also checks the kind of view: a preview that did not treat the file as text
        // would give null here.
        auto text = std::dynamic_pointer_cast<QLTextPreviewView>(scan->previewVC()->contentView());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->shownText(), c.shown);
        EXPECT_EQ(contents(path), c.bytes) << "the downloaded file stays as it is";
        if (c.name == "说明.TXT")
            screenshot("file-preview-gb18030");
        nav->popViewControllerAnimated(false);
        settle(0.05);
    }
}

TEST_F(ScanFile, WhatCannotBeOpenedGetsTheNoticeAndAnEmptyFileThePreview) {
    // A FIFO exists on disk but is no regular file, and opening one to read normally blocks until
    // a writer comes. A check for existence alone would let it through to the preview.
    ASSERT_EQ(::mkfifo(sandbox.path("pipe.pdf").c_str(), 0600), 0);
    for (const std::string& path : {sandbox.path("deleted.pdf"), sandbox.home(), sandbox.path("pipe.pdf")}) {
        SCOPED_TRACE(path);
        auto scan = show(path, "已删除.pdf");
        EXPECT_FALSE(scan->previewVC());
        EXPECT_FALSE(scan->saveBtn());
        ASSERT_TRUE(scan->noMessageBakegroudView());
        if (path == sandbox.path("deleted.pdf"))
            screenshot("file-preview-missing");
        nav->popViewControllerAnimated(false);
        settle(0.05);
    }
    auto scan = show(write("empty.pdf", ""));
    EXPECT_TRUE(scan->previewVC());
    EXPECT_FALSE(scan->noMessageBakegroudView());
}

TEST_F(ScanFile, APictureCanBeSavedToTheLibraryOnce) {
    auto png = UIImagePNGRepresentation(noisyImage(60, 40));
    const std::string path = write("现场.png", std::string(png.begin(), png.end()));
    EXPECT_FALSE(show(write("现场.Png", "x"))->saveBtn()) << "only the listed endings";
    nav->popViewControllerAnimated(false);
    // The message keeps the default name 文件, which has no ending, so the button here depends on
    // the path ending in .png.
    auto scan = show(path);
    ASSERT_TRUE(scan->saveBtn());
    EXPECT_FALSE(scan->saveBtn()->isHidden());
    TouchDriver(window).tap(centre(*scan->saveBtn()));
    settle(0.1);
    EXPECT_EQ(hudText(scan->view()), "保存成功");
    // Hiding the button after a successful save is what keeps a second tap from adding the picture
    // again. The asset is then found under the file's own name.
    EXPECT_TRUE(scan->saveBtn()->isHidden());
    EXPECT_TRUE(PHPhotoLibrary::sharedPhotoLibrary().fetchAssetWithLocalIdentifier("现场.png"));
}

} // namespace

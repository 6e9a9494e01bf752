// The document picker as a browser over the providers' folders: the two providers, folders opening in place, what
// can be picked (a readable regular file of the picker's types) and what cannot (folders, FIFOs, unreadable files,
// other types), open mode handing the file's own address, import mode a copy, cancel, and a person's taps.
#include "UikitTestSupport.h"

#include "foundation/NSFileManager.h"
#include "support/MainLoopWait.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets up a small tree of real files under the two provider folders for each test, shows a picker
// over it and checks what is listed, refused and handed over. The fixture holds the window, the
// root controller and one recorder that the presented pickers report to. A test calls present(),
// moves about with openFolder(), goUp() or taps, then reads entries(), currentFolder() and the
// recorder. Dismissal takes turns of the main loop, which closes() supplies.
CGPoint centre(UIView& v) {
    // A null view asks for window coordinates, the space the touches are given in.
    CGRect r = v.convertRectToView(v.bounds(), nullptr);
    return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

struct Recorder : UIDocumentPickerDelegate {
    std::vector<std::string> picked;
    int cancelled = 0;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController&,
                                              const std::vector<std::string>& urls) override {
        // Each report replaces the one before, while the cancel count adds up, so a test with
        // several pickers reads the latest pick from here.
        picked = urls;
    }
    void documentPickerWasCancelled(UIDocumentPickerViewController&) override { ++cancelled; }
};

struct DocumentPicker : ::testing::Test {
    // Declared first, so it is in place before the constructor body writes files and is torn down
    // after the window, controllers and recorder.
    TestSandbox sandbox;
    FixedTextScope text;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::string device, cloud;

    // Failures here are EXPECTs because GoogleTest's fatal assertions cannot be used in a
    // constructor; a broken setup is reported but the test body still runs.
    DocumentPicker() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        device = UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kDeviceProvider);
        cloud = UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kICloudProvider);
        auto& fm = NSFileManager::defaultManager();
        EXPECT_TRUE(fm.createDirectoryAtPath(cloud + "/合同").ok());
        EXPECT_TRUE(fm.createFileAtPath(cloud + "/合同/装修合同.pdf", "%PDF-1.4").ok());
        EXPECT_TRUE(fm.createFileAtPath(device + "/报价单.pdf", "%PDF-1.4 quote").ok());
        EXPECT_TRUE(fm.createFileAtPath(device + "/清单.txt", "水泥 5 袋").ok());
        EXPECT_TRUE(fm.createFileAtPath(device + "/.hidden", "x").ok());
        // The name ends in .txt so that its type would match: only its being a FIFO can rule it
        // out. Opening a FIFO to read also blocks while it has no writer.
        EXPECT_EQ(::mkfifo((device + "/pipe.txt").c_str(), 0600), 0);
        EXPECT_TRUE(fm.createFileAtPath(device + "/locked.txt", "x").ok());
        // Mode 0 takes read permission from everybody except root, which is why the check on this
        // file depends on the effective user.
        EXPECT_EQ(::chmod((device + "/locked.txt").c_str(), 0), 0);
        // 3 GB without the bytes: a sparse file.
        FILE* f = std::fopen((device + "/huge.txt").c_str(), "w");
        EXPECT_TRUE(f);
        if (f) {
            // The cast comes before the shift because 3 << 30 does not fit a 32-bit int; the
            // result is 3,221,225,472 bytes.
            EXPECT_EQ(::ftruncate(fileno(f), off_t(3) << 30), 0);
            std::fclose(f);
        }
    }
    std::shared_ptr<UIDocumentPickerViewController> present(std::vector<std::string> types, UIDocumentPickerMode mode) {
        auto picker = std::make_shared<UIDocumentPickerViewController>(std::move(types), mode);
        picker->delegate = recorder;
        root->presentViewController(picker, false);
        // Lays the picker out at once, so a test can ask for table cells and tap them straight
        // away.
        window->layoutIfNeeded();
        return picker;
    }
    // The picker's dismissal runs out on the clock.
    bool closes() {
        return testsupport::turnMainLoopUntil([&] { return !root->presentedViewController(); }, 5);
    }
    // Matches the whole name and gives null when nothing matches. The pointer refers to an entry
    // of the current listing, so look the name up again after changing folder.
    static const UIDocumentPickerViewController::Entry* find(const UIDocumentPickerViewController& p,
                                                             const std::string& name) {
        for (const auto& e : p.entries())
            if (e.name == name)
                return &e;
        return nullptr;
    }
};

// The step set before the first listing runs once, before that listing, so what it writes is listed; a step
// removed before any listing never runs.
TEST_F(DocumentPicker, TheStepBeforeTheFirstListingRunsOnceAndItsFilesAreListed) {
    int removedRuns = 0;
    UIDocumentPickerViewController::setBeforeFirstListing([&] { ++removedRuns; });
    // Null takes the place of the counting step before any listing has run; the last check of the
    // test proves that step was dropped.
    UIDocumentPickerViewController::setBeforeFirstListing(nullptr);
    int runs = 0;
    // The step captures the test's locals by reference, so it has to run before the test returns;
    // opening the first folder below sees to that.
    UIDocumentPickerViewController::setBeforeFirstListing([&] {
        ++runs;
        EXPECT_TRUE(NSFileManager::defaultManager().createFileAtPath(device + "/样本.txt", "seeded").ok());
    });
    EXPECT_EQ(runs, 0);
    auto picker = present({"public.text"}, UIDocumentPickerMode::open);
    picker->openFolder(device);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(find(*picker, "样本.txt"));
    picker->openFolder(cloud);
    // A second picker, never presented, shows that the step runs once across pickers and not once
    // for each.
    auto other = std::make_shared<UIDocumentPickerViewController>(std::vector<std::string>{"public.text"},
                                                                  UIDocumentPickerMode::open);
    other->openFolder(device);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(removedRuns, 0);
}

TEST_F(DocumentPicker, ProvidersThenFoldersAndOnlyReadableFilesOfItsTypesCanBePicked) {
    auto picker = present({"com.adobe.pdf", "public.text"}, UIDocumentPickerMode::open);
    // Before a folder is opened the entries are the providers themselves, and the back button is
    // hidden because there is nowhere to go up to.
    ASSERT_EQ(picker->entries().size(), 2u);
    EXPECT_EQ(picker->entries()[0].name, "iCloud Drive");
    EXPECT_EQ(picker->entries()[1].name, "本机");
    EXPECT_TRUE(picker->backButton()->isHidden());

    picker->openFolder(device);
    EXPECT_FALSE(picker->backButton()->isHidden());
    EXPECT_FALSE(find(*picker, ".hidden"));
    struct Case {
        const char* name;
        bool pickable;
    } cases[] = {{"报价单.pdf", true}, {"清单.txt", true}, {"pipe.txt", false}, {"huge.txt", true}};
    for (const auto& c : cases) {
        auto* e = find(*picker, c.name);
        // Fatal on purpose: the next line dereferences the entry.
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->pickable, c.pickable) << c.name;
    }
    if (::geteuid() != 0) {
        EXPECT_FALSE(find(*picker, "locked.txt")->pickable);
    }
    // The unit is 1024-based: 3,221,225,472 / 2^30 is 3.00, where a 1000-based count would give
    // 3.22.
    EXPECT_EQ(find(*picker, "huge.txt")->detail, "3.00 GB");

    // A folder is no file to pick, and a path outside the providers is not browsed.
    picker->openFolder("/etc");
    // An empty current folder stands for the provider list. The picker was in the device folder,
    // so a refused path leads back to that list and does not leave the picker where it was.
    EXPECT_EQ(picker->currentFolder(), "");
    // This path starts with the provider's own path, so a plain prefix comparison would let it
    // through although it names the parent.
    picker->openFolder(cloud + "/..");
    EXPECT_EQ(picker->currentFolder(), "");
    picker->openFolder(cloud);
    ASSERT_TRUE(find(*picker, "合同"));
    EXPECT_TRUE(find(*picker, "合同")->isFolder);
    EXPECT_FALSE(picker->pickDocumentAtPath(cloud + "/合同"));
    // Going up from a provider's top folder ends at the provider list, not at the folder's parent
    // on disk.
    picker->goUp();
    EXPECT_EQ(picker->currentFolder(), "");

    // Of another type: a picture picker lists the PDF but cannot pick it.
    auto pictures = present({"public.image"}, UIDocumentPickerMode::open);
    pictures->openFolder(device);
    EXPECT_FALSE(find(*pictures, "报价单.pdf")->pickable);
    EXPECT_TRUE(recorder->picked.empty());
}

TEST_F(DocumentPicker, OpenModeHandsTheFilesOwnAddressAndImportModeACopy) {
    auto picker = present({"public.content"}, UIDocumentPickerMode::open);
    ASSERT_TRUE(picker->pickDocumentAtPath(device + "/报价单.pdf"));
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(pathOfFileURL(recorder->picked[0]), device + "/报价单.pdf");
    // Lets the first dismissal finish before the root controller presents the next picker.
    EXPECT_TRUE(closes());

    auto importing = present({"public.content"}, UIDocumentPickerMode::import);
    ASSERT_TRUE(importing->pickDocumentAtPath(device + "/清单.txt"));
    const std::string copy = pathOfFileURL(recorder->picked[0]);
    // A different path with the same contents is what shows that import made a copy.
    EXPECT_NE(copy, device + "/清单.txt");
    EXPECT_EQ(NSFileManager::defaultManager().stringContentsAtPath(copy).value(), "水泥 5 袋");

    auto cancelled = present({"public.content"}, UIDocumentPickerMode::open);
    cancelled->cancel();
    EXPECT_EQ(recorder->cancelled, 1);
    EXPECT_TRUE(closes());
}

TEST_F(DocumentPicker, APersonTapsIntoAFolderAndPicksADocument) {
    auto picker = present({"public.content"}, UIDocumentPickerMode::open);
    TouchDriver touch(window);
    touch.tap(centre(*picker->tableView()->cellForRowAtIndexPath({0, 0}))); // iCloud Drive
    ASSERT_EQ(picker->currentFolder(), cloud);
    // The same index path now names a row of the new listing, so the cell is fetched again after
    // each tap.
    touch.tap(centre(*picker->tableView()->cellForRowAtIndexPath({0, 0}))); // 合同
    ASSERT_EQ(picker->currentFolder(), cloud + "/合同");
    touch.tap(centre(*picker->tableView()->cellForRowAtIndexPath({0, 0})));
    ASSERT_EQ(recorder->picked.size(), 1u);
    EXPECT_EQ(pathOfFileURL(recorder->picked[0]), cloud + "/合同/装修合同.pdf");
    saveScreenshot(window->layer(), "document-picker");
}

} // namespace

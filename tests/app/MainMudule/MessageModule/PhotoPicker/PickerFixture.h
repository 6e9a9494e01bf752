// Set-up of the picker's tests: a signed-in member (uid 77) in a fresh sandbox on a 375-point phone with the fixed
// text engine and a manual clock, a window whose navigation stack holds an opener page, and a photo library in the
// sandbox filled with pictures made here. A recorder stands for the opener (the chat or a form).
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerPicListVC.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerServices.h"
#include "Shared/ATNavigationController.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "media/photos/PHPhotoLibrary.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Builds the whole setting in which the picker runs and offers the steps its tests repeat: filling
// the library, presenting the picker, tapping cells and waiting. PickerRecorder is the delegate
// that present() hands to the picker, and it keeps every delivery in order so a test can compare
// lists; files, references and edits stay apart because each arrives through its own callback. The
// library, account source and editor hook are shared by the process, so the fixture sets them up
// for each test and resets them afterwards. Time moves through wait() and turnUntil(), which also
// lay the window out before returning.
struct PickerRecorder : ATPhotoPickerPicListVCDelegate {
    std::vector<ATPhotoItemList> files, references;
    std::vector<bool> originals;
    std::vector<ATEditPhotoItem> edits;
    void photoPickerFinishSelectPhotos(const ATPhotoItemList& items) override { files.push_back(items); }
    void photoPickerFinishSelectPhotosWithoutOperation(const ATPhotoItemList& items, bool isOriginal) override {
        references.push_back(items);
        originals.push_back(isOriginal);
    }
    void photoPickerFinishEditPhoto(const ATEditPhotoItem& item) override { edits.push_back(item); }
};

// Member order matters. The text engine, the 375-point screen and the manual clock are in place
// before the window and pages are built, and since members are destroyed in reverse, they outlast
// them. The sandbox comes first and so goes last.
struct PickerFixture : ::testing::Test {
    TestSandbox sandbox;
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile::phone(375, true)};
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> opener = std::make_shared<UIViewController>();
    std::shared_ptr<UINavigationController> nav = ATNavigationController::create(opener);
    std::shared_ptr<PickerRecorder> recorder = std::make_shared<PickerRecorder>();
    PHPhotoLibrary& library = PHPhotoLibrary::sharedPhotoLibrary();

    PickerFixture() {
        auto account = std::make_shared<ATAccount>();
        account->uid = 77;
        // The lambda holds its own shared pointer, so the account lives as long as the source is
        // installed.
        ATCurrentAccountSource::install([account] { return account; });
        library.setFolder(sandbox.path("Photos"));
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);
        // The remembered "original" choice is removed, so a value stored earlier cannot change
        // what a test starts with.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kIDUserDefaultsKeyOfPhotoPickerOrigianl);
        window->setFrame(UIScreen::mainScreen().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~PickerFixture() override {
        // The pages go first, and the short wait lets work they had queued run while the library
        // folder and account are still there. Only then is the shared state reset.
        window->setRootViewController(nullptr);
        wait(0.1);
        library.setFolder("");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);
        ATPhotoPickerServices::shared().makePaintEditor = nullptr;
        ATCurrentAccountSource::install(nullptr);
    }

    // Six horizontal bands, drawn at scale 1 so points equal pixels. Red falls from 0.9 to 0.4 and
    // blue rises from 0.3 to 0.8 down the picture; `hue` is added to the green, so 0.2 gives 0.6.
    // Each band is one point taller than its share, which leaves no gap where h / 6 is not whole.
    static UIImagePtr picture(double w, double h, double hue = 0) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
        auto* ctx = UIGraphicsGetCurrentContext();
        for (int i = 0; i < 6; ++i) {
            ctx->setFillColor(UIColor::colorWithRed(0.9 - 0.1 * i, 0.4 + hue, 0.3 + 0.1 * i, 1));
            ctx->fillRect(CGRectMake(0, h * i / 6, w, h / 6 + 1));
        }
        auto image = UIGraphicsGetImageFromCurrentImageContext();
        UIGraphicsEndImageContext();
        return image;
    }
    // A photo of the library dated `date` (so the grid's order is fixed), with its pixel size in the record.
    std::string addPhoto(const std::string& id, double date, double w = 60, double h = 40,
                         std::vector<std::uint8_t> bytes = {}) {
        // Without bytes of its own the photo is drawn at w × h, so file and record agree. A caller
        // passing bytes must pass their true size too, because the record takes w and h as given.
        if (bytes.empty())
            bytes = UIImageJPEGRepresentation(picture(w, h, date / 1000), 0.9);
        EXPECT_TRUE(library.addAsset(id, bytes));
        PHPhotoLibrary::AssetRecord r;
        r.creationDate = date;
        r.pixelWidth = std::int64_t(w);
        r.pixelHeight = std::int64_t(h);
        EXPECT_TRUE(library.setAssetRecord(id, r));
        return id;
    }
    // The 64 filler bytes are no playable movie. The asset serves for listing and for its recorded
    // duration only.
    std::string addVideo(const std::string& id, double date, double duration) {
        EXPECT_TRUE(library.addAsset(id, std::vector<std::uint8_t>(64, 1)));
        PHPhotoLibrary::AssetRecord r;
        r.creationDate = date;
        r.duration = duration;
        EXPECT_TRUE(library.setAssetRecord(id, r));
        return id;
    }

    // Presents the picker as every opener does and waits for its first listing.
    std::shared_ptr<ATPhotoPickerPicListVC> present(const ATPhotoPickerConfig& config, bool waitForListing = true) {
        auto picker = std::make_shared<ATPhotoPickerPicListVC>();
        picker->setConfig(config);
        picker->setDelegate(recorder);
        opener->presentViewController(ATNavigationController::create(picker), true);
        wait(0.5);
        // Pass false when the library is empty: the list would stay empty, and the wait would run
        // its full 10 seconds and fail the test.
        if (waitForListing) {
            EXPECT_TRUE(turnUntil([&] { return !picker->allArray().empty(); }));
            wait(0.5);
        }
        return picker;
    }
    void wait(double seconds) {
        TouchDriver(window).wait(seconds);
        window->layoutIfNeeded();
    }
    // Turns the main loop until `done` holds and returns false if `seconds` run out first. The
    // condition is asked again and again, so it must bear repeated calls.
    bool turnUntil(const std::function<bool()>& done, double seconds = 10) {
        bool ok = testsupport::turnMainLoopUntil(
            [&] {
                // The manual clock moves 0.02 s before each question, so code that waits on it
                // makes progress: 50 turns are one second of its time.
                clock.advance(0.02);
                return done();
            },
            seconds);
        window->layoutIfNeeded();
        return ok;
    }
    CGPoint centerInWindow(UIView& v) const {
        // Converting to a null view gives window coordinates, which is what the touch driver
        // takes.
        CGRect r = v.convertRectToView(v.bounds(), nullptr);
        return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    // Null when the cell is not on screen, as a collection view hands out visible cells only, or
    // when it is of another class.
    std::shared_ptr<ATPhotoPickerPicListCell> cellAt(ATPhotoPickerPicListVC& picker, std::size_t index) {
        return std::dynamic_pointer_cast<ATPhotoPickerPicListCell>(
            picker.photoListView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(long(index), 0)));
    }
    void tapCell(ATPhotoPickerPicListVC& picker, std::size_t index) {
        auto cell = cellAt(picker, index);
        // A failed assertion leaves only this helper; the calling test runs on without the tap.
        ASSERT_TRUE(cell) << "cell " << index << " is on screen";
        TouchDriver(window).tap(centerInWindow(*cell));
        wait(0.1);
    }
    // The alert presented over a page (by the page or by its navigation container).
    static std::shared_ptr<UIAlertController> alertOver(UIViewController& page) {
        if (auto a = std::dynamic_pointer_cast<UIAlertController>(page.presentedViewController()))
            return a;
        auto* nav = page.navigationController();
        return nav ? std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController()) : nullptr;
    }
    // One "id=badge" text per selected item, in the order the manager holds them, so one
    // comparison checks both the order and the numbers.
    static std::vector<std::string> badges(ATPhotoPickerPicListVC& picker) {
        std::vector<std::string> out;
        for (const auto& item : picker.manager()->selectedArray())
            out.push_back(item->localIdentifier + "=" + item->selectIndexStr);
        return out;
    }
};

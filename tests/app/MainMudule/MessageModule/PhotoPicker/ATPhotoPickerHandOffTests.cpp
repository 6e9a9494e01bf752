// The done action: file mode as the forms open it (photos compressed or kept, small copies, the member's numbering
// kept, a picture that cannot be stored left out with a message), reference mode as the chat opens it (names and thumbnail files), and the
// edit action through the installed editor.
#include "PickerFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "uikit/controllers/UINavigationController.h"

#include <random>

namespace {

// Takes photos from the grid through the done or edit button and checks what the recorder got
// against the files on disk. A configuration of type 0 ends in recorder->files, type 2 in
// recorder->references, and a finished painting in recorder->edits. Each hand-off adds one entry
// holding its list of items, so a hand-off with nothing in it can be told from none at all. Tests
// that remove an asset do so after the taps and before done(), when the selection already holds
// it.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives -1 when the size cannot be read, so a missing file (below 0) differs from an empty one
// (0). The tests use this to assert that a file is absent.
std::int64_t sizeOf(const std::string& path) {
    auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
    return size.ok() ? std::int64_t(size.value()) : -1;
}

// A noisy picture compresses badly, so its JPEG is large.
std::vector<std::uint8_t> bigJpeg(int w, int h) {
    // Opaque and at scale 1, so the bitmap has exactly w by h pixels. The image has to be taken
    // before the context is ended below.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), true, 1);
    auto* ctx = UIGraphicsGetCurrentContext();
    // The fixed seed gives the same number sequence on each run, so the size that the tests rely
    // on does not vary by chance.
    std::mt19937 random(7);
    // Blocks of 4 by 4 pixels: 1200 by 900 takes 300 * 225 = 67,500 fills instead of over a
    // million.
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            ctx->setFillColor(UIColor::colorWithRed(double(random() % 256) / 255, double(random() % 256) / 255,
                                                    double(random() % 256) / 255, 1));
            ctx->fillRect(CGRectMake(x, y, 4, 4));
        }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return UIImageJPEGRepresentation(image, 1.0);
}

} // namespace

struct ATPhotoPickerHandOffTest : PickerFixture {
    // Type 0 asks for stored files. The video limit of 0 and editing switched off leave plain
    // photos as the one thing to hand over.
    ATPhotoPickerConfig formConfig() {
        ATPhotoPickerConfig c;
        c.type = 0;
        c.setMaxNum(10);
        c.setVideoMaxNum(0);
        c.photoCanEdit = c.videoCanEdit = false;
        return c;
    }
    // Needs at least one chosen item, since the button is disabled without one. The wait ends at
    // the first hand-off, even one with an empty list, and its result is not returned, so callers
    // assert the number of entries themselves. The last 0.6 s let the picker close.
    void done(ATPhotoPickerPicListVC& picker) {
        TouchDriver(window).tap(centerInWindow(*picker.bottomBarView()->doneBtn()));
        turnUntil([&] { return !recorder->files.empty() || !recorder->references.empty(); });
        wait(0.6);
    }
};

TEST_F(ATPhotoPickerHandOffTest, FileModeStoresCompressedPhotosWithSmallCopiesAndKeepsTinyDataAsItIs) {
    const auto big = bigJpeg(1200, 900);
    // Guards the test's premise: the source is over 409,600 bytes, so a stored file of at most
    // 153,600 proves that it was compressed.
    ASSERT_GT(big.size(), 400u * 1024);
    addPhoto("big.jpg", 1, 1200, 900, big);
    // 900 bytes of picture: too small for the compression rule, kept byte for byte.
    auto tiny = UIImagePNGRepresentation(picture(4, 4));
    // Guards the other premise, a picture below 1024 bytes.
    ASSERT_LT(tiny.size(), 1024u);
    addPhoto("tiny.png", 2, 4, 4, tiny);
    auto picker = present(formConfig());
    tapCell(*picker, 0);
    tapCell(*picker, 1);
    done(*picker);
    ASSERT_EQ(recorder->files.size(), 1u);
    EXPECT_TRUE(recorder->references.empty());
    const auto& items = recorder->files[0];
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        SCOPED_TRACE(item->localIdentifier);
        // The size on the item has to be that of the stored file, not of the source photo.
        EXPECT_EQ(item->filesize, sizeOf(item->filepath));
        EXPECT_EQ(item->filepath, ATFileManagerHelper::imageDirectoryPathOfCurrentUser() + "/" + item->filename);
        EXPECT_EQ(item->filename.find('.'), 12u) << "twelve hexadecimal digits, a dot and the type";
    }
    // Finds an item by its id, so the checks below do not lean on the order. An unknown id gives a
    // null pointer, which the ASSERT catches before it is used.
    auto byId = [&](const std::string& id) {
        for (const auto& i : items)
            if (i->localIdentifier == id)
                return i;
        return ATPhotoItemPtr();
    };
    auto bigItem = byId("big.jpg"), tinyItem = byId("tiny.png");
    ASSERT_TRUE(bigItem && tinyItem);
    EXPECT_TRUE(endsWith(bigItem->filename, ".JPEG"));
    EXPECT_LE(bigItem->filesize, 150 * 1024);
    // The small copy has the same file name as the photo and differs only in its folder.
    auto small = ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() + "/" + bigItem->filename;
    EXPECT_GT(sizeOf(small), 0);
    EXPECT_LE(sizeOf(small), 150 * 1024);
    EXPECT_TRUE(endsWith(tinyItem->filename, ".PNG"));
    EXPECT_EQ(NSFileManager::defaultManager().contentsAtPath(tinyItem->filepath).value(), tiny);
    // Below 0 means that there is no such file: a picture kept as it is gets no small copy.
    EXPECT_LT(sizeOf(ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() + "/" + tinyItem->filename), 0);
    EXPECT_FALSE(opener->presentedViewController()) << "the picker closed";
}

TEST_F(ATPhotoPickerHandOffTest, FileModeHandsThePhotosOnInTheMembersNumberingWhateverFinishesFirst) {
    addPhoto("big.jpg", 1, 1200, 900, bigJpeg(1200, 900));
    addPhoto("tiny.png", 2, 4, 4, UIImagePNGRepresentation(picture(4, 4)));
    addPhoto("gone.jpg", 3);
    addPhoto("small.jpg", 4);
    auto picker = present(formConfig());
    // Looks the index up by id instead of assuming the grid's order. A lambda that returns a value
    // cannot use ASSERT, so an unknown id is recorded as a failure and index 0 returned.
    auto cellOf = [&](const std::string& id) {
        const auto all = picker->allArray();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->localIdentifier == id)
                return i;
        ADD_FAILURE() << id;
        return std::size_t(0);
    };
    // The big photo, numbered first, takes longest to compress; the deleted one is left out in its place.
    for (const char* id : {"big.jpg", "tiny.png", "gone.jpg", "small.jpg"})
        tapCell(*picker, cellOf(id));
    // Removed only now, because the photo has to be listed and numbered 3 before it disappears.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(sandbox.path("Photos/gone.jpg")).ok());
    done(*picker);
    ASSERT_EQ(recorder->files.size(), 1u);
    std::vector<std::string> handed;
    for (const auto& item : recorder->files[0])
        handed.push_back(item->localIdentifier);
    // The numbering was big 1, tiny 2, gone 3, small 4. The gap closes and the rest keep their
    // order, although the tiny picture needs no compression and the big one does.
    EXPECT_EQ(handed, (std::vector<std::string>{"big.jpg", "tiny.png", "small.jpg"}));
}

TEST_F(ATPhotoPickerHandOffTest, APictureThatCannotBeStoredIsLeftOutNeverHandedOnAsAMissingFile) {
    addPhoto("a.jpg", 1);
    addPhoto("b.jpg", 2);
    // The image folder's place is taken by a file: nothing can be written there.
    const std::string folder = ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
    // The folder has to go first, as a file cannot be written over it. Both steps are asserted: if
    // one failed, the photos could be stored and the test would prove nothing.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(folder).ok());
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(folder, std::string("not a folder")).ok());
    auto picker = present(formConfig());
    tapCell(*picker, 0);
    tapCell(*picker, 1);
    done(*picker);
    // One entry with no items: the delegate is still called when nothing could be stored, so the
    // form is not left waiting.
    ASSERT_EQ(recorder->files.size(), 1u);
    EXPECT_TRUE(recorder->files[0].empty());
}

TEST_F(ATPhotoPickerHandOffTest, AnAssetDeletedAfterTheListingIsLeftOutAndTheOthersArrive) {
    addPhoto("kept.jpg", 1);
    addPhoto("gone.jpg", 2);
    auto picker = present(formConfig());
    tapCell(*picker, 0);
    tapCell(*picker, 1);
    // The listing and the selection still name the photo; the loss shows only when its data is
    // read.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(sandbox.path("Photos/gone.jpg")).ok());
    done(*picker);
    ASSERT_EQ(recorder->files.size(), 1u);
    ASSERT_EQ(recorder->files[0].size(), 1u);
    EXPECT_EQ(recorder->files[0][0]->localIdentifier, "kept.jpg");
}

TEST_F(ATPhotoPickerHandOffTest, ReferenceModeNamesItemsAndStoresTheirThumbnails) {
    addPhoto("a.jpg", 1);
    addVideo("clip.mp4", 2, 10);
    ATPhotoPickerConfig chat;
    chat.type = 2;
    chat.setMaxNum(22);
    chat.setVideoMaxNum(9);
    chat.isSendWithoutOperation = true;
    auto picker = present(chat);
    // The photo's thumbnail handed over is the one its cell shows when it is tapped: wait until it shows one (the
    // video's bytes are no movie, so its cell never does).
    ASSERT_TRUE(turnUntil([&] {
        auto photo = cellAt(*picker, 0);
        return photo && photo->imageView()->image();
    }));
    // The video is tapped first although it is listed second, so selection order and grid order
    // give different results.
    tapCell(*picker, 1);
    tapCell(*picker, 0);
    done(*picker);
    ASSERT_EQ(recorder->references.size(), 1u);
    const auto& items = recorder->references[0];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->localIdentifier, "clip.mp4") << "selection order";
    EXPECT_TRUE(endsWith(items[0]->filename, ".mp4"));
    EXPECT_NE(items[0]->filename.find(".video_"), std::string::npos);
    // Reference mode gives the video a name but no stored file yet.
    EXPECT_TRUE(items[0]->filepath.empty());
    EXPECT_TRUE(endsWith(items[1]->filename, ".PNG"));
    EXPECT_EQ(items[1]->filesize, 0) << "without the original switch the size is not set";
    EXPECT_GT(sizeOf(ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() + "/" + items[1]->filename), 0);
    // The original switch is recorded beside the references, under the same index.
    EXPECT_FALSE(recorder->originals[0]);
}

TEST_F(ATPhotoPickerHandOffTest, EditingTheOnePhotoHandsBackTheStoredPainting) {
    addPhoto("a.jpg", 1, 80, 60);
    std::shared_ptr<UIViewController> editor;
    std::function<void(UIImagePtr)> send;
    UIImagePtr given;
    // Stands in for the editor: it keeps the picture it was given and the send callback, and
    // returns an empty controller for the picker to push. The test then decides when the painting
    // is finished.
    ATPhotoPickerServices::shared().makePaintEditor = [&](UIImagePtr image, std::function<void(UIImagePtr)> s) {
        given = image;
        send = std::move(s);
        editor = std::make_shared<UIViewController>();
        return editor;
    };
    ATPhotoPickerConfig chat;
    chat.type = 2;
    chat.isSendWithoutOperation = true;
    auto picker = present(chat);
    tapCell(*picker, 0);
    EXPECT_TRUE(picker->bottomBarView()->editBtn()->isEnabled());
    TouchDriver(window).tap(centerInWindow(*picker->bottomBarView()->editBtn()));
    wait(0.6);
    ASSERT_TRUE(given) << "the full-size picture arrives on the main queue";
    // The photo's full 80 by 60, not the size of a grid thumbnail.
    EXPECT_EQ(given->size(), CGSizeMake(80, 60));
    EXPECT_EQ(picker->navigationController()->topViewController(), editor);
    // Finishes the edit with a picture of another size, so the width of 30 below can only come
    // from the painting and not from the original.
    send(picture(30, 20));
    wait(0.6);
    ASSERT_EQ(recorder->edits.size(), 1u);
    const auto& edit = recorder->edits[0];
    EXPECT_TRUE(endsWith(edit.editName, ".PNG"));
    EXPECT_EQ(edit.editWidth, 30);
    // Compared with the file at editPath, which also proves that the painting was stored: a
    // missing file would give -1.
    EXPECT_EQ(edit.editSize, sizeOf(edit.editPath));
}

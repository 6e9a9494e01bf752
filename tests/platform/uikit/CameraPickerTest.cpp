// The folder-backed camera: shots in name order with the orientation their EXIF block records, fixOrientation's
// input; the permission state; and JPEG decoding at the smallest scale that still covers a tile.
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/drawing/ImageCodec.h"

#include "support/OrientedJpeg.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Writes three pictures out of name order, takes four shots through the delegate and compares the
// orientations. The static camera state is changed on the way, so the last lines set it again for
// whatever test runs next.
TEST(UIImagePickerController, ShotsComeInNameOrderWithTheirExifOrientation) {
    TestSandbox sandbox;
    const std::string folder = sandbox.path("Camera");
    std::filesystem::create_directories(folder);
    // The last argument is the orientation put in the file: 6 is read back as right, 3 as down,
    // and 0 as up.
    writeBytes(folder + "/b.jpg", orientedJpeg(40, 30, 6));
    // The upper-case extension counts as a picture too, while notes.txt does not, which leaves
    // three shots.
    writeBytes(folder + "/a.JPG", orientedJpeg(40, 30, 0));
    writeBytes(folder + "/c.jpeg", orientedJpeg(40, 30, 3));
    std::ofstream(folder + "/notes.txt") << "not a picture";
    UIImagePickerController::setCameraFolder(folder);
    ASSERT_EQ(UIImagePickerController::cameraShots().size(), 3u);

    // Keeps each delivered shot in order, so one pass after the loop can check them all.
    struct Recorder : UIImagePickerControllerDelegate {
        std::vector<UIImagePickerMediaInfo> shots;
        int cancels = 0;
        void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                                const UIImagePickerMediaInfo& info) override {
            shots.push_back(info);
        }
        void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancels; }
    };
    auto recorder = std::make_shared<Recorder>();
    auto camera = std::make_shared<UIImagePickerController>();
    camera->sourceType = UIImagePickerControllerSourceType::camera;
    camera->delegate = recorder;
    // One more shot than there are files: after c.jpeg the camera starts over at a.JPG, which is
    // why the expected list ends with up again. The shots are there without a turn of the run
    // loop.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(camera->takePicture());
    ASSERT_EQ(recorder->shots.size(), 4u);
    const UIImageOrientation expected[] = {UIImageOrientation::up, UIImageOrientation::right, UIImageOrientation::down,
                                           UIImageOrientation::up};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(recorder->shots[std::size_t(i)].mediaType, "public.image");
        EXPECT_EQ(recorder->shots[std::size_t(i)].originalImage->imageOrientation(), expected[i]) << i;
    }
    camera->cancel();
    EXPECT_EQ(recorder->cancels, 1);
    // A block that breaks off still gives an answer, up, and not a failure.
    EXPECT_EQ(UIImagePickerController::exifOrientation({0xFF, 0xD8, 0xFF, 0xE1, 0, 4, 'E', 'x'}),
              UIImageOrientation::up)
        << "a broken block";

    // This folder was never created, so there is no shot to take and takePicture reports false.
    UIImagePickerController::setCameraFolder(sandbox.path("empty"));
    EXPECT_FALSE(camera->takePicture());
    // The status belongs to the class and not to one picker, so it is set to authorized again
    // below.
    UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::denied);
    EXPECT_EQ(UIImagePickerController::cameraAuthorizationStatus(), AVAuthorizationStatus::denied);
    UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::authorized);
    UIImagePickerController::setCameraFolder(std::nullopt);
}

TEST(ImageCodec, AJpegIsDecodedAtTheSmallestScaleThatCoversTheTile) {
    const auto bytes = orientedJpeg(1600, 1200, 0);
    struct Case {
        // The tile to cover, where 0 by 0 asks for the full picture; width is the decoded width
        // expected for it.
        unsigned w, h;
        int width;
    };
    // The source is 1600x1200 and the widths met here are 200, 400, 800 and 1600. For 231x231,
    // 200x150 is too small and 400x300 covers it. An exact fit is enough (800x600), but 801 is one
    // too wide for 800 and needs the full size. A tile larger than the source gets the full size,
    // never an enlargement.
    for (const Case& c : {Case{0, 0, 1600},
                          {231, 231, 400},
                          {200, 100, 200},
                          {800, 600, 800},
                          {801, 10, 1600},
                          {1, 1, 200},
                          {5000, 5000, 1600}}) {
        CGImageRef image = ImageCodec::decodeJPEG(bytes, c.w, c.h);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width) << c.w << "x" << c.h;
    }
    TestSandbox sandbox;
    writeBytes(sandbox.path("tile.jpg"), bytes);
    // Decoding from a file picks the same scale as decoding from bytes; a missing file gives a
    // null image.
    EXPECT_EQ(ImageCodec::decodeFileFitting(sandbox.path("tile.jpg"), 231, 231)->width(), 400);
    EXPECT_FALSE(ImageCodec::decodeFileFitting(sandbox.path("missing.jpg"), 1, 1));
}

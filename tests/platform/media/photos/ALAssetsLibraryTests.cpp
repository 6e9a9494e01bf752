// Saving into the saved-photos album: picture bytes by their kind, a video file copied in, and what is refused.
#include "media/photos/ALAssetsLibrary.h"

#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "media/photos/PHPhotoLibrary.h"
#include "support/MainLoopWait.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

// Runs the two album writers against a library folder inside the sandbox and checks what the
// shared library then holds. Each write gets a fresh Answer, filled by the completion that into()
// builds, while the test turns the main loop until done is set. Accepted items are looked up again
// by the identifier the completion reported, so the check covers the stored result and not just
// the absence of an error.
struct Answer {
    bool done = false;
    std::string id;
    std::optional<std::string> error;
};

// The completion holds a reference, so the Answer must stay alive until it has run. It assigns the
// whole struct at once, so a waiter that sees done also sees the matching id and error.
ALAssetsLibrary::WriteCompletion into(Answer& answer) {
    return [&answer](const std::string& id, const std::optional<std::string>& error) {
        EXPECT_TRUE(RunLoop::isMainThread());
        answer = {true, id, error};
    };
}

TEST(ALAssetsLibrary, PicturesAndVideosLandInTheLibrary) {
    TestSandbox sandbox;
    auto& library = PHPhotoLibrary::sharedPhotoLibrary();
    library.setFolder(sandbox.path("Library"));
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* extension; // nullptr: refused
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, ".png"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}, ".jpg"},
        {{'G', 'I', 'F', '8', '9', 'a'}, ".gif"},
        {{}, nullptr},
        {{'<', 'h', 't', 'm', 'l', '>'}, nullptr},
        {{0xFF, 'n', 'o'}, nullptr}, // a first byte alone is no picture's signature
        {{'M', 'a', 'i', 'l'}, nullptr},
    };
    for (const auto& c : cases) {
        Answer answer;
        ALAssetsLibrary::writeImageDataToSavedPhotosAlbum(c.bytes, into(answer));
        ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return answer.done; }, 5));
        if (!c.extension) {
            EXPECT_TRUE(answer.error.has_value());
            continue;
        }
        ASSERT_FALSE(answer.error.has_value()) << *answer.error;
        // No file name is passed in, so the extension in the identifier can only come from the
        // bytes themselves.
        EXPECT_NE(answer.id.find(c.extension), std::string::npos) << answer.id;
        auto asset = library.fetchAssetWithLocalIdentifier(answer.id);
        ASSERT_TRUE(asset);
        // Compares the whole file, so a writer that re-encoded the picture would fail here even if
        // it looked the same.
        EXPECT_EQ(*NSFileManager::defaultManager().contentsAtPath(asset->path), c.bytes);
    }
    const std::string clip = sandbox.path("clip.mp4");
    // The content is plain text, so accepting this clip must not depend on its being decodable as
    // a movie.
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(clip, std::string("movie")).ok());
    // Only clip names a file written here; the other three paths must each come back with an
    // error.
    for (const std::string& path : {clip, sandbox.path("missing.mp4"), sandbox.home(), std::string()}) {
        Answer answer;
        ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(path, into(answer));
        ASSERT_TRUE(testsupport::turnMainLoopUntil([&] { return answer.done; }, 5));
        EXPECT_EQ(answer.error.has_value(), path != clip) << path;
        if (path == clip) {
            EXPECT_EQ(library.fetchAssetWithLocalIdentifier(answer.id)->mediaType, PHAssetMediaType::video);
        }
    }
    // The library is shared by the process and the sandbox is local to this test, so the folder is
    // moved off the sandbox path before the sandbox goes.
    library.setFolder("");
}

} // namespace

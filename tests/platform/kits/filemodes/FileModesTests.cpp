// Every writer of files the app keeps makes them its own: with an open umask, the image cache, the crash report, an
// HTTP download and an AAC recording come out 0600 in 0700 folders (they came out 0666 / 0777 before).
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "kits/crashreport/CrashReport.h"
#include "kits/http/HttpSession.h"
#include "media/audio/AACFileWriter.h"
#include "packages/videoplayer/VideoCacheFile.h"
#include "packages/webimage/SDImageCache.h"
#include "photo-library/PhotoLibrarySeed.h"
#include "support/ScopedUmask.h"
#include "support/TestSandbox.h"
#include "video-fixtures/VideoFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

// Each test opens the umask, lets one writer after another create files inside a TestSandbox, and
// reads the permission bits back with stat. modeOf returns 01000 when stat fails, a value outside
// the 0777 mask, so a missing file can match no expected mode. download turns the session's
// asynchronous completion into a returned path, and openToOthers applies modeOf to a whole tree.
// The umask has to be opened before the writers run: a mask of 077 would turn 0666 into 0600 and
// hide a writer that asks for too much.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

std::string download(const std::string& url, const std::string& partialPath) {
    HttpSession::TaskSpec spec;
    spec.request.url = url;
    spec.download = true;
    spec.partialPath = partialPath;
    std::optional<HttpSession::TaskResult> result;
    auto& session = HttpSession::shared();
    const auto task = session.createTask(std::move(spec), dispatch_get_main_queue(),
                                         [&](std::uint64_t, HttpSession::TaskResult r) { result = std::move(r); });
    session.resumeTask(task);
    // The completion is delivered through the main queue, so this thread has to run the main loop
    // to receive it. After 20 s without an answer the expectation fails and the returned path is
    // empty.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 20));
    return result ? result->filePath : "";
}

TEST(FileModes, FilesTheKitsWriteAreTheAppsAlone) {
    TestSandbox sandbox;
    ScopedUmask openUmask(0); // the HTTP thread may write while it is open: the files are the point of this test
    // The download and the recording below name files directly inside these two folders.
    for (const char* folder : {"tmp", "Documents"})
        ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path(folder)));

    SDImageCache cache(sandbox.path("Library/Caches/modes-images"));
    ASSERT_TRUE(cache.storeImageDataToDisk({1, 2, 3}, "http://img/a.png"));
    EXPECT_EQ(modeOf(cache.cachePathForKey("http://img/a.png")), 0600u) << "image cache file";
    EXPECT_EQ(modeOf(cache.diskCacheDirectory()), 0700u) << "image cache folder";

    CrashReport::start(std::string("1.0"));
    EXPECT_EQ(modeOf(CrashReport::sessionFilePath()), 0600u) << "crash report";
    CrashReport::resetForTesting();

    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    server.answerPath("/f.bin", {200, std::string(1000, 'x'), "application/octet-stream", {}});
    const std::string partial = sandbox.path("tmp/f.bin.part");
    // The finished download is reported at the partial path itself, so the mode checked next is
    // that of the file the session wrote.
    EXPECT_EQ(download(server.baseUrl() + "/f.bin", partial), partial);
    EXPECT_EQ(modeOf(partial), 0600u) << "HTTP download";
    server.stop();

    PcmAudio pcm;
    pcm.samples.assign(16000, 0);
    const std::string voice = sandbox.path("Documents/v.aac");
    ASSERT_TRUE(AACFileWriter::writeFile(voice, pcm));
    EXPECT_EQ(modeOf(voice), 0600u) << "AAC recording";
}

// Every entry under `folder` and the folder itself, with a wrong mode each: empty when all are 0700 / 0600.
std::vector<std::string> openToOthers(const std::string& folder) {
    std::vector<std::string> wrong;
    // The recursive iterator visits only what lies below the folder, so the folder needs its own
    // check.
    if (modeOf(folder) != 0700u)
        wrong.push_back(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Whatever is not a directory is held to 0600: a file left at 0644 is listed, and so is
        // one that stat cannot read, because modeOf then gives 01000.
        const unsigned want = entry.is_directory() ? 0700u : 0600u;
        if (modeOf(entry.path().string()) != want)
            wrong.push_back(entry.path().string());
    }
    return wrong;
}

TEST(FileModes, MoviesTheVideoCacheAndTheSeededLibraryAreTheAppsAlone) {
    TestSandbox sandbox;
    ScopedUmask openUmask(0);
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Documents")));

    VideoClipSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.seconds = 0.2;
    const std::string movie = sandbox.path("Documents/clip.mp4");
    ASSERT_TRUE(VideoFixtures::writeClip(movie, spec));
    EXPECT_EQ(modeOf(movie), 0600u) << "written movie";

    const std::string cacheFolder = sandbox.path("Library/Caches/modes-video");
    ASSERT_TRUE(VideoCacheFile::open(cacheFolder, "http://video/a.mp4"));
    // Comparing with an empty vector, instead of asking empty(), makes a failure print the
    // offending paths.
    EXPECT_EQ(openToOthers(cacheFolder), std::vector<std::string>{}) << "video cache";

    const std::string library = sandbox.path("Library/modes-photos");
    ASSERT_TRUE(PhotoLibrarySeed::write(library));
    EXPECT_EQ(openToOthers(library), std::vector<std::string>{}) << "seeded photo library";
}

} // namespace

// The on-disk layout: folder table, creation rules and received-file names.
#include "Classes/Manager/Files/ATFileManagerHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "foundation/MD5.h"
#include "foundation/Sandbox.h"
#include "support/TestSandbox.h"

namespace {

using F = ATFileManagerHelper;
namespace fs = std::filesystem;

// Runs the path helpers against a fresh sandbox and compares the text they return, and the folders
// they leave on disk, with the expected layout. signIn installs an account source that answers
// with one fixed account, and from then on the current-user calls resolve to that uid's folder. d
// builds the expected absolute path below Documents. The account source is set through a static
// call and outlives a test object, so TearDown removes it; otherwise the test that expects nobody
// signed in could see an account left by another.
class ATFileManagerHelperTest : public ::testing::Test {
protected:
    void signIn(std::int64_t uid) {
        auto a = std::make_shared<ATAccount>();
        a->uid = uid;
        // The lambda copies the shared pointer, so the account lives as long as the installed
        // source, not just until signIn returns.
        ATCurrentAccountSource::install([a] { return a; });
    }
    void TearDown() override { ATCurrentAccountSource::install(nullptr); }
    std::string d(const std::string& rel) { return sandbox.path("Documents/" + rel); }
    TestSandbox sandbox;
};

TEST_F(ATFileManagerHelperTest, FolderTable) {
    signIn(1024);
    struct Case {
        const char* name;
        std::function<std::string()> op;
        std::string expected;
        bool created;
    };
    // Each call is wrapped in a lambda so that it runs in the loop below, after signIn, and can be
    // repeated. The last column tells whether asking for the path also makes it a folder: true for
    // working folders, false for database files, deprecated folders and plain path building.
    const std::vector<Case> cases = {
        {"user folder", [] { return F::documentsDirectoryWithUid(1024); }, d("1024"), true},
        {"temp", [] { return F::tmpDirectoryPathOfCurrentUser(); }, sandbox.path("tmp/1024/tempCache"), true},
        {"images", [] { return F::imageDirectoryPathOfCurrentUser(); }, d("1024/imagecache"), true},
        {"thumbnails", [] { return F::thumbnailDirectoryPathOfCurrentUser(); }, d("1024/imagecache_Small"), true},
        {"collect", [] { return F::emojiCollectionDirectoryPathOfCurrentUser(); }, d("1024/collectImage"), true},
        {"video", [] { return F::videoDirectoryPathOfCurrentUser(); }, d("1024/VideoRecorder"), true},
        {"voice", [] { return F::voiceDirectoryPathOfCurrentUser(); }, d("1024/VoiceRecord"), true},
        {"short video", [] { return F::shortVideoListPlayCachePathOfCurrentUser(); }, d("1024/ShortVideoPlayCache"),
         true},
        {"files", [] { return F::fileDirectoryPathOfCurrentUser(); }, d("1024/downLoadFiles"), true},
        {"memo", [] { return F::memoDirectoryPathOfCurrentUser(); }, d("1024/downloadMemo"), true},
        {"code", [] { return F::codeImageDirectoryPathOfCurrentUser(); }, d("1024/codeImage"), true},
        {"archive", [] { return F::archieveDataDirectoryPathOfCurrentUser(); }, d("1024/ArchieveData"), true},
        {"heads", [] { return F::headImagesDirectoryPathOfCurrentUser(); }, d("HeadImages/1024"), true},
        {"logs", [] { return F::logRecordsDirectoryPath(); }, d("LogRecords"), true},
        {"negative uid", [] { return F::voiceDirectoryPathWithUid(-5); }, d("-5/VoiceRecord"), true},
        {"deprecated files", [] { return F::deprecatedFilesPathWithUid(1024); }, d("1024/download"), false},
        {"deprecated gifs", [] { return F::deprecatedGifsPathWithUid(1024); }, d("1024/gifCache"), false},
        {"public db", [] { return F::publicDataDBPath(); }, d("ALL_PUBLIC.db"), false},
        {"local db", [] { return F::localDBPathOfCurrentUser(); }, d("1024/ALL_DB.db"), false},
        {"launch", [] { return F::pathForLaunchLaunchAdImageCache(); }, d("LaunchAdCache/adImage.jpg"), false},
        {"documents path", [] { return F::pathForDocumentsDirectoryWithPath("x/y"); }, d("x/y"), false},
    };
    for (const auto& c : cases) {
        std::string first = c.op();
        EXPECT_EQ(first, c.expected) << c.name;
        // A file path and a path with nothing at it both count as false here, so this also checks
        // that asking for a deprecated folder does not bring it back.
        EXPECT_EQ(fs::is_directory(c.expected), c.created) << c.name;
        EXPECT_EQ(c.op(), first) << c.name; // asking twice gives the same text
    }
    // The launch row above expects false because its path ends in a file name; its parent folder
    // must exist all the same after the call.
    EXPECT_TRUE(fs::is_directory(d("LaunchAdCache")));
}

TEST_F(ATFileManagerHelperTest, NobodySignedInUsesFolderZero) {
    // No signIn here, so the current uid falls back to 0 and the folder is made under that number
    // like one for a real account.
    EXPECT_EQ(F::voiceDirectoryPathOfCurrentUser(), d("0/VoiceRecord"));
    EXPECT_TRUE(fs::is_directory(d("0/VoiceRecord")));
}

TEST_F(ATFileManagerHelperTest, ReceivedFilesGoUnderTheDigestOfTheirUrl) {
    signIn(7);
    // Both files are called report.pdf. The folder between them and downLoadFiles is the MD5 of
    // the address, so equal names from different addresses do not overwrite each other.
    std::string a = F::filePathOfCurrentUserWithFileurl("http://h/a", "report.pdf");
    std::string b = F::filePathOfCurrentUserWithFileurl("http://h/b", "report.pdf");
    EXPECT_EQ(a, d("7/downLoadFiles/" + md5Hex("http://h/a") + "/report.pdf"));
    EXPECT_NE(fs::path(a).parent_path(), fs::path(b).parent_path());
    EXPECT_TRUE(fs::is_directory(fs::path(a).parent_path()));
    // Only the address picks the folder: another file name with the same address lands beside the
    // first.
    EXPECT_EQ(fs::path(F::filePathOfCurrentUserWithFileurl("http://h/a", "other.txt")).parent_path(),
              fs::path(a).parent_path());
    // Messages not uploaded yet have no address: they get no path rather than one folder that all of them share.
    EXPECT_EQ(F::filePathOfCurrentUserWithFileurl("", "x"), "");
    // The literal text "(null)" counts as no address as well, so it is not digested into a folder
    // of its own.
    EXPECT_EQ(F::filePathOfCurrentUserWithFileurl("(null)", "x"), "");
}

TEST_F(ATFileManagerHelperTest, OutsideNamesAreReducedToABareName) {
    struct Case {
        std::string in;
        std::string out;
    };
    // What follows the last slash is kept, so "../../etc/passwd" gives "passwd" and "dir/" gives
    // nothing. "." and ".." name folders rather than files and become empty. The name with a zero
    // byte is refused whole; its length, 9, is passed explicitly because a plain literal would end
    // at that byte and test only "evil".
    const std::vector<Case> cases = {
        {"report.pdf", "report.pdf"},
        {"../../etc/passwd", "passwd"},
        {"/abs/path/name.txt", "name.txt"},
        {"dir/", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
        {"", ""},
        {std::string("evil\0.txt", 9), ""},
        {"中文名.docx", "中文名.docx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F::bareFileName(c.in), c.out) << c.in;
    // 304 bytes go in. The result must fit the usual 255-byte limit for a file name, and the cut
    // has to come out of the stem so that the extension survives.
    std::string longName = std::string(300, 'a') + ".pdf";
    std::string cut = F::bareFileName(longName);
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(cut.substr(cut.size() - 4), ".pdf");
    std::string wide;
    for (int i = 0; i < 100; ++i)
        wide += "文"; // 3 bytes each: the cut keeps whole characters
    EXPECT_EQ(F::bareFileName(wide).size() % 3, 0u);
    signIn(7);
    // The same reduction applies when a path is built: "../../../x" becomes "x" inside the digest
    // folder. A name reduced to nothing gives an empty path, not the path of the folder itself.
    EXPECT_EQ(F::filePathOfCurrentUserWithFileurl("u", "../../../x"), d("7/downLoadFiles/" + md5Hex("u") + "/x"));
    EXPECT_EQ(F::filePathOfCurrentUserWithFileurl("u", ".."), "");
    EXPECT_EQ(F::readFileOfCurrentUserAsImageWithFilename("../../secret.png"), nullptr);
}

TEST_F(ATFileManagerHelperTest, StoredPathRule) {
    // The home itself lies below a folder named Documents: only the home is taken off the front.
    const std::string home = sandbox.path("Documents/Containers/app");
    // The home is moved before the first path call, so the voice path below is built from the new
    // home.
    Sandbox::setHome(home);
    const std::string file = F::voiceDirectoryPathWithUid(1024) + "/v.wav";
    EXPECT_EQ(file, home + "/Documents/1024/VoiceRecord/v.wav");
    // The stored form is the path without its home, starting at the Documents folder inside it.
    // Cutting at the first "/Documents" instead would give
    // "/Documents/Containers/app/Documents/1024/VoiceRecord/v.wav", which could not be joined to
    // the home again.
    EXPECT_EQ(F::storedPathFromPath(file), "/Documents/1024/VoiceRecord/v.wav");
    EXPECT_EQ(F::pathFromStoredPath(F::storedPathFromPath(file)), file);
    EXPECT_EQ(F::storedPathFromPath(home + "/Documents"), "/Documents");
    // A path is shortened only when this home comes first and the whole folder name Documents
    // comes next. DocumentsX shares the letters but is another folder, so it stays as it is, and
    // so does text that is no path.
    const std::string unchanged[] = {
        "/old/home/Documents/1/a.png", // another home's file
        home + "/DocumentsX/a.png",
        home + "/Library/Caches/a.png",
        "/bundle/face.png",
        "/Documents/1/a.png", // already in the stored form
        "😀",
    };
    for (const auto& path : unchanged)
        EXPECT_EQ(F::storedPathFromPath(path), path) << path;
    // The way back adds the home only to text that starts with the folder /Documents; other text
    // passes through unchanged, which lets callers hand in values that were never shortened.
    EXPECT_EQ(F::pathFromStoredPath("/Documents/1/a.png"), home + "/Documents/1/a.png");
    EXPECT_EQ(F::pathFromStoredPath("/DocumentsX/a.png"), "/DocumentsX/a.png");
    EXPECT_EQ(F::pathFromStoredPath("😀"), "😀");
    EXPECT_FALSE(F::existsItemAtPath(""));
    EXPECT_EQ(F::readFileAtPathAsImage(""), nullptr);
}

} // namespace

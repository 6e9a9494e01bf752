// Document import: the copy's name (digest and extension, within the file-system limit), a streamed copy of a
// readable regular file within the cap, and nothing stored or called back for anything else, with the reason told.
#include "FilesFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "MainMudule/MessageModule/Files/ATDocument.h"
#include "MainMudule/MessageModule/Files/ATDocumentManager.h"
#include "foundation/Utf16.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using DocumentImport = FilesFixture;

// Checks ATDocumentManager from two sides: the static naming and import functions are called
// directly, then the picker flow is run through shared(), currentPicker() and the delegate call. A
// refusal is judged by its text and by what stays unchanged, the folder's entry count or the
// finish counter. Source files are made outside the download folder, so a new entry there can only
// come from an import. The picker tests present on the fixture's base controller and turn the main
// loop between steps, before they look at the picker or at what the finish block received.
TEST_F(DocumentImport, TheCopysNameIsADigestAndTheNamesExtensionWithinTheNameLimit) {
    // Exactly 32 lowercase hex characters; an uppercase digit fails the check too.
    auto isDigest = [](const std::string& text) {
        return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    struct Case {
        std::string name;
        std::string extension;
    } cases[] = {
        {"report.pdf", ".pdf"}, {"my.docs.zip", ".zip"}, {"notes", ".notes"}, // no dot: the whole name after a dot
        {"ends.", ""},                                                        // ends in a dot: no extension
        {"施工图.DWG", ".DWG"},
    };
    for (const auto& c : cases) {
        // The digest takes the first 32 bytes and the rest is compared whole: "report.pdf" gives
        // 36 bytes, "ends." exactly 32. At 32, substr(32) is still valid and gives an empty
        // string.
        const std::string copy = ATDocumentManager::copyNameFor(c.name, "1700000000.000001");
        EXPECT_TRUE(isDigest(copy.substr(0, 32))) << copy;
        EXPECT_EQ(copy.substr(32), c.extension) << c.name;
    }
    // The second argument must change the digest, or two picks of the same name would share one
    // copy.
    EXPECT_NE(ATDocumentManager::copyNameFor("a.pdf", "1.000001"), ATDocumentManager::copyNameFor("a.pdf", "1.000002"));
    // A 300-byte name without a dot (Chinese, three bytes a character) stays within 255 bytes, cut on a character.
    std::string longName;
    for (int i = 0; i < 100; ++i)
        longName += "图";
    // Digest and dot take 33 of the 255 bytes, which leaves 222, room for at most 74 of the 100
    // three-byte characters.
    const std::string copy = ATDocumentManager::copyNameFor(longName, "1.5");
    EXPECT_LE(copy.size(), 255u);
    EXPECT_TRUE(Utf16::isValidUtf8(copy));
}

TEST_F(DocumentImport, ARegularFileIsCopiedIntoTheDownloadFolderAndAnythingElseImportsNothing) {
    auto& fm = NSFileManager::defaultManager();
    ASSERT_TRUE(fm.createDirectoryAtPath(sandbox.path("Outside")).ok());
    const std::string pdf = sandbox.path("Outside/报价单.pdf");
    const std::string body = quicklooktest::pdf(2);
    ASSERT_TRUE(fm.createFileAtPath(pdf, body).ok());
    // The same path is imported twice on purpose: each import must get its own stored file,
    // neither replacing the other.
    auto first = ATDocumentManager::importDocumentAtPath(pdf);
    auto second = ATDocumentManager::importDocumentAtPath(pdf);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->storedPath, second->storedPath);
    EXPECT_EQ(first->fileName, "报价单.pdf");
    EXPECT_EQ(first->byteCount, std::int64_t(body.size()));
    EXPECT_EQ(contents(first->storedPath), body);
    const std::string folder = ATFileManagerHelper::fileDirectoryPathOfCurrentUser();
    // rfind at position 0 is a starts-with test. The added slash keeps out a sibling folder whose
    // name merely begins the same.
    EXPECT_EQ(first->storedPath.rfind(folder + "/", 0), 0u);
    // Taken before the refused imports, as the number the folder must still have after them.
    const std::size_t stored = fm.contentsOfDirectoryAtPath(folder).value().size();
    EXPECT_EQ(stored, 2u);

    // A plain open of a FIFO for reading blocks until a writer comes, so an import that did not
    // check the file type first could hang here.
    ASSERT_EQ(::mkfifo(sandbox.path("Outside/pipe.pdf").c_str(), 0600), 0);
    ASSERT_TRUE(fm.createFileAtPath(sandbox.path("Outside/locked.pdf"), "x").ok());
    ASSERT_EQ(::chmod(sandbox.path("Outside/locked.pdf").c_str(), 0), 0);
    FILE* huge = std::fopen(sandbox.path("Outside/huge.zip").c_str(), "w");
    ASSERT_TRUE(huge);
    // The file gets its length without its bytes being written. The off_t cast matters: 3 << 30 is
    // 3221225472, more than a 32-bit int holds.
    ASSERT_EQ(::ftruncate(fileno(huge), off_t(3) << 30), 0); // 3 GB, sparse
    std::fclose(huge);
    const std::string unreadable = ATDocumentManager::kUnreadableText;
    // Each path comes with the text it must be refused with. "Outside/." is the directory again,
    // reached by a path whose last part is only a dot.
    std::vector<std::pair<std::string, std::string>> bad = {
        {sandbox.path("Outside"), unreadable},
        {sandbox.path("Outside/pipe.pdf"), unreadable},
        {sandbox.path("Outside/huge.zip"), ATDocumentManager::kTooLargeText},
        {sandbox.path("Outside/missing.pdf"), unreadable},
        {sandbox.path("Outside/."), unreadable},
        {std::string(), unreadable},
    };
    // Root reads a file whatever its mode bits, so the locked file is a bad case only for other
    // users.
    if (::geteuid() != 0)
        bad.emplace_back(sandbox.path("Outside/locked.pdf"), unreadable);
    for (const auto& [path, text] : bad) {
        auto imported = ATDocumentManager::importDocumentAtPath(path);
        ASSERT_FALSE(imported) << path;
        EXPECT_EQ(imported.error(), text) << path;
    }
    EXPECT_EQ(fm.contentsOfDirectoryAtPath(folder).value().size(), stored) << "nothing left behind";
}

TEST_F(DocumentImport, ARefusedPickIsToldInThePresentersHudAndCallsNothing) {
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(sandbox.path("Outside")).ok());
    ASSERT_EQ(::mkfifo(sandbox.path("Outside/pipe.pdf").c_str(), 0600), 0);
    int finished = 0;
    auto& manager = ATDocumentManager::shared();
    manager.pickerICloundFile([&](const std::string&, const std::string&, std::int64_t) { ++finished; }, *base);
    settle(0.1);
    auto picker = manager.currentPicker();
    ASSERT_TRUE(picker);
    // The picker is closed by hand because the test itself makes the delegate call below, with a
    // path of its own choice, and then looks for the HUD in the view of base.
    picker->dismissViewControllerAnimated(false);
    manager.documentPickerDidPickDocumentsAtURLs(*picker, {fileURLWithPath(sandbox.path("Outside/pipe.pdf"))});
    settle(0.1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(hudText(base->view()), ATDocumentManager::kUnreadableText);
}

TEST_F(DocumentImport, APickThroughThePickerCallsTheFinishOnceAndACancelCallsNothing) {
    const std::string device =
        UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kDeviceProvider);
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(device + "/清单.txt", "水泥 5 袋").ok());
    std::vector<std::tuple<std::string, std::string, std::int64_t>> finished;
    auto finish = [&](const std::string& path, const std::string& name, std::int64_t size) {
        finished.emplace_back(path, name, size);
    };
    ATDocumentManager::shared().pickerICloundFile(finish, *base);
    settle(0.1);
    auto picker = ATDocumentManager::shared().currentPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->documentPickerMode(), UIDocumentPickerMode::open);
    EXPECT_EQ(picker->documentTypes().size(), 10u);
    // The first round ends without a pick, and the finish block handed over with it must stay
    // silent.
    picker->cancel();
    ASSERT_TRUE(settleUntil([&] { return !base->presentedViewController(); }, 5));
    settle(0.6); // the dismissal's animation runs out
    EXPECT_TRUE(finished.empty());

    ATDocumentManager::shared().pickerICloundFile(finish, *base);
    settle(0.1);
    // The manager is asked for its picker again, since the earlier variable was filled for the
    // cancelled round.
    ASSERT_TRUE(ATDocumentManager::shared().currentPicker());
    ASSERT_TRUE(ATDocumentManager::shared().currentPicker()->pickDocumentAtPath(device + "/清单.txt"));
    settle(0.3);
    // One entry, not two: the cancelled round's block must not be called along with this one.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(std::get<1>(finished[0]), "清单.txt");
    // Bytes, not characters: three Chinese characters of three bytes, two spaces and one digit
    // make 12.
    EXPECT_EQ(std::get<2>(finished[0]), 12);
    EXPECT_EQ(contents(std::get<0>(finished[0])), "水泥 5 袋");
    EXPECT_TRUE(exists(device + "/清单.txt")) << "open mode leaves the document where it is";
}

} // namespace

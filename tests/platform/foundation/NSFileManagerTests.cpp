// NSFileManager: atomic writes, folder trees, moves and copies, and the error values of each failure.
#include "foundation/NSFileManager.h"

#include "foundation/Sandbox.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Runs the shared file manager against real files in a sandbox that belongs to one test.
// Successful steps that later checks build on are asserted, so a test stops where its setup fails.
// Failures are checked through the returned error's code and path, and then by reading the disk
// again to see that nothing else changed.
class NSFileManagerTest : public ::testing::Test {
protected:
    NSFileManager& files = NSFileManager::defaultManager();
    TestSandbox sandbox;
    // Must stay below sandbox: members are initialised in order of declaration, so the sandbox is
    // in place when this path is asked for.
    std::string dir = Sandbox::documents();

    // A failed read turns into the text "<error>", so a comparison reports a plain mismatch
    // instead of touching a missing value.
    std::string read(const std::string& path) { return files.stringContentsAtPath(path).valueOr("<error>"); }
    std::vector<std::string> list(const std::string& path) {
        return files.contentsOfDirectoryAtPath(path).valueOr({"<error>"});
    }
};

TEST_F(NSFileManagerTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
    std::string path = dir + "/notes.json";
    // The first content is much longer than the second, so any part of the old file left behind
    // would show up in the read.
    ASSERT_TRUE(files.writeAtomically(path, std::string(100000, 'a')).ok());
    ASSERT_TRUE(files.writeAtomically(path, "short").ok());
    EXPECT_EQ(read(path), "short");
    // The zero bytes at the start and end show that the length comes from the vector and not from
    // a terminator.
    std::vector<uint8_t> bytes = {0, 1, 2, 0};
    ASSERT_TRUE(files.writeAtomically(path, bytes).ok());
    EXPECT_EQ(files.contentsAtPath(path).valueOr({}), bytes);
    // A temporary file left beside the target would appear in this list. The check comes before
    // "secret" is written, which would add a second name.
    EXPECT_EQ(list(dir), std::vector<std::string>{"notes.json"});

    ASSERT_TRUE(files.writeAtomically(dir + "/secret", "s", 0600).ok());
    EXPECT_EQ(files.attributesOfItemAtPath(dir + "/secret")->permissions, 0600u);
}

TEST_F(NSFileManagerTest, FailedAtomicWriteKeepsTheOldContentAndNoPartialFile) {
    // The destination is a folder that is not empty: the final rename fails after the data was written.
    std::string target = dir + "/target";
    ASSERT_TRUE(files.createDirectoryAtPath(target).ok());
    ASSERT_TRUE(files.writeAtomically(target + "/inside", "old").ok());
    auto written = files.writeAtomically(target, "new");
    ASSERT_FALSE(written.ok());
    // The error names the path the caller passed, not that of any temporary file used on the way.
    EXPECT_EQ(written.error().path, target);
    EXPECT_EQ(read(target + "/inside"), "old");
    EXPECT_EQ(list(dir), std::vector<std::string>{"target"});

    auto missingFolder = files.writeAtomically(dir + "/no/such/folder/file", "x");
    ASSERT_FALSE(missingFolder.ok());
    EXPECT_EQ(missingFolder.error().code, ENOENT);
    // A write does not create missing parent folders, not even the first one.
    EXPECT_FALSE(files.fileExistsAtPath(dir + "/no"));
}

TEST_F(NSFileManagerTest, FoldersWithParentsListAndRemove) {
    std::string deep = dir + "/a/b/c";
    // With false the missing parents are not created, so the call fails because a and b do not
    // exist yet.
    EXPECT_FALSE(files.createDirectoryAtPath(deep, false).ok());
    ASSERT_TRUE(files.createDirectoryAtPath(deep).ok());
    ASSERT_TRUE(files.createDirectoryAtPath(deep).ok()); // existing folder is fine
    EXPECT_TRUE(files.isDirectoryAtPath(deep));
    ASSERT_TRUE(files.writeAtomically(dir + "/a/z.txt", "1").ok());
    ASSERT_TRUE(files.writeAtomically(dir + "/a/B.txt", "22").ok());
    // Names are ordered by byte value, not alphabetically: "B" is 0x42, "b" is 0x62 and "z" is
    // 0x7A.
    EXPECT_EQ(list(dir + "/a"), (std::vector<std::string>{"B.txt", "b", "z.txt"}));

    // Starts as true so that the check below proves the call wrote to it.
    bool isDirectory = true;
    EXPECT_TRUE(files.fileExistsAtPath(dir + "/a/B.txt", isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_EQ(files.fileSizeAtPath(dir + "/a/B.txt").valueOr(0), 2u);
    auto attributes = files.attributesOfItemAtPath(dir + "/a");
    ASSERT_TRUE(attributes.ok());
    EXPECT_TRUE(attributes->isDirectory);
    EXPECT_GT(attributes->modificationDate, 1.6e9);

    // An existing folder is accepted, but an existing file at the path is an error.
    auto onFile = files.createDirectoryAtPath(dir + "/a/z.txt");
    EXPECT_FALSE(onFile.ok());
    ASSERT_TRUE(files.removeItemAtPath(dir + "/a").ok());
    EXPECT_FALSE(files.fileExistsAtPath(dir + "/a"));
    // Removing something that is already gone is reported, so callers that don't mind must allow
    // for ENOENT.
    auto again = files.removeItemAtPath(dir + "/a");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().code, ENOENT);
}

TEST_F(NSFileManagerTest, MoveAndCopyNeverOverwrite) {
    ASSERT_TRUE(files.createDirectoryAtPath(dir + "/src/sub").ok());
    ASSERT_TRUE(files.writeAtomically(dir + "/src/sub/f", "data").ok());
    ASSERT_TRUE(files.writeAtomically(dir + "/other", "keep").ok());

    ASSERT_TRUE(files.copyItemAtPath(dir + "/src", dir + "/copy").ok());
    EXPECT_EQ(read(dir + "/copy/sub/f"), "data");
    EXPECT_EQ(read(dir + "/src/sub/f"), "data");

    // The source is a folder and the destination a file; the move is refused with EEXIST and the
    // file keeps its content.
    auto blocked = files.moveItemAtPath(dir + "/src", dir + "/other");
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().code, EEXIST);
    EXPECT_EQ(read(dir + "/other"), "keep");
    // An existing folder as destination is refused too; the file is not placed inside it as the cp
    // command would do.
    EXPECT_EQ(files.copyItemAtPath(dir + "/other", dir + "/copy").error().code, EEXIST);

    ASSERT_TRUE(files.moveItemAtPath(dir + "/src", dir + "/moved").ok());
    EXPECT_FALSE(files.fileExistsAtPath(dir + "/src"));
    EXPECT_EQ(read(dir + "/moved/sub/f"), "data");
    // The successful move above left nothing at src, so both calls now fail on the source although
    // the destination is free.
    EXPECT_EQ(files.moveItemAtPath(dir + "/src", dir + "/x").error().code, ENOENT);
    EXPECT_EQ(files.copyItemAtPath(dir + "/src", dir + "/x").error().code, ENOENT);
}

TEST_F(NSFileManagerTest, ReadingWhatIsNotAFileIsAnError) {
    auto missing = files.contentsAtPath(dir + "/missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(missing.error().path, dir + "/missing");
    EXPECT_EQ(files.stringContentsAtPath(dir).error().code, EISDIR);
    EXPECT_FALSE(files.contentsOfDirectoryAtPath(dir + "/missing").ok());
    EXPECT_FALSE(files.fileSizeAtPath(dir + "/missing").ok());
    EXPECT_FALSE(files.fileExistsAtPath(""));
    EXPECT_FALSE(files.writeAtomically("", "x").ok());
}

} // namespace

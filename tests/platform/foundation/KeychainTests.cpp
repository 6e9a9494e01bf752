// Keychain: items surviving a relaunch, the private file's mode, failed writes undone and a damaged file.
#include "foundation/Keychain.h"

#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs the keychain against a sandboxed library folder and checks what is left on disk as well as
// what it answers. Items are addressed by a service and an account and stored together in one
// file. TestSandbox::relaunch makes the shared keychain read that file anew, so a value seen after
// it must have been saved.
class KeychainTest : public ::testing::Test {
protected:
    TestSandbox sandbox;
    Keychain& keychain = Keychain::shared();
    NSFileManager& files = NSFileManager::defaultManager();
};

TEST_F(KeychainTest, ItemsSurviveARelaunchAndAreKeptApart) {
    ASSERT_TRUE(keychain.setPassword("com.morvane.quillory", "user", "uuid-1").ok());
    // The length is given because the secret contains a zero byte; a plain literal would end at
    // "tok".
    ASSERT_TRUE(keychain.setPassword("com.morvane.quillory", "session.7", std::string("tok\0en", 6)).ok());
    ASSERT_TRUE(keychain.setPassword("other", "user", "x").ok());
    ASSERT_TRUE(keychain.setPassword("other", "user", "replaced").ok());

    TestSandbox::relaunch();
    EXPECT_EQ(keychain.password("com.morvane.quillory", "user"), "uuid-1");
    EXPECT_EQ(keychain.password("com.morvane.quillory", "session.7"), std::string("tok\0en", 6));
    EXPECT_EQ(keychain.password("other", "user"), "replaced");
    EXPECT_EQ(keychain.password("other", "nobody"), std::nullopt);

    ASSERT_TRUE(keychain.deletePassword("other", "user").ok());
    ASSERT_TRUE(keychain.deletePassword("other", "user").ok()); // already gone is fine
    // Without this second relaunch the deletion might have reached memory only.
    TestSandbox::relaunch();
    EXPECT_EQ(keychain.password("other", "user"), std::nullopt);
    EXPECT_EQ(keychain.password("com.morvane.quillory", "user"), "uuid-1");
}

TEST_F(KeychainTest, FileIsPrivateToTheOwner) {
    ASSERT_TRUE(keychain.setPassword("s", "a", "secret").ok());
    std::string path = keychain.filePath();
    EXPECT_EQ(path, Sandbox::library() + "/Keychain/keychain.json");
    EXPECT_EQ(files.attributesOfItemAtPath(path)->permissions, 0600u);
    EXPECT_EQ(files.attributesOfItemAtPath(Sandbox::library() + "/Keychain")->permissions, 0700u);

    // A file whose mode was loosened is tightened again when it is read.
    ASSERT_TRUE(files.setPermissions(path, 0644).ok());
    TestSandbox::relaunch();
    // Asking for the password makes the keychain read the file, so the mode is checked after it.
    EXPECT_EQ(keychain.password("s", "a"), "secret");
    EXPECT_EQ(files.attributesOfItemAtPath(path)->permissions, 0600u);
}

TEST_F(KeychainTest, FailedWriteChangesNothing) {
    ASSERT_TRUE(keychain.setPassword("s", "a", "old").ok());
    // A folder where the keychain file belongs makes every later write fail at its final step.
    std::string path = keychain.filePath();
    ASSERT_TRUE(files.removeItemAtPath(path).ok());
    // The folder gets a child so that it is not empty and cannot simply be replaced by the new
    // file.
    ASSERT_TRUE(files.createDirectoryAtPath(path + "/in-the-way").ok());

    auto set = keychain.setPassword("s", "a", "new-secret");
    ASSERT_FALSE(set.ok());
    EXPECT_EQ(set.error().code, KeychainError::Code::WriteFailed);
    // The message must not give away the secret that could not be saved.
    EXPECT_EQ(set.error().message.find("new-secret"), std::string::npos);
    // The file is gone by now, so this answer comes from memory, where the failed change must not
    // have stuck.
    EXPECT_EQ(keychain.password("s", "a"), "old");
    EXPECT_FALSE(keychain.setPassword("s", "b", "x").ok());
    EXPECT_EQ(keychain.password("s", "b"), std::nullopt);
    EXPECT_FALSE(keychain.deletePassword("s", "a").ok());
    EXPECT_EQ(keychain.password("s", "a"), "old");

    // The path is still blocked, yet the code is not WriteFailed: empty names are turned down
    // before that failure can occur.
    EXPECT_EQ(keychain.setPassword("", "a", "x").error().code, KeychainError::Code::InvalidArgument);
    EXPECT_EQ(keychain.setPassword("s", "", "x").error().code, KeychainError::Code::InvalidArgument);
}

TEST_F(KeychainTest, DamagedFileIsSetAsideNotLost) {
    ASSERT_TRUE(keychain.setPassword("s", "a", "secret").ok());
    std::string path = keychain.filePath();
    ASSERT_TRUE(files.writeAtomically(path, "garbage", 0600).ok());
    TestSandbox::relaunch();
    // This read after the relaunch meets the damaged file and sets it aside, so it comes before
    // the check below.
    EXPECT_EQ(keychain.password("s", "a"), std::nullopt);
    EXPECT_EQ(files.stringContentsAtPath(path + ".unreadable").valueOr(""), "garbage");
    ASSERT_TRUE(keychain.setPassword("s", "a", "new").ok());
    TestSandbox::relaunch();
    EXPECT_EQ(keychain.password("s", "a"), "new");
}

TEST_F(KeychainTest, ConcurrentWritersAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, as the loop goes on changing it while the threads run.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 10; ++i) {
                std::string account = std::to_string(t) + "." + std::to_string(i);
                // All 40 items share one file, so a writer that saved an outdated copy would drop
                // another's item. The account doubles as the secret, which exposes a mix-up.
                EXPECT_TRUE(keychain.setPassword("svc", account, account).ok());
                EXPECT_EQ(keychain.password("svc", account), account);
            }
        });
    }
    // All writers have to be done before the relaunch, and destroying a thread that was not joined
    // ends the program.
    for (auto& thread : threads)
        thread.join();
    TestSandbox::relaunch();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 10; ++i) {
            std::string account = std::to_string(t) + "." + std::to_string(i);
            EXPECT_EQ(keychain.password("svc", account), account);
        }
    }
}

} // namespace

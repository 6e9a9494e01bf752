// Sandbox: the folder tree under the home, created on first use and private to the app, and the home's sources.
#include "foundation/Sandbox.h"

#include "foundation/FileLogger.h"
#include "foundation/Keychain.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "support/ScopedUmask.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// No accessor that makes a folder may run before the check that Library is absent; building the
// array then calls all five of them.
TEST(Sandbox, FoldersLiveUnderTheHomeAndAreCreatedOnUse) {
    TestSandbox sandbox;
    auto& files = NSFileManager::defaultManager();
    EXPECT_EQ(Sandbox::home(), sandbox.home());
    EXPECT_FALSE(files.fileExistsAtPath(sandbox.path("Library")));
    std::pair<std::string, std::string> folders[] = {
        {Sandbox::documents(), "Documents"},
        {Sandbox::library(), "Library"},
        {Sandbox::preferences(), "Library/Preferences"},
        {Sandbox::caches(), "Library/Caches"},
        {Sandbox::tmp(), "tmp"},
    };
    for (const auto& [path, relative] : folders) {
        EXPECT_EQ(path, sandbox.path(relative));
        EXPECT_TRUE(files.isDirectoryAtPath(path)) << relative;
    }
}

TEST(Sandbox, FoldersAndFilesAreTheAppsAloneWhateverTheUmask) {
    // A umask of 0 takes no bits away, so 0700 and 0600 must come from the code that creates each
    // item. It is set before the sandbox is made, so that the home is created under it too.
    ScopedUmask anyone(0);
    TestSandbox sandbox;
    auto& files = NSFileManager::defaultManager();
    // A path without attributes gives 0, which matches none of the expected modes, so a file that
    // was never made fails the check.
    const auto mode = [&](const std::string& path) {
        auto attributes = files.attributesOfItemAtPath(path);
        return attributes ? attributes->permissions : 0u;
    };
    for (const std::string& folder : {Sandbox::home(), Sandbox::documents(), Sandbox::library(), Sandbox::preferences(),
                                      Sandbox::caches(), Sandbox::tmp()})
        EXPECT_EQ(mode(folder), 0700u) << folder;
    // A folder an older version left open is closed on its next use.
    ASSERT_TRUE(files.setPermissions(Sandbox::documents(), 0755).ok());
    // The documents() call inside the argument does the closing: it turns 0755 back to 0700 before
    // the mode is read.
    EXPECT_EQ(mode(Sandbox::documents()), 0700u);

    // Folders and files made through the file manager, user defaults, the keychain, log files.
    ASSERT_TRUE(files.createDirectoryAtPath(Sandbox::documents() + "/7/imagecache").ok());
    // One call made both levels, so the intermediate folder is checked as well as the last one.
    EXPECT_EQ(mode(Sandbox::documents() + "/7"), 0700u);
    EXPECT_EQ(mode(Sandbox::documents() + "/7/imagecache"), 0700u);
    ASSERT_TRUE(files.writeAtomically(Sandbox::documents() + "/7/a.txt", "chat").ok());
    EXPECT_EQ(mode(Sandbox::documents() + "/7/a.txt"), 0600u);
    NSUserDefaults::standardUserDefaults().setBool(true, "ATUserDefaultsOfPrivacyGuideAgree");
    EXPECT_EQ(mode(NSUserDefaults::standardUserDefaults().filePath()), 0600u);
    ASSERT_TRUE(Keychain::shared().setPassword("s", "a", "secret").ok());
    EXPECT_EQ(mode(Keychain::shared().filePath()), 0600u);
    const std::string logs = Sandbox::caches() + "/Logs";
    std::string log;
    {
        // The block ends this logger before the file's mode is changed and a second logger opens
        // the same folder; only the path outlives it.
        FileLogger logger(std::make_shared<LogFileManager>(logs));
        log = logger.currentLogFilePath();
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(mode(logs), 0700u);
    EXPECT_EQ(mode(log), 0600u);
    // A log file left open to others is closed when it is taken up again.
    ASSERT_TRUE(files.setPermissions(log, 0644).ok());
    FileLogger again(std::make_shared<LogFileManager>(logs));
    // The same path proves the file was reused. With a new file, the 0600 below would say nothing
    // about closing an old one.
    EXPECT_EQ(again.currentLogFilePath(), log);
    EXPECT_EQ(mode(log), 0600u);
}

TEST(Sandbox, HomeComesFromTheEnvironmentUnlessSet) {
    TestSandbox sandbox;
    uint64_t before = Sandbox::generation();
    std::string fromEnv = sandbox.path("env-home");
    const char* old = std::getenv("QUILLORY_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old serves only as
    // a null test.
    std::string saved = old ? old : "";
    ::setenv("QUILLORY_HOME", (fromEnv + "/").c_str(), 1);
    Sandbox::setHome("");
    // The variable ends in a slash and the path comes back without it.
    EXPECT_EQ(Sandbox::homePath(), fromEnv);
    EXPECT_GT(Sandbox::generation(), before);
    // The variable still holds env-home here, so this also shows that a home set explicitly wins
    // over it.
    Sandbox::setHome(sandbox.home());
    EXPECT_EQ(Sandbox::home(), sandbox.home());
    // A variable that was not set is removed again, since giving it an empty value would leave it
    // defined.
    if (old)
        ::setenv("QUILLORY_HOME", saved.c_str(), 1);
    else
        ::unsetenv("QUILLORY_HOME");
}

} // namespace

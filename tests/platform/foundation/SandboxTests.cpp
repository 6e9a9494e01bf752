// Sandbox: the folder tree under the home, created on first use, and the home's sources.
#include "foundation/Sandbox.h"

#include "foundation/NSFileManager.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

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

TEST(Sandbox, HomeComesFromTheEnvironmentUnlessSet) {
    TestSandbox sandbox;
    uint64_t before = Sandbox::generation();
    std::string fromEnv = sandbox.path("env-home");
    const char* old = std::getenv("QUILLORY_HOME");
    std::string saved = old ? old : "";
    ::setenv("QUILLORY_HOME", (fromEnv + "/").c_str(), 1);
    Sandbox::setHome("");
    EXPECT_EQ(Sandbox::homePath(), fromEnv);
    EXPECT_GT(Sandbox::generation(), before);
    Sandbox::setHome(sandbox.home());
    EXPECT_EQ(Sandbox::home(), sandbox.home());
    if (old)
        ::setenv("QUILLORY_HOME", saved.c_str(), 1);
    else
        ::unsetenv("QUILLORY_HOME");
}

} // namespace

// NSBundle: the app's information values, and resource lookup that stays inside the resource folder.
#include "foundation/NSBundle.h"

#include "foundation/NSFileManager.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks the shared main bundle twice, first with the values it normally reports and then with a
// resource folder built for the test. The bundle is one object for the process, so the second test
// switches it by setting an environment variable and calling reload(), and a scope object undoes
// both. Lookups answer with a full path or with nothing.
TEST(NSBundle, InformationValuesOfTheApp) {
    auto& bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.bundleIdentifier(), "com.morvane.quillory");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("CFBundleShortVersionString"), "1.0.0");
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("CFBundleDisplayName"), "Quillory");
    EXPECT_TRUE(bundle.stringForInfoDictionaryKey("CFBundleVersion").has_value());
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("NoSuchKey").is_null());
    EXPECT_EQ(bundle.pathForResource("Info", "json"), bundle.resourcePath() + "/Info.json");
}

// Points QUILLORY_RESOURCES at a folder of the test's own for one scope.
class ScopedResources {
public:
    explicit ScopedResources(const std::string& folder) {
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("QUILLORY_RESOURCES"))
            saved_ = old;
        ::setenv("QUILLORY_RESOURCES", folder.c_str(), 1);
        NSBundle::mainBundle().reload();
    }
    // Restores the variable before reloading, so that later tests see the bundle as it was.
    ~ScopedResources() {
        if (saved_)
            ::setenv("QUILLORY_RESOURCES", saved_->c_str(), 1);
        else
            ::unsetenv("QUILLORY_RESOURCES");
        NSBundle::mainBundle().reload();
    }

private:
    // Empty means the variable was not set at all, which is restored with unsetenv rather than by
    // setting an empty value.
    std::optional<std::string> saved_;
};

TEST(NSBundle, ResourcesComeFromTheConfiguredFolderOnly) {
    TestSandbox sandbox;
    auto& files = NSFileManager::defaultManager();
    std::string folder = sandbox.path("bundle");
    ASSERT_TRUE(files.createDirectoryAtPath(folder + "/images").ok());
    // One key holds a number where text is usual and the identifier is left out, which sets up the
    // wrong-type and fallback checks below.
    ASSERT_TRUE(files.writeAtomically(folder + "/Info.json", R"({"CFBundleShortVersionString": 2})").ok());
    ASSERT_TRUE(files.writeAtomically(folder + "/images/logo.png", "PNG").ok());
    // This file really exists, so a refused "../outside" shows that the lookup stays inside the
    // folder and not merely that nothing was found.
    ASSERT_TRUE(files.writeAtomically(sandbox.path("outside.txt"), "private").ok());

    // Declared after the sandbox and so destroyed before it: the bundle is switched back before
    // the sandbox goes.
    ScopedResources scope(folder);
    auto& bundle = NSBundle::mainBundle();
    EXPECT_EQ(bundle.resourcePath(), folder);
    EXPECT_EQ(bundle.stringForInfoDictionaryKey("CFBundleShortVersionString"), std::nullopt); // not text
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), 2);
    EXPECT_EQ(bundle.bundleIdentifier(), "com.morvane.quillory"); // missing: the app's own stays

    EXPECT_EQ(bundle.pathForResource("logo", "png", "images"), folder + "/images/logo.png");
    // A subfolder may be part of the name, and the extension may come with its dot; both spellings
    // give the same path.
    EXPECT_EQ(bundle.pathForResource("images/logo", ".png"), folder + "/images/logo.png");
    auto data = bundle.dataForResource("images/logo", "png");
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(std::string(data->begin(), data->end()), "PNG");

    // Rows are name, extension and subfolder. Besides the ways out of the folder they cover a name
    // that is a folder, a file that does not exist and an empty name.
    const char* refused[][3] = {
        {"../outside", "txt", ""}, {"outside", "txt", ".."},     {"logo", "../png", "images"}, {"/etc/passwd", "", ""},
        {"images", "", ""},        {"missing", "png", "images"}, {"", "png", "images"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(bundle.pathForResource(r[0], r[1], r[2]), std::nullopt) << r[0] << " " << r[1] << " " << r[2];
    }
    EXPECT_FALSE(bundle.dataForResource("../outside", "txt").ok());
}

} // namespace

// NSUserDefaults: typed values surviving a relaunch, registered defaults, wrong-type reads and a damaged file.
#include "foundation/NSUserDefaults.h"

#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exercises a defaults store through writes, simulated relaunches and typed reads, to pin down
// what reaches disk, what stays in memory and what a mismatched read answers. Each test gets its
// own sandbox but talks to the same process-wide store, so isolation comes from the sandbox and
// not from a new store object. The held reference stays in use across relaunches and nested
// sandboxes. Reads placed after a relaunch are the ones that prove persistence.
class NSUserDefaultsTest : public ::testing::Test {
protected:
    TestSandbox sandbox;
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
};

TEST_F(NSUserDefaultsTest, TypedValuesSurviveARelaunch) {
    defaults.setBool(true, "flag");
    // This is -(2^53 + 1), which a double cannot hold: a trip through one would give
    // -9007199254740992, so the check needs integers kept as integers.
    defaults.setInteger(-9007199254740993, "int");
    defaults.setDouble(0.1, "double");
    defaults.setString("中文", "text");
    // Text that looks like a number must come back as text; if it were stored as the number 0, the
    // string getter would read it as absent.
    defaults.setString("0", "zeroText");
    // The bytes 0 and 255 cannot pass as ordinary UTF-8 text, so this shows that data survives a
    // file named .json.
    defaults.setData({0, 255, 10}, "data");
    defaults.setObject(nlohmann::json::array({1, "a"}), "array");
    // A null nested inside a container is kept as a value, unlike a null given for the key itself,
    // which removes the key.
    defaults.setObject({{"k", {{"n", nullptr}}}}, "dict");
    EXPECT_TRUE(defaults.synchronize());

    TestSandbox::relaunch();
    EXPECT_EQ(defaults.filePath(), Sandbox::preferences() + "/" + NSBundle::mainBundle().bundleIdentifier() + ".json");
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("int"), -9007199254740993);
    EXPECT_EQ(defaults.doubleForKey("double"), 0.1);
    EXPECT_EQ(defaults.stringForKey("text"), "中文");
    EXPECT_EQ(defaults.stringForKey("zeroText"), "0");
    EXPECT_EQ(defaults.dataForKey("data"), (std::vector<uint8_t>{0, 255, 10}));
    EXPECT_EQ(defaults.arrayForKey("array"), nlohmann::json::array({1, "a"}));
    EXPECT_EQ(defaults.dictionaryForKey("dict"), (nlohmann::json{{"k", {{"n", nullptr}}}}));

    defaults.removeObjectForKey("text");
    defaults.setObject(nullptr, "flag"); // null removes
    // No synchronize call comes before this relaunch, yet both removals must hold and the
    // untouched integer must remain.
    TestSandbox::relaunch();
    EXPECT_EQ(defaults.objectForKey("text"), std::nullopt);
    EXPECT_FALSE(defaults.objectForKey("flag").has_value());
    EXPECT_EQ(defaults.integerForKey("int"), -9007199254740993);
}

TEST_F(NSUserDefaultsTest, RegisteredDefaultsAreFallbacksKeptInMemoryOnly) {
    defaults.registerDefaults({{"UserAgent", "registered"}, {"count", 3}});
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "registered");
    defaults.setString("stored", "UserAgent");
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "stored");
    // Removal takes away only the stored value, so the registered one shows through again.
    defaults.removeObjectForKey("UserAgent");
    EXPECT_EQ(defaults.stringForKey("UserAgent"), "registered");
    EXPECT_EQ(defaults.integerForKey("count"), 3);

    // Registered values do not outlive the process, so a program has to register them again at
    // every start.
    TestSandbox::relaunch();
    EXPECT_FALSE(defaults.objectForKey("UserAgent").has_value());
    EXPECT_FALSE(defaults.objectForKey("count").has_value());
}

// Which getters answer for a stored value of each type; the others read it as absent.
TEST_F(NSUserDefaultsTest, WrongTypeReadsAsAbsent) {
    defaults.setString("1", "text");
    defaults.setData({'1'}, "data");
    // Read as an integer, 2.9 is cut to 2, not rounded to 3; being non-zero, it also reads as
    // true.
    defaults.setDouble(2.9, "double");
    // Conversion goes one way: a number answers as a flag, but a stored true gives 0 and 0.0 from
    // the numeric getters.
    defaults.setBool(true, "bool");
    defaults.setObject(nlohmann::json::object(), "dict");
    struct Row {
        const char* key;
        bool isString, isData, isArray, isDict, flag;
        int64_t integer;
        double dbl;
    } rows[] = {
        {"text", true, false, false, false, false, 0, 0.0},   {"data", false, true, false, false, false, 0, 0.0},
        {"double", false, false, false, false, true, 2, 2.9}, {"bool", false, false, false, false, true, 0, 0.0},
        {"dict", false, false, false, true, false, 0, 0.0},   {"missing", false, false, false, false, false, 0, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(defaults.stringForKey(r.key).has_value(), r.isString);
        EXPECT_EQ(defaults.dataForKey(r.key).has_value(), r.isData);
        EXPECT_EQ(defaults.arrayForKey(r.key).has_value(), r.isArray);
        EXPECT_EQ(defaults.dictionaryForKey(r.key).has_value(), r.isDict);
        EXPECT_EQ(defaults.boolForKey(r.key), r.flag);
        EXPECT_EQ(defaults.integerForKey(r.key), r.integer);
        EXPECT_EQ(defaults.doubleForKey(r.key), r.dbl);
    }
}

TEST_F(NSUserDefaultsTest, DamagedFileIsSetAsideNotLost) {
    std::string path = defaults.filePath();
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(path, "{ broken").ok());
    // The relaunch makes the store load the broken text: it must start empty and keep the original
    // bytes under the ".unreadable" name.
    TestSandbox::relaunch();
    EXPECT_FALSE(defaults.objectForKey("anything").has_value());
    EXPECT_EQ(NSFileManager::defaultManager().stringContentsAtPath(path + ".unreadable").valueOr(""), "{ broken");

    // Setting the damaged file aside must leave the store able to save again under the normal
    // path.
    defaults.setInteger(5, "after");
    TestSandbox::relaunch();
    EXPECT_EQ(defaults.integerForKey("after"), 5);
}

TEST_F(NSUserDefaultsTest, ANewSandboxStartsEmpty) {
    defaults.setInteger(1, "k");
    {
        // The inner sandbox hides the outer one until the block ends; the 2 written there must not
        // replace the outer 1.
        TestSandbox other;
        EXPECT_FALSE(defaults.objectForKey("k").has_value());
        defaults.setInteger(2, "k");
    }
    EXPECT_EQ(defaults.integerForKey("k"), 1);
}

TEST_F(NSUserDefaultsTest, ConcurrentWritersAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 25; ++i) {
                std::string key = "k" + std::to_string(t) + "." + std::to_string(i);
                defaults.setInteger(i, key);
                EXPECT_EQ(defaults.integerForKey(key), i);
            }
        });
    }
    // All writers must finish before the relaunch, or the reads of the 100 distinct keys (4
    // threads by 25) could miss late writes.
    for (auto& thread : threads)
        thread.join();
    TestSandbox::relaunch();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(defaults.integerForKey("k" + std::to_string(t) + "." + std::to_string(i)), i);
    }
}

} // namespace

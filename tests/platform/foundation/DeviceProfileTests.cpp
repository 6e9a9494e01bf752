// DeviceProfile: default values, scoped overrides, and a per-vendor identifier kept per sandbox.
#include "foundation/DeviceProfile.h"

#include "support/TestSandbox.h"

#include <gtest/gtest.h>

namespace {

// An upper-case version-4 UUID text: 8-4-4-4-12 hexadecimal digits, version digit 4, variant 8, 9, A or B.
bool isUpperCaseUUID(const std::string& text) {
    // Checked first because positions 14 and 19 are read below without another bounds check. They
    // are the first digits of the third and fourth groups, right after the dashes at 13 and 18.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return text[14] == '4' && std::string("89AB").find(text[19]) != std::string::npos;
}

TEST(DeviceProfile, DefaultsAndScopedOverride) {
    EXPECT_EQ(DeviceProfile::modelIdentifier(), "iPhone12,1");
    EXPECT_EQ(DeviceProfile::systemVersion(), "14.2");
    EXPECT_EQ(DeviceProfile::idiom(), DeviceProfile::Idiom::Phone);
    {
        // An override replaces the whole profile, so it starts from the current values and changes
        // only what the test needs.
        auto values = DeviceProfile::current();
        values.modelIdentifier = "iPad4,1";
        values.idiom = DeviceProfile::Idiom::Pad;
        values.systemVersion = "11.0";
        DeviceProfile::Override guard(values);
        EXPECT_EQ(DeviceProfile::modelIdentifier(), "iPad4,1");
        EXPECT_EQ(DeviceProfile::idiom(), DeviceProfile::Idiom::Pad);
        EXPECT_EQ(DeviceProfile::systemVersion(), "11.0");
    }
    EXPECT_EQ(DeviceProfile::modelIdentifier(), "iPhone12,1");
    EXPECT_EQ(DeviceProfile::idiom(), DeviceProfile::Idiom::Phone);
}

TEST(DeviceProfile, VendorIdentifierIsMadeOnceAndKeptPerSandbox) {
    // Declared outside the block so that it outlives the first sandbox and can be compared with
    // the identifier of the second.
    std::string first;
    {
        TestSandbox sandbox;
        auto id = DeviceProfile::identifierForVendor();
        ASSERT_TRUE(id.has_value());
        EXPECT_TRUE(isUpperCaseUUID(*id)) << *id;
        EXPECT_EQ(DeviceProfile::identifierForVendor(), id);
        first = *id;

        auto values = DeviceProfile::current();
        values.identifierForVendorAvailable = false;
        {
            DeviceProfile::Override unavailable(values);
            // Unavailable wins even though an identifier has already been made in this sandbox.
            EXPECT_EQ(DeviceProfile::identifierForVendor(), std::nullopt);
        }
        values.identifierForVendorAvailable = true;
        // A fixed value takes the place of the stored one only while its guard lives.
        values.fixedIdentifierForVendor = "00000000-0000-4000-8000-000000000001";
        {
            DeviceProfile::Override fixed(values);
            EXPECT_EQ(DeviceProfile::identifierForVendor(), values.fixedIdentifierForVendor);
        }
        // Neither override may erase or overwrite the stored identifier.
        EXPECT_EQ(DeviceProfile::identifierForVendor(), first);
    }
    // Created after the first sandbox has ended, so nothing is stored here yet and a new
    // identifier must be made.
    TestSandbox fresh;
    auto second = DeviceProfile::identifierForVendor();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, first);
}

} // namespace

// The map-app hand-off: which apps are offered, the route links, and a name that tries to add parameters.
#include "LoginModule/ATControllerPushHelper.h"

#include "uikit/controllers/UIApplication.h"

#include <gtest/gtest.h>

namespace {

// Checks the map hand-off helper on three points: which apps it offers for a scripted set of
// installed URL schemes, how it converts a Baidu coordinate, and what link text it builds for an
// app name. InstalledSchemes puts its set on the shared application and empties it when the scope
// ends, so one test's schemes don't reach the next.
struct InstalledSchemes {
    explicit InstalledSchemes(std::set<std::string> schemes) {
        UIApplication::sharedApplication().setInstalledSchemes(std::move(schemes));
    }
    ~InstalledSchemes() { UIApplication::sharedApplication().setInstalledSchemes({}); }
};

} // namespace

TEST(MapHandOff, OffersAppleMapsAlwaysAndTheOthersInTableOrder) {
    {
        InstalledSchemes none({});
        EXPECT_EQ(ATControllerPushHelper::checkHasOwnApp(), (std::vector<std::string>{"苹果地图"}));
    }
    InstalledSchemes all({"qqmap", "baidumap", "iosamap"});
    EXPECT_EQ(ATControllerPushHelper::checkHasOwnApp(),
              (std::vector<std::string>{"苹果地图", "百度地图", "高德地图", "腾讯地图"}));
}

TEST(MapHandOff, ConvertsBaiduCoordinatesToTheNationalOnes) {
    auto gcj = ATControllerPushHelper::convertBD09ToGCJ02(39.915, 116.404);
    // The conversion moves this point by about 0.0064 degrees each way, over ten times the
    // tolerance, so an unconverted coordinate fails.
    EXPECT_NEAR(gcj.latitude, 39.90865, 0.0005);
    EXPECT_NEAR(gcj.longitude, 116.39750, 0.0005);
}

TEST(MapHandOff, LinksCarryTheRightCoordinateAndAnEscapedName) {
    const double lat = 39.915, lon = 116.404;
    const auto gcj = ATControllerPushHelper::convertBD09ToGCJ02(lat, lon);
    char converted[64];
    // %f prints six decimals, the precision the link has to use for the text comparison below to
    // match.
    std::snprintf(converted, sizeof converted, "%f,%f", gcj.latitude, gcj.longitude);

    auto baidu = ATControllerPushHelper::mapLinkForApp("百度地图", "建材 城", lat, lon);
    ASSERT_TRUE(baidu);
    // rfind with position 0 matches only at the very start, which makes this a prefix check.
    EXPECT_EQ(baidu->rfind("baidumap://map/direction?origin=", 0), 0u);
    // Baidu gets the input coordinate unconverted, and the separator before latlng arrives escaped
    // as %7C.
    EXPECT_NE(baidu->find("destination=name:%E5%BB%BA%E6%9D%90%20%E5%9F%8E%7Clatlng:39.915000,116.404000"),
              std::string::npos);
    auto tencent = ATControllerPushHelper::mapLinkForApp("腾讯地图", "x", lat, lon);
    ASSERT_TRUE(tencent);
    EXPECT_NE(tencent->find(std::string("tocoord=") + converted), std::string::npos) << *tencent;
    auto amap = ATControllerPushHelper::mapLinkForApp("高德地图", "x", lat, lon);
    ASSERT_TRUE(amap);
    EXPECT_NE(amap->find("&dname=x&dev=0"), std::string::npos);
    EXPECT_FALSE(ATControllerPushHelper::mapLinkForApp("别的地图", "x", lat, lon));

    // A name with delimiters stays one parameter value.
    auto hostile = ATControllerPushHelper::mapLinkForApp("腾讯地图", "a&policy=9#b?c=d", lat, lon);
    ASSERT_TRUE(hostile);
    EXPECT_NE(hostile->find("&to=a%26policy%3D9%23b%3Fc%3Dd&coord_type=2&policy=0"), std::string::npos) << *hostile;
    EXPECT_EQ(hostile->find('#'), std::string::npos);
}

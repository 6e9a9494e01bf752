// The build's pack of fixture pictures: its file form, and that what it holds is what drawing gives.
#include "fake-service/http/FakePicturePack.h"
#include "fake-service/http/FakePictures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(FakePicturePack, WrittenPacksReadBackAndDamagedOnesHoldNothing) {
    const auto path = (std::filesystem::temp_directory_path() / ("pack-test-" + std::to_string(::getpid()))).string();
    const std::map<std::string, std::string> pictures = {{R"({"text":"李"})", std::string("\x89PNG\0\1", 6)},
                                                         {"{}", ""}};
    ASSERT_TRUE(fakeservice::FakePicturePack::write(path, pictures));
    const std::string bytes = readFile(path);
    std::remove(path.c_str());

    const auto whole = fakeservice::FakePicturePack::parse(bytes);
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_TRUE(whole.find(R"({"text":"李"})"));
    EXPECT_EQ(*whole.find(R"({"text":"李"})"), std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(*whole.find("{}"), "");
    EXPECT_FALSE(whole.find("[]"));

    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 7), "QPP2" + bytes.substr(4),
                                       std::string(), bytes + std::string("\xff\xff\xff\x7f", 4)}) {
        EXPECT_EQ(fakeservice::FakePicturePack::parse(damaged).size(), 0u) << damaged.size() << " bytes";
    }
}

// A pack that no longer matches the drawing, or keys made another way than the look-up makes them, would serve
// other pictures than the service draws (or none at all).
TEST(FakePicturePack, TheBundlePackHoldsWhatDrawingGives) {
    const auto pack = fakeservice::FakePicturePack::parse(readFile(fakeservice::FakePicturePack::bundlePath()));
    ASSERT_GT(pack.size(), 10u) << "the build writes the pack into the bundle";
    const nlohmann::json entry = {{"text", "客"}, {"colour", "#2F7CF6"}, {"size", 120}};
    const std::string served = fakeservice::fakePicturePNG(entry);

    std::map<std::string, std::string> drawn;
    fakeservice::collectDrawnPictures(&drawn);
    const std::string fresh = fakeservice::fakePicturePNG(entry);
    fakeservice::collectDrawnPictures(nullptr);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(fresh, served);
    const std::string* packed = pack.find(drawn.begin()->first); // the walk-through's service avatar
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, fresh);
}

} // namespace

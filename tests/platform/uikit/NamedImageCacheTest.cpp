// Pictures by name are read and decoded once: later asks share the same image per bundle folder and screen scale,
// a stand-in is kept like a picture, and clearing the cache reads the bundle again.
#include "UikitTestSupport.h"
#include "foundation/NSBundle.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void writePicture(const std::string& path, CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, size.width, size.height));
    auto bytes = UIImagePNGRepresentation(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

TEST(NamedImageCache, LoadsOncePerFolderAndScaleUntilCleared) {
    TestSandbox sandbox;
    ScopedScreen screen{ScreenProfile{}};
    const std::string dir = sandbox.path("bundle");
    std::filesystem::create_directories(dir + "/images");
    const char* saved = std::getenv("QUILLORY_RESOURCES");
    const std::string previous = saved ? saved : "";
    setenv("QUILLORY_RESOURCES", dir.c_str(), 1);
    NSBundle::mainBundle().reload();

    writePicture(dir + "/images/badge@3x.png", {6, 3});
    writePicture(dir + "/images/badge@2x.png", {4, 2});
    auto first = UIImage::imageNamed("badge");
    EXPECT_EQ(UIImage::imageNamed("badge"), first) << "the same decoded picture is shared";
    {
        ScopedScreen twoX(ScreenProfile::phone(375, false));
        auto atTwo = UIImage::imageNamed("badge");
        EXPECT_NE(atTwo, first);
        EXPECT_EQ(atTwo->scale(), 2);
    }
    auto missing = UIImage::imageNamed("later");
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(UIImage::imageNamed("later"), missing);

    // A file that appears later is read once the cache is cleared.
    writePicture(dir + "/images/later@3x.png", {3, 3});
    EXPECT_TRUE(UIImage::imageNamed("later")->isPlaceholder());
    UIImage::clearNamedImageCache();
    EXPECT_FALSE(UIImage::imageNamed("later")->isPlaceholder());
    EXPECT_NE(UIImage::imageNamed("badge"), first);

    if (previous.empty())
        unsetenv("QUILLORY_RESOURCES");
    else
        setenv("QUILLORY_RESOURCES", previous.c_str(), 1);
    NSBundle::mainBundle().reload();
}

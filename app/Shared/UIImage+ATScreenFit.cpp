// Photo files read at screen size.
#include "Shared/UIImage+ATScreenFit.h"

#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIScreen.h"

// Converts the screen's size from points to pixels, such as 390 x 844 at scale 3 to 1170 x 2532,
// and hands those to the decoder as the size to cover.
UIImagePtr at_imageFittingScreen(const std::string& path) {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    const double scale = UIScreen::mainScreen().scale();
    CGImageRef picture =
        ImageCodec::decodeFileFitting(path, unsigned(screen.width * scale), unsigned(screen.height * scale));
    return picture ? UIImage::imageWithCGImage(picture) : nullptr;
}

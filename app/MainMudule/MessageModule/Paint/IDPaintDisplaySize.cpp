/*
 * Tries the cases in order, long picture, too wide, too tall, fits, so each branch may rely on the
 * earlier ones having failed.
 */
#include "MainMudule/MessageModule/Paint/IDPaintDisplaySize.h"

#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {
bool usable(double v) {
    return std::isfinite(v) && v > 0;
}
} // namespace

CGSize IDPaintDisplaySize(CGSize image, CGSize screen) {
    const double iw = image.width, ih = image.height, sw = screen.width, sh = screen.height;
    if (!usable(iw) || !usable(ih) || !usable(sw) || !usable(sh))
        return {0, 0};
    if (ih / iw >= 2.5 && iw >= sw / 3)
        return {sw, sw * ih / iw};
    if (iw > sw) {
        if (ih > sh && ih > iw) {
            // 800x1000 on a 400x800 screen: fitting the height gives a width of 640, still over
            // 400, so it becomes 400x500.
            const double w = iw * sh / ih;
            return w > sw ? CGSize{sw, sh * sw / w} : CGSize{w, sh};
        }
        return {sw, ih * sw / iw};
    }
    if (ih > sh)
        return {iw * sh / ih, sh};
    return {iw, ih};
}

CGSize IDPaintDisplaySizeOnMainScreen(CGSize image) {
    return IDPaintDisplaySize(image, UIScreen::mainScreen().bounds().size);
}

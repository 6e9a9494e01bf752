// Bar hairline additions.
#include "Shared/UINavigationBar+ATAdditions.h"

#include "Shared/UIImage+ATAdditions.h"

// Replaces the bar's background and shadow images together, because a navigation bar uses a custom
// shadow image only along with a custom background image.
void hideBottomHairline(UINavigationBar& bar) {
    bar.setBackgroundImage(std::make_shared<UIImage>(), UIBarMetrics::defaultMetrics);
    bar.setShadowImage(std::make_shared<UIImage>());
}

// Half a point is one pixel at scale 2. A missing colour makes the shadow image nullptr.
void setBottomHairlineColor(UINavigationBar& bar, const std::optional<UIColor>& color) {
    bar.setBackgroundImage(std::make_shared<UIImage>(), UIBarMetrics::defaultMetrics);
    bar.setShadowImage(UIImage_imageWithColor(color, {1, 0.5}));
}

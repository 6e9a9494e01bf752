// The app's three faces.
#include "Shared/UIFont+ATAdditions.h"

std::optional<UIFont> UIFont_at_regularFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Regular", size);
}
std::optional<UIFont> UIFont_at_boldFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Blod-Bold", size);
}
std::optional<UIFont> UIFont_at_lightFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Light", size);
}

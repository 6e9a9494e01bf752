// The app's three faces.
#include "Shared/UIFont+ATAdditions.h"

// Looks each face up by its font name and passes an empty optional on to the caller, except for
// the regular face, which also has a variant with a fallback.
std::optional<UIFont> UIFont_at_regularFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Regular", size);
}
UIFont UIFont_at_regularFontOrSystemOfSize(double size) {
    return UIFont_at_regularFontOfSize(size).value_or(UIFont::systemFontOfSize(size));
}
std::optional<UIFont> UIFont_at_boldFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Blod-Bold", size);
}
std::optional<UIFont> UIFont_at_lightFontOfSize(double size) {
    return UIFont::fontWithName("Morvane-Light", size);
}

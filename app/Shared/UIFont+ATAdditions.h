// The app's font family in three weights, as class-level additions to the font class (free functions named
// UIFont_<operation>). Nothing when the face is not installed; callers then keep the system font. Any thread.
#pragma once

#include "uikit/text/UIFont.h"

#include <optional>

std::optional<UIFont> UIFont_at_regularFontOfSize(double size);
std::optional<UIFont> UIFont_at_boldFontOfSize(double size);
std::optional<UIFont> UIFont_at_lightFontOfSize(double size);
// The regular face, or the system font of `size` where it is not installed.
UIFont UIFont_at_regularFontOrSystemOfSize(double size);

// The parts the brand detail's seller row, the store list's rows and the store list's bottom bar share: the store
// logo (80 × 80 at corners 8, aspect fit on the page colour, which is also its placeholder), the orange "导航"
// button and the small button of an icon over an 11 pt title.
//
// Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"

#include <memory>
#include <string>

// The picture a store logo shows until (or instead of) its own.
const UIImagePtr& ATStoreLogoPlaceholder();
// A logo view showing the placeholder.
std::shared_ptr<UIImageView> ATStoreLogoView();
// "导航" in orange 13 pt with the orange indicator; the owner wires its tap.
std::shared_ptr<UIButton> ATStoreNavigateButton();
// A text-black button of `image` and `title` (11 pt); the owner sets the image above the title.
std::shared_ptr<UIButton> ATBrandIconButton(const std::string& title, const std::string& image);

// Button additions: arranging the image left of, right of, above or below the title with a spacing (two
// families: one that also sets content insets, one that sets image and title insets only), placing the title or
// the image against an edge or a corner, and measuring a title. Instance additions take the button first.
// Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/text/NSParagraphStyle.h"

#include <optional>

// Position 0 image left, 1 image right, 2 image above, 3 image below; sets image, title and content insets from
// the current title (one line, title font) and the current image. Any other position changes nothing.
void setImagePosition(UIButton& button, int position, double spacing);
// Type 0-3 as above, from the normal-state image and title; sets image and title insets only. For types 0 and 1 a
// title label that shrinks its font to fit also gets its baselines aligned by centres.
void setImagePositionWithType(UIButton& button, int type, double spacing);
// Element 0 the title, any other the image; edge 0 top, 1 bottom, 2 left, 3 right, 4 top-left, 5 top-right,
// 6 bottom-left, any other bottom-right; `margin` from that edge.
void setEdgeInsetsWithType(UIButton& button, int type, int marginType, double margin);
// The size the text needs in the font (system 12 when none) within `size`, with `mode` when it is not word
// wrapping (the platform's 0).
CGSize sizeForText(const std::string& text, const std::optional<UIFont>& font, CGSize size, NSLineBreakMode mode);

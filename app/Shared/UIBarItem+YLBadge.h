// Badges on bar items (tab-bar and navigation-bar items): one lazily made badge per item, kept by the item and
// placed on the item's icon. Instance additions take the item first. Main thread only.
#pragma once

#include "Shared/YLBadge.h"
#include "uikit/controls/UIBarItem.h"

#include <cstddef>
#include <string>

// The item's badge, made (hidden) on first use and attached to the item's icon: added to the item's view over
// the icon's frame when the icon clips, else to the icon itself. Without an icon (or a view) it is made but not
// added to any view.
std::shared_ptr<YLBadge> yl_badge(UIBarItem& item);
void yl_showBadge(UIBarItem& item);
void yl_showBadgeNumber(UIBarItem& item, std::size_t number);
void yl_showBadgeText(UIBarItem& item, const std::string& text);
// Clears the text and hides the badge.
void yl_clearBadge(UIBarItem& item);

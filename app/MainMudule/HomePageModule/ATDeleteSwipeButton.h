// ATDeleteSwipeButtons: the row action of the user's own lists (favourite brands, browsing history): "删除" in the
// alert red, 77 points wide, revealed by a right-to-left swipe; the other way reveals nothing.
//
// Main thread only.
#pragma once

#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/NSIndexPath.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <vector>

// The buttons for a swipe in `direction` on a row of `table`. A tap, while `page` is alive, closes the swipe and
// hands `remove` the row's place when `table` still shows the row; `remove` may therefore use the page directly.
// With `page` gone the tap does nothing.
std::vector<SwipeButton> ATDeleteSwipeButtons(UIViewController& page, SwipeDirection direction,
                                              const std::shared_ptr<UITableView>& table,
                                              std::function<void(NSIndexPath)> remove);

// The delete action of the user's own lists.
#include "MainMudule/HomePageModule/ATDeleteSwipeButton.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"

// Builds the delete action for a right-to-left swipe and returns an empty list for the other
// direction. The handler holds page and table weakly, so an open swipe does not keep a closed
// screen alive.
std::vector<SwipeButton> ATDeleteSwipeButtons(UIViewController& page, SwipeDirection direction,
                                              const std::shared_ptr<UITableView>& table,
                                              std::function<void(NSIndexPath)> remove) {
    if (direction != SwipeDirection::rightToLeft)
        return {};
    std::weak_ptr<UIViewController> weakPage = strongSelf(&page);
    std::weak_ptr<UITableView> weakTable = table;
    return {SwipeButton{"删除", UIColor_redPointColor(), 77,
                        [weakPage, weakTable, remove = std::move(remove)](SwipeTableCell& cell) {
                            auto self = weakPage.lock();
                            if (!self)
                                return true;
                            cell.hideSwipe(true);
                            // The row's place is looked up at tap time, not when the buttons are
                            // made, because earlier deletions may have shifted it.
                            if (auto list = weakTable.lock())
                                if (auto path = list->indexPathForCell(cell))
                                    remove(*path);
                            return true;
                        }}};
}

// The list that scrolls while it is dragged.
#include "WorkTasks/Location/ATMapGestureTableView.h"

#include "uikit/views/UIPanGestureRecognizer.h"

namespace {
// Answers yes for every pair of recognisers and holds no state, so one object can serve several
// pans.
struct Together : UIGestureRecognizerDelegate {
    std::optional<bool> shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
        return true;
    }
};
} // namespace

std::shared_ptr<ATMapGestureTableView> ATMapGestureTableView::create(CGRect frame) {
    auto table = std::make_shared<ATMapGestureTableView>(frame, UITableViewStyle::plain);
    // Only create() fills together_. A table built straight from the inherited constructor has a
    // null togetherDelegate() and keeps the plain pan behaviour.
    table->together_ = std::make_shared<Together>();
    table->panGestureRecognizer()->delegate = table->together_;
    return table;
}

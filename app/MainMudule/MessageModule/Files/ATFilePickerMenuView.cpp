// The file picker's source menu.
#include "MainMudule/MessageModule/Files/ATFilePickerMenuView.h"

#include "MainMudule/MessageModule/Files/ATFilePickerMenuCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Builds a drop-down that waits, hidden, with its list parked above its own top edge, and slides
// the list in and out while the background fades. showListView and hideListView do nothing but
// move the list and change visibility. Taps go out through the two handlers, so the owner decides
// whether a tap closes the menu. Setup follows construction because the weak and strong references
// it takes to the view need a shared owner, which a constructor does not have yet.
std::shared_ptr<ATFilePickerMenuView> ATFilePickerMenuView::create(CGRect frame) {
    auto view = std::make_shared<ATFilePickerMenuView>(frame);
    view->setupViews();
    return view;
}

ATFilePickerMenuView::ATFilePickerMenuView(CGRect frame) : UIView(frame) {
    setHidden(true);
}

void ATFilePickerMenuView::setupViews() {
    const CGRect b = bounds();
    auto weak = weakSelf(this);
    backgroundView = UIView::create(b);
    backgroundView->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    backgroundView->setAlpha(0);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        auto self = weak.lock();
        if (self && self->clickHideHandler)
            self->clickHideHandler();
    });
    backgroundView->addGestureRecognizer(tap);
    addSubview(backgroundView);

    // The closed position is y = -92, two rows of 46 above the view's top edge; hideListView
    // returns the list to the same place.
    listTableView = UITableView::create(CGRectMake(0, -2 * kRowHeight, b.size.width, 2 * kRowHeight));
    listTableView->setBackgroundColor(UIColor_chatTopBackgroundColor());
    listTableView->separatorColor = UIColor_tableViewSeparatorColor();
    listTableView->separatorInset = UIEdgeInsets{0, 56, 0, 0};
    listTableView->setScrollEnabled(false);
    listTableView->registerCell(ATFilePickerMenuCell::kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<ATFilePickerMenuCell>(); });
    listTableView->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    listTableView->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    // The two bottom corners are rounded.
    CGPath corners;
    // The path is in the list's own coordinates, starting at 0, 0, so the mask travels with the
    // list as it slides. Its size is fixed here, so a later change of width would need a new path.
    corners.addRoundedRect(CGRectMake(0, 0, b.size.width, 2 * kRowHeight), 0, 0, 5, 5);
    auto mask = std::make_shared<CAShapeLayer>();
    mask->setPath(corners);
    listTableView->layer().setMask(mask);
    addSubview(listTableView);
}

void ATFilePickerMenuView::showListView(bool animated) {
    // The view has to be visible before the animation starts, or the slide would not be seen.
    setHidden(false);
    auto weak = weakSelf(this);
    UIView::animateWithDuration(animated ? 0.25 : 0, [weak] {
        if (auto self = weak.lock()) {
            CGRect f = self->listTableView->frame();
            f.origin.y = 0;
            self->listTableView->setFrame(f);
            self->backgroundView->setAlpha(1);
        }
    });
}

// Slides the list back to -92 and fades the background, then hides the view in the completion.
// Hiding it up front would cut the animation off.
void ATFilePickerMenuView::hideListView(bool animated) {
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        animated ? 0.25 : 0,
        [weak] {
            if (auto self = weak.lock()) {
                CGRect f = self->listTableView->frame();
                f.origin.y = -2 * kRowHeight;
                self->listTableView->setFrame(f);
                self->backgroundView->setAlpha(0);
            }
        },
        [weak](bool) {
            // A menu opened again meanwhile stays.
            if (auto self = weak.lock(); self && self->listTableView->frame().origin.y < 0)
                self->setHidden(true);
        });
}

std::shared_ptr<UITableViewCell> ATFilePickerMenuView::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::static_pointer_cast<ATFilePickerMenuCell>(
        table.dequeueReusableCellWithIdentifier(ATFilePickerMenuCell::kReuseIdentifier, path));
    cell->configCellWithIndex(path.row);
    return cell;
}

void ATFilePickerMenuView::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (clickMenuWithIndex)
        clickMenuWithIndex(path.row);
}

// A gallery tab: pages of pictures in a two-column waterfall.
#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoController.h"

#include "MainMudule/HomePageModule/ATBrandDetailSubPhotoCell.h"
#include "MainMudule/HomePageModule/ATBrandListControllerBase.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

// Runs one gallery tab: viewDidLoad builds the grid and its waterfall layout, then a paged list
// that fetches the pictures. The list reports changes through didChange, which reloads the grid;
// the grid then asks this controller for counts, cells and heights, all answered from dataList().
// Brand and type are read once, while the view loads, so both must be set before anything touches
// view(). Scroll events go back to the list and on to the enclosing pager.
void ATBrandDetailSubPhotoController::viewDidLoad() {
    UIViewController::viewDidLoad();
    UIView& root = *view();
    root.setBackgroundColor(UIColor::whiteColor());
    if (root.bounds().size.width < 1) {
        // Not laid out yet: the empty states need a size to centre in.
        const CGSize screen = UIScreen::mainScreen().bounds().size;
        // On a 390 × 844 screen with a home indicator inset this gives 390 × (844 − 44 − 88) = 390
        // × 712. viewDidLayoutSubviews later fits the grid to the real bounds.
        root.setFrame(CGRectMake(0, 0, screen.width, screen.height - 44 - (ATHasHomeIndicatorInset() ? 88 : 64)));
    }
    layout_ = std::make_shared<WaterfallLayout>();
    layout_->columnCount = 2;
    layout_->columnSpacing = 9;
    layout_->rowSpacing = 9;
    layout_->sectionInset = UIEdgeInsetsMake(10, 16, 24, 16);
    layout_->delegate = std::shared_ptr<WaterfallLayoutDelegate>(strongSelf(this));
    collection_ = UICollectionView::create(root.bounds(), layout_);
    collection_->setBackgroundColor(UIColor::whiteColor());
    collection_->registerCell("cellId",
                              [](const std::string& id) { return std::make_shared<ATBrandDetailSubPhotoCell>(id); });
    collection_->dataSource = std::shared_ptr<UICollectionViewDataSource>(strongSelf(this));
    collection_->setDelegate(std::shared_ptr<UICollectionViewDelegateFlowLayout>(strongSelf(this)));
    root.addSubview(collection_);

    list_ =
        std::make_shared<ATPagedList<ATBrandDetailSubPhotoItem>>("qly.brand.getBrandMaterial", at_catalogueSender());
    list_->setParameter("brand_id", brandId_);
    list_->setParameter("type", std::to_string(type_));
    list_->emptyPlaceholder = {1, std::string("暂无数据"), true};
    list_->bind(collection_, view());
    std::weak_ptr<ATBrandDetailSubPhotoController> weak = strongSelf(this);
    // The list is owned by this controller and keeps this closure, so capturing a strong pointer
    // would form a cycle and neither would be freed.
    list_->didChange = [weak] {
        if (auto self = weak.lock())
            self->collection_->reloadData();
    };
    // Comes last: the parameters, the bound views and didChange have to be in place before the
    // first request goes out.
    list_->loadFirstPage();
}

void ATBrandDetailSubPhotoController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    collection_->setFrame(view()->bounds());
}

const std::vector<std::shared_ptr<ATBrandDetailSubPhotoItem>>& ATBrandDetailSubPhotoController::dataList() const {
    // Returned by reference while list_ does not exist yet, so it has to outlive the call; a local
    // vector would leave the caller with a dangling reference.
    static const std::vector<std::shared_ptr<ATBrandDetailSubPhotoItem>> none;
    return list_ ? list_->dataList() : none;
}

std::shared_ptr<UIScrollView> ATBrandDetailSubPhotoController::listScrollView() {
    // Asking for the view loads it, and viewDidLoad creates the grid. Without this call a pager
    // asking early would get a null scroll view.
    view();
    return collection_;
}

long ATBrandDetailSubPhotoController::numberOfItemsInSection(UICollectionView&, long) {
    return long(dataList().size());
}

std::shared_ptr<UICollectionViewCell> ATBrandDetailSubPhotoController::cellForItemAtIndexPath(UICollectionView& view,
                                                                                              NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATBrandDetailSubPhotoCell>(
        view.dequeueReusableCellWithReuseIdentifier("cellId", path));
    const auto& rows = dataList();
    if (cell && path.row >= 0 && path.row < long(rows.size()))
        cell->configUrl(*rows[std::size_t(path.row)]);
    return cell;
}

double ATBrandDetailSubPhotoController::heightForItemAtIndexPath(WaterfallLayout&, NSIndexPath, double) {
    // The two side insets of 16 make up the 32: a screen 390 wide gives (390 − 32 − 10) / 2 = 174.
    // The width passed in is ignored, so the tiles all have one height.
    return (UIScreen::mainScreen().bounds().size.width - 32 - 10) / 2;
}

void ATBrandDetailSubPhotoController::scrollViewDidScroll(UIScrollView& scroll) {
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (scrollCallback)
        scrollCallback(scroll);
}

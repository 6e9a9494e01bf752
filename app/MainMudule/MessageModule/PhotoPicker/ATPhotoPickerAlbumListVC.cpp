// The picker's album list.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerAlbumListVC.h"

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/text/UIFont.h"

// Fills the album table, loads a cover for each visible row and reports the album chosen.
// viewDidLoad takes the manager's album list once into albumItemArray_, which the row count, the
// cells and the selection then read, so setManager has to come before the view loads. Each cell
// starts its own cover request and remembers the ID; reuse, scrolling off screen and destruction
// cancel it through cancelRequest. Selecting a row tells the delegate and then pops one screen,
// whereas cancel leaves the picker as a whole.
ATPhotoPickerAlbumListCell::ATPhotoPickerAlbumListCell()
    : UITableViewCell(UITableViewCellStyle::defaultStyle, kReuseIdentifier) {
    thumbView_ = std::make_shared<UIImageView>(CGRectZero);
    thumbView_->setContentMode(UIViewContentMode::scaleAspectFill);
    thumbView_->setClipsToBounds(true);
    contentView()->addSubview(thumbView_);
    indicatorView_ = std::make_shared<UIImageView>(CGRectZero);
    indicatorView_->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    contentView()->addSubview(indicatorView_);
    titleLabel_ = std::make_shared<UILabel>(CGRectZero);
    titleLabel_->setTextColor(UIColor::blackColor());
    titleLabel_->setFont(UIFont::systemFontOfSize(17));
    contentView()->addSubview(titleLabel_);
}

ATPhotoPickerAlbumListCell::~ATPhotoPickerAlbumListCell() {
    cancelRequest();
}

void ATPhotoPickerAlbumListCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    CGRect b = contentView()->bounds();
    thumbView_->setFrame(CGRectMake(16, (b.size.height - 64) / 2, 64, 64));
    indicatorView_->setFrame(CGRectMake(b.size.width - 15 - 8, (b.size.height - 14) / 2, 8, 14));
    // The title starts at 100, the same value as the table's left separator inset, so the lines
    // begin under the text. In a content view 375 wide the title gets 375 - 15 - 8 - 10 - 100 =
    // 242, ending 10 before the indicator.
    double left = 16 + 64 + 20;
    titleLabel_->setFrame(CGRectMake(left, (b.size.height - 30) / 2, b.size.width - 15 - 8 - 10 - left, 30));
}

void ATPhotoPickerAlbumListCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    cancelRequest();
}

void ATPhotoPickerAlbumListCell::configAlbumListCell(const ATAlbumItemPtr& album) {
    if (!album)
        return;
    item_ = album;
    // The newest choice of cover is stored in the shared album record, so later cells for the same
    // album skip the lookup. It has to be set before the request, which gives up on an album
    // without an asset.
    if (!album->asset)
        album->asset = album->result.lastObject();
    auto weak = weakSelf(this);
    requestID_ = ATPhotoPickerHelper::getPhotoWithAlbum(album, CGSizeMake(128, 128), [weak, album](UIImagePtr image) {
        auto self = weak.lock();
        // The answer may come after the cell has been given another album. Comparing with item_
        // drops a late cover for album A once the row shows B, and the weak reference lets the
        // cell die while the request is open.
        if (self && self->item_ == album)
            self->thumbView_->setImage(image);
    });
    titleLabel_->setText(album->albumName + "(" + std::to_string(album->result.count()) + ")");
}

void ATPhotoPickerAlbumListCell::cancelRequest() {
    // 0 means that no request was made or that the helper had nothing to ask for, so there is
    // nothing to cancel.
    if (requestID_ != 0) {
        PHImageManager::defaultManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
}

void ATPhotoPickerAlbumListVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("相册");
    view()->setBackgroundColor(UIColor::whiteColor());
    auto weak = weakSelf(this);
    navigationItem().setRightBarButtonItem(
        BarButtonFactory::itemWithTitle("取消", UIFont::systemFontOfSize(17), UIColor_buttonNormalBackgroundColor(),
                                        UIColor_buttonHighlightedBackgroundColor(), UIEdgeInsets{0, -4, 0, 0}, [weak] {
                                            if (auto self = weak.lock())
                                                self->cancel();
                                        }));
    tableView_ = UITableView::create(view()->bounds());
    tableView_->separatorColor = UIColor_tableViewSeparatorColor();
    tableView_->separatorInset = UIEdgeInsets{0, 100, 0, 0};
    tableView_->setTableFooterView(UIView::create(CGRectZero));
    // Registered before reloadData, because cellForRowAtIndexPath dequeues by this identifier and
    // casts the result to this cell type without a check.
    tableView_->registerCell(ATPhotoPickerAlbumListCell::kReuseIdentifier,
                             [](const std::string&) { return std::make_shared<ATPhotoPickerAlbumListCell>(); });
    auto self = strongSelf(this);
    tableView_->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    // Without a manager the list stays empty and the table shows no rows.
    if (manager_)
        albumItemArray_ = manager_->albums();
    tableView_->reloadData();
}

void ATPhotoPickerAlbumListVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    tableView_->setFrame(view()->bounds());
}

std::shared_ptr<UITableViewCell> ATPhotoPickerAlbumListVC::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::static_pointer_cast<ATPhotoPickerAlbumListCell>(
        table.dequeueReusableCellWithIdentifier(ATPhotoPickerAlbumListCell::kReuseIdentifier, path));
    if (std::size_t(path.row) < albumItemArray_.size())
        cell->configAlbumListCell(albumItemArray_[std::size_t(path.row)]);
    return cell;
}

void ATPhotoPickerAlbumListVC::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // Holds the controller until the method returns, since the delegate or the pop may release its
    // last other owner.
    auto keep = strongSelf(this);
    if (std::size_t(path.row) < albumItemArray_.size())
        if (auto d = delegate.lock())
            d->didAlbumListSelectAlbum(albumItemArray_[std::size_t(path.row)]);
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void ATPhotoPickerAlbumListVC::didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    if (auto* album = dynamic_cast<ATPhotoPickerAlbumListCell*>(&cell))
        album->cancelRequest();
}

void ATPhotoPickerAlbumListVC::cancel() {
    auto* nav = navigationController();
    if (!nav)
        return;
    if (isPush) {
        // When pushed, the picker's grid lies just below this screen and has to go too. With a
        // stack of [chat, grid, albums] the target is index 3 - 3 = 0, the chat; a shorter stack
        // falls back to its root.
        const auto& stack = nav->viewControllers();
        if (stack.size() >= 3)
            (void)nav->popToViewController(stack[stack.size() - 3], true);
        else
            (void)nav->popToRootViewControllerAnimated(true);
        return;
    }
    nav->dismissViewControllerAnimated(true);
}

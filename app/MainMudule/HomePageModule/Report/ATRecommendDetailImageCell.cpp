// The report picture tile.
#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Dispatch.h"
#include "foundation/NSCache.h"
#include "packages/webimage/SDImageCache.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <filesystem>

namespace {

// The tiles' decoding queue: several photos decode at once, off the main thread.
const dispatch_queue_t& tileQueue() {
    static const dispatch_queue_t queue =
        dispatch_queue_create("com.quillory.report.voucherTiles", DISPATCH_QUEUE_CONCURRENT);
    return queue;
}

// Decoded tiles by file, file state and pixel side, so a reloaded list shows its photos without decoding them again
// (main thread only). A rewritten file has another key.
NSCache<std::string, UIImagePtr>& tileCache() {
    static NSCache<std::string, UIImagePtr> cache(16ull * 1024 * 1024);
    return cache;
}

// The separators keep neighbouring numbers apart, so 12 and 3 cannot read like 1 and 23. The
// error_code overloads do not throw: for a missing file both values become 0 and the key is still
// usable.
std::string tileKey(const std::string& path, unsigned side) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto written = std::filesystem::last_write_time(path, ec).time_since_epoch().count();
    return path + "|" + std::to_string(ec ? 0 : size) + "|" + std::to_string(ec ? 0 : written) + "|" +
           std::to_string(side);
}

} // namespace

ATRecommendDetailImageCell::ATRecommendDetailImageCell(const std::string& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    imageView_ = UIImageView::create(nullptr);
    imageView_->setContentMode(UIViewContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->layer().setCornerRadius(6);
    deleteBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    deleteBtn_->setImage(UIImage::imageNamed("icon_delete_pictures_normal"), UIControlStateNormal);
    indicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
    // Because of this, stopAnimating alone also hides the spinner, and no other method has to set
    // its hidden state.
    indicatorView_->hidesWhenStopped = true;
    reqLabel_ = UILabel::create();
    reqLabel_->setText("点击重新加载");
    reqLabel_->setFont(UIFont::systemFontOfSize(12));
    reqLabel_->setTextColor(UIColor_textDarkGrayColor());
    reqLabel_->setTextAlignment(NSTextAlignment::center);
    reqLabel_->setHidden(true);
    // Labels ignore touches by default, so the tap recogniser added in create would not fire
    // without this.
    reqLabel_->setUserInteractionEnabled(true);
    // Later views lie on top. In a 78-point tile the retry label covers y 14 to 64 and the delete
    // button 0 to 17, so the button has to come last to get the touches where they overlap.
    for (const std::shared_ptr<UIView>& v :
         std::initializer_list<std::shared_ptr<UIView>>{imageView_, indicatorView_, reqLabel_, deleteBtn_})
        contentView()->addSubview(v);
}

std::shared_ptr<ATRecommendDetailImageCell> ATRecommendDetailImageCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ATRecommendDetailImageCell>(reuseIdentifier);
    // Both handlers are kept by views the cell owns; a strong capture would keep the cell alive
    // through its own subviews.
    std::weak_ptr<ATRecommendDetailImageCell> weak = cell;
    cell->deleteBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->clickDeleteBtn();
        },
        UIControlEventTouchUpInside);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(cell, [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapReqLabel();
    });
    cell->reqLabel_->addGestureRecognizer(tap);
    return cell;
}

// The placeholder is tested first, then a remote address, then the local file, so a record with
// both fileUrl and filepath loads remotely. A null record only hides the delete button and leaves
// the picture as it is.
void ATRecommendDetailImageCell::configImageItem(const std::shared_ptr<ATRecommendDetailImageItem>& record,
                                                 bool hideDelete) {
    // Set before any loading, since loadLocal and loadRemote read the record from here and their
    // completions compare against it.
    item = record;
    deleteBtn_->setHidden(hideDelete || !record || record->isDefalut);
    if (!record)
        return;
    if (record->isDefalut) {
        // A remote load still running for the previous record could otherwise replace the add
        // picture when it ends.
        sd_cancelCurrentImageLoad(imageView_);
        imageView_->setImage(UIImage::imageNamed("icon_add_pictures_normal"));
        indicatorView_->stopAnimating();
        reqLabel_->setHidden(true);
        return;
    }
    if (!record->fileUrl.empty()) {
        loadRemote();
        return;
    }
    // The spinner and the retry label serve remote loads only, so a tile that last showed a remote
    // record has to drop both.
    indicatorView_->stopAnimating();
    reqLabel_->setHidden(true);
    sd_cancelCurrentImageLoad(imageView_);
    loadLocal();
}

// Takes the tile from the cache, or else decodes on tileQueue and returns to the main queue to
// store and show it.
void ATRecommendDetailImageCell::loadLocal() {
    // The closures hold this strong copy until the decode ends, so the record's address cannot be
    // reused and the pointer comparison below stays reliable.
    const auto record = item;
    // The floor of 78 covers a cell that has no size yet. At scale 3 it gives 234 pixels; a
    // 100-point tile at scale 2 gives 200.
    const unsigned side = unsigned(std::max(bounds().size.width, 78.0) * UIScreen::mainScreen().scale());
    const std::string key = tileKey(record->filepath, side);
    if (auto cached = tileCache().objectForKey(key)) {
        imageView_->setImage(*cached);
        return;
    }
    // Clears a recycled tile, which would otherwise show the previous photo until the decode ends.
    imageView_->setImage(nullptr);
    std::weak_ptr<ATRecommendDetailImageCell> weak =
        std::static_pointer_cast<ATRecommendDetailImageCell>(shared_from_this());
    // The path is copied here on the main thread, so the worker does not read the record's fields.
    dispatch_async(tileQueue(), [weak, record, path = record->filepath, key, side] {
        CGImageRef picture = ImageCodec::decodeFileFitting(path, side, side);
        UIImagePtr tile = picture ? UIImage::imageWithCGImage(picture) : nullptr;
        dispatch_async(dispatch_get_main_queue(), [weak, record, key, tile] {
            // Stored before the cell is checked: a tile that has scrolled away or changed its
            // record still leaves its work for the next request. A failed decode is not stored, so
            // a later configuration tries again.
            if (tile)
                tileCache().setObject(key, tile, SDImageCache::costForImage(*tile));
            auto self = weak.lock();
            if (self && self->item == record)
                self->imageView_->setImage(tile);
        });
    });
}

void ATRecommendDetailImageCell::loadRemote() {
    // Spinner and label are set before the request, so a completion that comes at once has the
    // last word.
    indicatorView_->startAnimating();
    reqLabel_->setHidden(true);
    std::weak_ptr<ATRecommendDetailImageCell> weak =
        std::static_pointer_cast<ATRecommendDetailImageCell>(shared_from_this());
    const std::string url = item ? item->fileUrl : std::string();
    sd_setImageWithURL(
        imageView_, url, UIImage_imageWithColor(UIColor_commonBackgroundColor()),
        [weak, url](UIImagePtr, const std::optional<SDWebImageError>& error, SDImageCacheType, const std::string&) {
            auto self = weak.lock();
            // The cell may have been given another record meanwhile; a late answer for the old
            // address must not stop the new load's spinner.
            if (!self || !self->item || self->item->fileUrl != url)
                return;
            self->indicatorView_->stopAnimating();
            self->reqLabel_->setHidden(!error.has_value());
        });
}

void ATRecommendDetailImageCell::tapReqLabel() {
    // The record may have changed since the label appeared, so only one with a remote address is
    // loaded again.
    if (item && !item->fileUrl.empty())
        loadRemote();
}

void ATRecommendDetailImageCell::clickDeleteBtn() {
    imageView_->setImage(nullptr);
    sd_cancelCurrentImageLoad(imageView_);
    // The block comes last, after the tile is cleared, and gets the record; taking it out of any
    // list is left to the block.
    if (clickDeleteBlock)
        clickDeleteBlock(item);
}

// The retry label is not reset here; configImageItem hides it on each path that has a record.
void ATRecommendDetailImageCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    imageView_->setImage(nullptr);
    sd_cancelCurrentImageLoad(imageView_);
    indicatorView_->stopAnimating();
}

void ATRecommendDetailImageCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    imageView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    deleteBtn_->setFrame(CGRectMake(size.width - 17, 0, 17, 17));
    indicatorView_->setFrame(CGRectMake((size.width - 20) / 2, (size.height - 20) / 2, 20, 20));
    reqLabel_->setFrame(CGRectMake(0, (size.height - 50) / 2, size.width, 50));
}

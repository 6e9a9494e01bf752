// ATRecommendDetailImageCell: the square tile of one report picture: the add picture for the placeholder, a local
// photo drawn from its file, or a remote picture through the image cache (a spinner while it loads, "点击重新加载"
// after a failed load, which loads again when tapped). The delete button (top right) shows unless hidden by the
// owner or the record is the placeholder; it clears the tile and hands the record to clickDeleteBlock. A reused
// tile cancels its running load first.
//
// Local photos are decoded at the tile's size (ImageCodec::decodeFileFitting), never at full size, on a concurrent
// queue of their own, so ten photos decode side by side and the main thread never waits for one; the tile shows its
// photo when it is ready (only while it still shows that record) and keeps it in a small cache of decoded tiles,
// which a reloaded list reads at once. Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UICollectionViewCell.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <functional>
#include <memory>

class ATRecommendDetailImageCell : public UICollectionViewCell {
public:
    explicit ATRecommendDetailImageCell(const std::string& reuseIdentifier);
    static std::shared_ptr<ATRecommendDetailImageCell> create(const std::string& reuseIdentifier);
    const char* className() const override { return "ATRecommendDetailImageCell"; }

    std::shared_ptr<ATRecommendDetailImageItem> item;
    std::function<void(const std::shared_ptr<ATRecommendDetailImageItem>&)> clickDeleteBlock;
    void configImageItem(const std::shared_ptr<ATRecommendDetailImageItem>& record, bool hideDelete);
    void clickDeleteBtn();
    void tapReqLabel();
    void prepareForReuse() override;
    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIButton>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }
    const std::shared_ptr<UILabel>& reqLabel() const { return reqLabel_; }

private:
    void loadRemote();
    void loadLocal();
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIButton> deleteBtn_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
    std::shared_ptr<UILabel> reqLabel_;
};

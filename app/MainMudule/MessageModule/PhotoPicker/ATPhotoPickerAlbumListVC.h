// ATPhotoPickerAlbumListVC: the album list the picker pushes ("相册"): one row per album of the run's model with
// its cover, name and count; choosing a row hands the album back and returns to the picker, "取消" leaves the
// picker altogether. The rows are the model's albums when the screen loads (the model publishes a complete list
// on the main thread). ATPhotoPickerAlbumListCell shows one album and cancels its cover request when reused.
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class ATPhotoPickerManager;

class ATPhotoPickerAlbumListDelegate {
public:
    virtual ~ATPhotoPickerAlbumListDelegate() = default;
    virtual void didAlbumListSelectAlbum(const ATAlbumItemPtr& album) = 0;
};

class ATPhotoPickerAlbumListCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ATPhotoPickerAlbumListCell";
    ATPhotoPickerAlbumListCell();
    ~ATPhotoPickerAlbumListCell() override;
    const char* className() const override { return "ATPhotoPickerAlbumListCell"; }

    void configAlbumListCell(const ATAlbumItemPtr& album);
    void cancelRequest();
    PHImageRequestID requestID() const { return requestID_; }
    const std::shared_ptr<UIImageView>& thumbView() const { return thumbView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const ATAlbumItemPtr& item() const { return item_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    PHImageRequestID requestID_ = 0;
    std::shared_ptr<UIImageView> thumbView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> indicatorView_;
    ATAlbumItemPtr item_;
};

class ATPhotoPickerAlbumListVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    const char* className() const override { return "ATPhotoPickerAlbumListVC"; }

    bool isPush = false;
    std::weak_ptr<ATPhotoPickerAlbumListDelegate> delegate;
    void setManager(std::shared_ptr<ATPhotoPickerManager> manager) { manager_ = std::move(manager); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void cancel();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const ATAlbumItemList& albumItemArray() const { return albumItemArray_; }

    long numberOfRowsInSection(UITableView&, long) override { return long(albumItemArray_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 80.0; }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath path) override;
    void didEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) override;

private:
    std::shared_ptr<ATPhotoPickerManager> manager_;
    std::shared_ptr<UITableView> tableView_;
    ATAlbumItemList albumItemArray_;
};

// ATPhotoPickerManager: the model of one picker run: lists the library's albums and an album's media as records,
// keeps the selection in the order of choice and numbers it, judges a new pick against the configuration's limits
// (the refusal text), computes which kinds may still be picked, and holds the original-image switch (read from the
// user defaults when the model is made; the picker screen writes it).
//
// Threads: the listings may start on any thread; they read the library and build records there, and publish what
// they change (the album list, the emptied download list, the carried selection) on the main thread, where their
// callbacks run. A listing started on the main thread completes before it returns. Everything else: main thread.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoItem.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

inline constexpr const char* kIDUserDefaultsKeyOfPhotoPickerOrigianl = "IDUserDefaultsKeyOfPhotoPickerOrigianl";

class ATPhotoPickerManager : public std::enable_shared_from_this<ATPhotoPickerManager> {
public:
    enum : std::uint64_t { kStatusAny = 0, kStatusNone = 1, kStatusStillOnly = 2, kStatusVideoOnly = 3 };

    struct Listing {
        ATPhotoItemList all;     // shown in the grid
        ATPhotoItemList preview; // the same less the cloud-only items when cloud downloads are off
        ATPhotoItemList photos;  // still images
        ATPhotoItemList videos;
        ATPhotoItemPtr firstSelected; // the first chosen item met, if any
    };

    ATPhotoPickerManager();

    // The configuration, shared; a default one is made on first read when none was set.
    const std::shared_ptr<ATPhotoPickerConfig>& configuration();
    void setConfiguration(std::shared_ptr<ATPhotoPickerConfig> config) { config_ = std::move(config); }
    // A copy of `config` becomes the model's own.
    void setConfiguration(const ATPhotoPickerConfig& config);

    // isFirst: only the album of the whole library, to `first`; otherwise the full list (the whole library, the
    // other non-empty smart albums without the recently deleted, the non-empty user albums), published as albums()
    // and handed to `list`. Callbacks on the main thread.
    void getAllPhotoAlbums(std::function<void(ATAlbumItemPtr)> first, std::function<void(const ATAlbumItemList&)> list,
                           bool isFirst);
    void getPhotoListWithAlbum(const ATAlbumItemPtr& album, std::function<void(const Listing&)> completeHandler);
    const ATAlbumItemList& albums() const { return albums_; }

    void addICloudModel(const ATPhotoItemPtr& item);
    void addLocalImagePhotoWithList(const ATPhotoItemList& items);

    void selectedListAddPhotoModel(const ATPhotoItemPtr& item);
    void selectedListdeletePhotoModel(const ATPhotoItemPtr& item);
    // Empties the selection lists; the items' flags and the status stay (the caller adds an item next).
    void clearSelectedData();
    std::size_t selectedCount() const { return selectedList_.size(); }
    std::size_t selectedPhotoCount() const { return selectedPhotos_.size(); }
    std::size_t selectedVideoCount() const { return selectedVideos_.size(); }
    const ATPhotoItemList& selectedArray() const { return selectedList_; }
    const ATPhotoItemList& selectedPhotoArray() const { return selectedPhotos_; }
    const ATPhotoItemList& selectedVideoArray() const { return selectedVideos_; }
    // Compatibility name of selectedArray.
    const ATPhotoItemList& selectedList() const { return selectedList_; }

    // The text that refuses the item, or nothing when it may be picked.
    std::optional<std::string> maximumOfJudgment(const ATPhotoItem& item);
    bool selectCountIsMaximum();
    bool selectPhotoCountIsMaximum();
    bool selectVideoCountIsMaximum();
    void configPhotoSelectedStatus();
    std::uint64_t selectedStatus() const { return selectedStatus_; }
    void changeModelVideoState(ATPhotoItem& item);

    bool isOriginal() const { return isOriginal_; }
    void setIsOriginal(bool value) { isOriginal_ = value; }

private:
    Listing buildListing(const ATAlbumItemPtr& album) const;
    void carrySelection(const ATAlbumItemPtr& album, Listing& listing);
    void renumber();

    std::shared_ptr<ATPhotoPickerConfig> config_;
    ATPhotoItemList selectedList_, selectedPhotos_, selectedVideos_;
    ATPhotoItemList cameraList_, cameraPhotos_, cameraVideos_;
    ATPhotoItemList selectedCameraList_, selectedCameraPhotos_, selectedCameraVideos_;
    ATPhotoItemList iCloudUploadArray_;
    ATAlbumItemList albums_;
    std::uint64_t selectedStatus_ = kStatusAny;
    bool isOriginal_ = false;
};

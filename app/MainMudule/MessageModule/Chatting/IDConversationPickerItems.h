// What the conversation's pickers hand back: picked library items, a doodle-edited photo, a camera capture, and the
// photo picker's configuration and selection. Plain values; main thread.
#pragma once

#include "MainMudule/MessageModule/ShortVideo/IDCaptureMediaItem.h"
#include "uikit/UIColor.h"
#include "uikit/UIImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One item of the photo picker.
struct ATPhotoItem {
    enum : std::int64_t { kPhoto = 0, kLivePhoto = 1, kGif = 2, kVideo = 3, kCameraPhoto = 4, kCameraVideo = 5 };
    std::int64_t type = kPhoto;
    std::string filename;      // a unique name made by the picker
    std::string filepath;      // empty when handed back without export
    std::int64_t filesize = 0; // without export: the original's byte count when sent as original, else 0
    CGSize imageSize{0, 0};    // pixels
    std::string localIdentifier;

    // The item of a library asset (its identifier and a unique name of the same extension).
    static std::shared_ptr<ATPhotoItem> photoModelWithPHAsset(const std::string& localIdentifier);
};
using ATPhotoItemList = std::vector<std::shared_ptr<ATPhotoItem>>;

// A photo after the picker's doodle editor: the saved PNG.
struct ATEditPhotoItem {
    std::string editName;
    std::string editPath;
    std::int64_t editSize = 0;
    std::int64_t editWidth = 0, editHeight = 0;
};

struct ATPhotoPickerConfig {
    std::int64_t type = 0; // 0 photos only, 2 photos and videos
    std::int64_t maxNum = 9;
    std::int64_t videoMaxNum = 0;
    double videoMaxDuration = 0, videoMinDuration = 0;
    bool photoCanEdit = false, videoCanEdit = false;
    bool isSendWithoutOperation = false;
    double clarityScale = 1;
    UIColor badgeNumColor = UIColor::blackColor();
    UIColor badgeNumDisableColor = UIColor::grayColor();
    std::int64_t photoMaxNum() const { return maxNum - videoMaxNum; }
};

// The picker's selection.
class ATPhotoPickerManager {
public:
    void setConfiguration(const ATPhotoPickerConfig& config) { config_ = config; }
    const ATPhotoPickerConfig& configuration() const { return config_; }
    void clearSelectedData() { selected_.clear(); }
    void selectedListAddPhotoModel(const std::shared_ptr<ATPhotoItem>& item) { selected_.push_back(item); }
    const ATPhotoItemList& selectedList() const { return selected_; }

private:
    ATPhotoPickerConfig config_;
    ATPhotoItemList selected_;
};

// The photo picker's results (all optional).
class ATPhotoPickerPicListVCDelegate {
public:
    virtual ~ATPhotoPickerPicListVCDelegate() = default;
    // Reference mode (isSendWithoutOperation): library references with a thumbnail file, in selection order.
    virtual void photoPickerFinishSelectPhotosWithoutOperation(const ATPhotoItemList&, bool /*isOriginal*/) {}
    // File mode: every item already stored in the member's folders (filename, filepath, filesize set), in the order
    // in which the items finished.
    virtual void photoPickerFinishSelectPhotos(const ATPhotoItemList&) {}
    virtual void photoPickerFinishEditPhoto(const ATEditPhotoItem&) {}
};

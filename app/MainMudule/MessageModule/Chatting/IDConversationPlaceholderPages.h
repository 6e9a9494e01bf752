// The page the plus panel opens for photos: a simple page that says what it is and hands a result back through the
// interface the conversation listens to. It offers a sample item it makes itself (a generated picture), so a person
// can try the flow; tests hand their own items back through the same operations. The photo picker is presented
// modally and closes with its "取消" button; the preview is pushed. The camera (ShortVideo/), the file picker
// (Files/ATFilePickerController) and the location picker (IDConversationServices::makeLocationPicker) are real.
//
// Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "MainMudule/MessageModule/Model/ATMessageItem.h"
#include "uikit/UIViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIButton;

class IDConversationPlaceholderPage : public UIViewController {
public:
    explicit IDConversationPlaceholderPage(std::string name, std::string title);
    const char* className() const override { return name_.c_str(); }
    void viewDidLoad() override;
    // The sample button of the page (nullptr before the view loads or when the page offers none).
    std::shared_ptr<UIButton> sampleButton() const { return sampleButton_; }

protected:
    // Title and action of the page's sample button; empty title: no button.
    virtual std::string sampleTitle() const { return {}; }
    virtual void sampleTapped() {}
    // Closes the page the way it was opened (dismissed when presented, popped when pushed).
    void close();

private:
    std::string name_;
    std::string pageTitle_;
    std::shared_ptr<UIButton> sampleButton_;
};

// Photo picker (photos and videos). Its sample is a generated picture added to the photo library.
class ATPhotoPickerPicListVC : public IDConversationPlaceholderPage {
public:
    ATPhotoPickerPicListVC() : IDConversationPlaceholderPage("ATPhotoPickerPicListVC", "选择照片") {}
    void setConfig(const ATPhotoPickerConfig& config) { config_ = config; }
    const ATPhotoPickerConfig& config() const { return config_; }
    std::weak_ptr<ATPhotoPickerPicListVCDelegate> delegate;

    // The member tapped "done": the items in selection order, handed back without export; the page closes.
    void finishSelectPhotos(const ATPhotoItemList& items, bool isOriginal);
    // The member finished the doodle editor on a photo; the page closes.
    void finishEditPhoto(const ATEditPhotoItem& item);

protected:
    std::string sampleTitle() const override { return "发送示例图片"; }
    void sampleTapped() override;

private:
    ATPhotoPickerConfig config_;
};

// Full-screen preview of picked items (pushed). With isTopPhotoPreview its send exports the current picture into
// the user's image folder (setting the item's file name, path and byte count) and hands it to the send block.
class ATPhotoPickerPreviewVC : public IDConversationPlaceholderPage {
public:
    ATPhotoPickerPreviewVC() : IDConversationPlaceholderPage("ATPhotoPickerPreviewVC", "预览") {}
    void setModelArray(const ATPhotoItemList& items) { modelArray_ = items; }
    const ATPhotoItemList& modelArray() const { return modelArray_; }
    void setManager(const std::shared_ptr<ATPhotoPickerManager>& manager) { manager_ = manager; }
    std::shared_ptr<ATPhotoPickerManager> manager() const { return manager_; }
    std::size_t currentModelIndex = 0;
    bool isTopPhotoPreview = false;
    std::function<void(const ATPhotoItemList&)> didTopPhotoPreviewSendPhotoBlock;
    std::function<void(const ATEditPhotoItem&)> didTopPhotoPreviewSendEditPhotoBlock;

    // "发送": the current picture is exported (never as an original), then the send block runs and the page pops.
    void sendPhotos();
    void sendEditedPhoto(const ATEditPhotoItem& item);

protected:
    std::string sampleTitle() const override { return "发送"; }
    void sampleTapped() override { sendPhotos(); }

private:
    ATPhotoItemList modelArray_;
    std::shared_ptr<ATPhotoPickerManager> manager_;
};

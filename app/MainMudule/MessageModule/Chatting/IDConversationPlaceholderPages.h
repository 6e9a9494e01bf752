// The pages the plus panel opens for photos, the camera, files and places, as simple pages that say what they are
// and give nothing back: the photo picker, the camera page, the chat file picker and the location picker. Each is
// presented modally by the conversation and closes with its "取消" button.
//
// Main thread only.
#pragma once

#include "uikit/UIViewController.h"

#include <string>

class IDConversationPlaceholderPage : public UIViewController {
public:
    explicit IDConversationPlaceholderPage(std::string name, std::string title);
    const char* className() const override { return name_.c_str(); }
    void viewDidLoad() override;

private:
    std::string name_;
    std::string pageTitle_;
};

// Photo picker (photos and videos).
class ATPhotoPickerPicListVC : public IDConversationPlaceholderPage {
public:
    ATPhotoPickerPicListVC() : IDConversationPlaceholderPage("ATPhotoPickerPicListVC", "选择照片") {}
};
// Camera page (tap for a photo, hold for a video).
class IDShortVideoController : public IDConversationPlaceholderPage {
public:
    IDShortVideoController() : IDConversationPlaceholderPage("IDShortVideoController", "拍摄") {}
};
// Files of the chat history.
class ATFilePickerController : public IDConversationPlaceholderPage {
public:
    ATFilePickerController() : IDConversationPlaceholderPage("ATFilePickerController", "选择文件") {}
};
// Location picker.
class ATLocationSearchController : public IDConversationPlaceholderPage {
public:
    ATLocationSearchController() : IDConversationPlaceholderPage("ATLocationSearchController", "选择位置") {}
};

// IDScanFileVC: a downloaded file message shown inside the app with the preview screen (QLPreviewController) as a
// child. A ".txt" / ".TXT" file is handed to the preview as UTF-16 with a byte-order mark when it reads as UTF-8
// or else as GB 18030 (a copy in the user's temporary folder; the downloaded file stays as it is), and unchanged
// otherwise. A picture (".jpg", ".JPG", ".jpeg", ".JPEG", ".png", ".PNG") gets a button that saves it to the photo
// library. A file that cannot be opened for reading gets the notice "文件已删除或已损坏" instead.
//
// Main thread only. Created by the received-file page and pushed.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "quicklook/QLPreviewController.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <optional>
#include <string>

class UIButton;

class IDScanFileVC : public UIViewController, public QLPreviewControllerDataSource {
public:
    static std::shared_ptr<IDScanFileVC> initWithMessageModel(const std::shared_ptr<ATMessageItem>& message);
    ~IDScanFileVC() override;
    const char* className() const override { return "IDScanFileVC"; }

    void setFilepath(const std::string& path) { filepath_ = path; }
    const std::string& filepath() const { return filepath_; }

    // Whether a file can be read: opened read-only and a regular file (nothing of it is read).
    static bool isReadableFile(const std::string& path);
    // The UTF-16 text (with its byte-order mark) of bytes that read as UTF-8 or else as GB 18030; nothing otherwise.
    static std::optional<std::vector<std::uint8_t>> utf16TextOf(const std::vector<std::uint8_t>& bytes);
    static bool isTextPath(const std::string& path);
    static bool isPicturePath(const std::string& path);

    void saveImage();

    const std::shared_ptr<QLPreviewController>& previewVC() const { return previewVC_; }
    const std::shared_ptr<UIButton>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<UIView>& noMessageBakegroudView() const { return notice_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    long numberOfPreviewItemsInPreviewController(QLPreviewController&) override { return 1; }
    std::string previewItemAtIndex(QLPreviewController&, long) override;

private:
    void showMissingNotice();
    std::string textPreviewPath();

    std::string filepath_;
    std::shared_ptr<QLPreviewController> previewVC_;
    std::shared_ptr<UIButton> saveBtn_;
    std::shared_ptr<UIView> notice_;
    std::shared_ptr<ATMessageItem> messageItem_;
    std::string textCopy_;
};

// ATDocumentManager: documents from the document providers through the document picker in open mode. The picked
// document is copied, by streaming and at most ATDocument::kMaxBytes, into the signed-in user's download folder as
// "<md5 of name_stamp><extension>", and the finish callback gets the copy's path, the document's own name and its
// byte count. Nothing is called back (and nothing is left behind) when the member cancels, when the pick is not a
// readable regular file within the cap, or when the copy fails; the last three tell the member why in the
// presenting screen's HUD (kUnreadableText, kTooLargeText, kCopyFailedText).
//
// The extension is "." and the text after the name's last "." (the whole name when it has none; nothing for a name
// ending in "."), cut on a character boundary so that the copy's name stays within 255 bytes.
//
// One shared manager; main thread only.
#pragma once

#include "foundation/Result.h"
#include "quicklook/UIDocumentInteractionController.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATImportedDocument {
    std::string storedPath;
    std::string fileName;
    std::int64_t byteCount = 0;
};

// The system document picker with the app's look: its bar buttons in the app's green.
class ATDocumentPickerViewController : public UIDocumentPickerViewController {
public:
    using UIDocumentPickerViewController::UIDocumentPickerViewController;
    const char* className() const override { return "ATDocumentPickerViewController"; }
    void viewDidLoad() override;
};

class ATDocumentManager : public UIDocumentPickerDelegate, public UIDocumentInteractionControllerDelegate {
public:
    using Finish =
        std::function<void(const std::string& storedPath, const std::string& fileName, std::int64_t byteCount)>;
    static ATDocumentManager& shared();
    // The types offered, in order.
    static const std::vector<std::string>& documentTypes();

    static constexpr const char* kUnreadableText = "文件无法读取";
    static constexpr const char* kTooLargeText = "文件超过1G，无法发送";
    static constexpr const char* kCopyFailedText = "文件保存失败";

    // Presents the document picker over `presenter`; `finish` runs once a picked document is stored.
    void pickerICloundFile(Finish finish, UIViewController& presenter);
    // The picker presented last (nullptr when none is up).
    std::shared_ptr<ATDocumentPickerViewController> currentPicker() const { return picker_.lock(); }
    // The platform's preview of a local file over the key window's root screen; nothing for an empty path.
    void openfile(const std::string& path);

    // The import step: copies the document at `path` into the user's download folder; the error is the text the
    // member is shown.
    static Result<ATImportedDocument, std::string> importDocumentAtPath(const std::string& path);
    // The copy's name for a document name and a stamp.
    static std::string copyNameFor(const std::string& documentName, const std::string& stamp);

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController&,
                                              const std::vector<std::string>& urls) override;
    UIViewController* documentInteractionControllerViewControllerForPreview(UIDocumentInteractionController&) override;

private:
    ATDocumentManager() = default;
    Finish documentPickerFinishBlock_;
    std::weak_ptr<UIViewController> presenter_; // where a failed import is told
    std::weak_ptr<ATDocumentPickerViewController> picker_;
    std::shared_ptr<UIDocumentInteractionController> interaction_;
};

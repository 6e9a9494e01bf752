// ATDocumentManager: files from outside the app through the system document picker in import mode. The picked
// file is copied into the signed-in user's download folder under a fresh unique name (its extension kept), and the
// finish callback receives the stored copy's path, the picked file's own name and its byte count. Nothing is
// called back when the member cancels, when the pick is not a readable regular file, or when the copy fails (the
// picker then says so).
//
// One shared manager; main thread only.
#pragma once

#include "uikit/UIDocumentPickerViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ATImportedDocument {
    std::string storedPath;
    std::string fileName;
    std::int64_t byteCount = 0;
};

// The document picker page in import mode. Its sample is a short text file made on the spot.
class ATDocumentPickerPage : public UIDocumentPickerViewController {
public:
    const char* className() const override { return "ATDocumentPickerPage"; }
    std::function<void(const std::string& path)> didPickDocumentAtPath;
    std::function<void()> documentPickerWasCancelled;
    void viewDidLoad() override;
    // The member picked this file; the page closes.
    void pickDocumentAtPath(const std::string& path);
    void cancel();
};

class ATDocumentManager {
public:
    using Finish =
        std::function<void(const std::string& storedPath, const std::string& fileName, std::int64_t byteCount)>;
    static ATDocumentManager& shared();

    // Presents the document picker over `presenter`; `finish` runs once a picked file is stored.
    void pickerICloundFile(Finish finish, UIViewController& presenter);
    // The page presented last (nullptr when none is up).
    std::shared_ptr<ATDocumentPickerPage> currentPicker() const { return picker_.lock(); }

    // The import step: copies the file at `path` into the user's download folder.
    static std::optional<ATImportedDocument> importDocumentAtPath(const std::string& path);

private:
    ATDocumentManager() = default;
    std::weak_ptr<ATDocumentPickerPage> picker_;
};

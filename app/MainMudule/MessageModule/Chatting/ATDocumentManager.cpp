// Document import through the system document picker.
#include "MainMudule/MessageModule/Chatting/ATDocumentManager.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/WeakSelf.h"
#include "uikit/UIButton.h"
#include "uikit/UIFont.h"
#include "uikit/UILabel.h"

namespace {

// Gives the text after the last slash: "/a/b.txt" becomes "b.txt", and a path without a slash
// comes back whole. A trailing slash gives an empty name, which importDocumentAtPath refuses.
std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void ATDocumentPickerPage::viewDidLoad() {
    UIDocumentPickerViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor_colorWithHex(0xFFFFFF));
    CGRect b = root->bounds();
    auto label = std::make_shared<UILabel>(CGRectMake(0, b.size.height / 2 - 20, b.size.width, 40));
    label->setText("导入文件");
    label->setTextAlignment(NSTextAlignment::center);
    label->setFont(UIFont::systemFontOfSize(17));
    root->addSubview(label);
    // The page owns its view and so the buttons; a strong reference in their actions would form a
    // cycle and keep the page alive.
    auto weak = weakSelf(this);
    auto cancelButton = UIButton::buttonWithType(UIButtonType::system);
    cancelButton->setFrame(CGRectMake(16, 44, 60, 44));
    cancelButton->setTitle(std::string("取消"), UIControlStateNormal);
    cancelButton->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->cancel();
        },
        UIControlEventTouchUpInside);
    root->addSubview(cancelButton);
    auto sample = UIButton::buttonWithType(UIButtonType::system);
    sample->setFrame(CGRectMake(b.size.width / 2 - 80, b.size.height / 2 + 40, 160, 44));
    sample->setTitle(std::string("导入示例文件"), UIControlStateNormal);
    sample->addAction(
        [weak](UIControl&) {
            auto self = weak.lock();
            if (!self)
                return;
            // The sample is first written to the temporary folder and then takes the same route as
            // any picked path. If writing fails, the page stays open with a message and no
            // callback runs.
            std::string path = ATFileManagerHelper::tmpDirectoryPathOfCurrentUser() + "/施工说明.txt";
            if (!NSFileManager::defaultManager().createFileAtPath(path, "厨房改造：周三进场，周五完工。\n").ok()) {
                at_showMessage(self->view(), "文件导入失败", 1.5);
                return;
            }
            self->pickDocumentAtPath(path);
        },
        UIControlEventTouchUpInside);
    root->addSubview(sample);
}

void ATDocumentPickerPage::pickDocumentAtPath(const std::string& path) {
    // The manager holds the page only weakly, so dismissal may release its last owner. This
    // reference keeps the object alive until the method returns.
    auto keep = strongSelf(this);
    // Copied before the dismissal, so the call below does not depend on what happens to the member
    // meanwhile.
    auto picked = didPickDocumentAtPath;
    dismissViewControllerAnimated(true);
    if (picked)
        picked(path);
}

// Closes the page first and then reports. pickerICloundFile leaves documentPickerWasCancelled
// unset, so cancelling a page it presented just closes it.
void ATDocumentPickerPage::cancel() {
    auto keep = strongSelf(this);
    dismissViewControllerAnimated(true);
    if (documentPickerWasCancelled)
        documentPickerWasCancelled();
}

ATDocumentManager& ATDocumentManager::shared() {
    static ATDocumentManager manager;
    return manager;
}

std::optional<ATImportedDocument> ATDocumentManager::importDocumentAtPath(const std::string& path) {
    auto& fm = NSFileManager::defaultManager();
    bool isDirectory = false;
    std::string name = lastComponent(path);
    // The name tests come first, so an empty path, "." or ".." is refused without asking the file
    // system.
    if (path.empty() || name.empty() || name == "." || name == ".." || !fm.fileExistsAtPath(path, isDirectory) ||
        isDirectory)
        return std::nullopt;
    // The stored file gets a generated name; the picked name survives only in the result's
    // fileName.
    std::string stored =
        ATFileManagerHelper::fileDirectoryPathOfCurrentUser() + "/" + IDMessageUtility::createHashName(name);
    if (!fm.copyItemAtPath(path, stored).ok()) {
        LOG_WARN("document import: copy failed");
        return std::nullopt;
    }
    // The size is read from the copy. A failed read does not undo the import but reports 0, so a
    // byte count of 0 can mean an empty file or an unknown size.
    auto size = fm.fileSizeAtPath(stored);
    return ATImportedDocument{stored, name, size.ok() ? static_cast<std::int64_t>(size.value()) : 0};
}

void ATDocumentManager::pickerICloundFile(Finish finish, UIViewController& presenter) {
    auto page = std::make_shared<ATDocumentPickerPage>();
    std::weak_ptr<UIViewController> presenterRef = weakSelf(&presenter);
    // The callback outlives this call, so it holds its own copy of finish and only a weak
    // reference to the presenter. If the presenter is gone when an import fails, no message is
    // shown.
    page->didPickDocumentAtPath = [finish, presenterRef](const std::string& path) {
        auto imported = importDocumentAtPath(path);
        if (!imported) {
            if (auto p = presenterRef.lock())
                at_showMessage(p->view(), "文件导入失败", 1.5);
            return;
        }
        if (finish)
            finish(imported->storedPath, imported->fileName, imported->byteCount);
    };
    // Only a weak reference is kept, so currentPicker becomes null by itself once the page is
    // released. The local pointer holds the page until the presentation takes over.
    picker_ = page;
    presenter.presentViewController(page, true);
}

// Document import through the document picker.
#include "MainMudule/MessageModule/Files/ATDocumentManager.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "MainMudule/MessageModule/Files/ATDocument.h"
#include "Shared/NSString+Hash.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIWindow.h"

#include <cstdio>

namespace {

// Copies a document the member picked into the user's folder and reports the copy to a callback.
// Presenting the picker stores the callback, the presenter and the picker; the delegate call later
// imports the picked file and either runs the callback or shows the error over the presenter. The
// import checks the name, opens the document, streams it to a hashed name and turns each failure
// into the text to show. Previewing a file is a separate path that shares only the manager as
// delegate.
constexpr std::size_t kNameLimit = 255;
constexpr std::size_t kDigestLength = 32;

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The text after the last "." (the whole name without one), "." first; empty for a name ending in ".".
std::string extensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    std::string piece = dot == std::string::npos ? name : name.substr(dot + 1);
    if (piece.empty())
        return {};
    std::string ext = "." + piece;
    // The digest takes 32 of the 255 bytes, which leaves 223 for the extension, dot included.
    std::size_t limit = kNameLimit - kDigestLength;
    if (ext.size() > limit) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until the
        // first dropped byte starts one. If byte 223 is the third of its character, the cut falls
        // to 221 and the whole character goes. Stopping at 1 keeps the dot.
        std::size_t cut = limit;
        while (cut > 1 && (static_cast<unsigned char>(ext[cut]) & 0xC0) == 0x80)
            --cut;
        ext.resize(cut);
    }
    return ext;
}

// The process-wide manager as the owner-less pointer that weak delegate fields take.
std::shared_ptr<ATDocumentManager> sharedAsDelegate() {
    // The deleter does nothing because the manager is not owned here. The static pointer keeps the
    // reference count above zero, so weak delegate fields do not expire once the caller's copy is
    // gone.
    static std::shared_ptr<ATDocumentManager> manager(&ATDocumentManager::shared(), [](ATDocumentManager*) {});
    return manager;
}

std::string stampNow() {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", Clock::wallTimeNow());
    return text;
}

} // namespace

void ATDocumentPickerViewController::viewDidLoad() {
    UIDocumentPickerViewController::viewDidLoad();
    for (const auto& button : {cancelButton(), backButton()})
        button->setTitleColor(UIColor_textGreenColor(), UIControlStateNormal);
}

ATDocumentManager& ATDocumentManager::shared() {
    // Allocated once and not deleted, so it outlives the static destructors that run at exit.
    static ATDocumentManager* manager = new ATDocumentManager;
    return *manager;
}

const std::vector<std::string>& ATDocumentManager::documentTypes() {
    static const std::vector<std::string> types = {"public.content",
                                                   "public.text",
                                                   "public.source-code",
                                                   "public.image",
                                                   "public.audiovisual-content",
                                                   "com.adobe.pdf",
                                                   "com.apple.keynote.key",
                                                   "com.microsoft.word.doc",
                                                   "com.microsoft.excel.xls",
                                                   "com.microsoft.powerpoint.ppt"};
    return types;
}

// The stamp keeps two imports of one document apart. "report.pdf" with the stamp "12.500000"
// hashes "report.pdf_12.500000" and ends in ".pdf"; "README" has no dot and gets ".README".
std::string ATDocumentManager::copyNameFor(const std::string& documentName, const std::string& stamp) {
    return Hash(documentName + "_" + stamp) + extensionOf(documentName);
}

Result<ATImportedDocument, std::string> ATDocumentManager::importDocumentAtPath(const std::string& path) {
    const std::string name = lastComponent(path);
    // A path ending in "/" has an empty last component; it is refused like the folder names,
    // before a file is opened.
    if (path.empty() || name.empty() || name == "." || name == "..")
        return failure(std::string(kUnreadableText));
    ATDocument document(path);
    if (auto opened = document.openDocument(); !opened) {
        LOG_WARN("document import: the document cannot be opened");
        return failure(
            std::string(opened.error() == ATDocument::OpenError::tooLarge ? kTooLargeText : kUnreadableText));
    }
    const std::string stored =
        ATFileManagerHelper::fileDirectoryPathOfCurrentUser() + "/" + copyNameFor(name, stampNow());
    auto copied = document.copyTo(stored);
    if (!copied) {
        LOG_WARN("document import: {}", copied.error());
        return failure(std::string(kCopyFailedText));
    }
    return ATImportedDocument{stored, name, static_cast<std::int64_t>(copied.value())};
}

void ATDocumentManager::pickerICloundFile(Finish finish, UIViewController& presenter) {
    // The callback stays stored until the next call replaces it, and what it captures lives as
    // long. The presenter is held weakly, so a pending pick does not keep its screen alive.
    documentPickerFinishBlock_ = std::move(finish);
    presenter_ = weakSelf(&presenter);
    auto picker = std::make_shared<ATDocumentPickerViewController>(documentTypes(), UIDocumentPickerMode::open);
    picker->delegate = sharedAsDelegate();
    picker->modalPresentationStyle = UIModalPresentationStyle::pageSheet;
    setAt_automaticallySetModalPresentationStyle(*picker, false);
    picker_ = picker;
    presenter.presentViewController(picker, true);
}

void ATDocumentManager::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController&,
                                                             const std::vector<std::string>& urls) {
    if (urls.empty())
        return;
    // Just the first URL is imported, even when several arrive.
    auto imported = importDocumentAtPath(pathOfFileURL(urls.front()));
    if (!imported) {
        if (auto presenter = presenter_.lock())
            at_showError(presenter->view(), imported.error(), 1.5);
        return;
    }
    if (documentPickerFinishBlock_)
        documentPickerFinishBlock_(imported->storedPath, imported->fileName, imported->byteCount);
}

void ATDocumentManager::openfile(const std::string& path) {
    if (path.empty())
        return;
    // The member keeps the controller alive after this method returns; the next call replaces it.
    interaction_ = UIDocumentInteractionController::interactionControllerWithURL(fileURLWithPath(path));
    interaction_->delegate = sharedAsDelegate();
    (void)interaction_->presentPreviewAnimated(true);
}

UIViewController*
ATDocumentManager::documentInteractionControllerViewControllerForPreview(UIDocumentInteractionController&) {
    // The pointer is borrowed from the window, which goes on owning the controller; it is null
    // without a key window or a root.
    auto* window = UIApplication::sharedApplication().keyWindow();
    return window && window->rootViewController() ? window->rootViewController().get() : nullptr;
}

// In-app handlers for a local file, and its preview.
#include "quicklook/UIDocumentInteractionController.h"

#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "quicklook/QLPreviewController.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIView.h"

#include <sys/stat.h>

namespace {

// Backs an "open in" menu and a preview for one local file. The process-wide handler list kept
// here is merged with a built-in save handler each time the menu is built, titles are asked for or
// a title is run, so all three see the file as it is at that moment. A tap in the menu comes back
// by title through performHandler, which tells the delegate before the handler runs. The preview
// goes another way: it wraps the path in a one-item data source and shows it from the screen the
// delegate names.
std::vector<UIDocumentInteractionHandler>& registered() {
    static std::vector<UIDocumentInteractionHandler> handlers;
    return handlers;
}

// stat follows symbolic links, so a link to a regular file passes, while a folder, an empty path
// or a missing file does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Climbs the responder chain from the view itself and gives the nearest controller, or null when
// the chain ends without one.
UIViewController* controllerOf(UIView& view) {
    for (UIResponder* r = &view; r; r = r->nextResponder())
        if (auto* c = dynamic_cast<UIViewController*>(r))
            return c;
    return nullptr;
}

// A preview of one file.
class SingleItemSource : public QLPreviewControllerDataSource {
public:
    explicit SingleItemSource(std::string path) : path_(std::move(path)) {}
    long numberOfPreviewItemsInPreviewController(QLPreviewController&) override { return 1; }
    std::string previewItemAtIndex(QLPreviewController&, long) override { return path_; }

private:
    std::string path_;
};

// The preview screen keeps its own data source alive.
class OwnedPreviewController : public QLPreviewController {
public:
    explicit OwnedPreviewController(std::shared_ptr<QLPreviewControllerDataSource> source)
        : source_(std::move(source)) {
        // The parameter has been moved from by now, so the member is what must be passed on.
        setDataSource(source_);
    }

private:
    std::shared_ptr<QLPreviewControllerDataSource> source_;
};

} // namespace

std::shared_ptr<UIDocumentInteractionController>
UIDocumentInteractionController::interactionControllerWithURL(const std::string& url) {
    auto controller = std::make_shared<UIDocumentInteractionController>();
    controller->url_ = url;
    return controller;
}

std::string UIDocumentInteractionController::path() const {
    return QLPreviewController::pathOfItem(url_);
}

// The part after the last slash: "/tmp/a.pdf" gives "a.pdf", and a path without a slash is
// returned whole.
std::string UIDocumentInteractionController::name() const {
    std::string p = path();
    auto slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void UIDocumentInteractionController::registerHandler(UIDocumentInteractionHandler handler) {
    registered().push_back(std::move(handler));
}

void UIDocumentInteractionController::removeAllRegisteredHandlers() {
    registered().clear();
}

// Returns copies with the built-in handler first, so a handler that changes the registered list
// while it runs does not disturb the caller's loop. A path that is not a regular file gets an
// empty list, without even the built-in entry.
std::vector<UIDocumentInteractionHandler> UIDocumentInteractionController::acceptingHandlers() const {
    std::vector<UIDocumentInteractionHandler> out;
    const std::string file = path();
    if (!isRegularFile(file))
        return out;
    out.push_back({kSaveToFolderTitle, nullptr, [](const std::string& p) { (void)saveToFolder(p); }});
    for (const auto& h : registered())
        if (!h.accepts || h.accepts(file))
            out.push_back(h);
    return out;
}

std::vector<std::string> UIDocumentInteractionController::availableHandlerTitles() const {
    std::vector<std::string> titles;
    for (const auto& h : acceptingHandlers())
        titles.push_back(h.title);
    return titles;
}

// The title is the key and the first match wins, so of two accepting handlers with one title only
// the earlier runs. The list is built afresh, so a file deleted while the menu was open gives
// false.
bool UIDocumentInteractionController::performHandler(const std::string& title) {
    for (const auto& h : acceptingHandlers()) {
        if (h.title != title)
            continue;
        if (auto d = delegate.lock())
            d->documentInteractionControllerWillBeginSendingToApplication(*this, title);
        if (h.perform)
            h.perform(path());
        return true;
    }
    return false;
}

// The controller must be owned by a shared_ptr, because shared_from_this is used below. The rect
// is not read.
bool UIDocumentInteractionController::presentOpenInMenuFromRect(CGRect, UIView& view, bool animated) {
    auto handlers = acceptingHandlers();
    UIViewController* presenter = controllerOf(view);
    if (handlers.empty() || !presenter)
        return false;
    auto sheet = UIAlertController::alertControllerWithTitle(name(), std::nullopt, UIAlertControllerStyle::actionSheet);
    // The actions hold the controller weakly: an open sheet does not keep it alive, and a tap
    // after it is gone does nothing.
    std::weak_ptr<UIDocumentInteractionController> weak = shared_from_this();
    for (const auto& h : handlers) {
        sheet->addAction(UIAlertAction::actionWithTitle(
            h.title, UIAlertActionStyle::defaultStyle, [weak, title = h.title](UIAlertAction&) {
                if (auto self = weak.lock()) {
                    (void)self->performHandler(title);
                    if (auto d = self->delegate.lock())
                        d->documentInteractionControllerDidDismissOpenInMenu(*self);
                }
            }));
    }
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::cancel, [weak](UIAlertAction&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock())
                d->documentInteractionControllerDidDismissOpenInMenu(*self);
    }));
    if (auto d = delegate.lock())
        d->documentInteractionControllerWillPresentOpenInMenu(*this);
    // Held weakly, so this controller does not keep the sheet alive.
    menu_ = sheet;
    presenter->presentViewController(sheet, animated);
    return true;
}

void UIDocumentInteractionController::dismissMenuAnimated(bool animated) {
    if (auto sheet = menu_.lock())
        sheet->dismissViewControllerAnimated(animated);
}

bool UIDocumentInteractionController::presentPreviewAnimated(bool animated) {
    auto d = delegate.lock();
    // A delegate that is gone counts the same as one that names no screen.
    UIViewController* from = d ? d->documentInteractionControllerViewControllerForPreview(*this) : nullptr;
    if (!from)
        return false;
    auto preview = std::make_shared<OwnedPreviewController>(std::make_shared<SingleItemSource>(path()));
    preview->setTitle(name());
    if (auto* nav = from->navigationController())
        nav->pushViewController(preview, animated);
    else
        from->presentViewController(preview, animated);
    return true;
}

std::string UIDocumentInteractionController::saveToFolder(const std::string& path) {
    auto& fm = NSFileManager::defaultManager();
    const std::string folder =
        UIDocumentPickerViewController::providerFolder(UIDocumentPickerViewController::kDeviceProvider);
    if (folder.empty())
        return {};
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return {};
    // Splits at the last dot, so "a.tar.gz" becomes "a.tar" and ".gz". A leading dot starts a
    // name, not an extension: ".profile" stays whole and its copy is ".profile 2".
    auto dot = name.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string target = folder + "/" + name;
    // With "a.pdf" and "a 2.pdf" taken, the target becomes "a 3.pdf". The last number tried is
    // 999.
    for (int n = 2; fm.fileExistsAtPath(target) && n < 1000; ++n)
        target = folder + "/" + stem + " " + std::to_string(n) + ext;
    // The loop also ends when its numbers run out, so the target is tested once more before
    // copying.
    if (fm.fileExistsAtPath(target) || !fm.copyItemAtPath(path, target).ok()) {
        LOG_WARN("save to folder: the copy failed");
        return {};
    }
    return target;
}

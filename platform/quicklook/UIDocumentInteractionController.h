// UIDocumentInteractionController: what the app may do with a local file. Its "open in" menu lists in-app handlers
// only: the built-in "保存到文件夹" (a copy into the document providers' "本机" folder, which the document picker
// browses) and any handler the app registers. A file is never handed to a desktop program or another process.
// Its preview is a QLPreviewController pushed on, or presented over, the screen its delegate names.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIAlertController;
class UIDocumentInteractionController;
class UIView;
class UIViewController;

class UIDocumentInteractionControllerDelegate {
public:
    virtual ~UIDocumentInteractionControllerDelegate() = default;
    // The screen a preview is shown from; none: no preview.
    virtual UIViewController* documentInteractionControllerViewControllerForPreview(UIDocumentInteractionController&) {
        return nullptr;
    }
    virtual void documentInteractionControllerDidEndPreview(UIDocumentInteractionController&) {}
    virtual void documentInteractionControllerWillPresentOpenInMenu(UIDocumentInteractionController&) {}
    virtual void documentInteractionControllerDidDismissOpenInMenu(UIDocumentInteractionController&) {}
    virtual void documentInteractionControllerWillBeginSendingToApplication(UIDocumentInteractionController&,
                                                                            const std::string& /*handler*/) {}
};

// One in-app handler of the "open in" menu.
struct UIDocumentInteractionHandler {
    std::string title;
    std::function<bool(const std::string& path)> accepts; // none: every regular file
    std::function<void(const std::string& path)> perform;
};

class UIDocumentInteractionController : public std::enable_shared_from_this<UIDocumentInteractionController> {
public:
    static constexpr const char* kSaveToFolderTitle = "保存到文件夹";

    static std::shared_ptr<UIDocumentInteractionController> interactionControllerWithURL(const std::string& url);

    const std::string& URL() const { return url_; }
    void setURL(const std::string& url) { url_ = url; }
    // The local path the URL names.
    std::string path() const;
    std::string name() const;
    std::weak_ptr<UIDocumentInteractionControllerDelegate> delegate;

    // App-wide handlers, offered after the built-in one, in the order registered.
    static void registerHandler(UIDocumentInteractionHandler handler);
    static void removeAllRegisteredHandlers();
    // The titles of the handlers that accept the current file, in menu order.
    std::vector<std::string> availableHandlerTitles() const;

    // Shows the action sheet of the handlers that accept the file over the screen that holds `view`; false (and
    // nothing shown) when none accepts it or the view is on no screen.
    bool presentOpenInMenuFromRect(CGRect rect, UIView& view, bool animated);
    void dismissMenuAnimated(bool animated);
    std::shared_ptr<UIAlertController> menu() const { return menu_.lock(); }
    // Runs the handler with that title on the current file; false when none of that title accepts it.
    bool performHandler(const std::string& title);

    // Pushes (or presents) the preview over the delegate's screen; false when the delegate names none.
    bool presentPreviewAnimated(bool animated);

    // The built-in handler's copy: "<providers>/本机/<name>", with " 2", " 3"... before the extension when taken.
    static std::string saveToFolder(const std::string& path);

private:
    std::vector<UIDocumentInteractionHandler> acceptingHandlers() const;
    std::string url_;
    std::weak_ptr<UIAlertController> menu_;
};

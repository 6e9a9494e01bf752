// The presentation rule and the preloading rule.
#include "Shared/UIViewController+ATAdditions.h"

#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controllers/UIImagePickerController.h"

#include <vector>

namespace {
// Flags per screen, held weakly so a screen's flag goes with it.
struct Flag {
    // An expired owner marks the entry as dead; the setter drops such entries and the getter skips
    // them.
    std::weak_ptr<const UIResponder> owner;
    // The screen's address, used only for comparison. An address can be reused after a screen is
    // destroyed, so a match counts only together with a live owner.
    const void* key;
    bool value;
};
std::vector<Flag>& flags() {
    static std::vector<Flag> f;
    return f;
}
} // namespace

void setAt_automaticallySetModalPresentationStyle(UIViewController& controller, bool value) {
    auto& all = flags();
    // Runs before the search: a new screen may sit at a destroyed screen's address, and writing
    // into that dead entry would lose the value, since the getter ignores expired owners.
    std::erase_if(all, [](const Flag& f) { return f.owner.expired(); });
    for (auto& f : all)
        if (f.key == &controller) {
            f.value = value;
            return;
        }
    // The controller must already be owned by a shared_ptr. Otherwise weak_from_this() is empty
    // and the new entry reads as expired at once.
    all.push_back({controller.weak_from_this(), &controller, value});
}

bool at_automaticallySetModalPresentationStyleForClass(const UIViewController& controller) {
    return !dynamic_cast<const UIAlertController*>(&controller) &&
           !dynamic_cast<const UIImagePickerController*>(&controller) &&
           !dynamic_cast<const UIDocumentPickerViewController*>(&controller);
}

bool at_automaticallySetModalPresentationStyle(const UIViewController& controller) {
    for (const auto& f : flags())
        if (f.key == &controller && !f.owner.expired())
            return f.value;
    return at_automaticallySetModalPresentationStyleForClass(controller);
}

void at_installScreenWideDefaults() {
    UIViewController::setPresentationHook([](UIViewController&, UIViewController& presented) {
        // The flag is read at the moment of presentation, so it has to be set before then. A YES
        // replaces whatever style the caller gave the screen.
        if (at_automaticallySetModalPresentationStyle(presented))
            presented.modalPresentationStyle = UIModalPresentationStyle::fullScreen;
    });
    UIViewController::ScreenDefaults d;
    d.shouldAutorotate = false;
    d.supportedInterfaceOrientations = UIInterfaceOrientationMaskPortrait;
    d.preferredInterfaceOrientationForPresentation = UIInterfaceOrientation::portrait;
    d.prefersStatusBarHidden = false;
    UIViewController::setScreenDefaults(d);
}

void preloadingScrollViewDidScroll(ATPreloadingScreen& screen, UIView* view) {
    auto* scroll = dynamic_cast<UIScrollView*>(view);
    if (!scroll)
        return;
    double h = scroll->bounds().size.height;
    double c = scroll->contentSize().height;
    double y = scroll->contentOffset().y;
    // With h = 800 and c = 2000, the content is longer than 1200 and the rule matches once y
    // passes 600. It matches again on each further scroll callback in that zone, so the screen
    // itself must ignore repeats while it loads.
    if (c > 1.5 * h && c - h - y < 0.75 * h)
        screen.didMatchPreLoadingState();
}

// The presentation rule and the preloading rule.
#include "Shared/UIViewController+ATAdditions.h"

#include "uikit/UIAlertController.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {
// Flags per screen, held weakly so a screen's flag goes with it.
struct Flag {
    std::weak_ptr<const UIResponder> owner;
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
    std::erase_if(all, [](const Flag& f) { return f.owner.expired(); });
    for (auto& f : all)
        if (f.key == &controller) {
            f.value = value;
            return;
        }
    all.push_back({controller.weak_from_this(), &controller, value});
}

bool at_automaticallySetModalPresentationStyleForClass(const UIViewController& controller) {
    if (dynamic_cast<const UIAlertController*>(&controller))
        return false;
    const char* name = controller.className();
    for (const char* excluded : {"UIImagePickerController", "UIDocumentPickerViewController", "UIAlertController"})
        if (std::strcmp(name, excluded) == 0)
            return false;
    return true;
}

bool at_automaticallySetModalPresentationStyle(const UIViewController& controller) {
    for (const auto& f : flags())
        if (f.key == &controller && !f.owner.expired())
            return f.value;
    return at_automaticallySetModalPresentationStyleForClass(controller);
}

void at_installPresentationHook() {
    static std::once_flag once;
    std::call_once(once, [] {
        UIViewController::setPresentationHook([](UIViewController&, UIViewController& presented) {
            if (at_automaticallySetModalPresentationStyle(presented))
                presented.modalPresentationStyle = UIModalPresentationStyle::fullScreen;
        });
    });
}

void at_installScreenDefaults() {
    static std::once_flag once;
    std::call_once(once, [] {
        UIViewController::ScreenDefaults d;
        d.shouldAutorotate = false;
        d.supportedInterfaceOrientations = UIInterfaceOrientationMaskPortrait;
        d.preferredInterfaceOrientationForPresentation = UIInterfaceOrientation::portrait;
        d.prefersStatusBarHidden = false;
        UIViewController::setScreenDefaults(d);
    });
}

void preloadingScrollViewDidScroll(ATPreloadingScreen& screen, UIView* view) {
    auto* scroll = dynamic_cast<UIScrollView*>(view);
    if (!scroll)
        return;
    double h = scroll->bounds().size.height;
    double c = scroll->contentSize().height;
    double y = scroll->contentOffset().y;
    if (c > 1.5 * h && c - h - y < 0.75 * h)
        screen.didMatchPreLoadingState();
}

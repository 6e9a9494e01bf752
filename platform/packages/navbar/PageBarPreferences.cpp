// Per-page bar hiding and back swipe.
#include "packages/navbar/PageBarPreferences.h"

#include "uikit/controllers/UINavigationController.h"

// Records a container's bar and back-swipe state, applies a page's wishes, and later restores the
// record. Each Saved belongs to the leave() that matches its enter().
PageBarPreferences::Saved PageBarPreferences::enter(UIViewController& page, bool hidesBar, bool disablesBackSwipe,
                                                    bool animated) {
    Saved saved;
    auto* nav = page.navigationController();
    if (!nav)
        return saved;
    saved.valid = true;
    saved.barHidden = nav->isNavigationBarHidden();
    saved.backSwipe = nav->interactivePopGestureRecognizer()->isEnabled();
    // False means no wish: a bar that is already hidden stays hidden.
    if (hidesBar)
        nav->setNavigationBarHidden(true, animated);
    if (disablesBackSwipe)
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    return saved;
}

void PageBarPreferences::leave(UIViewController& page, const Saved& saved, bool animated) {
    auto* nav = page.navigationController();
    // A page that had no container at enter() restores nothing, rather than applying the defaults
    // in Saved.
    if (!nav || !saved.valid)
        return;
    nav->setNavigationBarHidden(saved.barHidden, animated);
    nav->interactivePopGestureRecognizer()->setEnabled(saved.backSwipe);
}

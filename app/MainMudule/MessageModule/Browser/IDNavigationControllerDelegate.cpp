#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"

#include "foundation/Contract.h"
#include "uikit/LayerRenderer.h"

#include <map>

namespace {

// Snapshots by page; a page that goes takes its entry along on the next write.
std::map<const UIViewController*, std::pair<std::weak_ptr<const UIViewController>, std::shared_ptr<UIView>>>&
snapshots() {
    static std::map<const UIViewController*, std::pair<std::weak_ptr<const UIViewController>, std::shared_ptr<UIView>>>
        table;
    return table;
}

void dropGonePages() {
    auto& table = snapshots();
    for (auto it = table.begin(); it != table.end();)
        it = it->second.first.expired() ? table.erase(it) : std::next(it);
}

} // namespace

std::optional<IDAnimatedTransitoning::Scene>
IDAnimatedTransitoning::sceneOrFinish(UIViewControllerContextTransitioning& context, bool needsFrom) {
    Scene scene{context.containerView(), context.fromViewController(), context.toViewController()};
    if (!scene.container || !scene.to || (needsFrom && !scene.from)) {
        finishTransition(context);
        return std::nullopt;
    }
    return scene;
}

void IDAnimatedTransitoning::finishTransition(UIViewControllerContextTransitioning& context, bool completed) {
    context.completeTransition(completed);
    if (auto to = context.toViewController())
        if (auto* nav = to->navigationController())
            IDNavigationControllerDelegate::restoreTouches(*nav);
}

std::shared_ptr<UIView> IDAnimatedTransitoning::addVeil(UIView& view, double alpha) {
    auto veil = UIView::create(view.bounds());
    veil->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    veil->setAlpha(alpha);
    view.addSubview(veil);
    return veil;
}

std::shared_ptr<UIView> IDAnimatedTransition::snapshotView(UIView& view, bool afterScreenUpdates) {
    if (afterScreenUpdates)
        view.layoutIfNeeded();
    auto snapshot = UIView::create(view.frame());
    snapshot->setUserInteractionEnabled(false);
    if (view.bounds().size.width > 0 && view.bounds().size.height > 0)
        snapshot->layer().setContents(LayerRenderer::image(view.layer()));
    return snapshot;
}

std::shared_ptr<UIView> IDAnimatedTransition::snapshot(const UIViewController& page) {
    auto it = snapshots().find(&page);
    if (it == snapshots().end() || it->second.first.expired())
        return nullptr;
    return it->second.second;
}

void IDAnimatedTransition::setSnapshot(const UIViewController& page, std::shared_ptr<UIView> view) {
    QUILLORY_ASSERT_MAIN_THREAD();
    dropGonePages();
    if (!view) {
        snapshots().erase(&page);
        return;
    }
    auto& entry = snapshots()[&page];
    if (entry.second == view)
        return;
    entry = {std::static_pointer_cast<const UIViewController>(const_cast<UIViewController&>(page).sharedController()),
             std::move(view)};
}

std::shared_ptr<IDNavigationControllerDelegate> IDNavigationControllerDelegate::defaultDelegate() {
    static auto shared = std::make_shared<IDNavigationControllerDelegate>();
    return shared;
}

void IDNavigationControllerDelegate::pushViewController(UINavigationController& nav,
                                                        const std::shared_ptr<UIViewController>& page, bool animated) {
    if (nav.delegate.lock() == defaultDelegate()) {
        auto view = nav.view();
        view->setUserInteractionEnabled(false);
        if (auto top = nav.topViewController(); top && !IDAnimatedTransition::snapshot(*top))
            IDAnimatedTransition::setSnapshot(*top, IDAnimatedTransition::snapshotView(*view, false));
    }
    nav.pushViewController(page, animated);
    // A push that was refused, or ran without animation, has no transition left to give the touches back.
    if (!nav.isTransitioning())
        restoreTouches(nav);
}

std::shared_ptr<UIViewControllerAnimatedTransitioning> IDNavigationControllerDelegate::animationControllerForOperation(
    UINavigationController&, UINavigationControllerOperation op, UIViewController& from, UIViewController& to) {
    UIViewController& asked = op == UINavigationControllerOperation::push ? to : from;
    auto* page = dynamic_cast<IDNavigationController*>(&asked);
    if (!page)
        return nullptr;
    return page->animationTransitionOperation(static_cast<std::int64_t>(op), from, to);
}

void IDNavigationControllerDelegate::didShowViewController(UINavigationController& nav, UIViewController&, bool) {
    restoreTouches(nav);
}

void IDNavigationControllerDelegate::restoreTouches(UINavigationController& nav) {
    if (auto view = nav.viewIfLoaded())
        view->setUserInteractionEnabled(true);
}

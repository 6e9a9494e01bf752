// Page turning by drag or in code.
#include "uikit/controllers/UIPageViewController.h"

#include "foundation/RunLoop.h"

// Keeps one child page filling the container's view and swaps it for a neighbour. A pan that ends
// far or fast enough goes to turnPage, which gets the neighbour from the data source and tells the
// delegate; setViewControllers consults neither. Both paths meet in show, which changes children,
// views and pages_, then completes at once or after a delay. Automatic appearance forwarding is
// off, so the life-cycle methods pass appearance on to the page in pages_ by hand, and each begin
// call needs its matching end.
void UIPageViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    pan_ = std::make_shared<UIPanGestureRecognizer>();
    // The controller owns the recognizer and the recognizer holds this closure, so a strong
    // capture would form a cycle that keeps both alive.
    std::weak_ptr<UIViewController> weak = sharedController();
    pan_->addAction([weak](UIGestureRecognizer& g) {
        auto self = std::static_pointer_cast<UIPageViewController>(weak.lock());
        if (!self || g.state() != UIGestureRecognizerState::ended)
            return;
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        auto v = self->view();
        bool horizontal = self->orientation_ == UIPageViewControllerNavigationOrientation::horizontal;
        double t = horizontal ? pan.translationInView(v.get()).x : pan.translationInView(v.get()).y;
        double speed = horizontal ? pan.velocityInView(v.get()).x : pan.velocityInView(v.get()).y;
        double extent = horizontal ? v->bounds().size.width : v->bounds().size.height;
        // Either distance or speed is enough. With an extent of 300, a drag of -100 turns forward
        // at any speed, -40 turns forward at speed 600, and -40 at speed 200 leaves the page
        // alone.
        if (std::abs(t) < extent / 3 && std::abs(speed) < 500)
            return;
        self->turnPage(t < 0 ? UIPageViewControllerNavigationDirection::forward
                             : UIPageViewControllerNavigationDirection::reverse);
    });
    view()->addGestureRecognizer(pan_);
}

bool UIPageViewController::turnPage(UIPageViewControllerNavigationDirection direction) {
    auto source = dataSource.lock();
    if (!source || pages_.empty())
        return false;
    auto current = pages_.front();
    auto next = direction == UIPageViewControllerNavigationDirection::forward
                    ? source->viewControllerAfterViewController(*this, *current)
                    : source->viewControllerBeforeViewController(*this, *current);
    if (!next)
        return false;
    if (auto d = delegate.lock())
        d->willTransitionToViewControllers(*this, {next});
    // Copied before show overwrites pages_, so that the delegate is later told which page was
    // left.
    auto previous = pages_;
    std::weak_ptr<UIViewController> weak = sharedController();
    show(next, true, [weak, previous](bool finished) {
        auto self = std::static_pointer_cast<UIPageViewController>(weak.lock());
        if (!self)
            return;
        if (auto d = self->delegate.lock())
            d->didFinishAnimating(*self, finished, previous, true);
    });
    return true;
}

void UIPageViewController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& pages,
                                              UIPageViewControllerNavigationDirection, bool animated,
                                              std::function<void(bool)> completion) {
    if (pages.empty())
        return;
    show(pages.front(), animated, std::move(completion));
}

void UIPageViewController::show(const std::shared_ptr<UIViewController>& page, bool animated,
                                std::function<void(bool)> done) {
    auto from = pages_.empty() ? nullptr : pages_.front();
    // The page already shown needs no swap. Its completion is posted to the run loop, not called
    // from inside this call.
    if (from == page) {
        if (done)
            RunLoop::main().post([done] { done(true); });
        return;
    }
    // Read once and captured below, so the end calls match the begin calls even if the container's
    // own appearance changes before the delayed finish.
    bool onScreen = isAppearingOrAppeared();
    addChildViewController(page);
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        page->beginAppearanceTransition(true, animated);
    }
    if (isViewLoaded()) {
        page->view()->setFrame(view()->bounds());
        view()->addSubview(page->view());
    }
    // From here viewControllers() gives the new page, although in an animated turn the old view
    // stays in the hierarchy, beneath the new one, until finish runs.
    pages_ = {page};
    // A strong reference: a delayed finish keeps the container alive until the old page is
    // detached and the completion has run.
    auto self = sharedController();
    auto finish = [self, from, page, onScreen, done] {
        if (from) {
            if (auto v = from->viewIfLoaded())
                v->removeFromSuperview();
            if (onScreen)
                from->endAppearanceTransition();
            from->willMoveToParentViewController(nullptr);
            from->removeFromParentViewController();
        }
        if (onScreen)
            page->endAppearanceTransition();
        page->didMoveToParentViewController(self.get());
        if (done)
            done(true);
    };
    // Off screen, an animated request also finishes before show returns, so turnPage's delegate
    // hears didFinishAnimating before turnPage returns.
    if (animated && onScreen)
        RunLoop::main().postAfter(kTransitionDuration, finish);
    else
        finish();
}

void UIPageViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (pages_.empty())
        return;
    auto page = pages_.front();
    // A page set before the container's view was loaded has not been added by show, so it is put
    // in place here.
    if (page->view()->superviewPointer() != view().get())
        view()->addSubview(page->view());
    page->view()->setFrame(view()->bounds());
    page->beginAppearanceTransition(true, animated);
}

void UIPageViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (!pages_.empty())
        pages_.front()->endAppearanceTransition();
}

void UIPageViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (!pages_.empty())
        pages_.front()->beginAppearanceTransition(false, animated);
}

void UIPageViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (!pages_.empty())
        pages_.front()->endAppearanceTransition();
}

void UIPageViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // Using viewIfLoaded keeps a layout pass from loading the page's view.
    if (!pages_.empty())
        if (auto v = pages_.front()->viewIfLoaded())
            v->setFrame(view()->bounds());
}

// Showing and removing placeholders on views.
#include "Shared/UIView+YFPlaceholder.h"

#include "foundation/RunLoop.h"
#include "uikit/views/UIScrollView.h"

namespace {
// Only the addresses of these two serve as keys; their equal values do not matter, but they must
// remain separate objects.
const char kContainerKey = 0;
const char kScrollKey = 0;

// The container is owned by the view's subviews; the view only remembers it.
struct WeakContainer {
    std::weak_ptr<YFPlaceholderContainer> container;
};

// A null container clears the entry, after which yf_placeholderContainer answers nullptr.
void setContainer(UIView& view, const std::shared_ptr<YFPlaceholderContainer>& c) {
    view.setAssociatedObject(&kContainerKey, c ? std::make_shared<WeakContainer>(WeakContainer{c}) : nullptr);
}

void setOriginalScrollEnabled(UIView& view, bool value) {
    view.setAssociatedObject(&kScrollKey, std::make_shared<bool>(value));
}

// Does the work of every show, on the main thread. The container is created once and refilled by
// later shows.
void showNow(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& placeholder, UIEdgeInsets insets,
             std::function<void()> handler) {
    // Settles pending layout first, so the container is placed in a view whose size is current.
    view->layoutIfNeeded();
    auto existing = yf_placeholderContainer(*view);
    if (auto* scroll = dynamic_cast<UIScrollView*>(view.get())) {
        // While a placeholder shows, scrolling is off, so the saved setting is put back before it
        // is read again. Own setting true: the first show saves true and turns scrolling off; the
        // second restores true, saves true and turns it off again. Without this step the second
        // would save false, and removal would leave the view unable to scroll.
        if (existing && existing->superview())
            scroll->setScrollEnabled(yf_originalScrollEnabled(*view));
        setOriginalScrollEnabled(*view, scroll->isScrollEnabled());
        scroll->setScrollEnabled(false);
    }
    auto container = existing ? existing : std::make_shared<YFPlaceholderContainer>();
    // Adding it as a subview gives the container its lasting owner; the view's own record is weak
    // and would expire when this function returns.
    if (!container->superview()) {
        view->addSubview(container);
        setContainer(*view, container);
    }
    // The reset precedes the new insets, placeholder and handler so that it cannot undo them, and
    // layout follows once all are set.
    container->prepareForReuse();
    container->setContentEdgeInsets(insets);
    container->setPlaceHolderView(placeholder);
    container->setupConstraints();
    container->setYf_containerTapHandle(std::move(handler));
    // Keeps the container from sliding into place when the show happens inside an animation.
    UIView::performWithoutAnimation([&] { container->layoutIfNeeded(); });
}
} // namespace

// Answers nullptr both when nothing was stored and when the container has since been destroyed.
// The cast is unchecked, so only setContainer may write under this key.
std::shared_ptr<YFPlaceholderContainer> yf_placeholderContainer(const UIView& view) {
    auto w = std::static_pointer_cast<WeakContainer>(view.associatedObject(&kContainerKey));
    return w ? w->container.lock() : nullptr;
}

bool yf_originalScrollEnabled(const UIView& view) {
    auto v = std::static_pointer_cast<bool>(view.associatedObject(&kScrollKey));
    return v ? *v : false;
}

void yf_showCustomPlaceholderView(const std::shared_ptr<UIView>& view, std::shared_ptr<UIView> placeholder,
                                  UIEdgeInsets edgeInset, std::function<void()> tapHandle) {
    if (!view || !placeholder)
        return;
    if (RunLoop::isMainThread())
        return showNow(view, placeholder, edgeInset, std::move(tapHandle));
    // The queued work holds the view and the placeholder strongly, so both live until it runs; the
    // caller returns before anything shows.
    RunLoop::main().post([view, placeholder, edgeInset, tapHandle = std::move(tapHandle)] {
        showNow(view, placeholder, edgeInset, tapHandle);
    });
}

void yf_showCustomPlaceholderView(const std::shared_ptr<UIView>& view, std::shared_ptr<UIView> placeholder,
                                  std::function<void()> tapHandle) {
    yf_showCustomPlaceholderView(view, std::move(placeholder), UIEdgeInsetsZero, std::move(tapHandle));
}

void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type,
                                    const std::optional<std::string>& title, UIEdgeInsets edgeInset,
                                    std::function<void()> tapHandle) {
    if (!view)
        return;
    // The queued call enters this same function on the main thread, where the test fails and the
    // work goes on, so it is queued only once.
    if (!RunLoop::isMainThread()) {
        // The placeholder view is a view: it is made on the main thread too.
        RunLoop::main().post([view, type, title, edgeInset, tapHandle = std::move(tapHandle)] {
            yf_showPlaceholderViewWithType(view, type, title, edgeInset, tapHandle);
        });
        return;
    }
    auto placeholder = ATPlaceholderView::placeholderWithType(type, title, std::move(tapHandle));
    // The handler already went to the placeholder view, so the container gets none; passing it
    // here as well would make taps outside the button run it.
    yf_showCustomPlaceholderView(view, placeholder, edgeInset, nullptr);
}

// This and the next two overloads fill in an absent title or zero insets and end in the
// five-parameter one, which does the null and thread checks.
void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type, std::function<void()> tapHandle) {
    yf_showPlaceholderViewWithType(view, type, std::nullopt, UIEdgeInsetsZero, std::move(tapHandle));
}

void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type, UIEdgeInsets edgeInset,
                                    std::function<void()> tapHandle) {
    yf_showPlaceholderViewWithType(view, type, std::nullopt, edgeInset, std::move(tapHandle));
}

void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type,
                                    const std::optional<std::string>& title, std::function<void()> tapHandle) {
    yf_showPlaceholderViewWithType(view, type, title, UIEdgeInsetsZero, std::move(tapHandle));
}

void yf_removePlaceholderView(const std::shared_ptr<UIView>& view) {
    if (!view)
        return;
    auto container = yf_placeholderContainer(*view);
    // Leaves the scroll setting alone when there is no container: with nothing saved,
    // yf_originalScrollEnabled answers false and would switch scrolling off.
    if (!container)
        return;
    container->removeFromSuperview();
    setContainer(*view, nullptr);
    // Puts back the value saved at the last show, overwriting a change made to the setting while
    // the placeholder was up.
    if (auto* scroll = dynamic_cast<UIScrollView*>(view.get()))
        scroll->setScrollEnabled(yf_originalScrollEnabled(*view));
}

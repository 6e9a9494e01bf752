// Placeholders over any view: by kind (an ATPlaceholderView whose button runs the handler) or any view (the
// handler runs on a tap anywhere on the container). A view shows at most one container, which a second show
// reuses. A scroll view stops scrolling while a placeholder shows and gets its own setting back on removal
// (saved at each show). Show operations called off the main thread queue their work on the main queue.
#pragma once

#include "Shared/ATPlaceholderView.h"
#include "Shared/YFPlaceholderContainer.h"
#include "foundation/WeakSelf.h"

void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type, std::function<void()> tapHandle);
void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type, UIEdgeInsets edgeInset,
                                    std::function<void()> tapHandle);
void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type,
                                    const std::optional<std::string>& title, std::function<void()> tapHandle);
void yf_showPlaceholderViewWithType(const std::shared_ptr<UIView>& view, long type,
                                    const std::optional<std::string>& title, UIEdgeInsets edgeInset,
                                    std::function<void()> tapHandle);
void yf_showCustomPlaceholderView(const std::shared_ptr<UIView>& view, std::shared_ptr<UIView> placeholder,
                                  std::function<void()> tapHandle);
void yf_showCustomPlaceholderView(const std::shared_ptr<UIView>& view, std::shared_ptr<UIView> placeholder,
                                  UIEdgeInsets edgeInset, std::function<void()> tapHandle);
// Removes the placeholder, if any, and gives a scroll view its scroll setting back. Main thread.
void yf_removePlaceholderView(const std::shared_ptr<UIView>& view);

// The failed-load placeholder (kind 6, titled with the server's `message` when there is one) over `page`'s view.
// Its tap, while `page` is alive, removes it and runs `reload` on the page; a page that has gone is left alone.
template <class Page>
void yf_showReloadPlaceholder(Page& page, const std::optional<std::string>& message, void (Page::*reload)()) {
    std::weak_ptr<Page> weak = strongSelf(&page);
    yf_showPlaceholderViewWithType(page.view(), 6, message, [weak, reload] {
        if (auto self = weak.lock()) {
            yf_removePlaceholderView(self->view());
            ((*self).*reload)();
        }
    });
}

// The container shown on the view now, or nullptr.
std::shared_ptr<YFPlaceholderContainer> yf_placeholderContainer(const UIView& view);
// The saved scroll setting (NO when never saved).
bool yf_originalScrollEnabled(const UIView& view);

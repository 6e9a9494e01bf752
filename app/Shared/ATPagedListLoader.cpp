// The paging rules of ATPagedListLoader.
#include "Shared/ATPagedListLoader.h"

#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/Contract.h"
#include "uikit/drawing/UIScreen.h"

// Loads a list page by page and drives its footer and empty state. Requests go out through send,
// and replies come back to answered, which works out the next page, hands over the rows and then
// updates footer, placeholder and callbacks. Generation numbers decide which replies still count.
// Scrolling can start the footer early, and its block asks for the next page. A shared pointer
// must own the loader before the first request, since send calls shared_from_this.
ATPagedListLoader::ATPagedListLoader(std::string method, Sender sender, int rowCount)
    : method_(std::move(method)), sender_(std::move(sender)), rowCount_(rowCount) {
    parameters_["rowCount"] = std::to_string(rowCount_);
    parameters_["current"] = "1";
}

// Both views are held weakly, and the steps that need one are skipped once it is gone.
void ATPagedListLoader::bind(const std::shared_ptr<UIScrollView>& table, const std::shared_ptr<UIView>& host) {
    table_ = table;
    host_ = host;
}

void ATPagedListLoader::setParameter(const std::string& key, const std::string& value) {
    // Values stay for later requests, except "current", which send overwrites each time.
    parameters_[key] = value;
}

void ATPagedListLoader::loadFirstPage() {
    if (auto host = host_.lock())
        yf_removePlaceholderView(host);
    send(1, false);
}

void ATPagedListLoader::loadNextPage() {
    // 0 marks the end of the list. No reply will come in that case, so the footer has to be
    // stopped here.
    if (nextPage_ < 2) {
        endFooter();
        return;
    }
    send(nextPage_, true);
}

void ATPagedListLoader::send(int page, bool append) {
    QUILLORY_ASSERT_MAIN_THREAD();
    const std::uint64_t generation = ++generation_;
    if (!append)
        firstPageGeneration_ = generation;
    parameters_["current"] = std::to_string(page);
    // Counted before the sender runs, so that even an immediate reply finds the state ready.
    ++pending_;
    std::weak_ptr<ATPagedListLoader> weak = shared_from_this();
    sender_(method_, parameters_,
            [weak, generation, page, append](unsigned status, std::int32_t, const std::optional<std::string>& message,
                                             const std::optional<nlohmann::json>& data) {
                if (auto self = weak.lock())
                    self->answered(generation, page, append, status, message, data);
            });
}

void ATPagedListLoader::answered(std::uint64_t generation, int page, bool append, unsigned status,
                                 const std::optional<std::string>& message, const std::optional<nlohmann::json>& data) {
    // Stale replies are counted off too, so this stays ahead of the check below.
    --pending_;
    // A first page asked for after this request makes its answer stale: a slow sort, a pull-down during a load.
    const bool current = append ? generation > firstPageGeneration_ : generation == firstPageGeneration_;
    // Say a first page is request 1, its next page 2 and a reload 3: replies 1 and 2 are dropped,
    // 3 counts, and so does a following page 4.
    if (!current)
        return;
    isScrollPreloading = false;
    // A failure leaves nextPage_ as it was, so the same page can be asked for again. Only a failed
    // first page shows the placeholder.
    if (status != 0) {
        endFooter();
        if (!append)
            showPlaceholder(6, message && !message->empty() ? message : std::nullopt, true);
        if (didChange)
            didChange();
        return;
    }
    static const nlohmann::json kNoRows = nlohmann::json::array();
    // A reply without a list counts as an empty page, which also ends the paging.
    const nlohmann::json* list = &kNoRows;
    if (data && data->is_object())
        if (auto it = data->find("list"); it != data->end())
            list = &*it;
    const std::size_t pageRows = list->is_array() ? list->size() : 0;
    // A full page suggests that more follow: with rowCount_ 20, 20 rows set the next page and 19
    // end the list.
    const bool more = pageRows > std::size_t(rowCount_ - 1);
    nextPage_ = more ? page + 1 : 0;
    const std::size_t total = takeRows(*list, append);
    showFooter(more);
    if (auto host = host_.lock()) {
        if (total == 0)
            showPlaceholder(emptyPlaceholder.type, emptyPlaceholder.title, emptyPlaceholder.reloadButton);
        else if (!append)
            yf_removePlaceholderView(host);
    }
    if (!append && didLoadFirstPage)
        didLoadFirstPage(data ? *data : nlohmann::json());
    if (didChange)
        didChange();
    if (hasFooter()) {
        // Under the rows the list has just laid out.
        if (auto table = table_.lock())
            table->layoutIfNeeded();
        footer_->placeUnderContent();
    }
}

void ATPagedListLoader::showFooter(bool more) {
    auto table = table_.lock();
    if (!table)
        return;
    if (!more) {
        if (footer_) {
            footer_->endRefreshing();
            // Hidden, not dropped, so a later reload with more pages can reuse it.
            footer_->setHidden(true);
        }
        return;
    }
    // Created only when a list first has more than one page.
    if (!footer_) {
        std::weak_ptr<ATPagedListLoader> weak = shared_from_this();
        footer_ = RefreshFooter::footerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->loadNextPage();
        });
        footer_->attachTo(table);
    }
    footer_->setHidden(false);
    footer_->endRefreshing();
}

void ATPagedListLoader::endFooter() {
    if (footer_)
        footer_->endRefreshing();
}

void ATPagedListLoader::showPlaceholder(long type, const std::optional<std::string>& title, bool withReload) {
    auto host = host_.lock();
    if (!host)
        return;
    if (host->frame().size.width < 1) {
        // Not laid out yet: the list's expected frame, so the empty state is centred where the list will be.
        const CGSize screen = UIScreen::mainScreen().bounds().size;
        const double top = ATHasHomeIndicatorInset() ? 88 : 64;
        // A 390 x 844 screen with a home indicator gives a height of 844 - 88 - 44 = 712.
        host->setFrame(CGRectMake(0, 0, screen.width, screen.height - top - 44));
    }
    // Stays empty when no reload button is wanted.
    std::function<void()> reload;
    if (withReload) {
        std::weak_ptr<ATPagedListLoader> weak = shared_from_this();
        reload = [weak] {
            if (auto self = weak.lock())
                self->loadFirstPage();
        };
    }
    yf_showPlaceholderViewWithType(host, type, title, reload);
}

void ATPagedListLoader::scrollViewDidScroll(UIScrollView& scroll) {
    preloadingScrollViewDidScroll(*this, &scroll);
    if (footer_)
        footer_->scrollViewDidScroll(scroll);
}

void ATPagedListLoader::didMatchPreLoadingState() {
    // The flag holds until a current reply clears it in answered, so continued scrolling does not
    // start the same page twice.
    if (isScrollPreloading || !hasFooter() || footer_->isRefreshing())
        return;
    isScrollPreloading = true;
    footer_->beginRefreshing();
}

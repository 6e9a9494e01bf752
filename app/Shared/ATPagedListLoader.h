// ATPagedListLoader and ATPagedList<Record>: the paging of one server list, shared by every paged brand list.
//
// One parameter set lives as long as the list ("rowCount", "current" and the list's own filters such as "cate_id",
// "sort_key", "sort_val"); setParameter changes it for the requests that follow. loadFirstPage sends "current" "1"
// and replaces the rows; the load-more footer's action sends the page after the last answered one and appends.
// The rules that keep pages right when answers overlap:
// - every request gets a generation; a first-page request supersedes every earlier request, so an answer that
//   arrives after a newer first page was asked for (a slow sort, a pull-down during a load) is dropped;
// - the next page is the answered page + 1, never a counter moved by each answer, so two overlapping page-1
//   answers cannot skip page 2;
// - a page of more than `fullPage - 1` rows keeps the footer, a shorter one removes it;
// - loading more starts only through the footer's beginRefreshing, which runs its action once until it ends, so a
//   pull on the footer and a scroll preload never fetch the same page twice; preloading (scrollViewDidScroll) fires
//   at most once per answer (isScrollPreloading).
// Empty states: a failed first page shows the no-network view (type 6) with the server's message and "重新加载",
// which loads page 1 again; an empty first page shows the no-data view the list chose (`emptyPlaceholder`); a
// non-empty first page removes any empty-state view. A failed further page only stops the footer; the same page is
// asked again next time.
//
// Main thread only. The loader holds the table and the placeholder host weakly; request completions hold the loader
// weakly, so an answer after the list is gone does nothing.
#pragma once

#include "Shared/UIViewController+ATAdditions.h"
#include "foundation/JsonMapper.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controls/UITableView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ATPagedListLoader : public ATPreloadingScreen, public std::enable_shared_from_this<ATPagedListLoader> {
public:
    // How a request reaches the server: method, parameters, completion (status 0 success, code, message, data).
    using Completion = std::function<void(unsigned status, std::int32_t code, const std::optional<std::string>& message,
                                          const std::optional<nlohmann::json>& data)>;
    using Sender = std::function<void(const std::string& method, const nlohmann::json& parameters, Completion done)>;

    struct EmptyPlaceholder {
        long type = 1;
        std::optional<std::string> title;
        bool reloadButton = false; // "刷新列表", which loads page 1 again
    };

    ATPagedListLoader(std::string method, Sender sender, int rowCount = 20);
    ~ATPagedListLoader() override = default;

    // The table (or grid) the footer goes under and the view the empty states cover (the list's root view).
    void bind(const std::shared_ptr<UIScrollView>& table, const std::shared_ptr<UIView>& placeholderHost);
    void setMethod(std::string method) { method_ = std::move(method); }

    const nlohmann::json& parameters() const { return parameters_; }
    void setParameter(const std::string& key, const std::string& value);
    EmptyPlaceholder emptyPlaceholder;
    // Runs after every applied answer (the list reloads its table here).
    std::function<void()> didChange;
    // Runs with the answer's data (null when it had none) after a successful first page was applied, before
    // didChange: the figures a list reads beside its rows.
    std::function<void(const nlohmann::json& data)> didLoadFirstPage;

    // Empties the rows at once; the next first page fills them again.
    void clearRows() { (void)takeRows(nlohmann::json::array(), false); }

    void loadFirstPage();
    // The footer's action: the next page, appended.
    void loadNextPage();
    // Forward the table's scrolls here: the preloading check.
    void scrollViewDidScroll(UIScrollView& scroll);
    void didMatchPreLoadingState() override;

    // The page a load-more would ask for; 0 while the list has no further page.
    int nextPage() const { return nextPage_; }
    bool isLoading() const { return pending_ > 0; }
    // Requests sent whose answers have not come back (superseded ones included).
    int pendingRequests() const { return pending_; }
    const std::shared_ptr<RefreshFooter>& footer() const { return footer_; }
    bool hasFooter() const { return footer_ && !footer_->isHidden(); }

protected:
    // The rows of one answered page: parse them and replace or append. Returns the number of rows now held.
    virtual std::size_t takeRows(const nlohmann::json& list, bool append) = 0;

private:
    void send(int page, bool append);
    void answered(std::uint64_t generation, int page, bool append, unsigned status,
                  const std::optional<std::string>& message, const std::optional<nlohmann::json>& data);
    void showFooter(bool more);
    void endFooter();
    void showPlaceholder(long type, const std::optional<std::string>& title, bool withReload);

    std::string method_;
    Sender sender_;
    int rowCount_;
    nlohmann::json parameters_ = nlohmann::json::object();
    std::weak_ptr<UIScrollView> table_;
    std::weak_ptr<UIView> host_;
    std::shared_ptr<RefreshFooter> footer_;
    std::uint64_t generation_ = 0;
    std::uint64_t firstPageGeneration_ = 0;
    int nextPage_ = 0;
    int pending_ = 0;
};

// The loader with its rows: records read through Record's key table, shared with the cells that show them.
// With `uniqueKey` set, a record whose key is already held is not taken again (a page that moved up by one after
// a removal on the server repeats the row that slid across the page boundary).
template <JsonMappedRecord Record>
class ATPagedList : public ATPagedListLoader {
public:
    using ATPagedListLoader::ATPagedListLoader;
    const std::vector<std::shared_ptr<Record>>& dataList() const { return dataList_; }
    std::function<std::string(const Record&)> uniqueKey;

    // Takes one row out (a removal the server confirmed); false when no row has that key.
    bool removeRow(const std::shared_ptr<Record>& row) {
        auto it = std::find(dataList_.begin(), dataList_.end(), row);
        if (it == dataList_.end())
            return false;
        if (uniqueKey)
            keys_.erase(uniqueKey(**it));
        dataList_.erase(it);
        return true;
    }

protected:
    std::size_t takeRows(const nlohmann::json& list, bool append) override {
        if (!append) {
            dataList_.clear();
            keys_.clear();
        }
        for (auto& record : Record::keyTable().arrayFromJson(list)) {
            if (uniqueKey && !keys_.insert(uniqueKey(record)).second)
                continue;
            dataList_.push_back(std::make_shared<Record>(std::move(record)));
        }
        return dataList_.size();
    }

private:
    std::vector<std::shared_ptr<Record>> dataList_;
    std::set<std::string> keys_;
};

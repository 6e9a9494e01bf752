// ATTaskRecordListController<Record>: one paged list page of task records (a page of a PagingListContainer): the
// table with a pull-down refresh, the list's paging by ATPagedList (20 rows a page, stale answers dropped, the
// load-more footer and scroll preloading, the empty and failure views, which a reload that brings rows removes),
// and a reload from page 1 on the page's broadcast. Subclasses name the method, the state filter ("" for none), the
// broadcast, the cells and what a row opens, and may add parameters and a view above the table.
//
// Main thread only; completions and observers hold the page weakly.
#pragma once

#include "Shared/ATPagedListLoader.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "packages/pager/PagingListContainer.h"
#include "packages/refresh/RefreshControls.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>

// Shows a paged list of records in a table and leaves what differs between lists to virtual hooks.
// viewDidLoad creates the table, the pull-down header and the ATPagedList, connects them and
// requests the first page. Rows live in the paged list alone: its didChange reloads the table,
// whose data source methods read them through dataList. Scroll events go from the table to the
// paged list, the header and the outer container. Hooks such as stateFilter are read while the
// view loads, so a subclass needs its settings, such as listType, before that.
template <JsonMappedRecord Record>
class ATTaskRecordListController : public UIViewController,
                                   public PagingListViewDelegate,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate {
public:
    void viewDidLoad() override {
        UIViewController::viewDidLoad();
        view()->setBackgroundColor(UIColor_commonBackgroundColor());
        listTableView_ = UITableView::create(CGRectZero);
        auto& table = *listTableView_;
        table.setBackgroundColor(UIColor_commonBackgroundColor());
        table.separatorStyle = UITableViewCellSeparatorStyle::none;
        table.estimatedRowHeight = 60;
        table.setContentInset(UIEdgeInsetsMake(0, 0, 20, 0));
        table.setTableFooterView(UIView::create());
        // Before the data source is set, so the cell types are known when the table first asks for
        // a cell.
        registerCells(table);
        table.dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
        table.setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
        view()->addSubview(listTableView_);
        std::weak_ptr<ATTaskRecordListController> weak = strongSelf(this);
        // list_ doesn't exist yet at this point; the block looks it up when it runs. It holds the
        // page weakly because the page owns the header.
        header_ = RefreshHeader::headerWithRefreshingBlock([weak] {
            if (auto self = weak.lock())
                self->list_->loadFirstPage();
        });
        header_->attachTo(listTableView_);
        list_ = std::make_shared<ATPagedList<Record>>(method(), ATWorkTaskHelper::sender(), 20);
        // An empty filter sends no "state" parameter at all, rather than an empty one.
        if (!stateFilter().empty())
            list_->setParameter("state", stateFilter());
        // Before loadFirstPage, so that the first request already carries the subclass's
        // parameters.
        configureParameters(*list_);
        buildHeader(*view());
        list_->emptyPlaceholder = {emptyType(), std::string("暂无数据"), true};
        list_->bind(listTableView_, view());
        // The callbacks are set before the first load so that its answer finds them. Each change
        // also ends the pull animation, including one from a reload the user didn't pull for.
        list_->didChange = [weak] {
            if (auto self = weak.lock()) {
                self->header_->endRefreshing();
                self->listTableView_->reloadData();
            }
        };
        list_->didLoadFirstPage = [weak](const nlohmann::json& data) {
            if (auto self = weak.lock())
                self->firstPageLoaded(data);
        };
        list_->loadFirstPage();
        // Registered once the view has loaded. A page not yet opened misses the broadcast, but it
        // loads its first page when opened anyway.
        NSNotificationCenter::defaultCenter().addObserver(weak, refreshNotification(), [weak](const NSNotification&) {
            if (auto self = weak.lock())
                self->refreshData();
        });
    }
    void viewDidLayoutSubviews() override {
        UIViewController::viewDidLayoutSubviews();
        const CGRect b = view()->bounds();
        const double top = headerHeight();
        // The header gets the full width and the table the rest: with a view 600 high and a header
        // of 44, the table starts at 44 and is 556 high. The default height of 0 gives the table
        // the whole view.
        layoutHeader(CGRectMake(0, 0, b.size.width, top));
        listTableView_->setFrame(CGRectMake(0, top, b.size.width, std::max(0.0, b.size.height - top)));
    }

    // A reload from page 1 without the pull animation.
    void refreshData() {
        // Does nothing before the view has loaded, when there is no list yet.
        if (list_)
            list_->loadFirstPage();
    }
    const std::vector<std::shared_ptr<Record>>& dataList() const {
        // Gives the returned reference something lasting to refer to while list_ is null.
        static const std::vector<std::shared_ptr<Record>> none;
        return list_ ? list_->dataList() : none;
    }
    const std::shared_ptr<ATPagedList<Record>>& pager() const { return list_; }
    std::shared_ptr<UITableView> listTableView() const { return listTableView_; }
    const std::shared_ptr<RefreshHeader>& refreshHeader() const { return header_; }

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override {
        // Asking for the view loads it, and viewDidLoad creates the table; without this call the
        // container could get a null scroll view.
        view();
        return listTableView_;
    }
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> callback) override {
        // One callback is kept; a later one replaces it.
        scrollCallback = std::move(callback);
    }
    std::function<void(UIScrollView&)> scrollCallback;

    long numberOfRowsInSection(UITableView&, long) override { return long(dataList().size()); }
    std::optional<double> estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        const auto& rows = dataList();
        // No height is given for a row the list no longer has, which avoids reading past its end.
        if (path.row < 0 || path.row >= long(rows.size()))
            return std::nullopt;
        return rowHeight(*rows[std::size_t(path.row)], table.bounds().size.width);
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        const auto& rows = dataList();
        // Unlike the other row methods, this one must return a cell, so a row out of range reaches
        // cellFor with a null record.
        return cellFor(table, path,
                       path.row >= 0 && path.row < long(rows.size()) ? rows[std::size_t(path.row)] : nullptr);
    }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        table.deselectRowAtIndexPath(path, true);
        const auto& rows = dataList();
        if (path.row >= 0 && path.row < long(rows.size()))
            didSelectRecord(rows[std::size_t(path.row)]);
    }
    void scrollViewDidScroll(UIScrollView& scroll) override {
        // The table gets its delegate before header_ and list_ are created, so a scroll event
        // during viewDidLoad can find either of them null.
        if (list_)
            list_->scrollViewDidScroll(scroll);
        if (header_)
            header_->scrollViewDidScroll(scroll);
        if (scrollCallback)
            scrollCallback(scroll);
    }
    void scrollViewDidEndDragging(UIScrollView& scroll, bool) override {
        // The header needs the end of the drag as well as the scrolling, to tell a released pull
        // from one still held.
        if (header_)
            header_->scrollViewDidEndDragging(scroll);
    }

protected:
    // This hook and the next two are read during viewDidLoad; a value changed afterwards doesn't
    // reach the list or the observer.
    virtual std::string method() const = 0;
    virtual std::string stateFilter() const = 0;
    virtual const char* refreshNotification() const = 0;
    virtual long emptyType() const { return 1; }
    virtual void registerCells(UITableView& table) = 0;
    // `record` may be null, so an implementation has to test it before reading fields.
    virtual std::shared_ptr<UITableViewCell> cellFor(UITableView& table, NSIndexPath path,
                                                     const std::shared_ptr<Record>& record) = 0;
    // Called without a cell, so the height has to come from the record and the table's width.
    virtual double rowHeight(Record& record, double width) = 0;
    virtual void didSelectRecord(const std::shared_ptr<Record>& record) = 0;
    // Receives the data of each first page, reloads included, so a view above the table can show
    // values that come with the list.
    virtual void firstPageLoaded(const nlohmann::json&) {}
    // A list with more parameters or a view above the table.
    virtual void configureParameters(ATPagedListLoader&) {}
    // Read at each layout of the view; after a change the view needs a new layout for the table to
    // move.
    virtual double headerHeight() const { return 0; }
    virtual void buildHeader(UIView&) {}
    virtual void layoutHeader(CGRect) {}

private:
    // These three are null until viewDidLoad has run, hence the tests in the methods that can be
    // called earlier.
    std::shared_ptr<UITableView> listTableView_;
    std::shared_ptr<RefreshHeader> header_;
    std::shared_ptr<ATPagedList<Record>> list_;
};

// The withdrawal and prize record pages.
#include "MainMudule/MineModule/ATWithdrawRecordController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/MineModule/ATWithdrawRecordCell.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/Json.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// The table both pages list in: white, separators from 60, 20 under the last row, automatic heights.
std::shared_ptr<UITableView> recordTable() {
    // Runs the withdrawal page and the prize page on one pattern: viewDidLoad builds the table,
    // the pull-down header and a paged list, then asks for page 1. The list sends through
    // at_walletSender and holds the rows; its didChange ends the refreshing and reloads the table,
    // which reads the rows back through the data source methods. Scrolling is passed on to both
    // the list and the pull-down header. The prize page wraps the sender to take three totals out
    // of each successful first page before the list sees the answer.
    auto table = UITableView::create(CGRectZero);
    table->setBackgroundColor(UIColor::whiteColor());
    table->separatorColor = UIColor_tableViewSeparatorColor();
    table->separatorInset = UIEdgeInsetsMake(0, 60, 0, 0);
    table->setContentInset(UIEdgeInsetsMake(0, 0, 20, 0));
    table->rowHeight = UITableViewAutomaticDimension;
    table->estimatedRowHeight = 60;
    // In UIKit an empty footer view keeps a plain table from drawing separators for empty rows
    // below the last one.
    table->setTableFooterView(UIView::create());
    return table;
}

template <class Page>
std::shared_ptr<RefreshHeader> pullDown(Page* page) {
    // The page owns the header and the header keeps this block, so a strong reference would form a
    // cycle and the page would never be freed.
    auto weak = weakSelf(page);
    return RefreshHeader::headerWithRefreshingBlock([weak] {
        if (auto self = weak.lock())
            self->pager()->loadFirstPage();
    });
}

ATPagedListLoader::EmptyPlaceholder noRecords() {
    return {3, std::string("暂无数据"), true};
}

// The parent keeps the label, so callers may drop the result, as the captions do. Value labels are
// created without a text and start at "0".
std::shared_ptr<UILabel> label(UIView& parent, const UIFont& font, const UIColor& colour, CGRect frame,
                               const std::string& text = "0") {
    auto l = std::make_shared<UILabel>(frame);
    l->setFont(font);
    l->setTextColor(colour);
    l->setText(text);
    parent.addSubview(l);
    return l;
}

} // namespace

// Returned as a function value so that the prize page can wrap it. The completion is moved on
// because this is its last use.
ATPagedListLoader::Sender at_walletSender() {
    return [](const std::string& method, const nlohmann::json& parameters, ATPagedListLoader::Completion done) {
        ATUdpNetwork::shared()->reqWithInterface(method, parameters, std::move(done));
    };
}

// ---- withdrawals ------------------------------------------------------------------------------------------------

void ATWithdrawRecordController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("提现记录");
    view()->setBackgroundColor(UIColor::whiteColor());
    table_ = recordTable();
    table_->registerCell("ATWithdrawRecordCell", [](const std::string& id) {
        return std::make_shared<ATWithdrawRecordCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    header_ = pullDown(this);
    header_->attachTo(table_);
    list_ =
        std::make_shared<ATPagedList<ATWithdrawRecordItem>>("qly.UserData.getUserWithdrawalList", at_walletSender());
    list_->emptyPlaceholder = noRecords();
    list_->bind(table_, view());
    auto weak = weakSelf(this);
    // The list keeps this callback and the page owns the list, hence the weak reference.
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    // Comes last, so that the table, the placeholder and didChange are in place when the answer
    // arrives.
    list_->loadFirstPage();
}

void ATWithdrawRecordController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    // The frame is set only when it differs, which avoids needless further layout.
    if (table_->frame() != view()->bounds())
        table_->setFrame(view()->bounds());
}

long ATWithdrawRecordController::numberOfRowsInSection(UITableView&, long) {
    // The table has its data source before viewDidLoad makes the list, so a count asked for in
    // between must be 0.
    return list_ ? long(list_->dataList().size()) : 0;
}

std::shared_ptr<UITableViewCell> ATWithdrawRecordController::cellForRowAtIndexPath(UITableView& table,
                                                                                   NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATWithdrawRecordCell>(
        table.dequeueReusableCellWithIdentifier("ATWithdrawRecordCell", path));
    // The cast gives null for a cell of another class. The row is checked against the current
    // list, whose size is converted to long so that the comparison stays signed.
    if (cell && list_ && path.row >= 0 && path.row < long(list_->dataList().size()))
        cell->configList(*list_->dataList()[std::size_t(path.row)]);
    return cell;
}

void ATWithdrawRecordController::scrollViewDidScroll(UIScrollView& scroll) {
    // The table gets its delegate before header_ and list_ are made, so a scroll during
    // viewDidLoad can find either of them null.
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (header_)
        header_->scrollViewDidScroll(scroll);
}

void ATWithdrawRecordController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    if (header_)
        header_->scrollViewDidEndDragging(scroll);
}

// ---- prizes -------------------------------------------------------------------------------------------------------

std::shared_ptr<ATPrizeRecordHeader> ATPrizeRecordHeader::create(CGRect frame) {
    // The constructor alone leaves the three value labels null, and configHeaderWithBrokerage
    // dereferences them, so a header has to come from here.
    auto header = std::make_shared<ATPrizeRecordHeader>(frame);
    header->build();
    return header;
}

// Positions are computed once from the frame given to create; nothing here moves them if the width
// changes later.
void ATPrizeRecordHeader::build() {
    setBackgroundColor(UIColor::whiteColor());
    const double width = bounds().size.width;
    const UIColor line = UIColor_colorWithHexString("#F7F7F7").value_or(UIColor::lightGrayColor());
    total_ = label(*this, UIFont_at_regularFontOrSystemOfSize(31), UIColor_textBlackColor(),
                   CGRectMake(15, 18, width - 30, 29));
    label(*this, UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), CGRectMake(15, 52, 120, 17), "总奖金(元)");
    // 16 below the caption, which ends at 69, so the line lies at 85. With a height of 161 the
    // part under it is 76 high.
    const double lineTop = 52 + 17 + 16;
    // One device pixel thick: a third of a point at scale 3.
    auto across = UIView::create(CGRectMake(0, lineTop, width, 1 / UIScreen::mainScreen().scale()));
    across->setBackgroundColor(line);
    addSubview(across);
    auto middle = UIView::create(CGRectMake(width / 2, lineTop, 0.5, bounds().size.height - lineTop));
    middle->setBackgroundColor(line);
    addSubview(middle);
    // At width 375 this label runs from 15 to 172.5, 15 short of the middle line at 187.5; its
    // counterpart on the right runs from 200.5 to 358.
    granted_ = label(*this, UIFont_at_regularFontOrSystemOfSize(18), UIColor_textBlackColor(),
                     CGRectMake(15, lineTop + 14, width / 2 - 30, 18));
    label(*this, UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), CGRectMake(15, lineTop + 36, 120, 17),
          "已提现(元)");
    overage_ = label(*this, UIFont_at_regularFontOrSystemOfSize(18), UIColor_textBlackColor(),
                     CGRectMake(width / 2 + 13, lineTop + 14, width / 2 - 30, 18));
    label(*this, UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(),
          CGRectMake(width / 2 + 13, lineTop + 36, 120, 17), "未提现(元)");
    // Added after the middle line, so it covers the lowest 9 points of it: 152 to 161 at a height
    // of 161.
    auto band = UIView::create(CGRectMake(0, bounds().size.height - 9, width, 9));
    band->setBackgroundColor(UIColor_commonBackgroundColor());
    addSubview(band);
}

void ATPrizeRecordHeader::configHeaderWithBrokerage(const std::string& brokerage, const std::string& brokerageGrant,
                                                    const std::string& overage) {
    total_->setText(brokerage);
    granted_->setText(brokerageGrant);
    overage_->setText(overage);
}

// An info of {"brokerage": "12.50", "overage": ""} gives "12.50", "0" and "": the missing key
// keeps its default, while the empty text replaces it.
std::array<std::string, 3> ATPrizeRecordController::totalsOf(const nlohmann::json& data) {
    std::array<std::string, 3> totals = {"0", "0", "0"};
    const auto info = data.is_object() ? data.find("info") : data.end();
    // The order matters: info may be dereferenced only once it is known not to be the end. Null
    // data, an array or a missing "info" leaves all three at "0".
    if (!data.is_object() || info == data.end() || !info->is_object())
        return totals;
    const char* keys[] = {"brokerage", "brokerage_grant", "overage"};
    for (std::size_t i = 0; i < 3; ++i)
        if (auto it = info->find(keys[i]); it != info->end())
            if (auto text = Json::toText(*it)) // a text or a number, shown as given (an empty text too)
                totals[i] = *text;
    return totals;
}

void ATPrizeRecordController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("奖金记录");
    view()->setBackgroundColor(UIColor::whiteColor());
    table_ = recordTable();
    table_->setHidden(true); // until the first page answers
    // The table still has an empty frame here, so the width is taken from the screen.
    recordHeader_ = ATPrizeRecordHeader::create(CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 161));
    table_->setTableHeaderView(recordHeader_);
    table_->registerCell("ATPrizeRecordCell", [](const std::string& id) {
        return std::make_shared<ATPrizeRecordCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(table_);
    header_ = pullDown(this);
    header_->attachTo(table_);
    // The totals come with each first page: the sender reads them before the list takes its rows.
    auto weak = weakSelf(this);
    ATPagedListLoader::Sender send = at_walletSender();
    auto sender = [weak, send](const std::string& method, const nlohmann::json& parameters,
                               ATPagedListLoader::Completion done) {
        // The page number travels as text, hence the comparison with "1"; a request without
        // "current" does not count as a first page. The parameters must be an object and "current"
        // a text, because value() throws on other types.
        const bool first = parameters.value("current", std::string()) == "1";
        send(method, parameters,
             [weak, first, done](unsigned status, std::int32_t code, const std::optional<std::string>& message,
                                 const std::optional<nlohmann::json>& data) {
                 auto self = weak.lock();
                 // Only a successful first page touches the header. After a failed one the totals
                 // stay as they were, and a table still hidden stays hidden.
                 if (self && first && status == ATUdpNetwork::kStatusSuccess) {
                     // An answer without data becomes a JSON null, which totalsOf turns into three
                     // "0".
                     const auto totals = totalsOf(data.value_or(nlohmann::json()));
                     self->recordHeader_->configHeaderWithBrokerage(totals[0], totals[1], totals[2]);
                     self->table_->setHidden(false);
                 }
                 // The list gets the answer unchanged, also when the request failed or the page is
                 // already gone.
                 done(status, code, message, data);
             });
    };
    list_ = std::make_shared<ATPagedList<ATPrizeRecordItem>>("qly.UserData.getUserRewardList", sender);
    list_->emptyPlaceholder = noRecords();
    list_->bind(table_, view());
    list_->didChange = [weak] {
        if (auto self = weak.lock()) {
            self->header_->endRefreshing();
            self->table_->reloadData();
        }
    };
    // The sender wrapper uses recordHeader_ and table_, so both must exist before this first
    // request.
    list_->loadFirstPage();
}

void ATPrizeRecordController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    if (table_->frame() != view()->bounds())
        table_->setFrame(view()->bounds());
}

long ATPrizeRecordController::numberOfRowsInSection(UITableView&, long) {
    // Null until viewDidLoad has made the list, which happens after the table gets its data
    // source.
    return list_ ? long(list_->dataList().size()) : 0;
}

std::shared_ptr<UITableViewCell> ATPrizeRecordController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATPrizeRecordCell>(
        table.dequeueReusableCellWithIdentifier("ATPrizeRecordCell", path));
    // A path outside the current rows must not index the list; the cell is then returned without
    // being configured.
    if (cell && list_ && path.row >= 0 && path.row < long(list_->dataList().size()))
        cell->configList(*list_->dataList()[std::size_t(path.row)]);
    return cell;
}

void ATPrizeRecordController::scrollViewDidScroll(UIScrollView& scroll) {
    // Either can still be null, as the delegate is set before both are made.
    if (list_)
        list_->scrollViewDidScroll(scroll);
    if (header_)
        header_->scrollViewDidScroll(scroll);
}

void ATPrizeRecordController::scrollViewDidEndDragging(UIScrollView& scroll, bool) {
    // The end of a drag goes to the pull-down header alone; the list is told of scrolling only.
    if (header_)
        header_->scrollViewDidEndDragging(scroll);
}

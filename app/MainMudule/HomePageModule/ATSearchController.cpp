// Brand search: the field, the history and the results.
#include "MainMudule/HomePageModule/ATSearchController.h"
#include "MainMudule/HomePageModule/ATBrandDetailController.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/HomePageModule/ATHomePageListCell.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

namespace {

// Runs brand search on two tables that lie on top of each other: the member's earlier words and
// the results. A search, typed or picked from the history, goes through searchFromField, which
// brings the results forward, cancels the previous request, stores the word and sends the query;
// the answer fills results_, the source of both cells and row heights. Clearing the field brings
// the history back. This object serves both tables, so its callbacks tell them apart by address.
// The history table has to be built first, as the results table copies its frame.
double barHeight() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

// Nothing but blanks, line breaks and ideographic spaces (U+3000).
bool onlyBlanks(const std::string& text) {
    // Empty text skips the loop and counts as blank.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r') {
            ++i;
        } else if (text.compare(i, 3, "\xe3\x80\x80") == 0) {
            // The ideographic space is three bytes in UTF-8. Near the end of the text compare sees
            // fewer bytes and does not match, so this step cannot pass the end.
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ATSearchController::memberKey() const {
    // Words are stored per member; with nobody signed in they go under "0".
    auto account = ATAccountManager::currentAccount();
    return std::to_string(account ? account->uid : 0);
}

void ATSearchController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    results_.clear();
    records_.clear();
    // Runs before the history table exists, so it only fills records_; the table reads them when
    // it first loads.
    readRecordData();
    buildSearchBar();
    buildHistoryTable();
    field_->becomeFirstResponder();
}

void ATSearchController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Done again on each appearance, since a page pushed from here may have brought the navigation
    // bar back.
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, animated);
}

void ATSearchController::buildSearchBar() {
    const double W = UIScreen::mainScreen().bounds().size.width;
    const double H = barHeight();
    bar_ = UIView::create(CGRectMake(0, 0, W, H));
    bar_->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bar_);
    cancel_ = UIButton::buttonWithType(UIButtonType::custom);
    cancel_->setTitle("取消", UIControlStateNormal);
    cancel_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    cancel_->setTitleColor(UIColor_colorWithHexString("999999", 1), UIControlStateNormal);
    cancel_->setTitleColor(UIColor_colorWithHexString("666666", 1), UIControlStateHighlighted);
    cancel_->setFrame(CGRectMake(W - 10 - 50, H - 40, 50, 40));
    std::weak_ptr<ATSearchController> weak = strongSelf(this);
    cancel_->addAction(
        [weak](UIControl&) {
            auto self = weak.lock();
            if (auto* nav = self ? self->navigationController() : nullptr)
                nav->popViewControllerAnimated(true);
        },
        UIControlEventTouchUpInside);
    bar_->addSubview(cancel_);
    // On a screen 375 wide the field runs from 20 to 305 and the cancel button starts at 315. With
    // a bar 64 high both are centred at 44.
    field_ = std::make_shared<UITextField>(CGRectMake(20, H - 20 - 16, W - 20 - 10 - 50 - 10, 32));
    field_->setBackgroundColor(UIColor_commonBackgroundColor());
    field_->setTextColor(UIColor_textBlackColor());
    field_->setTintColor(UIColor_textYellowColor());
    field_->layer().setCornerRadius(16);
    field_->setClipsToBounds(true);
    field_->setFont(UIFont::systemFontOfSize(15));
    field_->setPlaceholder(textPlaceholder_.value_or(""));
    auto left = UIView::create(CGRectMake(0, 0, 29, 29));
    auto icon = UIImageView::create(UIImage::imageNamed("icon_search_normal"));
    icon->setFrame(CGRectMake(4.5, 1.5, 25, 25));
    left->addSubview(icon);
    field_->setLeftView(left, UITextFieldViewMode::always);
    field_->clearButtonMode = UITextFieldViewMode::always;
    field_->returnKeyType = UIReturnKeyType::search;
    field_->delegate = std::shared_ptr<UITextFieldDelegate>(strongSelf(this));
    bar_->addSubview(field_);
}

void ATSearchController::buildHistoryTable() {
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    history_ = UITableView::create(CGRectMake(0, barHeight(), screen.width, screen.height - barHeight()));
    history_->estimatedRowHeight = 44;
    history_->rowHeight = UITableViewAutomaticDimension;
    history_->separatorStyle = UITableViewCellSeparatorStyle::none;
    history_->showsVerticalScrollIndicator = false;
    // Taps on the words arrive through the cell's blocks, so the row itself is not selectable.
    history_->allowsSelection = false;
    history_->setTableFooterView(UIView::create());
    history_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    history_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    view()->addSubview(history_);
}

void ATSearchController::ensureResultsTable() {
    // The table is made on first need and kept from then on, so repeated calls are harmless to its
    // rows and placeholder.
    if (resultsTable_)
        return;
    resultsTable_ = UITableView::create(history_->frame());
    resultsTable_->separatorColor = UIColor_tableViewSeparatorColor();
    resultsTable_->separatorInset = UIEdgeInsetsMake(0, 106, 0, 0);
    resultsTable_->rowHeight = UITableViewAutomaticDimension;
    resultsTable_->estimatedRowHeight = 60;
    resultsTable_->showsVerticalScrollIndicator = false;
    resultsTable_->setTableFooterView(UIView::create());
    resultsTable_->registerCell("ATHomePageListCell", [](const std::string& id) {
        return std::make_shared<ATHomePageListCell>(UITableViewCellStyle::defaultStyle, id);
    });
    resultsTable_->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    resultsTable_->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    // A newly added subview comes last and so covers the history at once.
    view()->addSubview(resultsTable_);
}

void ATSearchController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
}

bool ATSearchController::showsResults() const {
    if (!resultsTable_)
        return false;
    // No flag records which table is in front; the order of the subviews is the state. A later
    // subview is drawn over an earlier one, so with the order bar, results, history the answer is
    // false.
    auto root = history_ ? history_->superview() : nullptr;
    if (!root)
        return false;
    const auto& subs = root->subviews();
    auto r = std::find(subs.begin(), subs.end(), std::static_pointer_cast<UIView>(resultsTable_));
    auto h = std::find(subs.begin(), subs.end(), std::static_pointer_cast<UIView>(history_));
    return r > h;
}

void ATSearchController::showResults(bool front) {
    if (front) {
        ensureResultsTable();
        view()->bringSubviewToFront(resultsTable_);
    } else {
        // The results table stays behind with its rows; the next search brings it forward again.
        view()->bringSubviewToFront(history_);
    }
}

void ATSearchController::readRecordData() {
    records_.clear();
    const auto stored = NSUserDefaults::standardUserDefaults().objectForKey(ATUserDefaultsOfSearchRecordData);
    // The stored value maps a member key to an array of words. Entries of another type are
    // skipped, and words beyond kMaxRecords are left out.
    if (stored && stored->is_object()) {
        auto mine = stored->find(memberKey());
        if (mine != stored->end() && mine->is_array())
            for (const auto& word : *mine)
                if (word.is_string() && records_.size() < kMaxRecords)
                    records_.push_back(word.get<std::string>());
    }
    if (history_)
        history_->reloadData();
}

void ATSearchController::saveRecordData() {
    // An empty list writes nothing, so it does not wipe stored words; the cell's clear block does
    // that.
    if (records_.empty())
        return;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The whole map is read and only this member's entry replaced, which keeps the words of other
    // members on the device.
    nlohmann::json all = defaults.objectForKey(ATUserDefaultsOfSearchRecordData).value_or(nlohmann::json());
    // Indexing by a string key throws on a JSON value such as an array or a number, so anything
    // but an object is replaced by an empty one.
    if (!all.is_object())
        all = nlohmann::json::object();
    all[memberKey()] = records_;
    defaults.setObject(all, ATUserDefaultsOfSearchRecordData);
    (void)defaults.synchronize();
}

void ATSearchController::insertSearchKey(const std::string& word) {
    // The newest word goes first and an earlier copy of it is dropped: a, b, c with a search for b
    // becomes b, a, c. Past kMaxRecords the oldest words fall off the end.
    std::vector<std::string> list{word};
    for (const auto& w : records_)
        if (w != word)
            list.push_back(w);
    if (list.size() > kMaxRecords)
        list.resize(kMaxRecords);
    records_ = std::move(list);
    if (history_)
        history_->reloadData();
    saveRecordData();
}

void ATSearchController::startReqBrandStore(const std::string& word) {
    // Set before the request, which reads the word from here, as does a retry.
    searchkey_ = word;
    insertSearchKey(word);
    reqForSearchStore();
}

void ATSearchController::reqForSearchStore() {
    std::weak_ptr<ATSearchController> weak = strongSelf(this);
    // The request's id is known only after the call returns, so the callback reads it through this
    // shared cell. If request 7 answers once reqGuid_ is 8, the two differ and the answer is
    // dropped.
    auto shown = std::make_shared<std::int32_t>(0);
    reqGuid_ = ATUdpNetwork::shared()->reqWithInterface(
        "qly.indexBrand.searchBrand",
        {{"city_code", "340100"}, {"title", searchkey_}, {"current", "1"}, {"rowCount", "50"}},
        [weak, shown](unsigned status, std::int32_t, const std::optional<std::string>& message,
                      const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self || *shown != self->reqGuid_)
                return; // an answer of an earlier search
            self->ensureResultsTable();
            // A failed search leaves results_ as it was and covers the table with a placeholder.
            // An empty message is passed on as none.
            if (status != 0) {
                std::weak_ptr<ATSearchController> again = self;
                yf_showPlaceholderViewWithType(self->resultsTable_, 6,
                                               message && !message->empty() ? message : std::optional<std::string>(),
                                               [again] {
                                                   if (auto me = again.lock()) {
                                                       yf_removePlaceholderView(me->resultsTable_);
                                                       // The retry sends searchkey_ again without going
                                                       // through startReqBrandStore, so the history is not
                                                       // rewritten.
                                                       me->reqForSearchStore();
                                                   }
                                               });
                return;
            }
            self->results_.clear();
            // value() throws on anything but an object, hence the check; missing data or a missing
            // list ends up as null.
            const nlohmann::json list = data && data->is_object() ? data->value("list", nlohmann::json()) : nullptr;
            for (auto& brand : ATHomePageBrandItem::keyTable().arrayFromJson(list))
                self->results_.push_back(std::make_shared<ATHomePageBrandItem>(std::move(brand)));
            self->resultsTable_->reloadData();
            // The placeholder may be left from an earlier empty search, so a search with hits has
            // to take it away.
            if (self->results_.empty())
                yf_showPlaceholderViewWithType(self->resultsTable_, 1, std::string("暂无相关结果"), nullptr);
            else
                yf_removePlaceholderView(self->resultsTable_);
        });
    *shown = reqGuid_;
}

void ATSearchController::searchFromField() {
    field_->resignFirstResponder();
    std::string word = field_->text();
    if (onlyBlanks(word)) {
        // An empty field searches the placeholder word; with no word at all there is nothing to search.
        if (!textPlaceholder_ || onlyBlanks(*textPlaceholder_))
            return;
        word = *textPlaceholder_;
        // Puts the borrowed word in the field, so that it shows what was searched.
        field_->setText(word);
    }
    // Comes before the request, so the rows of the previous search stay in view until the answer
    // arrives.
    showResults(true);
    // 0 means that no request has been sent yet.
    if (reqGuid_ != 0)
        ATUdpNetwork::shared()->reqCancel(reqGuid_);
    startReqBrandStore(word);
}

std::optional<bool> ATSearchController::textFieldShouldReturn(UITextField&) {
    searchFromField();
    return true;
}

std::optional<bool> ATSearchController::textFieldShouldClear(UITextField&) {
    // Takes away the notice of an empty or failed search; before the first search there is no
    // table to clear. A request still running is not cancelled, and its answer fills the table
    // behind the history.
    if (resultsTable_)
        yf_removePlaceholderView(resultsTable_);
    showResults(false);
    return true;
}

long ATSearchController::numberOfRowsInSection(UITableView& table, long) {
    // The history is a single row whose cell shows all the words.
    return &table == history_.get() ? 1 : long(results_.size());
}

std::shared_ptr<UITableViewCell> ATSearchController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    if (&table == history_.get()) {
        auto cell = std::dynamic_pointer_cast<ATBrandsSearchTagCell>(
            table.dequeueReusableCellWithIdentifier("ATBrandsSearchTagCell"));
        // No cell class is registered for the history table, so the first dequeue finds nothing
        // and the cell is made here.
        if (!cell)
            cell = std::make_shared<ATBrandsSearchTagCell>(UITableViewCellStyle::defaultStyle, "ATBrandsSearchTagCell");
        std::weak_ptr<ATSearchController> weak = strongSelf(this);
        cell->didClickSearchRecordBlock = [weak](std::size_t index) {
            auto self = weak.lock();
            // The index comes from the cell, so it is checked against the current list, which may
            // have changed since the cell was filled.
            if (!self || index >= self->records_.size())
                return;
            self->field_->setText(self->records_[index]);
            // Takes the same path as a typed word, which also moves it to the front of the
            // history.
            self->searchFromField();
        };
        cell->didClickClearBlock = [weak] {
            auto self = weak.lock();
            if (!self)
                return;
            auto& defaults = NSUserDefaults::standardUserDefaults();
            nlohmann::json all = defaults.objectForKey(ATUserDefaultsOfSearchRecordData).value_or(nlohmann::json());
            if (all.is_object())
                all.erase(self->memberKey());
            // Only this member's entry goes. If others remain the map is written back; if it is
            // now empty, the whole key is removed.
            if (all.is_object() && !all.empty())
                defaults.setObject(all, ATUserDefaultsOfSearchRecordData);
            else
                defaults.removeObjectForKey(ATUserDefaultsOfSearchRecordData);
            (void)defaults.synchronize();
            self->records_.clear();
            self->history_->reloadData();
        };
        cell->configDataList(records_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ATHomePageListCell>(
        table.dequeueReusableCellWithIdentifier("ATHomePageListCell", path));
    if (cell && path.row < long(results_.size()))
        cell->configList(*results_[std::size_t(path.row)]);
    return cell;
}

std::optional<double> ATSearchController::heightForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // No value leaves the history row to the automatic height set on its table; a result's height
    // comes from its record without measuring a cell.
    if (&table != resultsTable_.get() || path.row < 0 || path.row >= long(results_.size()))
        return std::nullopt;
    return ATHomePageListCell::rowHeightFor(*results_[std::size_t(path.row)]);
}

void ATSearchController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (&table != resultsTable_.get() || path.row >= long(results_.size()))
        return;
    auto detail = std::make_shared<ATBrandDetailController>();
    detail->brandItem = results_[std::size_t(path.row)];
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}

void ATSearchController::scrollViewWillBeginDragging(UIScrollView&) {
    // Dragging either table puts the keyboard away, which uncovers the lower rows.
    view()->endEditing(true);
}

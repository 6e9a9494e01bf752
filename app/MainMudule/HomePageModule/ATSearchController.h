// ATSearchController: brand search. A search bar (field and "取消") over the history table (one
// ATBrandsSearchTagCell) or, after a search, the results table of brand rows. The keyboard's search key, a history
// tag or a retry sends "qly.indexBrand.searchBrand" (one page of 50) for the field's text, or the placeholder word
// when the field is empty; a text of blanks only with no placeholder word is ignored and recorded nowhere. Each
// search cancels the previous request, so only the latest word's answer shows.
//
// History: newest first, no two equal words, at most 20, stored per member under "ATUserDefaultsOfSearchRecordData"
// as {"<uid>": [words]}; only strings are read back, anything else stored there is ignored.
//
// Main thread only; completions and the cell's blocks hold the screen weakly.
#pragma once

#include "MainMudule/HomePageModule/ATBrandsSearchTagCell.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UITableView.h"
#include "uikit/controls/UITextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* ATUserDefaultsOfSearchRecordData = "ATUserDefaultsOfSearchRecordData";

class ATSearchController : public UIViewController,
                           public UITextFieldDelegate,
                           public UITableViewDataSource,
                           public UITableViewDelegate {
public:
    static constexpr std::size_t kMaxRecords = 20;
    const char* className() const override { return "ATSearchController"; }

    void setTextPlaceholder(std::optional<std::string> word) { textPlaceholder_ = std::move(word); }
    const std::optional<std::string>& textPlaceholder() const { return textPlaceholder_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void insertSearchKey(const std::string& word);
    void readRecordData();
    void saveRecordData();
    void startReqBrandStore(const std::string& word);
    void reqForSearchStore();
    // The search key steps: the field's text (or the placeholder word) is searched and recorded.
    void searchFromField();

    const std::string& searchkey() const { return searchkey_; }
    const std::vector<std::string>& searchRecordList() const { return records_; }
    const std::vector<std::shared_ptr<ATHomePageBrandItem>>& searchDataList() const { return results_; }
    std::int32_t searchReqGuid() const { return reqGuid_; }
    const std::shared_ptr<UITextField>& searchField() const { return field_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }
    const std::shared_ptr<UITableView>& historyTableView() const { return history_; }
    const std::shared_ptr<UITableView>& resultTableView() const { return resultsTable_; }
    // Whether the results table is the one in front.
    bool showsResults() const;

    // The field.
    std::optional<bool> textFieldShouldReturn(UITextField&) override;
    std::optional<bool> textFieldShouldClear(UITextField&) override;
    // Both tables.
    long numberOfRowsInSection(UITableView& table, long) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    void scrollViewWillBeginDragging(UIScrollView&) override;

private:
    void buildSearchBar();
    void buildHistoryTable();
    void ensureResultsTable();
    void showResults(bool front);
    std::string memberKey() const;

    std::optional<std::string> textPlaceholder_;
    std::string searchkey_;
    std::vector<std::string> records_;
    std::vector<std::shared_ptr<ATHomePageBrandItem>> results_;
    std::int32_t reqGuid_ = 0;
    std::shared_ptr<UIView> bar_;
    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<UITableView> history_;
    std::shared_ptr<UITableView> resultsTable_;
};

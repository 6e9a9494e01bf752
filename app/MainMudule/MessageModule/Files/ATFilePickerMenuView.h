// ATFilePickerMenuView: the drop-down under the file picker's title: a dimmed background (a tap on it calls
// clickHideHandler) and a two-row list sliding down from above (a row tap calls clickMenuWithIndex). The view is
// hidden while closed. Main thread only; callbacks are copied when set.
#pragma once

#include "uikit/controls/UITableView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>

class ATFilePickerMenuView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kRowHeight = 46;
    static std::shared_ptr<ATFilePickerMenuView> create(CGRect frame);
    explicit ATFilePickerMenuView(CGRect frame);
    const char* className() const override { return "ATFilePickerMenuView"; }

    void setClickHideHandler(std::function<void()> handler) { clickHideHandler = std::move(handler); }
    void setClickMenuWithIndex(std::function<void(long)> handler) { clickMenuWithIndex = std::move(handler); }
    void showListView(bool animated);
    void hideListView(bool animated);

    std::function<void()> clickHideHandler;
    std::function<void(long)> clickMenuWithIndex;
    std::shared_ptr<UIView> backgroundView;
    std::shared_ptr<UITableView> listTableView;

    long numberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void setupViews();
};

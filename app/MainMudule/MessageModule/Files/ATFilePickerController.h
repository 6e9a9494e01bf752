// ATFilePickerController: the chat file picker. It lists every stored file message (all chats, sent and received,
// in the order the store returns them), lets the member tick up to 99, and hands the ticked messages, in tick order,
// to sendFileClickBlock before it dismisses itself. The title opens a menu whose "iCloud" row dismisses the picker
// and then calls selectICloudFileBlock. The list is read once, when the view loads.
//
// Presented modally as the root of an ATNavigationController. Main thread only; callbacks are copied when set.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITableView.h"

#include <functional>
#include <memory>
#include <vector>

class ATFilePickerMenuView;
class ATGradientButton;
class UIImageView;

class ATFilePickerController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr std::size_t kMaxSelection = 99;
    const char* className() const override { return "ATFilePickerController"; }

    std::function<void(const std::vector<std::shared_ptr<ATMessageItem>>&)> sendFileClickBlock;
    std::function<void()> selectICloudFileBlock;

    // The member's moves, as the screen's controls make them.
    void toggleMenu();
    void selectRow(std::size_t row);
    void sendFiles();
    void cancel();
    void chooseMenuRow(long index);

    bool menuViewDisplayed() const { return menuViewDisplayed_; }
    const std::vector<std::shared_ptr<ATMessageItem>>& dataList() const { return dataList_; }
    const std::vector<std::shared_ptr<ATMessageItem>>& selectedList() const { return selectedList_; }
    const std::shared_ptr<ATGradientButton>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<UIView>& titleCapsule() const { return titleCapsule_; }
    const std::shared_ptr<UIImageView>& navTitleIndicator() const { return navTitleIndicator_; }
    const std::shared_ptr<ATFilePickerMenuView>& menuView() const { return menuView_; }
    const std::shared_ptr<UITableView>& listTableView() const { return listTableView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    long numberOfRowsInSection(UITableView&, long) override { return long(dataList_.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 69; }
    void didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) override;

private:
    void setupNavigationItems();
    void setupTitleView();
    void loadData();
    void refreshSendButton();
    void makeMenuView();

    bool menuViewDisplayed_ = false;
    std::shared_ptr<UIImageView> navTitleIndicator_;
    std::shared_ptr<UIView> titleCapsule_;
    std::shared_ptr<ATGradientButton> sendBtn_;
    std::shared_ptr<ATFilePickerMenuView> menuView_;
    std::shared_ptr<UITableView> listTableView_;
    std::vector<std::shared_ptr<ATMessageItem>> dataList_;
    std::vector<std::shared_ptr<ATMessageItem>> selectedList_;
};

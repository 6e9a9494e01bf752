// ATSelectUsersListView: the full-screen picker of people among the stored contacts, with a search bar that also
// holds the strip of people already picked, two tabs ("最近": people of recent chats, "好友": contacts by contact
// group) and one list per tab side by side in a paged area. A row tap picks or unpicks; a group header offers
// select-all and expand or collapse; a tap on an avatar in the strip removes that person. People of
// `unableSelectList` are shown with their own mark, refused everywhere (lists, select-all, search results) and count
// against `maxCount`. The delegate hears the whole selection after every change.
//
// Search: while the field is edited with nothing typed a dimming overlay covers the lists; each committed text runs
// a scan of the loaded people off the main thread (IDVagueSearchHelper), and only the answer for the field's latest
// text is shown: an answer that arrives after a newer search started is dropped.
//
// Reads the tables once when made (contacts, groups, chat rows); calls no server. Main thread only; the delegate is
// weak. Make it with create().
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATContactListBranchItem.h"
#include "Shared/ATSearchBarView.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableView.h"
#include "uikit/views/UIScrollView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using ATContactList = std::vector<std::shared_ptr<ATContactItem>>;

class ATSelectUsersListViewDelegate {
public:
    virtual ~ATSelectUsersListViewDelegate() = default;
    // The picker's own selection after every change (copy it to keep it).
    virtual void selectUsersUpdate(const ATContactList& selection) = 0;
    // Presents the limit alert.
    virtual UIViewController* currentCtl() = 0;
};

// One row of "最近" or "好友": a selection circle, the avatar and the name. Status 0 selectable, 1 picked, 2 cannot be
// picked (wins over 1).
class ATSelectUsersRecentCell : public UITableViewCell {
public:
    explicit ATSelectUsersRecentCell(const std::string& identifier, double circleLeft = 16);
    const char* className() const override { return "ATSelectUsersRecentCell"; }
    void configEnabelSelect(bool enabled);
    void configListWithItem(const ATContactItem& person, std::uint64_t selectStatus);
    std::uint64_t cellSelectStatus() const { return selectStatus_; }
    const std::shared_ptr<UIImageView>& selectStatusView() const { return statusView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    double circleLeft_;
    bool enabled_ = true;
    std::uint64_t selectStatus_ = 0;
    std::shared_ptr<UIImageView> statusView_, avatarView_;
    std::shared_ptr<UILabel> nameLabel_;
};

// A "好友" row: the circle sits under the group header's title.
class ATSelectUsersFriendsCell : public ATSelectUsersRecentCell {
public:
    explicit ATSelectUsersFriendsCell(const std::string& identifier) : ATSelectUsersRecentCell(identifier, 73) {}
    const char* className() const override { return "ATSelectUsersFriendsCell"; }
};

// A search result row: avatar, the name with the key coloured, "来自：个人".
class ATContactSearchCell : public UITableViewCell {
public:
    explicit ATContactSearchCell(const std::string& identifier);
    const char* className() const override { return "ATContactSearchCell"; }
    void configList(const ATContactItem& person, const std::string& searchKey);
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& sourceLabel() const { return sourceLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> nameLabel_, sourceLabel_;
};

// A "好友" group header: select-all circle, expand arrow, group name, member count.
class ATSelectUsersListHeader : public UIView {
public:
    ATSelectUsersListHeader();
    // A header with its taps wired.
    static std::shared_ptr<ATSelectUsersListHeader> create();
    const char* className() const override { return "ATSelectUsersListHeader"; }
    void configHeaderWithTitle(const std::string& title, std::int32_t count, bool isSelected, bool isExpended,
                               long section);
    void configSelectStatus(bool isSelected);
    bool selected() const { return isSelected_; }
    long section() const { return section_; }
    std::function<void(ATSelectUsersListHeader&)> clickSelectStatusBlock, clickExpandedStatusBlock;
    const std::shared_ptr<UIImageView>& statusView() const { return statusView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    void layoutSubviews() override;

private:
    void wireTaps();
    bool isSelected_ = false;
    long section_ = 0;
    std::shared_ptr<UIImageView> statusView_, arrowView_;
    std::shared_ptr<UILabel> titleLabel_, countLabel_;
};

class ATSelectUsersListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr long kRecentTag = 10001, kFriendTag = 10002, kSearchTag = 10005;
    static constexpr std::int32_t kUnlimited = 1000000;

    struct GroupEntry {
        std::shared_ptr<ATContactListBranchItem> group;
        bool expanded = false;
        ATContactList dataList; // never empty
    };

    ATSelectUsersListView(CGRect frame);
    // Limit 0 means no limit. Reads "最近" at once and "好友" on a background queue; the delegate hears the initial
    // selection before this returns.
    static std::shared_ptr<ATSelectUsersListView> initMaxCount(std::int32_t maxCount, const ATContactList& selected,
                                                               const ATContactList& unableSelect,
                                                               const std::shared_ptr<ATSelectUsersListViewDelegate>& d);
    const char* className() const override { return "ATSelectUsersListView"; }

    void updateSelectedList(const ATContactList& list);
    void clearSelectedUsers();
    bool isSendMessage = false;
    std::int32_t maxCount() const { return maxCount_; }
    const ATContactList& unableSelectList() const { return unableSelectList_; }
    const ATContactList& selectedDataList() const { return selectedDataList_; }
    const ATContactList& recentDataList() const { return recentDataList_; }
    const std::vector<GroupEntry>& friendDataList() const { return friendDataList_; }
    const ATContactList& searchUserDataList() const { return searchUserDataList_; }

    bool isUserSelected(const ATContactItem& person) const;
    bool isUserUnableSelect(const ATContactItem& person) const;
    // True (refused, alert shown) when adding `insertCount` people would pass the limit.
    bool matchMaxCountWithInsertCount(std::int32_t insertCount);

    // Search.
    void searchUserWithKey(const std::string& key);
    void displaySearchBackgroundView();
    void removeSearchBackgroundView();
    void tapSearchBackgroundView();

    // Tabs and parts (for the owner's layout and for looking at the screen).
    void tapScrollHeadView(long index);
    long currentTab() const { return currentTab_; }
    const std::shared_ptr<ATSearchBarView>& searchBarView() const { return searchBarView_; }
    const std::shared_ptr<UIScrollView>& selectStripView() const { return stripView_; }
    const std::shared_ptr<UITableView>& recentTableView() const { return recentTableView_; }
    const std::shared_ptr<UITableView>& friendTableView() const { return friendTableView_; }
    const std::shared_ptr<UITableView>& searchResultTableView();
    const std::shared_ptr<UILabel>& searchResultRemindLabel();
    const std::shared_ptr<UIView>& searchRecordBgView() const { return searchRecordBgView_; }
    const std::shared_ptr<UIScrollView>& scrollContainerView() const { return scrollContainerView_; }
    std::shared_ptr<UIView> tabView(long index) const;

    // Table callbacks (the lists are told apart by their tags).
    long numberOfSectionsInTableView(UITableView& t) override;
    long numberOfRowsInSection(UITableView& t, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath path) override;
    std::optional<double> heightForHeaderInSection(UITableView& t, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& t, long section) override;
    void didSelectRowAtIndexPath(UITableView& t, NSIndexPath path) override;
    void scrollViewDidEndDecelerating(UIScrollView& s) override;

private:
    void commonInit();
    void createSearchMainView();
    void createScrollHeadView();
    void createScrollMainView();
    std::shared_ptr<UITableView> createTableViewWithFrame(CGRect frame, long tag);
    void initDataSource();
    void initFriendsDataSource();
    void clickFriendsSectionHeaderWithSection(long section, bool isSelected);
    void operateSectionHeaderExpanedWithTableView(long section);
    void updateSelectCollectionViewLayout();
    void reloadStrip();
    void refreshAllTabelViews();
    void refreshListTableViewWithIndex(long index);
    void updateScrollHeadSelectStatusWithIndex(long index);
    void searchTextChanged(const std::string& text);
    void didSelectSearchResult(std::size_t row);
    void didSelectListRow(UITableView& t, NSIndexPath path);
    const ATContactItem* personAt(UITableView& t, NSIndexPath path) const;
    std::uint64_t statusFor(const ATContactItem& person) const;

    std::int32_t maxCount_ = kUnlimited;
    std::weak_ptr<ATSelectUsersListViewDelegate> delegate_;
    ATContactList unableSelectList_, selectedDataList_, recentDataList_, localAllUserList_, searchUserDataList_;
    std::vector<GroupEntry> friendDataList_;
    std::uint64_t searchGeneration_ = 0;
    long currentTab_ = 0;
    std::vector<std::shared_ptr<UIImageView>> imageViews_;
    std::vector<std::shared_ptr<UILabel>> titleLabels_;
    std::vector<std::shared_ptr<UIView>> tabs_;
    std::shared_ptr<ATSearchBarView> searchBarView_;
    std::shared_ptr<UIScrollView> stripView_, scrollContainerView_;
    std::shared_ptr<UITableView> recentTableView_, friendTableView_, searchResultTableView_;
    std::shared_ptr<UILabel> searchResultRemindLabel_;
    std::shared_ptr<UIView> searchRecordBgView_;
};

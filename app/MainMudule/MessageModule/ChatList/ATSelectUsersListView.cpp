/*
 * Builds a people picker with a search bar, two paged tables of recent and befriended contacts and
 * a third table for search results. The list selectedDataList_ is the one record of who is chosen:
 * each tap handler changes it first and then redraws the avatar strip and tables from it, telling
 * the delegate on the way. One data source serves the three tables and tells them apart by tag.
 * Friend groups and search answers are computed on background queues and stored on the main queue.
 * Views must come from initMaxCount, since the callbacks need an object already owned by a
 * shared_ptr.
 */
#include "MainMudule/MessageModule/ChatList/ATSelectUsersListView.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "MainMudule/MessageModule/ChatList/IDVagueSearchHelper.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

// These two heights stack: the paged tables start at 55 + 106 = 161, while the search cover and
// the result table start at 55 and so lie over the tab head as well.
constexpr double kSearchBarHeight = 55, kHeadHeight = 106;

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}
// Taken off the screen height to size the picker and the search cover, so both must use the same
// value to end at the same bottom edge.
double navHeight() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

// Maps the status from statusFor to a circle: 1 selected, 2 not selectable, and 0 or any other
// value the plain circle.
const char* circleImage(std::uint64_t status) {
    switch (status) {
        case 1:
            return "icon_common_roundselect_selected";
        case 2:
            return "icon_common_roundselect_unableSelect";
        default:
            return "icon_common_roundselect_normal";
    }
}

// People are compared by id because the same person can be a different object in the recent and
// friend lists, which come from separate queries. An id of 0 matches nobody, not even another 0.
bool sameId(const ATContactItem& a, const ATContactItem& b) {
    return a.contactId != 0 && a.contactId == b.contactId;
}

// The recogniser keeps the action for as long as it lives, so callers capture their view weakly; a
// strong capture would let a view own itself through its own recogniser.
std::shared_ptr<UITapGestureRecognizer> tapRecogniser(std::function<void()> action) {
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([action = std::move(action)](UIGestureRecognizer& r) {
        // Other state changes also reach this handler, and acting on them could run the action
        // more than once for one tap.
        if (r.state() == UIGestureRecognizerStateRecognized)
            action();
    });
    return tap;
}

std::shared_ptr<UILabel> label(double size, const UIColor& colour) {
    auto l = UILabel::create();
    l->setFont(UIFont::systemFontOfSize(size));
    l->setTextColor(colour);
    return l;
}

} // namespace

// ---- Row cells ----

ATSelectUsersRecentCell::ATSelectUsersRecentCell(const std::string& identifier, double circleLeft)
    : UITableViewCell(UITableViewCellStyle::defaultStyle, identifier), circleLeft_(circleLeft) {
    // The circle shows the choice, so the row needs no highlight of its own.
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    statusView_ = UIImageView::create(UIImage::imageNamed(circleImage(0)));
    avatarView_ = UIImageView::create();
    // Filling a square from a picture of another shape makes it overflow, and the layer mask set
    // below cuts that off along with the corners.
    avatarView_->setContentMode(UIViewContentMode::scaleAspectFill);
    avatarView_->layer().setCornerRadius(6);
    avatarView_->layer().setMasksToBounds(true);
    nameLabel_ = label(16, UIColor_textBlackColor());
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>>{statusView_, avatarView_, nameLabel_})
        contentView()->addSubview(v);
}

// Hiding the circle also moves the avatar and name to the left, hence the new layout pass.
void ATSelectUsersRecentCell::configEnabelSelect(bool enabled) {
    enabled_ = enabled;
    statusView_->setHidden(!enabled);
    setNeedsLayout();
}

// The status is kept as well as drawn: didSelectListRow reads it back from the cell to decide
// whether a tap is refused.
void ATSelectUsersRecentCell::configListWithItem(const ATContactItem& person, std::uint64_t selectStatus) {
    selectStatus_ = selectStatus;
    nameLabel_->setText(IDNameUtility::selectNameShow(&person));
    statusView_->setImage(UIImage::imageNamed(circleImage(selectStatus)));
    sd_setImageWithURL(avatarView_, person.avatarUrl, UIImage::imageNamed("icon_avatar_default"));
}

// Clears the picture and name of the previous person, so that they do not show while the row waits
// for its next configuration.
void ATSelectUsersRecentCell::prepareForReuse() {
    avatarView_->setImage(nullptr);
    nameLabel_->setText("");
}

void ATSelectUsersRecentCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    statusView_->setFrame({{circleLeft_, (b.size.height - 23) / 2}, {23, 23}});
    // With circleLeft_ at 16 the avatar starts at 16 + 23 + 16 = 55 when the circle shows, and at
    // 16 when it is hidden.
    const double avatarX = enabled_ ? circleLeft_ + 23 + 16 : 16;
    avatarView_->setFrame({{avatarX, (b.size.height - 40) / 2}, {40, 40}});
    // 50 is the avatar's 40 plus a gap of 10. The width is held at 0 or more, so a very narrow
    // cell gives an empty label frame and not a negative one.
    const double nameX = avatarX + 50;
    nameLabel_->setFrame({{nameX, 0}, {std::max(0.0, b.size.width - nameX - 16), b.size.height}});
}

// ---- Search result cell ----

ATContactSearchCell::ATContactSearchCell(const std::string& identifier)
    : UITableViewCell(UITableViewCellStyle::subtitle, identifier) {
    avatarView_ = UIImageView::create();
    avatarView_->setContentMode(UIViewContentMode::scaleAspectFill);
    nameLabel_ = label(16, UIColor_textBlackColor());
    sourceLabel_ = label(13, UIColor_textDarkGrayColor());
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>>{avatarView_, nameLabel_, sourceLabel_})
        contentView()->addSubview(v);
}

void ATContactSearchCell::configList(const ATContactItem& person, const std::string& searchKey) {
    sd_setImageWithURL(avatarView_, person.avatarUrl, UIImage::imageNamed("icon_avatar_default"));
    sourceLabel_->setText("来自：个人");
    // The name is set as attributed text so that the part matching the search key can carry its
    // own colour.
    nameLabel_->setAttributedText(
        highlightedSearchKeyWithOriginalText(person.nickname(), searchKey, UIColor_buttonNormalBackgroundColor()));
}

void ATContactSearchCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect b = contentView()->bounds();
    const double top = (b.size.height - 40) / 2, x = 16 + 40 + 10, w = std::max(0.0, b.size.width - x - 16);
    avatarView_->setFrame({{16, top}, {40, 40}});
    nameLabel_->setFrame({{x, top}, {w, 21}});
    sourceLabel_->setFrame({{x, top + 21}, {w, 19}});
}

// ---- Group header ----

ATSelectUsersListHeader::ATSelectUsersListHeader() : UIView(CGRect{{0, 0}, {screenWidth(), 44}}) {
    setBackgroundColor(UIColor::whiteColor());
    statusView_ = UIImageView::create(UIImage::imageNamed(circleImage(0)));
    arrowView_ = UIImageView::create(UIImage::imageNamed("icon_groupList_header_status_close"));
    titleLabel_ = label(16, UIColor_textBlackColor());
    countLabel_ = label(15, UIColor_textDarkGrayColor());
    countLabel_->setTextAlignment(NSTextAlignment::right);
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>>{statusView_, arrowView_, titleLabel_, countLabel_})
        addSubview(v);
}

// The tap handlers hold a weak pointer to the header, which can be taken only once make_shared
// owns it. That is why wiring is a second step and not part of the constructor.
std::shared_ptr<ATSelectUsersListHeader> ATSelectUsersListHeader::create() {
    auto header = std::make_shared<ATSelectUsersListHeader>();
    header->wireTaps();
    return header;
}

void ATSelectUsersListHeader::wireTaps() {
    // The circle is a target of its own; the rest of the header (arrow, name, count) expands or collapses.
    std::weak_ptr<ATSelectUsersListHeader> weak = weakSelf(this);
    // An invisible view wider than the drawn circle, which makes the circle easier to hit. Tag 1
    // is how layoutSubviews finds it again to size it.
    auto circle = UIView::create();
    circle->setTag(1);
    circle->addGestureRecognizer(tapRecogniser([weak] {
        if (auto self = weak.lock(); self && self->clickSelectStatusBlock)
            self->clickSelectStatusBlock(*self);
    }));
    addSubview(circle);
    addGestureRecognizer(tapRecogniser([weak] {
        if (auto self = weak.lock(); self && self->clickExpandedStatusBlock)
            self->clickExpandedStatusBlock(*self);
    }));
}

void ATSelectUsersListHeader::configHeaderWithTitle(const std::string& title, std::int32_t count, bool isSelected,
                                                    bool isExpended, long section) {
    // The section is stored so that the tap blocks can ask the header which group it stands for.
    section_ = section;
    titleLabel_->setText(title);
    countLabel_->setText(std::to_string(count));
    arrowView_->setImage(
        UIImage::imageNamed(isExpended ? "icon_groupList_header_status_open" : "icon_groupList_header_status_close"));
    configSelectStatus(isSelected);
}

// Changes only the look and the stored flag. The people in the group are changed by the picker, in
// clickFriendsSectionHeaderWithSection.
void ATSelectUsersListHeader::configSelectStatus(bool isSelected) {
    isSelected_ = isSelected;
    statusView_->setImage(UIImage::imageNamed(circleImage(isSelected ? 1 : 0)));
}

void ATSelectUsersListHeader::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect b = bounds();
    statusView_->setFrame({{16, (b.size.height - 23) / 2}, {23, 23}});
    // The target covers x from 0 to 47 over the full height; taps to the right of it reach the
    // header's own recogniser.
    if (auto circle = viewWithTag(1))
        circle->setFrame({{0, 0}, {16 + 23 + 8, b.size.height}});
    arrowView_->setFrame({{16 + 23 + 16, (b.size.height - 10) / 2}, {10, 10}});
    // On a header 375 wide the title starts at 72 and the count at 309, so the title gets 309 - 5
    // - 72 = 232 and stops short of the count.
    const double titleX = 16 + 23 + 16 + 10 + 7, countX = b.size.width - 16 - 50;
    countLabel_->setFrame({{countX, 0}, {50, b.size.height}});
    titleLabel_->setFrame({{titleX, 0}, {std::max(0.0, countX - 5 - titleX), b.size.height}});
}

// ---- Picker ----

ATSelectUsersListView::ATSelectUsersListView(CGRect frame) : UIView(frame) {}

// Order matters here. The lists are stored before any table can ask for them, and the views are
// made before the steps that fill them. The final refresh calls the delegate, so selectUsersUpdate
// arrives once before this function has returned the picker to its caller.
std::shared_ptr<ATSelectUsersListView>
ATSelectUsersListView::initMaxCount(std::int32_t maxCount, const ATContactList& selected,
                                    const ATContactList& unableSelect,
                                    const std::shared_ptr<ATSelectUsersListViewDelegate>& d) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    auto v =
        std::make_shared<ATSelectUsersListView>(CGRect{{0, 0}, {screen.size.width, screen.size.height - navHeight()}});
    // A limit of 0 means no limit.
    v->maxCount_ = maxCount == 0 ? kUnlimited : maxCount;
    v->delegate_ = d;
    v->unableSelectList_ = unableSelect;
    v->selectedDataList_ = selected;
    v->commonInit();
    v->createSearchMainView();
    v->createScrollHeadView();
    v->createScrollMainView();
    // The tab icons have no image until this call, which also sets currentTab_.
    v->updateScrollHeadSelectStatusWithIndex(0);
    v->initDataSource();
    v->refreshAllTabelViews();
    return v;
}

void ATSelectUsersListView::commonInit() {
    setBackgroundColor(UIColor::whiteColor());
}

void ATSelectUsersListView::createSearchMainView() {
    const double w = screenWidth();
    searchBarView_ = ATSearchBarView::create({{0, 0}, {w, kSearchBarHeight}});
    searchBarView_->setBackgroundColor(UIColor::whiteColor());
    searchBarView_->updateInputContainerViewLeftMargin(6);
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    // The search bar belongs to the picker, so its blocks hold the picker weakly to avoid a cycle.
    searchBarView_->textDidBeginEditingBlock = [weak](const std::string&) {
        if (auto self = weak.lock())
            self->displaySearchBackgroundView();
    };
    searchBarView_->textDidChangedBlock = [weak](const std::string& text) {
        if (auto self = weak.lock())
            self->searchTextChanged(text);
    };
    addSubview(searchBarView_);
    // The strip of chosen avatars starts with width 0 and shares the bar with the text field.
    // updateSelectCollectionViewLayout widens it and pushes the field's left margin along with it.
    stripView_ = std::make_shared<UIScrollView>(CGRect{{16, 0}, {0, kSearchBarHeight}});
    stripView_->setBackgroundColor(UIColor::whiteColor());
    stripView_->showsHorizontalScrollIndicator = false;
    stripView_->showsVerticalScrollIndicator = false;
    searchBarView_->addSubview(stripView_);
    auto line = UIView::create();
    line->setFrame({{16, kSearchBarHeight - 0.5}, {w - 32, 0.5}});
    line->setBackgroundColor(UIColor_colorWithHexString("E2E2E2", 1));
    searchBarView_->addSubview(line);
}

void ATSelectUsersListView::createScrollHeadView() {
    static const char* titles[] = {"最近", "好友"};
    // Rounded up to whole points: a screen 375 wide gives tabs of 188, the second starting at 188
    // and running one point past the edge.
    const double w = std::ceil(float(screenWidth() / 2));
    auto head = UIView::create();
    head->setFrame({{0, kSearchBarHeight}, {screenWidth(), kHeadHeight}});
    head->setBackgroundColor(UIColor::whiteColor());
    addSubview(head);
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    for (long i = 0; i < 2; ++i) {
        auto tab = UIView::create();
        tab->setFrame({{w * double(i), 0}, {w, kHeadHeight}});
        tab->setTag(100 + i);
        auto icon = UIImageView::create();
        icon->setFrame({{(w - 28) / 2, 27}, {28, 28}});
        auto title = label(14, UIColor_textDarkGrayColor());
        title->setText(titles[i]);
        title->setTextAlignment(NSTextAlignment::center);
        title->setFrame({{0, 27 + 28 + 7}, {w, 20}});
        tab->addSubview(icon);
        tab->addSubview(title);
        // The index is captured by value, so each tab keeps its own number after the loop has
        // moved on.
        tab->addGestureRecognizer(tapRecogniser([weak, i] {
            if (auto self = weak.lock())
                self->tapScrollHeadView(i);
        }));
        head->addSubview(tab);
        // The three vectors run in parallel and follow the page order, 0 for recent and 1 for
        // friends. The highlight code and tabView index them by tab number.
        imageViews_.push_back(icon);
        titleLabels_.push_back(title);
        tabs_.push_back(tab);
    }
}

void ATSelectUsersListView::createScrollMainView() {
    const double w = screenWidth(), top = kSearchBarHeight + kHeadHeight;
    // Uses the picker's own height, already reduced by the navigation height, and stays at 0 if
    // the bars leave no room.
    const double h = std::max(0.0, bounds().size.height - top);
    scrollContainerView_ = std::make_shared<UIScrollView>(CGRect{{0, top}, {w, h}});
    scrollContainerView_->pagingEnabled = true;
    scrollContainerView_->bounces = false;
    scrollContainerView_->showsHorizontalScrollIndicator = false;
    scrollContainerView_->showsVerticalScrollIndicator = false;
    // Two pages side by side, each as wide as the screen. scrollViewDidEndDecelerating divides by
    // that same width to find the page.
    scrollContainerView_->setContentSize({2 * w, h});
    scrollContainerView_->delegate = std::static_pointer_cast<UITableViewDelegate>(strongSelf(this));
    addSubview(scrollContainerView_);
    recentTableView_ = createTableViewWithFrame({{0, 0}, {w, h}}, kRecentTag);
    friendTableView_ = createTableViewWithFrame({{w, 0}, {w, h}}, kFriendTag);
    scrollContainerView_->addSubview(recentTableView_);
    scrollContainerView_->addSubview(friendTableView_);
}

// Serves all three tables. The tag decides which list the callbacks read, so it is set before the
// data source is attached.
std::shared_ptr<UITableView> ATSelectUsersListView::createTableViewWithFrame(CGRect frame, long tag) {
    auto t = UITableView::create(frame);
    t->setTag(tag);
    t->setBackgroundColor(UIColor::whiteColor());
    t->separatorStyle = UITableViewCellSeparatorStyle::none;
    t->rowHeight = 56;
    t->setTableFooterView(UIView::create());
    auto me = strongSelf(this);
    t->dataSource = std::static_pointer_cast<UITableViewDataSource>(me);
    t->setDelegate(std::static_pointer_cast<UITableViewDelegate>(me));
    // Each table knows all three cell types, and cellForRowAtIndexPath picks one by tag. An
    // identifier used there has to be registered here.
    t->registerCell("ATSelectUsersRecentCell", [](const std::string& id) -> std::shared_ptr<UITableViewCell> {
        return std::make_shared<ATSelectUsersRecentCell>(id);
    });
    t->registerCell("ATSelectUsersFriendsCell", [](const std::string& id) -> std::shared_ptr<UITableViewCell> {
        return std::make_shared<ATSelectUsersFriendsCell>(id);
    });
    t->registerCell("ATContactSearchCell", [](const std::string& id) -> std::shared_ptr<UITableViewCell> {
        return std::make_shared<ATContactSearchCell>(id);
    });
    return t;
}

// Runs on the calling thread, so the recent page is filled before initMaxCount returns. The friend
// groups follow later from a background queue.
void ATSelectUsersListView::initDataSource() {
    localAllUserList_ = ATContactListDBHelper::selectContactList();
    // Recent people keep the order of the chat list. Rows of another category and rows without a
    // contact id are skipped.
    for (const auto& row : ATChatListDBHelper::selectChatList()) {
        if (!row || row->categoryType != ATChatListItem::kCategoryChat || row->contactId == 0)
            continue;
        // The chat row only supplies the id; the person shown is the contact with that id. A chat
        // with someone outside the contact list therefore adds nothing.
        for (const auto& c : localAllUserList_)
            if (c && c->contactId == row->contactId) {
                recentDataList_.push_back(c);
                break;
            }
    }
    recentTableView_->reloadData();
    initFriendsDataSource();
}

// Until the result arrives the friend table has no sections. The work keeps only a weak pointer,
// so closing the picker early drops the result.
void ATSelectUsersListView::initFriendsDataSource() {
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_HIGH), [weak] {
        // Shared so that the background block can fill the vector and the main-queue block can
        // then take its contents without copying them.
        auto entries = std::make_shared<std::vector<GroupEntry>>();
        const auto contacts = ATContactListDBHelper::selectContactList();
        for (const auto& group : ATContactListDBHelper::selectContactBranchs()) {
            if (!group)
                continue;
            // Groups start collapsed.
            GroupEntry entry{group, false, {}};
            for (const auto& c : contacts)
                if (c && c->branchId == group->branchId)
                    entry.dataList.push_back(c);
            // Groups without people are dropped, so every section header stands for at least one
            // person.
            if (!entry.dataList.empty())
                entries->push_back(std::move(entry));
        }
        // friendDataList_ is read by the table callbacks on the main thread, so it is replaced
        // there too, with the reload straight after it.
        dispatch_async(dispatch_get_main_queue(), [weak, entries] {
            if (auto self = weak.lock()) {
                self->friendDataList_ = std::move(*entries);
                self->friendTableView_->reloadData();
            }
        });
    });
}

// A person without a positive id never counts as selected.
bool ATSelectUsersListView::isUserSelected(const ATContactItem& person) const {
    if (person.contactId <= 0)
        return false;
    for (const auto& s : selectedDataList_)
        if (s && s->contactId == person.contactId)
            return true;
    return false;
}

bool ATSelectUsersListView::isUserUnableSelect(const ATContactItem& person) const {
    if (person.contactId <= 0)
        return false;
    for (const auto& s : unableSelectList_)
        if (s && s->contactId == person.contactId)
            return true;
    return false;
}

// Not selectable wins over selected: someone in both lists gets status 2, and a tap on that row
// does nothing.
std::uint64_t ATSelectUsersListView::statusFor(const ATContactItem& person) const {
    if (isUserUnableSelect(person))
        return 2;
    return isUserSelected(person) ? 1 : 0;
}

// Returns true when the addition must be refused, so callers stop on true. It only checks and
// shows the alert; the selection is not changed.
bool ATSelectUsersListView::matchMaxCountWithInsertCount(std::int32_t insertCount) {
    // Unselectable people use up places too. With a limit of 9, 3 unselectable and 5 selected,
    // adding 1 gives 9 and is allowed; the next gives 10 and is refused. The sum is 64 bits wide,
    // so it cannot overflow next to a very large limit.
    const std::int64_t total =
        std::int64_t(selectedDataList_.size()) + std::int64_t(unableSelectList_.size()) + insertCount;
    if (total <= maxCount_)
        return false;
    char title[64];
    std::snprintf(title, sizeof title, "最大人数不能超过%d人!", maxCount_);
    auto alert =
        UIAlertController::alertControllerWithTitle(std::string(title), std::nullopt, UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::cancel));
    // The alert needs a controller from the delegate. Without one nothing is shown, but the
    // addition is still refused.
    if (auto d = delegate_.lock())
        if (auto ctl = d->currentCtl())
            ctl->presentViewController(alert, true);
    return true;
}

// The delegate is called twice: first with an empty list from the clearing step, then with the new
// one.
void ATSelectUsersListView::updateSelectedList(const ATContactList& list) {
    clearSelectedUsers();
    selectedDataList_ = list;
    refreshAllTabelViews();
}

void ATSelectUsersListView::clearSelectedUsers() {
    selectedDataList_.clear();
    recentTableView_->reloadData();
    friendTableView_->reloadData();
    reloadStrip();
    updateSelectCollectionViewLayout();
}

void ATSelectUsersListView::reloadStrip() {
    // Loops over a copy, because removing a view from its parent changes the list of subviews
    // being walked.
    for (auto& v : std::vector<std::shared_ptr<UIView>>(stripView_->subviews()))
        v->removeFromSuperview();
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    for (std::size_t i = 0; i < selectedDataList_.size(); ++i) {
        auto avatar = UIImageView::create();
        avatar->setFrame({{52.0 * double(i), (kSearchBarHeight - 40) / 2}, {40, 40}});
        avatar->layer().setCornerRadius(6);
        avatar->layer().setMasksToBounds(true);
        avatar->setUserInteractionEnabled(true);
        sd_setImageWithURL(avatar, selectedDataList_[i]->avatarUrl, UIImage::imageNamed("icon_avatar_default"));
        // The handler remembers a position and not a person, so it is right only while the strip
        // matches selectedDataList_. Each removal therefore rebuilds the strip, and the range
        // check catches a tap that arrives after the list has shrunk.
        avatar->addGestureRecognizer(tapRecogniser([weak, i] {
            auto self = weak.lock();
            if (!self || i >= self->selectedDataList_.size())
                return;
            self->selectedDataList_.erase(self->selectedDataList_.begin() + long(i));
            self->updateSelectCollectionViewLayout();
            self->reloadStrip();
            // Only the visible page is reloaded here; the other one is reloaded when the user
            // switches to it.
            self->refreshListTableViewWithIndex(self->currentTab_);
        }));
        stripView_->addSubview(avatar);
    }
    // Each avatar takes 40 plus a gap of 12, with no gap after the last: three people give 3 * 52
    // - 12 = 144. With nobody the formula gives -12, which is raised to 0.
    stripView_->setContentSize({std::max(0.0, 52.0 * double(selectedDataList_.size()) - 12), kSearchBarHeight});
}

// Divides the search bar between the strip and the text field, then reports the selection to the
// delegate. It must run after selectedDataList_ has changed, or the delegate is given the old
// list.
void ATSelectUsersListView::updateSelectCollectionViewLayout() {
    const double w = screenWidth();
    const std::size_t n = selectedDataList_.size();
    CGRect strip = stripView_->frame();
    if (n == 0) {
        strip.size.width = 0;
        searchBarView_->updateInputViewLeftMargin(36);
    } else {
        const double s = float(52.0 * double(n) - 12);
        // The strip grows with its content as long as more than a quarter of the width is left
        // over. At width 375, four people need 196 and leave 375 - 196 - 44 = 135, above 93.75, so
        // the strip fits whole.
        if (w - s - 44 > w / 4) {
            strip.size.width = s;
            searchBarView_->updateInputViewLeftMargin(s + 32);
            stripView_->setContentOffset({0, 0});
        } else {
            // Five people need 248 and leave 83, below 93.75, so the strip stops growing at 253.25
            // and scrolls instead.
            strip.size.width = 0.75 * w - 28;
            searchBarView_->updateInputViewLeftMargin(0.75 * w);
            // Scrolls towards the newest avatars: six people give 312 - 272 = 40, while five stay
            // at 0.
            stripView_->setContentOffset({n > 5 ? 52.0 * double(n) - 272 : 0, 0});
        }
    }
    stripView_->setFrame(strip);
    if (auto d = delegate_.lock())
        d->selectUsersUpdate(selectedDataList_);
}

// The full redraw after a change of selection. The delegate is called in the first step, before
// the strip and the tables have been redrawn.
void ATSelectUsersListView::refreshAllTabelViews() {
    updateSelectCollectionViewLayout();
    reloadStrip();
    recentTableView_->reloadData();
    friendTableView_->reloadData();
}

void ATSelectUsersListView::refreshListTableViewWithIndex(long index) {
    if (index == 0)
        recentTableView_->reloadData();
    else if (index == 1)
        friendTableView_->reloadData();
}

// Gives null for an index outside the tabs; the sign is tested before the cast, which would turn a
// negative index into a huge one.
std::shared_ptr<UIView> ATSelectUsersListView::tabView(long index) const {
    return index >= 0 && std::size_t(index) < tabs_.size() ? tabs_[std::size_t(index)] : nullptr;
}

// Changes only the look of the head and currentTab_; moving the page and reloading its table are
// left to the callers.
void ATSelectUsersListView::updateScrollHeadSelectStatusWithIndex(long index) {
    static const char* normal[] = {"icon_selectuser_recent_normal", "icon_selectuser_friend_normal"};
    static const char* chosen[] = {"icon_selectuser_recent_selected", "icon_selectuser_friend_selected"};
    currentTab_ = index;
    for (std::size_t i = 0; i < imageViews_.size(); ++i) {
        const bool on = long(i) == index;
        imageViews_[i]->setImage(UIImage::imageNamed(on ? chosen[i] : normal[i]));
        titleLabels_[i]->setTextColor(on ? UIColor_textGreenColor() : UIColor_textDarkGrayColor());
    }
}

void ATSelectUsersListView::tapScrollHeadView(long index) {
    if (index < 0 || index > 1)
        return;
    // In UIKit an offset set from code does not end in scrollViewDidEndDecelerating, so the head
    // and the table are updated here as well.
    scrollContainerView_->setContentOffset({screenWidth() * double(index), 0}, true);
    updateScrollHeadSelectStatusWithIndex(index);
    refreshListTableViewWithIndex(index);
}

void ATSelectUsersListView::scrollViewDidEndDecelerating(UIScrollView& s) {
    // The tables share this delegate, and their vertical scrolling must not change the tab.
    if (&s != scrollContainerView_.get())
        return;
    // Paging stops at whole pages, so at width 375 an offset of 375 gives page 1.
    const long page = long(s.contentOffset().x / screenWidth());
    updateScrollHeadSelectStatusWithIndex(page);
    refreshListTableViewWithIndex(page);
}

// ---- Group actions ----

void ATSelectUsersListView::clickFriendsSectionHeaderWithSection(long section, bool isSelected) {
    // The caller has already checked the limit; here people are only added or removed.
    if (section < 0 || std::size_t(section) >= friendDataList_.size())
        return;
    for (const auto& person : friendDataList_[std::size_t(section)].dataList) {
        if (isSelected) {
            // Skipping people already chosen keeps a partly selected group from adding them twice.
            if (!isUserUnableSelect(*person) && !isUserSelected(*person))
                selectedDataList_.push_back(person);
        } else if (person->contactId > 0) {
            for (auto it = selectedDataList_.begin(); it != selectedDataList_.end(); ++it)
                if ((*it)->contactId == person->contactId) {
                    // Erasing invalidates the iterator, so the loop has to stop right here.
                    selectedDataList_.erase(it);
                    break;
                }
        }
    }
    refreshAllTabelViews();
}

void ATSelectUsersListView::operateSectionHeaderExpanedWithTableView(long section) {
    if (section < 0 || std::size_t(section) >= friendDataList_.size())
        return;
    auto& entry = friendDataList_[std::size_t(section)];
    // A collapsed group reports 0 rows, so flipping the flag and reloading is enough to open or
    // close it.
    entry.expanded = !entry.expanded;
    friendTableView_->reloadData();
}

// ---- Table callbacks ----

long ATSelectUsersListView::numberOfSectionsInTableView(UITableView& t) {
    // With no results the search table has no section at all, which also removes its heading and
    // leaves room for the no-result label.
    switch (t.tag()) {
        case kFriendTag:
            return long(friendDataList_.size());
        case kSearchTag:
            return searchUserDataList_.empty() ? 0 : 1;
        default:
            return 1;
    }
}

long ATSelectUsersListView::numberOfRowsInSection(UITableView& t, long section) {
    switch (t.tag()) {
        case kRecentTag:
            return long(recentDataList_.size());
        case kFriendTag:
            if (section < 0 || std::size_t(section) >= friendDataList_.size())
                return 0;
            return friendDataList_[std::size_t(section)].expanded
                       ? long(friendDataList_[std::size_t(section)].dataList.size())
                       : 0;
        case kSearchTag:
            return long(searchUserDataList_.size());
        default:
            return 0;
    }
}

// Turns a table and path into a person, or null when the path no longer fits the list. The pointer
// is borrowed from that list and must not be kept past a change to it.
const ATContactItem* ATSelectUsersListView::personAt(UITableView& t, NSIndexPath path) const {
    const auto row = std::size_t(path.row);
    if (path.row < 0)
        return nullptr;
    if (t.tag() == kRecentTag)
        return row < recentDataList_.size() ? recentDataList_[row].get() : nullptr;
    if (t.tag() == kFriendTag) {
        if (path.section < 0 || std::size_t(path.section) >= friendDataList_.size())
            return nullptr;
        const auto& list = friendDataList_[std::size_t(path.section)].dataList;
        return row < list.size() ? list[row].get() : nullptr;
    }
    if (t.tag() == kSearchTag)
        return row < searchUserDataList_.size() ? searchUserDataList_[row].get() : nullptr;
    return nullptr;
}

std::shared_ptr<UITableViewCell> ATSelectUsersListView::cellForRowAtIndexPath(UITableView& t, NSIndexPath path) {
    const ATContactItem* person = personAt(t, path);
    if (t.tag() == kSearchTag) {
        auto cell = std::static_pointer_cast<ATContactSearchCell>(
            t.dequeueReusableCellWithIdentifier("ATContactSearchCell", path));
        if (person)
            cell->configList(*person, searchBarView_->text());
        return cell;
    }
    const char* id = t.tag() == kFriendTag ? "ATSelectUsersFriendsCell" : "ATSelectUsersRecentCell";
    // Both list cells are used through ATSelectUsersRecentCell. The cast is unchecked, so the
    // friend cell has to derive from that class.
    auto cell = std::static_pointer_cast<ATSelectUsersRecentCell>(t.dequeueReusableCellWithIdentifier(id, path));
    // With a limit of one person the circles are hidden.
    cell->configEnabelSelect(maxCount_ > 1);
    if (person)
        cell->configListWithItem(*person, statusFor(*person));
    return cell;
}

std::optional<double> ATSelectUsersListView::heightForHeaderInSection(UITableView& t, long) {
    switch (t.tag()) {
        case kFriendTag:
            return 44;
        case kSearchTag:
            return 33;
        default:
            return 0;
    }
}

std::shared_ptr<UIView> ATSelectUsersListView::viewForHeaderInSection(UITableView& t, long section) {
    if (t.tag() == kSearchTag) {
        auto head = UIView::create();
        head->setFrame({{0, 0}, {t.bounds().size.width, 33}});
        head->setBackgroundColor(UIColor::whiteColor());
        auto title = label(14, UIColor_textPlaceholderColor());
        title->setFrame({{16, 10}, {200, 19}});
        title->setText("联系人");
        head->addSubview(title);
        return head;
    }
    if (t.tag() != kFriendTag || section < 0 || std::size_t(section) >= friendDataList_.size())
        return nullptr;
    const auto& entry = friendDataList_[std::size_t(section)];
    // The group's circle is full when each person is either selected or not selectable. Empty
    // groups were dropped on loading, so the starting value of true never stands alone.
    bool all = true;
    for (const auto& p : entry.dataList)
        all = all && (isUserSelected(*p) || isUserUnableSelect(*p));
    // A new header is built for each request, so its state comes from the current selection and
    // nothing has to be kept in step.
    auto header = ATSelectUsersListHeader::create();
    header->configHeaderWithTitle(entry.group->branchName, std::int32_t(entry.dataList.size()), all, entry.expanded,
                                  section);
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    // The block receives the header as an argument; capturing it would make the header own itself.
    header->clickSelectStatusBlock = [weak](ATSelectUsersListHeader& h) {
        auto self = weak.lock();
        // The group list can be replaced while a header is on screen, so the stored section is
        // checked again at the time of the tap.
        if (!self || h.section() < 0 || std::size_t(h.section()) >= self->friendDataList_.size())
            return;
        const bool on = h.selected();
        const auto count = std::int32_t(self->friendDataList_[std::size_t(h.section())].dataList.size());
        // Deselecting a group is never held back by the limit.
        if (!on && self->matchMaxCountWithInsertCount(count))
            return;
        // Done before the next call, which reloads the friend table and so replaces its headers.
        h.configSelectStatus(!on);
        self->clickFriendsSectionHeaderWithSection(h.section(), !on);
    };
    header->clickExpandedStatusBlock = [weak](ATSelectUsersListHeader& h) {
        if (auto self = weak.lock())
            self->operateSectionHeaderExpanedWithTableView(h.section());
    };
    return header;
}

void ATSelectUsersListView::didSelectRowAtIndexPath(UITableView& t, NSIndexPath path) {
    if (t.tag() == kSearchTag)
        didSelectSearchResult(std::size_t(std::max<long>(0, path.row)));
    else
        didSelectListRow(t, path);
}

void ATSelectUsersListView::didSelectListRow(UITableView& t, NSIndexPath path) {
    // The cell is needed for its stored status. If the table has no such cell for this path, the
    // tap is ignored.
    auto cell = std::dynamic_pointer_cast<ATSelectUsersRecentCell>(t.cellForRowAtIndexPath(path));
    const ATContactItem* person = personAt(t, path);
    if (!cell || !person)
        return;
    const std::uint64_t status = cell->cellSelectStatus();
    if (status == 2)
        return;
    // Only adding is checked, so a selected person can be taken off even when the limit is
    // reached.
    if (status == 0 && matchMaxCountWithInsertCount(1))
        return;
    // A tap toggles: a person found in the selection is removed, anyone else is appended at the
    // end, which is also the strip's order.
    auto it = std::find_if(selectedDataList_.begin(), selectedDataList_.end(),
                           [&](const auto& s) { return sameId(*s, *person); });
    if (it != selectedDataList_.end()) {
        selectedDataList_.erase(it);
    } else {
        // personAt returned a person for this path, so the section and row are known to be in
        // range. The shared pointer is taken from the list because personAt gives only a raw one.
        const auto& source =
            t.tag() == kRecentTag ? recentDataList_ : friendDataList_[std::size_t(path.section)].dataList;
        selectedDataList_.push_back(source[std::size_t(path.row)]);
    }
    refreshAllTabelViews();
    searchBarView_->inputViewResignFirstResponder();
}

// ---- Search ----

const std::shared_ptr<UITableView>& ATSelectUsersListView::searchResultTableView() {
    // Built on first use and added last, so that it covers the head and both pages. It stays
    // hidden until text is typed.
    if (!searchResultTableView_) {
        const double top = kSearchBarHeight;
        searchResultTableView_ = createTableViewWithFrame(
            {{0, top}, {bounds().size.width, std::max(0.0, bounds().size.height - top)}}, kSearchTag);
        searchResultTableView_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
        searchResultTableView_->setHidden(true);
        // As a child of the table the label is hidden together with it, and its own flag matters
        // only while results are showing.
        searchResultTableView_->addSubview(searchResultRemindLabel());
        addSubview(searchResultTableView_);
    }
    return searchResultTableView_;
}

const std::shared_ptr<UILabel>& ATSelectUsersListView::searchResultRemindLabel() {
    if (!searchResultRemindLabel_) {
        searchResultRemindLabel_ = label(17, UIColor_textDarkGrayColor());
        searchResultRemindLabel_->setTextAlignment(NSTextAlignment::center);
        searchResultRemindLabel_->setText("未搜索到结果");
        searchResultRemindLabel_->setFrame({{0, 150}, {bounds().size.width, 30}});
        searchResultRemindLabel_->setHidden(true);
    }
    return searchResultRemindLabel_;
}

void ATSelectUsersListView::searchTextChanged(const std::string& text) {
    if (!text.empty()) {
        // This getter creates the table if needed, so the first typed character is what builds it.
        searchResultTableView()->setHidden(false);
        searchUserWithKey(text);
        removeSearchBackgroundView();
    } else {
        ++searchGeneration_; // an answer still on its way is for a text that is gone
        searchResultTableView()->setHidden(true);
        displaySearchBackgroundView();
    }
}

void ATSelectUsersListView::displaySearchBackgroundView() {
    if (searchRecordBgView_)
        return;
    // On a screen 812 high with a navigation height of 88 the cover is 812 - 88 - 55 = 669 high,
    // leaving the search bar free.
    const double w = screenWidth(), h = UIScreen::mainScreen().bounds().size.height - navHeight() - kSearchBarHeight;
    auto dim = UIView::create();
    dim->setFrame({{0, kSearchBarHeight}, {w, std::max(0.0, h)}});
    dim->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    dim->addGestureRecognizer(tapRecogniser([weak] {
        if (auto self = weak.lock())
            self->tapSearchBackgroundView();
    }));
    searchRecordBgView_ = dim;
    if (searchBarView_->text().empty())
        addSubview(dim);
}

void ATSelectUsersListView::removeSearchBackgroundView() {
    if (!searchRecordBgView_)
        return;
    searchRecordBgView_->removeFromSuperview();
    // The pointer also marks whether a cover exists; clearing it allows
    // displaySearchBackgroundView to make the next one.
    searchRecordBgView_ = nullptr;
}

void ATSelectUsersListView::tapSearchBackgroundView() {
    searchBarView_->inputViewResignFirstResponder();
    removeSearchBackgroundView();
}

void ATSelectUsersListView::searchUserWithKey(const std::string& key) {
    // Each search scans copies of the two lists off the main thread and hands its own result back; the answer is
    // shown only while no newer search (or a cleared field) has come since, so a slow answer for an older text never
    // lands in the newer results.
    const std::uint64_t generation = ++searchGeneration_;
    // Rows of the previous search can still be on screen until the reload. A tap on one finds this
    // list empty and is ignored by didSelectSearchResult.
    searchUserDataList_.clear();
    struct Scan {
        std::vector<GroupEntry> groups;
        ATContactList recent, found;
    };
    // The vectors are copied but the contacts are shared, so the scan reads the same person
    // objects as the tables and must not change them.
    auto scan = std::make_shared<Scan>(Scan{friendDataList_, recentDataList_, {}});
    std::weak_ptr<ATSelectUsersListView> weak = weakSelf(this);
    auto group = dispatch_group_create();
    dispatch_group_async(group, dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [scan, key] {
        for (const auto& entry : scan->groups)
            for (const auto& p : entry.dataList)
                if (IDVagueSearchHelper::couldBeSearchFromItem(*p, key))
                    scan->found.push_back(p);
        // Friends come first in group order, then recent people who are not listed yet. The check
        // by id keeps someone who is in both lists from appearing twice.
        for (const auto& p : scan->recent) {
            if (!IDVagueSearchHelper::couldBeSearchFromItem(*p, key))
                continue;
            const bool listed = std::any_of(scan->found.begin(), scan->found.end(),
                                            [&](const auto& f) { return f->contactId == p->contactId; });
            if (!listed)
                scan->found.push_back(p);
        }
    });
    // Runs only after the scan block has finished, so found is never used by two threads at once.
    dispatch_group_notify(group, dispatch_get_main_queue(), [weak, scan, generation] {
        auto self = weak.lock();
        // The counter is read and changed only on the main thread, so it needs no lock.
        if (!self || generation != self->searchGeneration_)
            return;
        self->searchUserDataList_ = std::move(scan->found);
        self->searchResultRemindLabel()->setHidden(!self->searchUserDataList_.empty());
        self->searchResultTableView()->reloadData();
    });
}

void ATSelectUsersListView::didSelectSearchResult(std::size_t row) {
    if (row >= searchUserDataList_.size())
        return;
    // Holds its own reference to the person, so the later steps do not depend on the result list.
    auto person = searchUserDataList_[row];
    searchResultTableView()->setHidden(true);
    searchBarView_->setText("");
    // A search still running would otherwise fill the result list after the choice has been made.
    ++searchGeneration_;
    // On refusal the search is already closed, but the selection and the strip stay as they were.
    if (matchMaxCountWithInsertCount(1))
        return;
    // The lists refuse people the owner marked unselectable; a result tap does the same.
    if (!isUserUnableSelect(*person) && !isUserSelected(*person))
        selectedDataList_.push_back(person);
    // Unlike a tap in the lists, a result tap never deselects: someone already chosen stays
    // chosen, and the views are just redrawn.
    refreshAllTabelViews();
    searchBarView_->inputViewResignFirstResponder();
}

/*
 * Keeps the roles with their selection marks and feeds two views from them: the table lists the
 * roles, the tag view the sub-roles of the role at subRoleIndex_. Taps arrive through the delegate
 * methods, change the marks in selectRoleAtIndex or selectSubRoleAtIndex and end in onChange. Each
 * use of a view locks its weak pointer first, so the picker also works before the views are made
 * and after they are gone.
 */
#include "Classes/Screens/ATRolePicker.h"

#include <algorithm>

std::shared_ptr<ATRolePicker> ATRolePicker::create() {
    // The constructor is private, out of reach of make_shared, hence the plain new. The object has
    // to be owned by a shared pointer before the views are made, because they are handed
    // shared_from_this and weak_from_this.
    return std::shared_ptr<ATRolePicker>(new ATRolePicker);
}

std::shared_ptr<UITableView> ATRolePicker::makeTableView(CGRect frame) {
    auto table = UITableView::create(frame);
    table->separatorStyle = UITableViewCellSeparatorStyle::none;
    table->dataSource = weak_from_this();
    table->setDelegate(shared_from_this());
    table_ = table;
    return table;
}

std::shared_ptr<TextFlowLayoutView> ATRolePicker::makeTagView(CGRect frame, bool hidden) {
    auto tags = TextFlowLayoutView::create(frame);
    tags->setSingleSelectMode(false);
    tags->setAllowShank(false);
    tags->dataSource = weak_from_this();
    tags->delegate = weak_from_this();
    tags->setHidden(hidden);
    tags_ = tags;
    return tags;
}

void ATRolePicker::setRoles(std::vector<ATRoleChooseItem> roles, long subRoleIndex) {
    roles_ = std::move(roles);
    // An index outside the list becomes -1: with 3 roles, an index of 3 shows no tags. The methods
    // below check subRoleIndex_ only for being negative before they index roles_ with it.
    subRoleIndex_ = subRoleIndex >= 0 && static_cast<std::size_t>(subRoleIndex) < roles_.size() ? subRoleIndex : -1;
    if (auto table = table_.lock())
        table->reloadData();
    if (auto tags = tags_.lock())
        tags->reloadData();
}

bool ATRolePicker::anySelected() const {
    return std::any_of(roles_.begin(), roles_.end(), [](const ATRoleChooseItem& r) { return r.isSelected; });
}

double ATRolePicker::tagHeight() const {
    auto tags = tags_.lock();
    // The stored height survives hiding: after a report of 74 this gives 0 while the tags are
    // hidden and 74 again once they show, until a new report arrives.
    return tags && !tags->isHidden() ? tagHeight_ : 0;
}

void ATRolePicker::selectRoleAtIndex(std::size_t index) {
    if (index < roles_.size()) {
        auto& role = roles_[index];
        role.isSelected = !role.isSelected;
        if (auto table = table_.lock())
            table->reloadData();
        auto tags = tags_.lock();
        // A role without sub-roles leaves subRoleIndex_ alone, so the tags stay with the role they
        // showed before.
        if (!role.subList.empty()) {
            subRoleIndex_ = static_cast<long>(index);
            if (tags)
                tags->setHidden(!role.isSelected);
            if (!role.isSelected)
                for (auto& sub : role.subList)
                    sub.isSelected = false;
        }
        // Reloaded after the clearing above, so the tags read the new marks.
        if (tags)
            tags->reloadData();
    }
    changed();
}

// The tag view shows the new state itself.
void ATRolePicker::selectSubRoleAtIndex(std::size_t index) {
    if (subRoleIndex_ >= 0 && index < roles_[static_cast<std::size_t>(subRoleIndex_)].subList.size()) {
        auto& sub = roles_[static_cast<std::size_t>(subRoleIndex_)].subList[index];
        sub.isSelected = !sub.isSelected;
    }
    changed();
}

void ATRolePicker::changed() {
    if (onChange)
        onChange();
}

long ATRolePicker::numberOfRowsInSection(UITableView&, long) {
    return static_cast<long>(roles_.size());
}

std::shared_ptr<UITableViewCell> ATRolePicker::cellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ATRoleChooseCell>(
        table.dequeueReusableCellWithIdentifier(ATRoleChooseCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ATRoleChooseCell>();
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < roles_.size())
        cell->configList(roles_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void ATRolePicker::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, animatedDeselect);
    // A negative row counts as row 0; cast directly, -1 would wrap to a huge index.
    selectRoleAtIndex(static_cast<std::size_t>(std::max<long>(0, indexPath.row)));
}

long ATRolePicker::flowLayoutViewNumberOfRows(TextFlowLayoutView&) {
    return subRoleIndex_ < 0 ? 0 : static_cast<long>(roles_[static_cast<std::size_t>(subRoleIndex_)].subList.size());
}

nlohmann::json ATRolePicker::buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) {
    // Relies on an index below the count from flowLayoutViewNumberOfRows, which is 0 while
    // subRoleIndex_ is -1.
    const auto& sub = roles_[static_cast<std::size_t>(subRoleIndex_)].subList[static_cast<std::size_t>(index)];
    return {{"title", sub.name},
            {"itemIsSelected", sub.isSelected ? "1" : "0"},
            {"fontSize", "14"},
            {"itemColor", "#F6F6F6"},
            {"titleColor", "#666666"},
            {"itemSelectColor", "#FFD101"},
            {"titleSelectColor", "#141719"},
            {"itemRadius", "14"}};
}

void ATRolePicker::clickTagViewWithIndex(long index, const std::string&) {
    if (index >= 0)
        selectSubRoleAtIndex(static_cast<std::size_t>(index));
}

void ATRolePicker::flowLayoutViewDidUpdateFrameWithHeight(double height) {
    tagHeight_ = height;
    if (onTagHeight)
        onTagHeight();
}

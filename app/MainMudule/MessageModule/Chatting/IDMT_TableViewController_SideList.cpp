// The side chat list's rows and its open-chat header.
#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "MainMudule/MessageModule/Chatting/IDRecentContactCell.h"
#include "Shared/UIColor+ATAdditions.h"

// Fills the side list with one cell class used two ways: reused cells for the rows of
// chatlistArray, and a newly created cell as the header for the open chat. Both header methods
// test the same condition, so the message table, or a side list with no chat open, gets height 0
// and no view.
std::shared_ptr<UITableViewCell> IDMT_TableViewController::chatlistCellForRow(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<IDRecentContactCell>(
        table.dequeueReusableCellWithIdentifier(IDRecentContactCell::kReuseIdentifier));
    if (!cell)
        cell = IDRecentContactCell::create();
    // The row is checked against the array's size and for a null entry before it is dereferenced.
    if (path.row >= 0 && std::size_t(path.row) < chatlistArray().size() && chatlistArray()[std::size_t(path.row)])
        cell->configWithUser(*chatlistArray()[std::size_t(path.row)]);
    return cell;
}

std::optional<double> IDMT_TableViewController::heightForHeaderInSection(UITableView& table, long) {
    if (&table == messageTableView().get() || !chatUser())
        return 0.0;
    return IDRecentContactCell::kHeight;
}

std::shared_ptr<UIView> IDMT_TableViewController::viewForHeaderInSection(UITableView& table, long) {
    if (&table == messageTableView().get() || !chatUser())
        return nullptr;
    auto header = IDRecentContactCell::create();
    // The header's data comes from the database by groupId, not from chatlistArray; without a
    // stored row the header is still returned, just not configured.
    if (auto row = ATChatListDBHelper::selectChatListItemWithContactId(chatUser()->groupId))
        header->configWithUser(*row);
    // Applied after configWithUser, so these settings have the last word on the header's look.
    header->numberBackgroudView->setHidden(true);
    header->numL->setHidden(true);
    header->contentView()->setBackgroundColor(UIColor_commonBackgroundColor());
    header->mPlaceView->setImage(UIImage::imageNamed("头像点击灰色背景_最近联系人"));
    header->setIsHeaderView(true);
    return header;
}

// The long-press menu of a message and its actions (copy, revoke, forward, speech-to-text, play mode, multi-select),
// the multi-select bar, deletion of the selection and the avatar requests of the rows.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "Classes/Manager/Message/ATChatCache.h"
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Chatting/ATMenuCtlView.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Clock.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIAlertController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/views/UIWindow.h"

#include <set>

namespace {

// Seconds the "nothing selected" notice stays up in editForwardBtnClick; the muted notice in
// operationApplyMessage passes its own value.
constexpr double kFailureSeconds = 1.2;
// These three tags are the link between the multi-select bar's buttons and
// scrollViewEditMenuViewClick, which tells the buttons apart by tag alone. A button whose tag
// matches none of them does nothing when it is tapped.
constexpr long kEditForwardTag = 30000;
constexpr long kEditCollectTag = 30001;
constexpr long kEditDeleteTag = 30002;

bool isOneOf(std::uint64_t type, std::initializer_list<std::uint64_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

// Pure choice of menu kinds, with the time passed in so that the result depends on the message,
// the clock value and the stored play mode. The item of the message's own type comes first and
// revoke comes last. For example, a voice with translate status 0, with the earpiece setting on
// and still revocable, gives kAudioOut, kTranslate, kRevoke.
std::vector<long> IDMT_BaseChatController::menuItemsForMessage(const ATMessageItem& message, double now) {
    if (message.categoryType() != 0)
        return {};
    // Worked out before the type is looked at, but used only for the types accepted below. An
    // image, location, file or video adds no item of its own, so its menu is just revoke, or no
    // menu at all once the time limit has passed.
    const bool revocable = canOfferRevoke(message, now);
    std::vector<long> items;
    if (message.msgType == ATMessageItem::kTypeText) {
        items.push_back(ATMenuCtlView::kCopy);
    } else if (isOneOf(message.msgType, {ATMessageItem::kTypeImage, ATMessageItem::kTypeLocation,
                                         ATMessageItem::kTypeFile, ATMessageItem::kTypeVideo})) {
    } else if (message.msgType == ATMessageItem::kTypeVoice) {
        // The menu offers the mode that is not in force: with the earpiece setting on it offers
        // kAudioOut, otherwise kAudioBack. The navigation bar's icon reads the same setting, so
        // the two agree.
        const bool earpiece = NSUserDefaults::standardUserDefaults().boolForKey(ATUserDefaultsOfAudioPlayState);
        items.push_back(earpiece ? ATMenuCtlView::kAudioOut : ATMenuCtlView::kAudioBack);
        // Speech-to-text is offered in these statuses alone. The cast to unsigned turns a negative
        // status into a huge number, which matches none of them.
        if (isOneOf(std::uint64_t(message.voiceTranslateStatus), {0, 3, 4}))
            items.push_back(ATMenuCtlView::kTranslate);
    } else {
        // A type not listed above gets no menu even when it could be revoked, because this return
        // comes before the revoke item is added.
        return {};
    }
    if (revocable)
        items.push_back(ATMenuCtlView::kRevoke);
    return items;
}

bool IDMT_BaseChatController::cellLongPress(IDBaseMessageCell& cell, CGRect rect) {
    return cellGestureLongPressCell(cell, rect);
}

// Opens the menu for the pressed row, and returns true whether or not a menu appears. The guid
// must be non-empty for the playing check: when no voice plays, the current id reads as "", and an
// empty guid would then count as the playing one.
bool IDMT_BaseChatController::cellGestureLongPressCell(IDBaseMessageCell& cell, CGRect rect) {
    // A long press counts as the member acting on the screen: keyboard reports move the bar again.
    configisUserOperateWithKeyboardState();
    auto message = cell.message;
    if (!message)
        return true;
    // The voice that plays stops before its menu opens.
    if (message->msgType == ATMessageItem::kTypeVoice && !message->guid.empty() &&
        ATAudioPlayer::audioPlayerCurrentID().value_or("") == message->guid)
        ATAudioPlayer::stopAudio();
    // The revoke limit is measured against the wall clock at the moment of the press, so the same
    // row can offer revoke on one press and no longer on a later one.
    auto items = menuItemsForMessage(*message, Clock::wallTimeNow());
    UIWindow* window = UIWindow::keyWindow();
    if (items.empty() || !window)
        return true;
    auto menu = ATMenuCtlView::create();
    menu->setupItemTypes(items);
    auto host = std::static_pointer_cast<UIView>(window->shared_from_this());
    // The pressed rect is in the cell's coordinates, while the menu lives in the window; without
    // the conversion it would be placed as if the cell sat at the window's origin.
    menu->setSuperView(host, cell.convertRectToView(rect, window));
    // The window owns the menu and the menu owns this block, so a strong capture would keep the
    // screen alive for as long as the menu exists.
    auto weak = weakSelf(this);
    menu->setMenuCtlClickItemBlock([weak](long kind) {
        if (auto self = weak.lock())
            self->runMenuItem(kind);
    });
    shownMenu_ = menu;
    return true;
}

// Only the kind arrives here, not the message. The actions that need a row look it up again
// through menuControllerSelectedIndexPath, so that path must still point at the pressed row when
// the item is tapped.
void IDMT_BaseChatController::runMenuItem(long kind) {
    switch (kind) {
        case ATMenuCtlView::kCopy:
            operationCopy();
            break;
        case ATMenuCtlView::kForward:
            operationForward();
            break;
        case ATMenuCtlView::kRevoke:
            operationRevoke();
            break;
        case ATMenuCtlView::kTranslate:
            operationTranslateVoice();
            break;
        // Both kinds lead to one toggle: the menu shows whichever is the opposite of the current
        // mode, so either one means "switch".
        case ATMenuCtlView::kAudioBack:
        case ATMenuCtlView::kAudioOut:
            operationChangeVoicePlayType();
            break;
        case ATMenuCtlView::kMuti:
            operationMore();
            break;
        default: // share, collect, delete and unknown kinds do nothing here
            break;
    }
}

void IDMT_BaseChatController::operationCopy() {
    if (!menuControllerSelectedIndexPath())
        return;
    auto row = rowAt(std::size_t(menuControllerSelectedIndexPath()->row));
    if (!row || row->categoryType() != 0)
        return;
    // The text the row shows: faces as their tokens, mentions as "@name", the quote left out, never the stored pieces.
    const std::string text = IDMessageCellContent::readableText(ATChatCache::shared().contentCacheWithMessage(*row, 0));
    // When nothing readable comes out, the pasteboard keeps what it held instead of being emptied.
    if (!text.empty())
        UIPasteboard::generalPasteboard().setString(text);
}

// Forwards the one pressed row. No completion is given to the page, since there is no multi-select
// mode to leave afterwards; editForwardBtnClick does the same for a selection and passes one.
void IDMT_BaseChatController::operationForward() {
    if (!menuControllerSelectedIndexPath())
        return;
    auto row = rowAt(std::size_t(menuControllerSelectedIndexPath()->row));
    auto make = context().makeForwardController;
    auto* nav = navigationController();
    if (!row || !make || !nav)
        return;
    if (auto page = make({row}, nullptr))
        nav->pushViewController(page, true);
}

// The row index is turned into a guid at once. The server's answer comes later, when rows may have
// been inserted or removed and the index could name another message.
void IDMT_BaseChatController::operationRevoke() {
    if (!menuControllerSelectedIndexPath())
        return;
    if (auto row = rowAt(std::size_t(menuControllerSelectedIndexPath()->row)))
        operationRevokeWithGuid(row->guid);
}

bool IDMT_BaseChatController::operationRevoke(const std::shared_ptr<ATMessageItem>& message) {
    if (message)
        operationRevokeWithGuid(message->guid);
    return true;
}

// Enters multi-select with the pressed message already ticked. The row is fetched first, while the
// selected path still belongs to the press, and the bar and table are refreshed last so that they
// show the new mode and the tick.
void IDMT_BaseChatController::operationMore() {
    std::shared_ptr<ATMessageItem> pressed;
    if (menuControllerSelectedIndexPath())
        pressed = rowAt(std::size_t(menuControllerSelectedIndexPath()->row));
    resetInputView();
    beginMultiSelect();
    configEditBtnsState(false);
    if (pressed && pressed->categoryType() == 0) {
        // The flag on the message and its entry in the selection list are set together: the list
        // is what forward and delete work on. A row of another category enters neither.
        pressed->isSelectedWhenEditing = true;
        editableSelectedMessages().push_back(pressed);
    }
    configNavigationItem();
    if (messageTableView())
        messageTableView()->reloadData();
}

// Starts a reply to the pressed message. The input box is checked before the row, so a member who
// may not type gets the notice instead of a reply state that could not be used.
void IDMT_BaseChatController::operationApplyMessage() {
    auto bar = messageInputView();
    auto text = bar ? bar->inputTextView() : nullptr;
    if (!text || !text->editable) {
        at_showError(view(), std::string("禁言中，请联系管理员"), 1);
        return;
    }
    if (!menuControllerSelectedIndexPath())
        return;
    if (auto row = rowAt(std::size_t(menuControllerSelectedIndexPath()->row)); row && row->categoryType() == 0) {
        enterReplyStateWithMessage(row);
        (void)text->becomeFirstResponder();
    }
}

// Returns true for unknown tags too, so the result does not tell whether a button was acted on.
bool IDMT_BaseChatController::scrollViewEditMenuViewClick(UIButton& button) {
    switch (button.tag()) {
        case kEditDeleteTag:
            editDeleteBtnClick();
            break;
        case kEditCollectTag:
            editCollectBtnClick(&button);
            break;
        case kEditForwardTag:
            editForwardBtnClick();
            break;
        default:
            break;
    }
    return true;
}

// Forwards the ticked messages in selection order, leaving out empty entries and other categories.
// If that leaves nothing, the notice is shown and multi-select stays on so the member can choose
// again.
void IDMT_BaseChatController::editForwardBtnClick() {
    ATMessageList messages;
    for (const auto& m : mSelectedMsgArray())
        if (m && m->categoryType() == 0)
            messages.push_back(m);
    if (messages.empty()) {
        at_showError(view(), std::string("请选择转发内容!"), kFailureSeconds);
        return;
    }
    auto make = context().makeForwardController;
    auto* nav = navigationController();
    if (!make || !nav)
        return;
    // The page gets a callback that leaves multi-select. Until it is called the selection stands,
    // so coming back without forwarding finds the ticks still there.
    auto weak = weakSelf(this);
    auto page = make(messages, [weak] {
        if (auto self = weak.lock())
            self->onCancelBtnClick(nullptr);
    });
    if (page)
        nav->pushViewController(page, true);
}

// Asks before deleting. Nothing is removed here: the confirm action goes through the input bar
// delegate to alertClickDeleteMessage, and without a delegate it does nothing.
void IDMT_BaseChatController::editDeleteBtnClick() {
    if (mSelectedMsgArray().empty())
        return;
    auto selected = configSelectedMessages();
    if (selected.empty())
        return;
    // The selection is replaced by the filtered list before the alert opens, because the confirm
    // step reads the selection again and takes no list of its own.
    editableSelectedMessages() = selected;
    auto alert = UIAlertController::alertControllerWithTitle(std::string("删除后消息将不会出现在你的消息记录中"),
                                                             std::nullopt, UIAlertControllerStyle::alert);
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::defaultStyle, nullptr));
    auto weak = weakSelf(this);
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::defaultStyle, [weak](UIAlertAction&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto d = self->mt_InputBarControllerDelegate())
            d->alertClickDeleteMessage();
    }));
    presentViewController(alert, true);
}

// Joins the selected server ids with commas and drops the last one: ids 12, 0 and 15 become
// "12,0,15". With nothing selected the string stays empty and the deletion removes nothing, but
// multi-select still ends.
bool IDMT_BaseChatController::alertClickDeleteMessage() {
    std::string ids;
    for (const auto& m : mSelectedMsgArray())
        if (m)
            ids += std::to_string(m->msgid) + ",";
    if (!ids.empty())
        ids.pop_back();
    deleteChatRecords(ids);
    return true;
}

// Deletes a message only when it is both selected and named in the list; an id without a selected
// message has no effect. Ends by clearing the selection and leaving multi-select.
void IDMT_BaseChatController::deleteChatRecords(const std::string& msgids) {
    std::set<std::int64_t> ids;
    // Splits on commas. The "<=" gives the text after the last comma its turn, and a missing comma
    // is read as the end of the string. "12,0,0" yields the set {0, 12}; empty pieces are skipped,
    // so an empty string yields no ids.
    for (std::size_t at = 0; at <= msgids.size();) {
        const std::size_t comma = std::min(msgids.find(',', at), msgids.size());
        const std::string piece = msgids.substr(at, comma - at);
        if (!piece.empty())
            ids.insert(std::strtoll(piece.c_str(), nullptr, 10));
        at = comma + 1;
    }
    // Server ids are not unique among unsent messages (all 0), so each selected message goes by its guid: its
    // stored record and its row (deleteOneMessage also keeps the time rows tidy).
    std::int64_t removed = 0;
    // Walks a copy of the selection, so the loop stays valid if a deletion changes the list. Only
    // successful deletions are counted, because the count corrects the paging position below: with
    // 40 records loaded and 3 removed, it becomes 37.
    for (const auto& m : ATMessageList(mSelectedMsgArray()))
        if (m && m->categoryType() == 0 && ids.count(m->msgid) && deleteOneMessage(m))
            ++removed;
    // The next database page starts that many records earlier.
    setMCurrenMsgNum(std::max<std::int64_t>(0, mCurrenMsgNum() - removed));
    // Cleared after the loop, which still needed the selection, and before the bar is rebuilt.
    editableSelectedMessages().clear();
    onCancelBtnClick(nullptr);
}

// The sender is not used, so code without a button passes null, as the forward callback and the
// deletion do.
void IDMT_BaseChatController::onCancelBtnClick(UIButton*) {
    endMultiSelect();
    configNavigationItem();
}

// Switches this same screen to the tapped member's chat instead of pushing another one. It acts
// only from chat types 1 and 2 and with a contact present.
void IDMT_BaseChatController::cellGestureClickAvatorWithUser(const std::shared_ptr<ATContactItem>& contact,
                                                             bool isMyDevice, bool) {
    if (!contact || (chatType() != 1 && chatType() != 2))
        return;
    // The draft and the read marks come before the re-targeting because they apply to the chat
    // being left. Done after it, the old text would be stored under the new contact. The input is
    // emptied at once, so it does not carry over.
    saveDraftMessage(true, false);
    readMessageWithUid(false);
    readChatUserAllMessage();
    configCouldPullDown(true);
    NSNotificationCenter::defaultCenter().postNotificationName("showNoReadMsgRemoveRedPoint");
    // The member's own device opens as chat type 3, any other contact as type 1.
    const std::int64_t type = isMyDevice ? 3 : 1;
    reqForReadChatUserAllMessage(0);
    configCurrentChatViewController(contact, type);
    // After the re-targeting, which builds the bar again from the contact.
    if (type == 3)
        setTitle("我的电脑");
    isShouldShowATSliderView_ = true;
}

// The gesture router.
#include "MainMudule/MessageModule/Cells/IDMessageCellGestureManager.h"
#include "foundation/WeakSelf.h"

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/ATFileTypeHelper.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfFileCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfGifImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfImageCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVideoCell.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "uikit/controls/UITableView.h"

#include <cstring>
#include <mutex>

namespace {

// Routes the gestures of message rows: a single tap is sorted by message type, then either opens a
// page through a hook of IDMessageCellPages or goes to the conversation behind the weak delegate.
// Each handler locks that delegate for the length of the call and does nothing more once the
// conversation is gone. Page hooks are tested before use, so an unset one means the gesture has no
// effect. A picture tap does the most work, collecting the conversation's pictures and videos into
// one list for the media browser.
bool isImageName(const std::string& name) {
    std::string l = name;
    for (auto& c : l)
        c = char(std::tolower((unsigned char)c));
    for (const char* e : {".png", ".gif", ".jpg", ".jpeg"})
        if (l.size() >= std::strlen(e) && l.compare(l.size() - std::strlen(e), std::string::npos, e) == 0)
            return true;
    return false;
}

// Gives nullptr for a row of another type and also for a null cell, since the casts accept null;
// the browser code relies on this for rows that are off screen.
std::shared_ptr<UIImageView> pictureViewOf(const std::shared_ptr<UITableViewCell>& cell) {
    if (auto c = std::dynamic_pointer_cast<IDMessageOfImageCell>(cell))
        return c->messageOfImageCellImageView();
    if (auto c = std::dynamic_pointer_cast<IDMessageOfVideoCell>(cell))
        return c->messageOfImageCellImageView();
    if (auto c = std::dynamic_pointer_cast<IDMessageOfFileCell>(cell))
        return c->messageOfImageCellImageView();
    return nullptr;
}

// Decides which rows join the browser's list. File messages are judged by ATFileTypeHelper here
// but by isImageName when tapped, so the two can disagree about a name.
bool isBrowsable(const ATMessageItem& m) {
    return m.msgType == ATMessageItem::kTypeImage || m.msgType == ATMessageItem::kTypeVideo ||
           (m.msgType == ATMessageItem::kTypeFile && ATFileTypeHelper::matchFiletypeWithName(m.filename) == 2);
}

} // namespace

// The hooks start empty and stay in place for the process once set; callers get a reference, so a
// hook replaced later takes effect at the next gesture.
IDMessageCellPages& IDMessageCellPages::shared() {
    static IDMessageCellPages pages;
    return pages;
}

std::shared_ptr<IDMessageCellGestureManager> IDMessageCellGestureManager::sharedManager() {
    static std::once_flag once;
    static std::shared_ptr<IDMessageCellGestureManager> manager;
    std::call_once(once, [] { manager = std::make_shared<IDMessageCellGestureManager>(); });
    return manager;
}

// Text and other types not listed fall to the default and ignore a single tap; text reacts to a
// double tap instead.
void IDMessageCellGestureManager::messageCellDidSingleTap(const ATMessageItemPtr& m, IDBaseMessageCell& cell) {
    if (!m)
        return;
    switch (m->msgType) {
        case ATMessageItem::kTypeImage:
        case ATMessageItem::kTypeVideo:
            didSingleTapImageMessage(m, cell);
            break;
        case ATMessageItem::kTypeLocation:
            didSingleTapMapMessage(m);
            break;
        case ATMessageItem::kTypeVoice:
            didSingleTapVoiceMessage(m, cell);
            break;
        case ATMessageItem::kTypeFile:
            // A file whose name ends in an image extension, in upper or lower case, opens in the
            // media browser: "A.JPG" does, "a.pdf" goes to the file page.
            if (isImageName(m->filename))
                didSingleTapImageMessage(m, cell);
            else
                didSingleTapFileMessage(m);
            break;
        default:
            break;
    }
}

void IDMessageCellGestureManager::didSingleTapImageMessage(const ATMessageItemPtr& m, IDBaseMessageCell& cell) {
    auto d = delegate.lock();
    // Done before the picture view is looked up, so the input is reset even when the tap then
    // opens nothing.
    if (d)
        d->cellGestureResetInputStatus();
    auto tappedView = pictureViewOf(std::static_pointer_cast<UITableViewCell>(strongSelf(&cell)));
    if (!tappedView || !d)
        return;
    std::vector<IDMediaBrowserItem> items;
    items.reserve(10);
    std::optional<std::size_t> initial;
    auto table = d->cellGestureResponseTableView();
    const auto rows = d->cellGestureResponseDataSource();
    // i is both the index in the data and the table row in section 0, so entries are skipped in
    // place and never removed; a shift would pair messages with the wrong cells.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!row)
            continue;
        const bool browsable = isBrowsable(*row);
        // The tapped item always opens itself, in its place in the list, even when the list would leave it out.
        if (!browsable && row != m)
            continue;
        IDMediaBrowserItem item{row, nullptr, nullptr};
        // The table returns no cell for a row that is off screen, so such an item keeps a null
        // fromView and has no view to zoom from.
        auto visible = table ? table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(long(i), 0)) : nullptr;
        if (auto view = pictureViewOf(visible)) {
            item.fromView = view;
            if (row->msgType == ATMessageItem::kTypeVideo)
                item.placeholderImage = view->image();
        }
        // items.size() is the place this item is about to take, so it must be read before the
        // push. With rows time, image, text, video and a tap on the video, the list is image,
        // video and initial is 1, although the table row is 3. Comparing views also finds the
        // tapped row when the list holds a different object for the same message.
        if (row == m || (item.fromView && item.fromView == tappedView))
            initial = items.size();
        items.push_back(std::move(item));
    }
    if (!initial) {
        // The tapped message is not in the list at all: it opens alone.
        items.insert(items.begin(), IDMediaBrowserItem{m, tappedView, nullptr});
        initial = 0;
    }
    // The chat id passed on is the contact's groupId, or 0 when the conversation has no contact.
    auto& pages = IDMessageCellPages::shared();
    auto user = d->chatUser();
    if (pages.openMediaBrowser)
        pages.openMediaBrowser(items, *initial, d->chatType(), user ? user->groupId : 0,
                               d->cellGestureResponseNavigationController());
}

// The input is reset even if the page is then refused because the conversation is not on top. The
// message is used unchecked, so callers must pass a non-null one, as the single-tap switch does.
void IDMessageCellGestureManager::didSingleTapMapMessage(const ATMessageItemPtr& m) {
    auto d = delegate.lock();
    if (!d)
        return;
    d->cellGestureResetInputStatus();
    if (!d->isTopOfNavigationStack())
        return;
    if (auto& open = IDMessageCellPages::shared().openMapPage)
        open(m->latitude, m->longitude, m->content, m->filename, d->cellGestureResponseNavigationController());
}

// Passes the row itself, not the message, because the conversation plays the voice of a given
// cell. A row of another class is ignored.
void IDMessageCellGestureManager::didSingleTapVoiceMessage(const ATMessageItemPtr&, IDBaseMessageCell& cell) {
    auto d = delegate.lock();
    if (auto voice = dynamic_cast<IDMessageOfVoiceCell*>(&cell); voice && d)
        d->cellGesturePlayVoiceOfMessageCell(*voice);
}

void IDMessageCellGestureManager::didSingleTapFileMessage(const ATMessageItemPtr& m) {
    auto d = delegate.lock();
    if (!d)
        return;
    d->cellGestureResetInputStatus();
    if (!d->isTopOfNavigationStack())
        return;
    if (auto& open = IDMessageCellPages::shared().openReceivedFile)
        open(m, d->cellGestureResponseNavigationController());
}

// The id is read from the message's own quote piece. A null message or one that does not start
// with a quote still reaches the conversation, with id 0, so the receiver must handle 0.
void IDMessageCellGestureManager::messageCellDidSingleTapApplyMessage(const ATMessageItemPtr& m) {
    std::int64_t id = m ? IDMessageCellContent::quotedMessageId(m->content) : 0;
    if (auto d = delegate.lock())
        d->cellGestureClickApplyMessageWithMsgid(id);
}

// Only text and voice messages respond.
void IDMessageCellGestureManager::messageCellDidDoubleTap(const ATMessageItemPtr& m, bool) {
    auto d = delegate.lock();
    if (!m || !d)
        return;
    auto& pages = IDMessageCellPages::shared();
    if (m->msgType == ATMessageItem::kTypeText && pages.openTextReview)
        pages.openTextReview(m, d->cellGestureResponseNavigationController());
    else if (m->msgType == ATMessageItem::kTypeVoice && pages.presentAudioPlay)
        pages.presentAudioPlay(m, d->cellGestureResponseNavigationController());
}

void IDMessageCellGestureManager::messageCellDidClickTranslateAudioMessage(const ATMessageItemPtr& m,
                                                                           NSIndexPath index) {
    if (auto d = delegate.lock()) {
        // The row is recorded first because the call that follows carries only the message; the
        // receiver can then read the index path back.
        d->setMenuControllerSelectedIndexPath(index);
        d->messageCellDidClickTranslateAudioMessage(m);
    }
}

void IDMessageCellGestureManager::messageCellDidRetryTranslate(const ATMessageItemPtr& m, NSIndexPath index) {
    if (auto d = delegate.lock()) {
        d->setMenuControllerSelectedIndexPath(index);
        d->messageCellDidRetryTranslate(m);
    }
}

void IDMessageCellGestureManager::messageCellDidLongPress(IDBaseMessageCell& cell, NSIndexPath index, CGRect rect) {
    if (auto d = delegate.lock()) {
        // Set before the long press is passed on, so the selected row is already known while the
        // conversation handles it.
        d->setMenuControllerSelectedIndexPath(index);
        d->cellGestureLongPressCell(cell, rect);
    }
}

void IDMessageCellGestureManager::messageCellDidClickResendBtn(const ATMessageItemPtr& m) {
    if (auto d = delegate.lock())
        d->cellGetureClickResendMessage(m);
}

void IDMessageCellGestureManager::messageCellDidClicCancelBtn(const ATMessageItemPtr& m) {
    if (auto d = delegate.lock())
        d->cellGetureClickCancelMessage(m);
}

// IDMessageCellGestureManager: the one receiver of every message row's gestures. It opens pages itself (media
// browser, place page, received-file page, full-screen text, voice player page) through the page hooks of
// IDMessageCellPages, or passes the gesture to the open conversation (its weak delegate). Main thread only;
// sharedManager is made once, thread-safely, and lives for the process.
#pragma once

#include "MainMudule/MessageModule/Cells/IDChatMessageCellDelegate.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <optional>
#include <vector>

struct ATContactItem;
class UIImageView;
class UINavigationController;
class UITableView;
class IDMessageOfVoiceCell;

// One page of the media browser: the message, the visible row's picture view (the zoom start) and, for a visible
// video, its thumbnail.
struct IDMediaBrowserItem {
    ATMessageItemPtr message;
    std::shared_ptr<UIImageView> fromView;
    UIImagePtr placeholderImage;
};

// What the conversation offers the router; every operation is optional (the defaults answer nothing / do nothing).
class IDMessageCellGestureManagerDelegate {
public:
    virtual ~IDMessageCellGestureManagerDelegate() = default;
    virtual std::optional<NSIndexPath> menuControllerSelectedIndexPath() = 0;
    virtual void setMenuControllerSelectedIndexPath(NSIndexPath indexPath) = 0;
    virtual std::shared_ptr<UINavigationController> cellGestureResponseNavigationController() { return nullptr; }
    virtual std::shared_ptr<UITableView> cellGestureResponseTableView() { return nullptr; }
    // The table's rows: row i of section 0 shows element i (time and tip rows included).
    virtual std::vector<ATMessageItemPtr> cellGestureResponseDataSource() { return {}; }
    virtual bool cellGestureLongPressCell(IDBaseMessageCell&, CGRect) { return false; }
    virtual bool cellGetureClickResendMessage(const ATMessageItemPtr&) { return false; }
    virtual bool cellGetureClickCancelMessage(const ATMessageItemPtr&) { return false; }
    virtual bool cellGesturePlayVoiceOfMessageCell(IDMessageOfVoiceCell&) { return false; }
    virtual bool messageCellDidClickTranslateAudioMessage(const ATMessageItemPtr&) { return false; }
    virtual bool messageCellDidRetryTranslate(const ATMessageItemPtr&) { return false; }
    // The quoted message's server id (64-bit).
    virtual bool cellGestureClickApplyMessageWithMsgid(std::int64_t) { return false; }
    virtual bool cellGestureResetInputStatus() { return false; }
    // Whether the conversation is the top page of its navigation stack (the place and file pages open only then).
    virtual bool isTopOfNavigationStack() { return true; }
    virtual std::int64_t chatType() { return 1; }
    virtual std::shared_ptr<ATContactItem> chatUser() { return nullptr; }
};

// The pages the router opens, set by the app (and by tests to see what opened).
struct IDMessageCellPages {
    std::function<void(const std::vector<IDMediaBrowserItem>&, std::size_t initialIndex, std::int64_t chatType,
                       std::int64_t chatId, const std::shared_ptr<UINavigationController>&)>
        openMediaBrowser;
    std::function<void(double latitude, double longitude, const std::string& title, const std::string& address,
                       const std::shared_ptr<UINavigationController>&)>
        openMapPage;
    std::function<void(const ATMessageItemPtr&, const std::shared_ptr<UINavigationController>&)> openReceivedFile;
    std::function<void(const ATMessageItemPtr&, const std::shared_ptr<UINavigationController>&)> openTextReview;
    std::function<void(const ATMessageItemPtr&, const std::shared_ptr<UINavigationController>&)> presentAudioPlay;
    static IDMessageCellPages& shared();
};

class IDMessageCellGestureManager : public IDChatMessageCellDelegate {
public:
    static std::shared_ptr<IDMessageCellGestureManager> sharedManager();

    std::weak_ptr<IDMessageCellGestureManagerDelegate> delegate;
    std::shared_ptr<ATContactItem> chatUser;

    void messageCellDidClickAvatorView(bool, std::int64_t, const ATMessageItemPtr&) override {}
    void messageCellDidLongPressAvatorView(const ATMessageItemPtr&, std::int64_t) override {}
    void messageCellDidSingleTap(const ATMessageItemPtr& message, IDBaseMessageCell& cell) override;
    void messageCellDidSingleTapApplyMessage(const ATMessageItemPtr& message) override;
    void messageCellDidDoubleTap(const ATMessageItemPtr& message, bool isTranslate) override;
    void messageCellDidClickTranslateAudioMessage(const ATMessageItemPtr& message, NSIndexPath index) override;
    void messageCellDidLongPress(IDBaseMessageCell& cell, NSIndexPath index, CGRect rect) override;
    void messageCellDidClickResendBtn(const ATMessageItemPtr& message) override;
    void messageCellDidClicCancelBtn(const ATMessageItemPtr& message) override;
    void messageCellDidRetryTranslate(const ATMessageItemPtr& message, NSIndexPath index) override;

    void didSingleTapImageMessage(const ATMessageItemPtr& message, IDBaseMessageCell& cell);
    void didSingleTapMapMessage(const ATMessageItemPtr& message);
    void didSingleTapVoiceMessage(const ATMessageItemPtr& message, IDBaseMessageCell& cell);
    void didSingleTapFileMessage(const ATMessageItemPtr& message);
};

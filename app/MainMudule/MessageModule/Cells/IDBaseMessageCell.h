// IDBaseMessageCell: the table row of one chat message: the sender's avatar, the name (group chats), the bubble,
// the send controls of my own messages (spinner, resend button, cancel button for short videos), the multi-select
// check box, and the gestures that become calls on the gesture delegate. Rows of each message type derive from it
// and put their content in the bubble; a message of any other type is shown by this row with an empty bubble.
//
// Geometry shared by every row: avatar 40 x 40, 8 from the top and 8 from the row's side; bubble 5 from the avatar,
// its top 8 below the row top (26 for another member's message in a group chat) and its bottom 12 above the row
// bottom; send controls 8 outside the bubble's inner edge.
//
// Main thread only. Make rows with make<T>(identifier), which wires the gestures once the row is shared; the gesture
// delegate is held weakly. The screen hands each row its services (setContext) before configuring it; a row handed
// none uses the default services.
#pragma once

#include "MainMudule/MessageModule/Cells/IDChatMessageCellDelegate.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContext.h"
#include "uikit/controls/UIActivityIndicatorView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class IDBaseMessageCell : public UITableViewCell {
public:
    IDBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    template <class T>
    static std::shared_ptr<T> make(const std::string& reuseIdentifier) {
        auto cell = std::make_shared<T>(UITableViewCellStyle::defaultStyle, reuseIdentifier);
        cell->commonInit();
        return cell;
    }
    const char* className() const override { return "IDBaseMessageCell"; }
    // Wires the gestures (and in derived rows their own views); runs once, from make.
    virtual void commonInit();

    void prepareForReuse() override;
    // Binds the message and lays the row out; derived rows call this first.
    virtual void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                        bool isEditing);
    // Upload progress; nothing in this row.
    virtual void setProgress(double progress, bool animated);
    void configEditSelectViewState(bool selected);
    void configCellHighLighted(bool on);
    void configCellPositionHighLighted(bool on);

    bool isMyMessage = false;
    bool isEditing = false;
    ATMessageItemPtr message;
    std::int64_t chatType = 1;
    NSIndexPath msgIndexPath;
    std::weak_ptr<IDChatMessageCellDelegate> gestureDelegate;

    // The services this row uses from now on (nullptr: the defaults).
    void setContext(std::shared_ptr<const IDMessageCellContext> context) { context_ = std::move(context); }
    const IDMessageCellContext& context() const { return context_ ? *context_ : IDMessageCellContext::standard(); }

    const std::shared_ptr<UIImageView>& avatorView() const { return avatar_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return name_; }
    const std::shared_ptr<UIImageView>& messageBackgroudView() const { return bubble_; }
    const std::shared_ptr<UIButton>& messageResendBtn() const { return resend_; }
    // Created on first use.
    const std::shared_ptr<UIButton>& messageCancelBtn();
    bool hasCancelButton() const { return cancel_ != nullptr; }
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return spinner_; }
    const std::shared_ptr<UILabel>& msgSendStateView() const { return state_; }
    const std::shared_ptr<UILabel>& msgReadTimeLabel() const { return readTime_; }
    const std::shared_ptr<UIImageView>& checkBoxImageView() const { return checkBox_; }

    // Gesture and button actions.
    void didTapAvator();
    void didAvatorLongGes(UIGestureRecognizer& g);
    void contentTapGes();
    void contentDoubleTap();
    void contentLongGes(UIGestureRecognizer& g);
    void didClickResendBtn();
    void didClickCancelBtn();

    // The bubble's place by the shared rule: `width` (nothing: the row leaves it to its content), the bottom 12
    // above the row bottom or, with `height`, that height.
    void placeBubble(std::optional<double> width, std::optional<double> height = std::nullopt);
    // 8, or 26 for another member's message in a group chat.
    double bubbleTop() const { return chatType == 2 && !isMyMessage ? 26 : 8; }
    // A picture or video filling the bubble: 2 pt from its top, bottom and the side of the tail's far end, 8 pt from
    // the tail's side.
    void pinContentInsideBubble(const std::shared_ptr<UIView>& content);
    // The small grey send-state text right of the bubble's bottom corner (made and added once, placed each call).
    void placeSendStatusLabel(std::shared_ptr<UILabel>& label);

protected:
    void configMessageBackgroundImageView();
    void configChatMessageCellAvator();
    void configBaseMessageSendState();
    void addGesture();
    std::shared_ptr<IDChatMessageCellDelegate> delegateNow() const { return gestureDelegate.lock(); }
    std::weak_ptr<IDBaseMessageCell> weakSelf() {
        return std::static_pointer_cast<IDBaseMessageCell>(shared_from_this());
    }

private:
    std::shared_ptr<const IDMessageCellContext> context_;
    std::shared_ptr<UIImageView> avatar_, bubble_, checkBox_;
    std::shared_ptr<UILabel> name_, state_, readTime_;
    std::shared_ptr<UIButton> resend_, cancel_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};

// The base message row: creation, configuration, send state and gestures.
#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Lays out the common parts of a chat row, fills them from a message and passes the user's
// gestures on. The constructor makes the views once; commonInit then connects the gestures and the
// resend button, and must wait until a shared_ptr owns the cell. configChateMessageCell stores the
// message, chat type, side and editing flag first, because the background, avatar, bubble and
// send-state steps read those fields. The gesture handlers later hand the same stored message to
// the delegate, if there is one.
IDBaseMessageCell::IDBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    avatar_ = UIImageView::create();
    avatar_->setContentMode(UIViewContentMode::scaleAspectFill);
    avatar_->layer().setCornerRadius(6);
    avatar_->setClipsToBounds(true);
    // UIKit image views ignore touches by default; without this the tap and long press attached in
    // addGesture would not fire. The bubble needs the same below.
    avatar_->setUserInteractionEnabled(true);
    name_ = UILabel::create();
    name_->setFont(UIFont::systemFontOfSize(13));
    name_->setTextAlignment(NSTextAlignment::left);
    name_->setTextColor(UIColor_colorWithHex(0xAAAAAA));
    name_->setHidden(true);
    bubble_ = UIImageView::create();
    bubble_->setBackgroundColor(UIColor::clearColor());
    bubble_->setUserInteractionEnabled(true);
    resend_ = UIButton::buttonWithType(UIButtonType::custom);
    resend_->setImage(UIImage::imageNamed("icon_chat_message_resent_high"), UIControlStateNormal);
    resend_->setImage(UIImage::imageNamed("icon_chat_message_resent_normal"), UIControlStateHighlighted);
    resend_->setHidden(true);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
    // Stopping the spinner also hides it, which is why configBaseMessageSendState just starts and
    // stops it and leaves its hidden flag alone.
    spinner_->hidesWhenStopped = true;
    state_ = UILabel::create();
    state_->setFont(UIFont::systemFontOfSize(12));
    state_->setTextColor(UIColor_colorWithHex(0xAAAAAA));
    state_->setHidden(true);
    readTime_ = UILabel::create();
    readTime_->setFont(UIFont::systemFontOfSize(11));
    readTime_->setTextAlignment(NSTextAlignment::right);
    readTime_->setTextColor(UIColor_colorWithHex(0xB6B5BC));
    readTime_->setHidden(true);
    checkBox_ = UIImageView::create();
    // The views must be in contentView before the constraints below are made, since a constraint
    // needs its two views to share an ancestor.
    for (auto v :
         std::vector<std::shared_ptr<UIView>>{avatar_, name_, bubble_, resend_, spinner_, state_, readTime_, checkBox_})
        contentView()->addSubview(v);
    auto content = contentView();
    // These first constraints suit an own message, with the avatar at the right edge. The avatar,
    // name and bubble are placed anew for each message; the status views keep the constraints made
    // here.
    avatar_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 40));
        make.top().equalTo(content).offset(8);
        make.right().equalTo(content).offset(-8);
    });
    name_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(5);
        make.left().equalTo(avatar_->mas_right()).offset(12);
        make.height().mas_equalTo(20);
        make.width().mas_equalTo(200);
    });
    bubble_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(8);
        make.right().equalTo(avatar_->mas_left()).offset(-5);
        make.bottom().equalTo(content).offset(-12);
        make.width().mas_equalTo(100);
    });
    // Anchored to the bubble's left edge, so the button follows when placeBubble moves or resizes
    // the bubble. That is the free side of an own message, and incoming rows hide both this button
    // and the spinner.
    resend_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(20, 20));
        make.right().equalTo(bubble_->mas_left()).offset(-8);
        make.bottom().equalTo(content).offset(-12);
    });
    spinner_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(17, 17));
        make.right().equalTo(bubble_->mas_left()).offset(-8);
        make.bottom().equalTo(content).offset(-12);
    });
    state_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(25, 15));
        make.right().equalTo(bubble_->mas_left()).offset(-5);
        make.bottom().equalTo(bubble_->mas_bottom());
    });
    // Stacked on the state label and sharing its right edge, so both move with the bubble.
    readTime_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(100, 15));
        make.bottom().equalTo(state_->mas_top());
        make.right().equalTo(state_->mas_right());
    });
    // At rest the box spans -24 to 0, just outside the left edge. Editing slides it in by changing
    // this left offset; it is not hidden and shown.
    checkBox_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(24, 24));
        make.top().equalTo(content).offset(16);
        make.left().equalTo(content).offset(-24);
    });
}

// Kept out of the constructor because shared_from_this throws bad_weak_ptr before a shared_ptr
// owns the cell. Run it once per cell: a second call would attach a second set of recognizers.
void IDBaseMessageCell::commonInit() {
    addGesture();
    // The handler holds the cell weakly. The cell owns the button, so a strong capture stored
    // there would form a cycle and keep the cell alive.
    resend_->addTarget(
        shared_from_this(),
        [w = weakSelf()](UIControl&) {
            if (auto self = w.lock())
                self->didClickResendBtn();
        },
        UIControlEventTouchUpInside);
}

// Made on first use and returned hidden, so the caller has to show it. It sits centred on the
// resend button and can take its place because the sending state hides that button.
const std::shared_ptr<UIButton>& IDBaseMessageCell::messageCancelBtn() {
    if (!cancel_) {
        cancel_ = UIButton::buttonWithType(UIButtonType::custom);
        cancel_->setImage(UIImage::imageNamed("icon_message_cell_cancel"), UIControlStateNormal);
        cancel_->setHidden(true);
        contentView()->addSubview(cancel_);
        cancel_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.center().equalTo(resend_);
            make.size().mas_equalTo(CGSizeMake(28, 28));
        });
        cancel_->addTarget(
            shared_from_this(),
            [w = weakSelf()](UIControl&) {
                if (auto self = w.lock())
                    self->didClickCancelBtn();
            },
            UIControlEventTouchUpInside);
    }
    return cancel_;
}

// Drops the previous avatar and name, so a reused row does not show another sender while its own
// picture loads. The other parts are set again by configChateMessageCell.
void IDBaseMessageCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    avatar_->setImage(nullptr);
    name_->setText("");
}

void IDBaseMessageCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                               bool editing) {
    // These fields come before all the calls below: the helpers take no arguments for them and
    // would otherwise lay out the row for the previous message.
    chatType = type;
    message = msg;
    isEditing = editing;
    isMyMessage = msg && msg->isMyMsg;
    msgIndexPath = indexPath;
    // Turning off contentView stops touches for everything inside it, so while editing the avatar,
    // bubble and resend button do not react.
    contentView()->setUserInteractionEnabled(!editing);
    configMessageBackgroundImageView();
    bubble_->setExclusiveTouch(true);
    configChatMessageCellAvator();
    auto content = contentView();
    name_->setHidden(chatType != 2);
    // Remade, not updated, because the side can change between uses: an old left constraint left
    // beside a new right one would conflict with the 200-point width. Outside chat type 2 the
    // height drops to 0.
    name_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(5);
        make.height().mas_equalTo(chatType == 2 ? 20 : 0);
        make.width().mas_equalTo(200);
        if (chatType == 2 && isMyMessage)
            make.right().equalTo(avatar_->mas_left()).offset(-12);
        else
            make.left().equalTo(avatar_->mas_right()).offset(12);
    });
    // While editing, an incoming avatar moves from 8 to 40 to make room: the check box takes 8 to
    // 32, which leaves a gap of 8. An own avatar stays at the right edge and needs no shift.
    avatar_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 40));
        make.top().equalTo(content).offset(8);
        if (isMyMessage)
            make.right().equalTo(content).offset(-8);
        else
            make.left().equalTo(content).offset(isEditing ? 40 : 8);
    });
    if (isEditing)
        configEditSelectViewState(false);
    // Just the constant of the existing left constraint changes, so the size and top set in the
    // constructor stay in force.
    checkBox_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.left().equalTo(content).offset(isEditing ? 8 : -24); });
    // A starting width of 100, with the height following the row; a later placeBubble call
    // replaces both.
    placeBubble(100);
    configBaseMessageSendState();
}

// The wider inset of 8 lies on the side facing the avatar, the other three are 2. A bubble 100
// wide thus leaves 100 - 2 - 8 = 90 for the content on either side of the chat. The content must
// already share an ancestor with the bubble.
void IDBaseMessageCell::pinContentInsideBubble(const std::shared_ptr<UIView>& content) {
    auto bubble = bubble_;
    content->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(bubble).offset(2);
        make.bottom().equalTo(bubble).offset(-2);
        make.left().equalTo(bubble).offset(isMyMessage ? 2 : 8);
        make.right().equalTo(bubble).offset(isMyMessage ? -8 : -2);
    });
}

// Takes the caller's pointer by reference: the first call creates the label and stores it there,
// later calls just place it again. It begins 4 points inside the bubble's right edge.
void IDBaseMessageCell::placeSendStatusLabel(std::shared_ptr<UILabel>& label) {
    if (!label) {
        label = UILabel::create();
        label->setTextAlignment(NSTextAlignment::left);
        label->setTextColor(UIColor_colorWithHex(0xAAAAAA));
        label->setFont(UIFont::systemFontOfSize(10));
        contentView()->addSubview(label);
    }
    auto bubble = bubble_;
    label->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(40, 15));
        make.bottom().equalTo(bubble).offset(-3);
        make.left().equalTo(bubble->mas_right()).offset(-4);
    });
}

// Without a height the bubble ends 12 above the row's bottom, so a row 60 high with a top of 8
// gives 60 - 8 - 12 = 40. Without a width no width constraint is made, and the size has to come
// from elsewhere. Remaking the constraints clears whatever an earlier call set.
void IDBaseMessageCell::placeBubble(std::optional<double> width, std::optional<double> height) {
    auto content = contentView();
    const double top = bubbleTop();
    bubble_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(top);
        if (height)
            make.height().mas_equalTo(*height);
        else
            make.bottom().equalTo(content).offset(-12);
        if (width)
            make.width().mas_equalTo(*width);
        if (isMyMessage)
            make.right().equalTo(avatar_->mas_left()).offset(-5);
        else
            make.left().equalTo(avatar_->mas_right()).offset(5);
    });
}

void IDBaseMessageCell::configMessageBackgroundImageView() {
    if (!message)
        return;
    const auto type = message->msgType;
    const char* normal = nullptr;
    const char* high = nullptr;
    // Own location and file messages have their own background, while incoming ones share the
    // picture of incoming text. For types not named here the bubble's images are left untouched.
    if (type == ATMessageItem::kTypeText || type == ATMessageItem::kTypeVoice) {
        normal = isMyMessage ? "icon_image_my_message_bg_normal" : "icon_image_you_message_bg_normal";
        high = isMyMessage ? "icon_image_my_message_bg_high" : "icon_image_you_message_bg_high";
    } else if (type == ATMessageItem::kTypeLocation || type == ATMessageItem::kTypeFile) {
        normal = isMyMessage ? "icon_file_my_message_bg_normal" : "icon_image_you_message_bg_normal";
        high = isMyMessage ? "icon_file_my_message_bg_high" : "icon_image_you_message_bg_high";
    }
    if (!normal)
        return;
    bubble_->setImage(UIImage::imageNamed(normal));
    bubble_->setHighlightedImage(UIImage::imageNamed(high));
}

void IDBaseMessageCell::configChatMessageCellAvator() {
    const auto& services = context();
    // The image loader is an optional service; when it is not set, avatars that need a URL are not
    // loaded and the fixed bundle pictures still work.
    auto load = [&](const std::string& url, UIImagePtr placeholder) {
        if (services.loadImage)
            services.loadImage(avatar_, url, placeholder, nullptr);
    };
    // Own messages return early and leave the name label's text alone. In chat type 3 they show a
    // fixed device picture instead of the user's avatar.
    if (isMyMessage) {
        if (chatType == 3)
            avatar_->setImage(UIImage::imageNamed("my_device_mob"));
        else
            load(services.myAvatarURL ? services.myAvatarURL() : "", UIImage::imageNamed("icon_avatar_default"));
        return;
    }
    // The lookup may be absent or find nobody. The branches below then fall back to an empty URL
    // and an empty name.
    auto contact = services.chatUser ? services.chatUser(*message) : nullptr;
    switch (chatType) {
        case 1:
            load(contact ? contact->avatarUrl : "", UIImage::imageNamed("icon_avatar_default"));
            name_->setText("");
            break;
        case 2:
            // Here the sender is the chat itself and not a member, so a fixed picture and title
            // stand in for a contact.
            if (message->chatId == message->fromId) {
                avatar_->setImage(UIImage::imageNamed("头像_讨论组"));
                name_->setText("讨论组");
            } else {
                load(contact ? contact->avatarUrl : "", nullptr);
                name_->setText(contact ? contact->nickname() : "");
            }
            break;
        case 3:
            avatar_->setImage(UIImage::imageNamed("头像_我的电脑"));
            break;
        default:
            break;
    }
}

void IDBaseMessageCell::configBaseMessageSendState() {
    // Tests the field directly, because going through messageCancelBtn would create the button
    // merely to hide it.
    auto hideCancel = [&] {
        if (cancel_)
            cancel_->setHidden(true);
    };
    const bool video = message && message->msgType == ATMessageItem::kTypeVideo;
    // Own messages show one of three looks: failed gives the resend button, created or sending
    // gives the spinner (for a video, the cancel button), and any other status clears them all.
    if (isMyMessage && message) {
        switch (message->status) {
            case ATMessageItem::kStatusFailed:
                resend_->setHidden(false);
                spinner_->stopAnimating();
                hideCancel();
                break;
            case ATMessageItem::kStatusSending:
            case ATMessageItem::kStatusCreated:
                resend_->setHidden(true);
                // The isAnimating test lets a row that is configured again during sending keep its
                // running spinner without a restart.
                if (video)
                    messageCancelBtn()->setHidden(false);
                else if (!spinner_->isAnimating())
                    spinner_->startAnimating();
                break;
            default:
                resend_->setHidden(true);
                spinner_->stopAnimating();
                hideCancel();
                break;
        }
    } else {
        // A reused cell may last have shown a failed or sending own message, so an incoming one
        // has to clear those marks.
        resend_->setHidden(true);
        spinner_->stopAnimating();
        hideCancel();
    }
    // Both labels end up hidden whatever the status, so code that wants to show one must do it
    // after this call.
    state_->setHidden(true);
    readTime_->setHidden(true);
}

// Ignores both values: the base row has no progress display.
void IDBaseMessageCell::setProgress(double, bool) {}

// The argument is ignored; the picture comes from the message alone. Not being selectable wins
// over the selected flag, so a message with both shows the unselectable icon. Without a message
// the last picture stays.
void IDBaseMessageCell::configEditSelectViewState(bool) {
    if (!message)
        return;
    const char* name = !message->isEnableSelected()     ? "icon_common_roundselect_unableSelect_unselect"
                       : message->isSelectedWhenEditing ? "icon_common_roundselect_selected"
                                                        : "icon_common_roundselect_normal";
    checkBox_->setImage(UIImage::imageNamed(name));
}

// Shares the background colour with configCellPositionHighLighted: the later call wins, and
// switching either one off makes the row clear even if the other was on.
void IDBaseMessageCell::configCellHighLighted(bool on) {
    setBackgroundColor(on ? UIColor::colorWithWhite(1, 0.5) : UIColor::clearColor());
}

void IDBaseMessageCell::configCellPositionHighLighted(bool on) {
    setBackgroundColor(on ? UIColor_colorWithHex(0xF6E5A0) : UIColor::clearColor());
}

// Each handler captures the cell weakly, since the recognizers hang on views that the cell owns
// and a strong capture would close a cycle.
void IDBaseMessageCell::addGesture() {
    auto w = weakSelf();
    auto target = shared_from_this();
    auto avatarTap = std::make_shared<UITapGestureRecognizer>();
    avatarTap->addTarget(target, [w](UIGestureRecognizer&) {
        if (auto self = w.lock())
            self->didTapAvator();
    });
    avatar_->addGestureRecognizer(avatarTap);
    auto avatarLong = std::make_shared<UILongPressGestureRecognizer>();
    avatarLong->addTarget(target, [w](UIGestureRecognizer& g) {
        if (auto self = w.lock())
            self->didAvatorLongGes(g);
    });
    avatar_->addGestureRecognizer(avatarLong);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // Lets views inside the bubble still receive their touches when this tap is recognized; by
    // default the recognizer would cancel them.
    tap->cancelsTouchesInView = false;
    tap->addTarget(target, [w](UIGestureRecognizer&) {
        if (auto self = w.lock())
            self->contentTapGes();
    });
    bubble_->addGestureRecognizer(tap);
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->addTarget(target, [w](UIGestureRecognizer&) {
        if (auto self = w.lock())
            self->contentDoubleTap();
    });
    bubble_->addGestureRecognizer(doubleTap);
    // A single tap waits until no second tap follows, so a double tap is never taken for a single one.
    tap->requireGestureRecognizerToFail(doubleTap);
    auto longPress = std::make_shared<UILongPressGestureRecognizer>();
    longPress->addTarget(target, [w](UIGestureRecognizer& g) {
        if (auto self = w.lock())
            self->contentLongGes(g);
    });
    bubble_->addGestureRecognizer(longPress);
}

// The delegate is fetched anew for each event, and the tap is dropped if there is none. The other
// handlers follow the same pattern.
void IDBaseMessageCell::didTapAvator() {
    if (auto d = delegateNow())
        d->messageCellDidClickAvatorView(isMyMessage, chatType, message);
}

void IDBaseMessageCell::didAvatorLongGes(UIGestureRecognizer& g) {
    // A long press reports several states during one touch; passing on just the first gives the
    // delegate one call per press.
    if (g.state() == UIGestureRecognizerState::began)
        if (auto d = delegateNow())
            d->messageCellDidLongPressAvatorView(message, chatType);
}

void IDBaseMessageCell::contentTapGes() {
    if (auto d = delegateNow())
        d->messageCellDidSingleTap(message, *this);
}

void IDBaseMessageCell::contentDoubleTap() {
    if (auto d = delegateNow())
        d->messageCellDidDoubleTap(message, false);
}

void IDBaseMessageCell::contentLongGes(UIGestureRecognizer& g) {
    // The highlight shows the pressed picture set in configMessageBackgroundImageView. The frame
    // handed over is in contentView's coordinates, so a delegate that places something beside the
    // bubble must convert it. The index path is the one from the last configuration.
    if (g.state() == UIGestureRecognizerState::began) {
        bubble_->setHighlighted(true);
        if (auto d = delegateNow())
            d->messageCellDidLongPress(*this, msgIndexPath, bubble_->frame());
    } else if (g.state() == UIGestureRecognizerState::ended || g.state() == UIGestureRecognizerState::cancelled) {
        // Cancelled counts as well as ended: a press interrupted by the system would otherwise
        // leave the bubble highlighted.
        bubble_->setHighlighted(false);
    }
}

// Just reports the click. The button stays visible until the row is configured again with a status
// other than failed.
void IDBaseMessageCell::didClickResendBtn() {
    if (auto d = delegateNow())
        d->messageCellDidClickResendBtn(message);
}

// Likewise leaves the status and the button as they are; configBaseMessageSendState hides the
// button once the message is no longer created or sending.
void IDBaseMessageCell::didClickCancelBtn() {
    if (auto d = delegateNow())
        d->messageCellDidClicCancelBtn(message);
}

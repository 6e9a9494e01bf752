// The voice row.
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>

namespace {
// One pulse target for every voice row.
double pulseTarget = 0.4;

// Frame 1 comes first because configChateMessageCell also uses the front of the list as the still
// picture; the animation then runs 1, 3, 2.
std::vector<UIImagePtr> frames(bool mine) {
    const char* side = mine ? "right" : "left";
    std::vector<UIImagePtr> out;
    for (int i : {1, 3, 2})
        out.push_back(
            UIImage::imageNamed(std::string("icon_message_audio_") + side + "_animation_" + std::to_string(i)));
    return out;
}
} // namespace

// Cuts off the fraction and keeps the result within 1 to 60: 1.9 gives 1, 12.7 gives 12 and 75
// gives 60. Infinity and NaN count as 0 and so give 1. The limit is applied while the value is
// still a double, because converting one that does not fit into an int is undefined.
int IDMessageOfVoiceCell::displaySeconds(double duration) {
    double whole = std::isfinite(duration) ? std::trunc(duration) : 0;
    if (whole < 2)
        return 1;
    return int(std::min(whole, 60.0));
}

// Grows linearly from 65 at one second to W - 112 at sixty. With W = 375, 30 seconds give 65 + 29
// / 59 * 198, about 162, and 60 seconds give 263. The divisor must stay a double: integer division
// would yield 0 for everything below 60 seconds.
double IDMessageOfVoiceCell::bubbleWidth(double duration, double W) {
    int d = displaySeconds(duration);
    if (d < 2)
        return 65;
    return 65 + (d - 1) / 59.0 * (W - 112 - 65);
}

void IDMessageOfVoiceCell::commonInit() {
    IDBaseMessageCell::commonInit();
    play_ = UIImageView::create();
    // Three frames in 0.9 seconds make 0.3 seconds each; a repeat count of 0 means that the
    // animation runs until stopAnimating.
    play_->setAnimationDuration(0.9);
    play_->setAnimationRepeatCount(0);
    duration_ = UILabel::create();
    duration_->setFont(UIFont::systemFontOfSize(14));
    duration_->setTextColor(UIColor_colorWithHex(0x141719));
    messageBackgroudView()->addSubview(play_);
    messageBackgroudView()->addSubview(duration_);
}

void IDMessageOfVoiceCell::prepareForReuse() {
    IDBaseMessageCell::prepareForReuse();
    play_->stopAnimating();
    messageBackgroudView()->setAlpha(1);
    play_->setAlpha(1);
    // A pulse still under way finds the flag cleared when it completes, and ends instead of
    // starting another pass.
    isAnimationStart = false;
    removeBox();
}

// The spinner and the translated text are subviews of box_, so they leave the screen with it. All
// three pointers are cleared together, and calling this without a box does nothing.
void IDMessageOfVoiceCell::removeBox() {
    if (box_)
        box_->removeFromSuperview();
    box_.reset();
    boxSpinner_.reset();
    translateLabel_.reset();
}

// Works from state to layout. The sender decides the side and the extra views, the recording or
// file state decides what the bubble shows and may replace its width, and the translation state
// decides whether a box hangs below. Constraints come last because they depend on the width and on
// the side.
void IDMessageOfVoiceCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                  bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    if (!msg)
        return;
    const double W = UIScreen::mainScreen().bounds().size.width;
    auto content = contentView();
    auto bubble = messageBackgroudView();
    if (isMyMessage) {
        duration_->setTextAlignment(NSTextAlignment::right);
        // The row may have shown someone else's message before, so views that belong only to
        // received messages are taken away.
        hideRedPointView();
        hideTranslateStatusView();
    } else {
        duration_->setTextAlignment(NSTextAlignment::left);
        if (!redPoint_) {
            redPoint_ = UIView::create();
            redPoint_->setBackgroundColor(UIColor_colorWithHex(0xFB4445));
            redPoint_->layer().setCornerRadius(4);
            redPoint_->setClipsToBounds(true);
            content->addSubview(redPoint_);
        }
        // The point is hidden rather than removed once the message is read, so later received
        // messages in this row can use the same view.
        redPoint_->setHidden(msg->isRead);
        redPoint_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.size().mas_equalTo(CGSizeMake(8, 8));
            make.left().equalTo(bubble->mas_right()).offset(8);
            make.centerY().equalTo(bubble);
        });
        if (msg->isRead)
            hideTranslateStatusView();
    }
    auto f = frames(isMyMessage);
    play_->setImage(f.front());
    play_->setAnimationImages(f);

    double width = bubbleWidth(msg->duration, W);
    char text[32];
    std::snprintf(text, sizeof text, "%d''", displaySeconds(msg->duration));
    duration_->setText(text);
    // With audioStatus 1 the bubble pulses empty, without icon or duration, but keeps the width
    // computed from the duration.
    if (msg->audioStatus == 1) {
        play_->setHidden(true);
        duration_->setHidden(true);
        p_startRecordingAnimation();
    } else if (!ATFileManagerHelper::existsItemAtPath(msg->filepath()) && !msg->fileurl.empty()) {
        // The file is not on the device but has an address. A message that lacks both the file and
        // the address gets the ordinary display below.
        play_->setHidden(false);
        duration_->setHidden(true);
        duration_->setText("");
        p_startRecordingAnimation();
        // The width is fixed here whatever the duration; sixty seconds on a 375-point screen would
        // otherwise take 263.
        width = 120;
    } else {
        play_->setHidden(false);
        duration_->setHidden(false);
        p_stopRecordingAnimation();
    }

    const auto state = msg->voiceTranslateStatus;
    // The box is built anew on each configuration because its subviews and constraints differ
    // between states; without this, old boxes would pile up in the row.
    removeBox();
    if (state != 0) {
        hideTranslateStatusView();
        buildBox(int(state));
    }
    placeBubble(width, state != 0 ? std::optional<double>(40) : std::nullopt);
    // The icon sits 15 from the bubble's right edge for own messages and 15 from its left edge for
    // others. The duration is tied to the icon, so it follows to either side. Remaking clears the
    // opposite edge's constraint when a reused row changes side.
    play_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.width().mas_equalTo(16.5);
        make.height().mas_equalTo(24);
        make.centerY().equalTo(bubble);
        if (isMyMessage)
            make.right().equalTo(bubble).offset(-15);
        else
            make.left().equalTo(bubble).offset(15);
    });
    duration_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(80, 20));
        make.centerY().equalTo(bubble);
        if (isMyMessage)
            make.right().equalTo(play_->mas_left()).offset(-10);
        else
            make.left().equalTo(play_->mas_right()).offset(10);
    });
}

// Builds the box under the bubble for a non-zero state: 1 shows a spinner, 3 a failure, 4 an offer
// to retry, and any other value the translated text. The caller must run removeBox first, because
// box_ is overwritten here without taking the old view off the screen.
void IDMessageOfVoiceCell::buildBox(int state) {
    const double W = UIScreen::mainScreen().bounds().size.width;
    auto bubble = messageBackgroudView();
    box_ = UIView::create();
    box_->setBackgroundColor(UIColor::whiteColor());
    box_->layer().setCornerRadius(5);
    box_->setClipsToBounds(true);
    contentView()->addSubview(box_);
    auto w = std::weak_ptr<IDMessageOfVoiceCell>(std::static_pointer_cast<IDMessageOfVoiceCell>(shared_from_this()));
    // Pins the box 4 below the bubble and 6 in from the bubble's edge on the sender's side. With
    // fullSide the opposite edge is pinned as well and the bubble sets the width; otherwise the
    // caller must add a width. It captures locals by reference, so it must not be kept beyond this
    // call.
    auto side = [&](ConstraintMaker& make, bool fullSide) {
        make.top().equalTo(bubble->mas_bottom()).offset(4);
        if (isMyMessage) {
            make.right().equalTo(bubble).offset(-6);
            if (fullSide)
                make.left().equalTo(bubble);
        } else {
            make.left().equalTo(bubble).offset(6);
            if (fullSide)
                make.right().equalTo(bubble);
        }
    };
    if (state == 1) {
        boxSpinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::gray);
        boxSpinner_->startAnimating();
        box_->addSubview(boxSpinner_);
        boxSpinner_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(box_).offset(5);
            make.centerY().equalTo(box_);
        });
        box_->mas_makeConstraints([&](ConstraintMaker& make) {
            // Both edges are pinned, so no width is given: a bubble 65 wide gets a box of 65 - 6 =
            // 59.
            side(make, true);
            make.height().mas_equalTo(37);
        });
        return;
    }
    auto icon = UIImageView::create();
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(11));
    box_->addSubview(icon);
    box_->addSubview(label);
    // Failure and retry share one fixed layout and differ in icon, wording and colour; only state
    // 4 reacts to a tap.
    if (state == 3 || state == 4) {
        icon->setImage(UIImage::imageNamed(state == 3 ? "icon_voice_translate_fail" : "icon_voice_translate_retry"));
        label->setText(state == 3 ? "转换失败" : "点击重试");
        label->setTextColor(UIColor_colorWithHex(state == 3 ? 0xFA5151 : 0x18B4ED));
        icon->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().mas_equalTo(CGSizeMake(12, 12));
            make.left().equalTo(box_).offset(12);
            make.centerY().equalTo(box_);
        });
        label->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(icon->mas_right()).offset(3);
            make.centerY().equalTo(icon);
        });
        box_->mas_makeConstraints([&](ConstraintMaker& make) {
            side(make, false);
            make.height().mas_equalTo(37);
            make.width().mas_equalTo(85);
        });
        if (state == 4) {
            auto tap = std::make_shared<UITapGestureRecognizer>();
            // The cell owns box_, which keeps the recognizer, so the closure holds the cell weakly
            // to avoid a cycle.
            tap->addTarget(shared_from_this(), [w](UIGestureRecognizer&) {
                if (auto self = w.lock())
                    self->retryTranslateMessage();
            });
            box_->addGestureRecognizer(tap);
        }
        return;
    }
    translateLabel_ = MLEmojiLabel::create();
    translateLabel_->delegate = std::static_pointer_cast<MLEmojiLabelDelegate>(
        std::static_pointer_cast<IDMessageOfVoiceCell>(shared_from_this()));
    translateLabel_->setIsNeedAtAndPoundSign(false);
    translateLabel_->isMLELabel = true;
    translateLabel_->setFont(UIFont::systemFontOfSize(16));
    translateLabel_->setNumberOfLines(0);
    translateLabel_->setLineBreakMode(NSLineBreakMode::byCharWrapping);
    translateLabel_->isNotLongPG = true;
    translateLabel_->origin_y = 4;
    translateLabel_->linkBackgroundEdgeInset = {-3, -1, -3, -1};
    translateLabel_->setText(message->voiceTranslateText.c_str());
    auto doubleTap = std::make_shared<UITapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->addTarget(shared_from_this(), [w](UIGestureRecognizer&) {
        if (auto self = w.lock())
            self->doubleClickTranslateLabel();
    });
    translateLabel_->addGestureRecognizer(doubleTap);
    box_->addSubview(translateLabel_);
    icon->setImage(UIImage::imageNamed("icon_voice_translate_finish"));
    label->setText("转换成功");
    label->setTextColor(UIColor_colorWithHex(0xB2B2B2));
    const double maxBox = W - 121;
    // The 24 is the two side insets of 12. On a 375-point screen the box may be 254 wide, which
    // leaves 230 for the text.
    CGSize text = translateLabel_->preferredSizeWithMaxWidth(std::trunc(W - 121 - 24));
    translateLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(box_).offset(12);
        make.right().equalTo(box_).offset(-12);
        make.top().equalTo(box_).offset(6);
        make.height().mas_equalTo(text.height);
    });
    icon->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(12, 12));
        make.top().equalTo(translateLabel_->mas_bottom()).offset(6);
        make.left().equalTo(box_).offset(12);
        // This closes the vertical chain that gives the box its height, as no height is set: text
        // 20 high makes 6 + 20 + 6 + 12 + 10 = 54.
        make.bottom().equalTo(box_).offset(-10);
    });
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon->mas_right()).offset(3);
        make.centerY().equalTo(icon);
    });
    box_->mas_makeConstraints([&](ConstraintMaker& make) {
        side(make, false);
        // Text 40 wide would give 64 and is raised to 85, while text 200 wide gives 224.
        // std::clamp requires the upper bound to be no lower than 85, which holds for screens at
        // least 206 wide.
        make.width().mas_equalTo(std::clamp(text.width + 24, 85.0, maxBox));
    });
}

// This and stopPlayAudio only drive the icon's frames; neither starts or stops any sound.
void IDMessageOfVoiceCell::startPlayAudio() {
    play_->startAnimating();
}
void IDMessageOfVoiceCell::stopPlayAudio() {
    play_->stopAnimating();
}

// Creates the button on the first call and fades it in on every call, also when it is already
// there. Its action goes through clickTranslateBtn, which removes it again.
void IDMessageOfVoiceCell::showTranslateStatusView() {
    if (!translate_) {
        translate_ = UIButton::buttonWithType(UIButtonType::system);
        translate_->setBackgroundImage(UIImage_imageWithColor(UIColor_colorWithHex(0xE1E1E1)), UIControlStateNormal);
        translate_->setTitle("转文字", UIControlStateNormal);
        translate_->setTitleColor(UIColor_colorWithHex(0x8C8C8C), UIControlStateNormal);
        translate_->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        translate_->layer().setCornerRadius(10);
        translate_->setClipsToBounds(true);
        contentView()->addSubview(translate_);
        auto bubble = messageBackgroudView();
        translate_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.size().mas_equalTo(CGSizeMake(53, 20));
            // The red point covers 8 to 16 beyond the bubble's edge, so starting at 24 leaves a
            // gap of 8 after it.
            make.left().equalTo(bubble->mas_right()).offset(24);
            make.centerY().equalTo(bubble);
        });
        auto w =
            std::weak_ptr<IDMessageOfVoiceCell>(std::static_pointer_cast<IDMessageOfVoiceCell>(shared_from_this()));
        translate_->addTarget(
            shared_from_this(),
            [w](UIControl&) {
                if (auto self = w.lock())
                    self->clickTranslateBtn();
            },
            UIControlEventTouchUpInside);
    }
    translate_->setAlpha(0);
    // The closure holds its own pointer to the button, so the fade stays valid if
    // hideTranslateStatusView resets translate_ in the meantime.
    auto button = translate_;
    UIView::animateWithDuration(0.15, [button] { button->setAlpha(1); });
}

void IDMessageOfVoiceCell::hideTranslateStatusView() {
    if (translate_)
        translate_->removeFromSuperview();
    translate_.reset();
}

void IDMessageOfVoiceCell::hideRedPointView() {
    if (redPoint_)
        redPoint_->removeFromSuperview();
    redPoint_.reset();
}

// The button goes away even if there is no delegate. The tap closure holds a locked pointer during
// this call, so the cell is still alive for the last line if the delegate lets go of it.
void IDMessageOfVoiceCell::clickTranslateBtn() {
    if (auto d = delegateNow())
        d->messageCellDidClickTranslateAudioMessage(message, msgIndexPath);
    hideTranslateStatusView();
}

// Unlike clickTranslateBtn, this changes no view: the box stays until the row is configured again
// or reused.
void IDMessageOfVoiceCell::retryTranslateMessage() {
    if (auto d = delegateNow())
        d->messageCellDidRetryTranslate(message, msgIndexPath);
}

void IDMessageOfVoiceCell::doubleClickTranslateLabel() {
    if (auto d = delegateNow())
        d->messageCellDidDoubleTap(message, true);
}

bool IDMessageOfVoiceCell::mlEmojiLabelDidSelectLink(MLEmojiLabel&, const std::string& link,
                                                     MLEmojiLabelLinkType type) {
    // Only phone numbers are acted on in translated text; a web address does nothing here, unlike
    // in the text row.
    if (type == MLEmojiLabelLinkType::PhoneNumber)
        IDMessageLinkOpener::callNumber(link);
    return true;
}

void IDMessageOfVoiceCell::p_startRecordingAnimation() {
    // A row may be configured again while it pulses; without this guard a second chain of
    // animations would run beside the first.
    if (isAnimationStart)
        return;
    isAnimationStart = true;
    pulseTarget = 0.4;
    p_repeatAnimation();
}

// Runs one pass of one second towards the current target, and its completion starts the next pass
// while isAnimationStart is set. The weak pointer lets the chain end by itself once the cell is
// gone.
void IDMessageOfVoiceCell::p_repeatAnimation() {
    auto w = std::weak_ptr<IDMessageOfVoiceCell>(std::static_pointer_cast<IDMessageOfVoiceCell>(shared_from_this()));
    // The target is copied because pulseTarget is shared and may change before the closure runs.
    const double target = pulseTarget;
    UIView::animateWithDuration(
        1.0, 0, 0,
        [w, target] {
            if (auto self = w.lock()) {
                self->play_->setAlpha(target);
                self->messageBackgroudView()->setAlpha(target);
            }
        },
        [w](bool finished) {
            auto self = w.lock();
            if (!self || !finished)
                return;
            // Alternates between fading out and in: 0.4 leads to 1.0, and 1.0 back to 0.4.
            // Comparing with 0.9 avoids testing doubles for equality.
            pulseTarget = pulseTarget > 0.9 ? 0.4 : 1.0;
            if (self->isAnimationStart)
                self->p_repeatAnimation();
            else {
                self->messageBackgroudView()->setAlpha(1);
                self->play_->setAlpha(1);
            }
        });
}

// Restores full opacity at once and leaves the flag to end the chain at its next completion. It
// does no harm when nothing pulses, which is the usual case for a row with its file present.
void IDMessageOfVoiceCell::p_stopRecordingAnimation() {
    messageBackgroudView()->setAlpha(1);
    play_->setAlpha(1);
    isAnimationStart = false;
}

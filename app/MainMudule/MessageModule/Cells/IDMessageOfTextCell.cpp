// The text row.
#include "MainMudule/MessageModule/Cells/IDMessageOfTextCell.h"

#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContent.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UITapGestureRecognizer.h"

// Shows a text message and, for a reply, the quoted text above it, using two emoji labels inside
// one bubble. commonInit builds both labels, and configChateMessageCell fills them and measures
// their strings into textSize_ and quoteSize_. configApplyMessageContraint turns those sizes into
// the bubble width and the label constraints, so it must run after the measuring. Taps leave by
// two routes: a link goes to IDMessageLinkOpener, while a tap on the quote goes to the delegate
// together with the current message.
std::shared_ptr<MLEmojiLabel> IDMessageOfTextCell::makeLabel(bool quote) {
    auto label = MLEmojiLabel::create();
    // shared_from_this needs a cell that a shared_ptr already owns, so neither this method nor
    // commonInit can run from a constructor.
    label->delegate = std::static_pointer_cast<MLEmojiLabelDelegate>(
        std::static_pointer_cast<IDMessageOfTextCell>(shared_from_this()));
    label->setFont(UIFont::systemFontOfSize(16));
    label->setNumberOfLines(0);
    label->setLineBreakMode(NSLineBreakMode::byCharWrapping);
    label->isMLELabel = true;
    label->setIsNeedAtAndPoundSign(false);
    label->setDisableThreeCommon(quote);
    label->isNotLongPG = true;
    label->origin_y = 4;
    label->linkBackgroundEdgeInset = {-3, -1, -3, -1};
    label->setAlpha(quote ? 0.5 : 1);
    messageBackgroudView()->addSubview(label);
    return label;
}

void IDMessageOfTextCell::commonInit() {
    IDBaseMessageCell::commonInit();
    text_ = makeLabel(false);
    quote_ = makeLabel(true);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The cell owns quote_, which keeps the recognizer and its closure; a strong capture here
    // would form a cycle and the cell would never be freed.
    auto w = std::weak_ptr<IDMessageOfTextCell>(std::static_pointer_cast<IDMessageOfTextCell>(shared_from_this()));
    tap->addTarget(shared_from_this(), [w](UIGestureRecognizer&) {
        if (auto self = w.lock())
            self->didRecgnizedApplyTap();
    });
    quote_->addGestureRecognizer(tap);
}

void IDMessageOfTextCell::prepareForReuse() {
    IDBaseMessageCell::prepareForReuse();
    text_->setText("");
    quote_->setText("");
}

void IDMessageOfTextCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                 bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    // Without a message no constraints are remade and the labels keep what they had, which is
    // empty text after prepareForReuse.
    if (!msg)
        return;
    text_->linkColor = UIColor_colorWithHex(0x3478F6);
    UIColor textColour = isMyMessage ? UIColor_textBlackColor() : UIColor::blackColor();
    text_->setTextColor(textColour);
    quote_->setTextColor(textColour);
    text_->inactiveLinkAttributes = {};
    text_->inactiveLinkAttributes.underlineStyle = 0;
    text_->inactiveLinkAttributes.foregroundColor =
        isMyMessage ? UIColor_colorWithHex(0x80E9FF) : UIColor_colorWithHex(0x0079FE);

    const int W = IDTableViewCellUtility::maxTextWidth();
    // The label shows the readable text, the same string the row height is measured on.
    const std::string shown = IDTableViewCellUtility::displayTextOfMessage(*msg);
    textSize_ = IDTableViewCellUtility::sizeCacheWithFont(16, shown, W);
    // A height under 25 counts as a single line of the 16-point font. Such text is centred with an
    // offset of 3, while taller text starts at 0 and is left-aligned.
    const bool oneLine = textSize_.height < 25;
    text_->origin_y = oneLine ? 3 : 0;
    text_->setTextAlignment(oneLine ? NSTextAlignment::center : NSTextAlignment::left);
    text_->setText(shown.c_str());

    const std::string quote =
        IDMessageCellContent::quoteText(msg->content, chatType == 2 ? msg->chatId : 0, context().displayName);
    quoteSize_ = CGSizeZero;
    if (!quote.empty()) {
        quoteSize_ = IDTableViewCellUtility::sizeCacheWithFont(16, quote, W);
        // A quote overrides the placement chosen above for the text alone. Widths 30 and 44 give a
        // maximum of 44, so both labels are centred; widths 30 and 120 make both left-aligned,
        // even if the text is one line.
        if (std::max(textSize_.width, quoteSize_.width) < 50) {
            quote_->origin_y = 4;
            quote_->setTextAlignment(NSTextAlignment::center);
            text_->origin_y = 4;
            text_->setTextAlignment(NSTextAlignment::center);
        } else {
            quote_->origin_y = quoteSize_.height < 25 ? 4 : 0;
            quote_->setTextAlignment(NSTextAlignment::left);
            text_->origin_y = 0;
            text_->setTextAlignment(NSTextAlignment::left);
        }
        quote_->setText(quote.c_str());
    }
    configApplyMessageContraint(!quote.empty());
}

void IDMessageOfTextCell::configApplyMessageContraint(bool quoteShown) {
    const double left = isMyMessage ? 12 : 15, right = isMyMessage ? 15 : 12;
    // The content counts as at least 22 wide. With a widest line of 100 the bubble is 100 + 12 +
    // 15 = 127; on a 375-point screen it stops at 375 - 126 = 249.
    const double widest = std::max({textSize_.width, quoteShown ? quoteSize_.width : 0.0, 22.0});
    const double maxBubble = UIScreen::mainScreen().bounds().size.width - 126;
    placeBubble(std::min(widest + left + right, maxBubble));
    auto bubble = messageBackgroudView();
    quote_->setHidden(!quoteShown);
    if (quoteShown) {
        // Constraints are remade, not added, because a reused row may still carry those of the
        // layout without a quote.
        quote_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(bubble).offset(left);
            make.right().equalTo(bubble).offset(-right);
            make.top().equalTo(bubble).offset(6);
            make.height().mas_equalTo(quoteSize_.height);
        });
        // The quote hangs from the top and the text stands on the bottom, each with its measured
        // height, so spare height falls between them.
        text_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(bubble).offset(left);
            make.right().equalTo(bubble).offset(-right);
            make.bottom().equalTo(bubble).offset(-6);
            make.height().mas_equalTo(textSize_.height);
        });
    } else {
        // Here the text is pinned to both edges: its height follows the bubble and
        // textSize_.height is not used.
        text_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(bubble).offset(left);
            make.right().equalTo(bubble).offset(-right);
            make.top().equalTo(bubble).offset(6);
            make.bottom().equalTo(bubble).offset(-6);
        });
    }
}

void IDMessageOfTextCell::didRecgnizedApplyTap() {
    if (auto d = delegateNow())
        d->messageCellDidSingleTapApplyMessage(message);
}

// Link types other than phone number and URL do nothing, and the result is still true.
bool IDMessageOfTextCell::mlEmojiLabelDidSelectLink(MLEmojiLabel&, const std::string& link, MLEmojiLabelLinkType type) {
    if (type == MLEmojiLabelLinkType::PhoneNumber)
        IDMessageLinkOpener::callNumber(link);
    else if (type == MLEmojiLabelLinkType::URL)
        IDMessageLinkOpener::openLink(link);
    return true;
}

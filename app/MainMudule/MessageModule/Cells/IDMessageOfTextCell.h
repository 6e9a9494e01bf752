// IDMessageOfTextCell: the row of a text message: the readable text with faces, links and phone numbers in an
// emoji label, and for a reply the quote above it in a dimmed label that reports a tap. The layout fills the
// height IDTableViewCellUtility gives. A tapped phone number calls it; a tapped web address opens the web page
// through IDMessageLinkOpener (session credentials only for the service's own hosts). Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"

class IDMessageOfTextCell : public IDBaseMessageCell, public MLEmojiLabelDelegate {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfTextCell"; }
    void commonInit() override;
    void prepareForReuse() override;
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    void configApplyMessageContraint(bool quoteShown);
    void didRecgnizedApplyTap();
    bool mlEmojiLabelDidSelectLink(MLEmojiLabel& label, const std::string& link, MLEmojiLabelLinkType type) override;

    const std::shared_ptr<MLEmojiLabel>& labelMessageContent() const { return text_; }
    const std::shared_ptr<MLEmojiLabel>& labelApplyMessageContent() const { return quote_; }

private:
    std::shared_ptr<MLEmojiLabel> makeLabel(bool quote);
    std::shared_ptr<MLEmojiLabel> text_, quote_;
    CGSize textSize_, quoteSize_;
};

// Link records and their spoken values.
#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabelLink.h"

#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabel.h"
#include "foundation/NSDate.h"
#include "foundation/NSDateFormatter.h"

// Builds link records from a text-checking result and three optional style sets, and derives a
// record's spoken text from that result on first request. The factory fills the styles from a
// label, while the constructor takes them directly. The spoken text is cached in the record, so
// the getter is not const.
IDTTTAttributedLabelLink::IDTTTAttributedLabelLink(std::optional<NSAttributes> attributes,
                                                   std::optional<NSAttributes> activeAttributes,
                                                   std::optional<NSAttributes> inactiveAttributes,
                                                   NSTextCheckingResult result)
    : result_(std::move(result)), attributes_(std::move(attributes)), activeAttributes_(std::move(activeAttributes)),
      inactiveAttributes_(std::move(inactiveAttributes)) {}

IDTTTAttributedLabelLinkPtr IDTTTAttributedLabelLink::initWithAttributesFromLabel(const IDTTTAttributedLabel& label,
                                                                                  NSTextCheckingResult result) {
    // The label's styles are copied, so restyling the label later leaves this link unchanged. Even
    // an empty set arrives as a present optional, not as nothing.
    return std::make_shared<IDTTTAttributedLabelLink>(label.linkAttributes, label.activeLinkAttributes,
                                                      label.inactiveLinkAttributes, std::move(result));
}

const std::string& IDTTTAttributedLabelLink::accessibilityValue() {
    // Empty doubles as "not computed yet": text set beforehand wins, and setting an empty string
    // makes the next call derive it again.
    if (!accessibilityValue_.empty())
        return accessibilityValue_;
    switch (result_.resultType) {
        case NSTextCheckingTypeDate:
            // Without a date the value stays empty, and the next call tries again.
            if (result_.date) {
                // The long date and long time styles of the device locale (zh: "2023年11月14日 22:13:20 GMT+8").
                NSDateFormatter f("yyyy年M月d日 HH:mm:ss z");
                accessibilityValue_ = f.stringFromDate(NSDate::dateWithTimeIntervalSince1970(*result_.date));
            }
            break;
        case NSTextCheckingTypePhoneNumber:
            accessibilityValue_ = result_.phoneNumber;
            break;
        case NSTextCheckingTypeLink:
            accessibilityValue_ = result_.URL;
            break;
        default:
            break;
    }
    // The reference is to the member itself, so a later setAccessibilityValue changes what a
    // caller holding it sees.
    return accessibilityValue_;
}

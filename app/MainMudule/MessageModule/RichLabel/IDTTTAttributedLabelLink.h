// IDTTTAttributedLabelLink: one link of a rich-text label: the text-checking result (range, kind, value), its
// styling while idle, touched and dimmed, a spoken value and optional tap and long-press callbacks that take the
// place of the label's delegate. Shared by the label that holds it; main thread only.
#pragma once

#include "foundation/NSRegularExpression.h"
#include "uikit/text/NSAttributes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class IDTTTAttributedLabel;
class IDTTTAttributedLabelLink;
class KeyedArchiver;
class KeyedUnarchiver;
using IDTTTAttributedLabelLinkPtr = std::shared_ptr<IDTTTAttributedLabelLink>;

class IDTTTAttributedLabelLink {
public:
    using Block = std::function<void(IDTTTAttributedLabel&, IDTTTAttributedLabelLink&)>;

    IDTTTAttributedLabelLink(std::optional<NSAttributes> attributes, std::optional<NSAttributes> activeAttributes,
                             std::optional<NSAttributes> inactiveAttributes, NSTextCheckingResult result);
    // The label's link, touched and dimmed styling.
    static IDTTTAttributedLabelLinkPtr initWithAttributesFromLabel(const IDTTTAttributedLabel& label,
                                                                   NSTextCheckingResult result);

    const NSTextCheckingResult& result() const { return result_; }
    NSRange range() const { return result_.range(); }
    // Nothing: the link is not styled (idle); for active styling, the label's.
    const std::optional<NSAttributes>& attributes() const { return attributes_; }
    const std::optional<NSAttributes>& activeAttributes() const { return activeAttributes_; }
    const std::optional<NSAttributes>& inactiveAttributes() const { return inactiveAttributes_; }

    // The stored value; when empty, computed once by kind (a date in the long date and time style, the phone
    // number, the URL) and stored; other kinds answer the stored value.
    const std::string& accessibilityValue();
    void setAccessibilityValue(std::string v) { accessibilityValue_ = std::move(v); }

    // Keyed archiving under "result", "attributes", "activeAttributes", "inactiveAttributes" and
    // "accessibilityValue"; the callbacks are not archived. An archive without a readable result gives nothing.
    void encodeWithCoder(KeyedArchiver& coder) const;
    static std::optional<IDTTTAttributedLabelLink> initWithCoder(const KeyedUnarchiver& coder);

    Block linkTapBlock;
    Block linkLongPressBlock;

private:
    NSTextCheckingResult result_;
    std::optional<NSAttributes> attributes_, activeAttributes_, inactiveAttributes_;
    std::string accessibilityValue_;
};

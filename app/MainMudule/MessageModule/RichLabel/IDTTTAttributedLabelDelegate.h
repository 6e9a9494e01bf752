// IDTTTAttributedLabelDelegate: what a rich-text label reports about its links. Every operation is optional: an
// operation answers true when the receiver implements it (and so handled the call), false when it does not (the
// default), which is how the label tells "not implemented" and falls back to the next operation.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <map>
#include <optional>
#include <string>

struct NSTextCheckingResult;
class IDTTTAttributedLabel;

class IDTTTAttributedLabelDelegate {
public:
    using Components = std::map<std::string, std::string>;
    virtual ~IDTTTAttributedLabelDelegate() = default;

    virtual bool didSelectLinkWithURL(IDTTTAttributedLabel&, const std::string& /*url*/) { return false; }
    virtual bool didSelectLinkWithAddress(IDTTTAttributedLabel&, const Components&) { return false; }
    virtual bool didSelectLinkWithPhoneNumber(IDTTTAttributedLabel&, const std::string&) { return false; }
    virtual bool didSelectLinkWithDate(IDTTTAttributedLabel&, double /*date*/) { return false; }
    virtual bool didSelectLinkWithDateTimeZone(IDTTTAttributedLabel&, double /*date*/, const std::string& /*zone*/,
                                               double /*duration*/) {
        return false;
    }
    virtual bool didSelectLinkWithTransitInformation(IDTTTAttributedLabel&, const Components&) { return false; }
    virtual bool didSelectLinkWithTextCheckingResult(IDTTTAttributedLabel&, const NSTextCheckingResult&) {
        return false;
    }

    virtual bool didLongPressLinkWithURL(IDTTTAttributedLabel&, const std::string&, CGPoint) { return false; }
    virtual bool didLongPressLinkWithAddress(IDTTTAttributedLabel&, const Components&, CGPoint) { return false; }
    virtual bool didLongPressLinkWithPhoneNumber(IDTTTAttributedLabel&, const std::string&, CGPoint) { return false; }
    virtual bool didLongPressLinkWithDate(IDTTTAttributedLabel&, double, CGPoint) { return false; }
    virtual bool didLongPressLinkWithDateTimeZone(IDTTTAttributedLabel&, double, const std::string&, double, CGPoint) {
        return false;
    }
    virtual bool didLongPressLinkWithTransitInformation(IDTTTAttributedLabel&, const Components&, CGPoint) {
        return false;
    }
    virtual bool didLongPressLinkWithTextCheckingResult(IDTTTAttributedLabel&, const NSTextCheckingResult&, CGPoint) {
        return false;
    }
};

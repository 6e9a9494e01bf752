// Attribute comparison and merging.
#include "uikit/text/NSAttributes.h"

// Compares, overlays and clears attribute sets in which an empty optional or null attachment means
// unset. Attributed strings join neighbouring runs on the strength of this equality, so a field
// missing from it would let differing runs merge and lose a value. A new field therefore needs
// handling in the comparison and in merge, and in remove if it has a name.
bool NSAttributes::operator==(const NSAttributes& o) const {
    return font == o.font && foregroundColor == o.foregroundColor && backgroundColor == o.backgroundColor &&
           paragraphStyle == o.paragraphStyle && kern == o.kern && baselineOffset == o.baselineOffset &&
           link == o.link && attachment == o.attachment && underlineStyle == o.underlineStyle &&
           strikethroughStyle == o.strikethroughStyle && custom == o.custom;
}

// Tests whether a field is set, not its value, so a kern of 0 replaces an earlier one. An unset
// field changes nothing; clearing takes remove.
void NSAttributes::merge(const NSAttributes& over) {
    if (over.font)
        font = over.font;
    if (over.foregroundColor)
        foregroundColor = over.foregroundColor;
    if (over.backgroundColor)
        backgroundColor = over.backgroundColor;
    if (over.paragraphStyle)
        paragraphStyle = over.paragraphStyle;
    if (over.kern)
        kern = over.kern;
    if (over.baselineOffset)
        baselineOffset = over.baselineOffset;
    if (over.link)
        link = over.link;
    if (over.attachment)
        attachment = over.attachment;
    if (over.underlineStyle)
        underlineStyle = over.underlineStyle;
    if (over.strikethroughStyle)
        strikethroughStyle = over.strikethroughStyle;
    // Custom entries merge key by key: {a: 1, b: 2} overlaid with {b: 3} keeps a and changes b.
    for (const auto& [k, v] : over.custom)
        custom[k] = v;
}

// Resets one named field, which is harmless if it was unset. Custom entries have no enumerator and
// stay.
void NSAttributes::remove(NSAttributeName name) {
    switch (name) {
        case NSAttributeName::font:
            font.reset();
            break;
        case NSAttributeName::foregroundColor:
            foregroundColor.reset();
            break;
        case NSAttributeName::backgroundColor:
            backgroundColor.reset();
            break;
        case NSAttributeName::paragraphStyle:
            paragraphStyle.reset();
            break;
        case NSAttributeName::kern:
            kern.reset();
            break;
        case NSAttributeName::baselineOffset:
            baselineOffset.reset();
            break;
        case NSAttributeName::link:
            link.reset();
            break;
        case NSAttributeName::attachment:
            attachment.reset();
            break;
        case NSAttributeName::underlineStyle:
            underlineStyle.reset();
            break;
        case NSAttributeName::strikethroughStyle:
            strikethroughStyle.reset();
            break;
    }
}

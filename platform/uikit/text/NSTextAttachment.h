// An image placed in attributed text at an object-replacement character (U+FFFC), so it counts as one character.
// `bounds` gives its size and its vertical offset from the baseline (a negative y lowers it); an empty bounds takes
// the image's size. Subclasses may size themselves per line (attachmentBoundsForTextContainer, asked by the text
// engines with the line's height) and archive fields of their own under their class key (archiveClassName).
// Shared by the strings that hold it; main thread only.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KeyedArchiver;
class KeyedUnarchiver;
// The text container an attachment is laid out in; our engines lay out without one and pass nullptr.
struct NSTextContainer;

class NSTextAttachment {
public:
    NSTextAttachment() = default;
    // Apps keep attachments of their own kinds (emoji, mentions) and tell them apart by type.
    virtual ~NSTextAttachment() = default;

    static std::shared_ptr<NSTextAttachment> create(UIImagePtr image = nullptr, CGRect bounds = CGRectZero) {
        auto a = std::make_shared<NSTextAttachment>();
        a->image = std::move(image);
        a->bounds = bounds;
        return a;
    }
    UIImagePtr image;
    CGRect bounds;
    // The rectangle used for layout: bounds, or the image's size at the baseline when bounds is empty.
    CGRect layoutBounds() const {
        if (!CGRectIsEmpty(bounds) || !image)
            return bounds;
        return CGRect{{0, 0}, image->size()};
    }

    // The bounds for one placement: `proposedLineFragment` is the line's rectangle (its height the line height),
    // `glyphPosition` the glyph's origin in the line (zero while the line is being shaped). layoutBounds() here.
    virtual CGRect attachmentBoundsForTextContainer(const NSTextContainer* container, CGRect proposedLineFragment,
                                                    CGPoint glyphPosition, std::size_t characterIndex);
    // What the text engines use: the bounds for a line of `lineHeight` points.
    CGRect boundsForLineHeight(double lineHeight, CGPoint glyphPosition = CGPointZero, std::size_t characterIndex = 0);

    // Keyed archiving. The base writes its image (PNG data under "image") and bounds ("bounds" as
    // [x, y, width, height]); subclasses call it first and add their own keys.
    virtual const char* archiveClassName() const { return "NSTextAttachment"; }
    virtual void encodeWithCoder(KeyedArchiver& coder) const;
    virtual void initWithCoder(const KeyedUnarchiver& coder);

    // Archive bytes of one attachment, its class key written with it; read back as the class registered under
    // that key (NSTextAttachment for an unknown key). Corrupt bytes give nullptr.
    static std::vector<std::uint8_t> archivedDataWithAttachment(const NSTextAttachment& attachment);
    static std::shared_ptr<NSTextAttachment> unarchiveAttachmentWithData(const std::vector<std::uint8_t>& bytes);
    // Subclasses register a maker under their archiveClassName once (any thread).
    static void registerArchiveClass(const std::string& key, std::function<std::shared_ptr<NSTextAttachment>()> make);
};
using NSTextAttachmentPtr = std::shared_ptr<NSTextAttachment>;

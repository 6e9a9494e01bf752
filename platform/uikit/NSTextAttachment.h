// An image placed in attributed text at an object-replacement character (U+FFFC). `bounds` gives its size and
// its vertical offset from the baseline (a negative y lowers it); an empty bounds takes the image's size.
// Shared by the strings that hold it; main thread only.
#pragma once

#include "uikit/UIImage.h"

#include <memory>

class NSTextAttachment {
public:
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
};
using NSTextAttachmentPtr = std::shared_ptr<NSTextAttachment>;

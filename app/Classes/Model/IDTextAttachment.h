// IDTextAttachment: an inline attachment of the input text: a face image of fixed size (type 0), an image as tall
// as the line (type 1) or an "@" mention chip (type 2). It remembers where it was last laid out (gifEmojiFrame).
// Archived under the class key "IDTextAttachment" with the image, bounds, gifEmojiFrame and emojiFileName; type,
// width and the mention come back as 0, 0 and nothing. Main thread only.
#pragma once

#include "uikit/text/NSTextAttachment.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class IDTextAttachment : public NSTextAttachment {
public:
    enum : std::int64_t { kTypeFace = 0, kTypeLineImage = 1, kTypeMention = 2 };

    IDTextAttachment();
    static std::shared_ptr<IDTextAttachment> initWithType(std::int64_t type);

    std::int64_t type = 0;
    double width = 0;          // mention chip width
    std::string emojiFileName; // face picture name, without ".png"
    nlohmann::json atParamer;  // mention: "UID" and "NAME"
    CGRect gifEmojiFrame;      // glyph position and bounds size at the last layout

    CGRect attachmentBoundsForTextContainer(const NSTextContainer* container, CGRect proposedLineFragment,
                                            CGPoint glyphPosition, std::size_t characterIndex) override;

    const char* archiveClassName() const override { return "IDTextAttachment"; }
    void encodeWithCoder(KeyedArchiver& coder) const override;
    void initWithCoder(const KeyedUnarchiver& coder) override;
};

// Attachments for the input text: face images and "@" mention chips inserted into an attributed string, a view
// drawn into an image, and two makers of plain text in the system font. Main thread only.
#pragma once

#include "Classes/Model/IDTextAttachment.h"

#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIView.h"

// Inserts at `index` an attachment of `type` named `name`, showing the bundle picture "<name>.png".
void attachImageNamed(NSMutableAttributedString& text, const std::string& name, std::size_t index, std::int64_t type);
// The same at the end.
void attachImageNamed(NSMutableAttributedString& text, const std::string& name, std::int64_t type);
// A mention chip for `mention` ("UID", "NAME") inserted at `index`, or in place of the character before `index`
// (the "@" typed) when `isNeedReplace`. An index past the end appends without replacing; so does index 0.
void attachATContent(NSMutableAttributedString& text, const nlohmann::json& mention, std::size_t index,
                     std::int64_t type, bool isNeedReplace);
// The view's hierarchy drawn into a transparent image of its bounds at the screen's scale.
UIImagePtr getImageFromView(UIView& view);

// `text` with the system font of `size` as its only attribute.
NSAttributedString NSAttributedString_attributedStringWithString(const std::string& text, double size);
// The same plus a paragraph style with `lineSpacing` and character wrapping.
NSAttributedString NSAttributedString_attributedStringWithString(const std::string& text, double size,
                                                                 double lineSpacing);

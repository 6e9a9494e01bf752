// A data detector: finds web links (and e-mail addresses as mailto: links) and phone numbers in text and answers
// them as text-checking results. Other kinds in the mask are accepted and find nothing. Immutable; any thread.
//
// The rule set (docs/message-rows.md has the table):
// - Link: "http://", "https://" or "ftp://" followed by address characters; or "www." (a literal dot) followed by a
//   host of at least two labels; trailing sentence punctuation (. , ; : ! ? ' " and an unbalanced closing bracket)
//   is not part of the link. A "www." link answers "http://" plus the text, as the platform does. Control
//   characters, spaces and angle brackets end a link.
// - E-mail: name@host.tld, answered as a link "mailto:" plus the text.
// - Phone number: 7 to 15 digits, optionally starting with "+", grouped by single spaces, hyphens, dots or a
//   bracketed area code; never glued to a letter or another digit on either side.
#pragma once

#include "foundation/NSRegularExpression.h"

#include <optional>
#include <string_view>
#include <vector>

class NSDataDetector {
public:
    // Nothing when the mask holds no kind at all.
    [[nodiscard]] static std::optional<NSDataDetector> dataDetectorWithTypes(std::uint64_t checkingTypes);

    std::uint64_t checkingTypes() const { return types_; }
    // Every match over the whole UTF-8 text, in text order, not overlapping (ranges in UTF-16 units).
    std::vector<NSTextCheckingResult> matchesInString(std::string_view text) const;

private:
    std::uint64_t types_ = 0;
};

// IDTextAttachment: an emoji image or a mention placed in the conversation's input text.
//
// `type` 2 is a mention (its user in `atParamer` under "UID" and "NAME"); anything else an emoji image whose
// `emojiFileName` starts with a four-character prefix the content writer drops. Main thread only, like the text it
// sits in.
#pragma once

#include "uikit/NSTextAttachment.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class IDTextAttachment : public NSTextAttachment {
public:
    static constexpr std::int64_t kTypeMention = 2;

    std::int64_t type = 0;
    std::string emojiFileName;
    std::map<std::string, std::string> atParamer;
};

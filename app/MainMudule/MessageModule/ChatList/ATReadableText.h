// ATReadableText: what a person reads of a text message's content in the text-piece format, for the chat list,
// forwarding and the text review: the one reading of ATMessageTextSegments (plain and escaped plain pieces as their
// text, a face as "[name]", a mention as "@name", a quote and objects of other kinds left out, a part that holds no
// object as its raw text). Class-level, any thread.
#pragma once

#include <string>

struct ATReadableText {
    static std::string fromPieces(const std::string& content);
};

// ATReadableText: what a person reads of a text message's content in the text-piece format: plain pieces as they
// are, an emoji piece as its face token "[name]", a mention as "@name", a quoted-reply piece left out (its text
// belongs to the quoted message). A content without pieces is returned unchanged; a piece that is not a JSON object
// of a known type stays as its raw text. Class-level, any thread.
#pragma once

#include <string>

struct ATReadableText {
    static std::string fromPieces(const std::string& content);
};

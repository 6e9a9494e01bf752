// IDMessageCellContent: what the rows read out of a message's stored content and file fields.
//
// Text content is plain text runs and JSON pieces each followed by ".^|": a quote ("type" "9"), a face ("2", its
// "msg" the face name), a mention ("10", its "name") and a plain run that holds piece-like text ("0", its "msg").
// The rows show readable text, never the JSON: faces as
// their "[name]" token, mentions as "@name", the quote in its own label. A piece that is not a JSON object stays as
// the text it is. Stateless; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IDMessageCellContent {
public:
    // The text a text row shows (and measures): pieces turned into readable text, the quote left out.
    static std::string readableText(const std::string& content);
    // The shown name of a member by user id and group id (0 outside groups).
    using DisplayName = std::function<std::string(std::int64_t uid, std::int64_t groupId)>;
    // The quote's display text: U+201C, the quoted sender's name (by `displayName`; empty when it is empty), a space,
    // the quote's time, a line break and the quoted text; empty when the content has no quote piece (or its "uid" is
    // not above 0).
    static std::string quoteText(const std::string& content, std::int64_t groupId, const DisplayName& displayName);
    // The 64-bit id of the quote piece when the first piece is one ("type" "9"), else 0.
    static std::int64_t quotedMessageId(const std::string& content);
    // A peer's file address or file name reduced to a bare file name: the part after the last "/" or "\", with
    // control characters removed; "", "." and ".." give "".
    static std::string bareFileName(const std::string& name);
};

// ATMessageTextSegments: the text-piece format of a text message's content, written and read in one place.
//
// A content is plain text runs and JSON pieces, each piece a flat object of text values followed by ".^|": a face
// ("type" "2", "msg" the face name), a mention ("10", "uid", "name"), a quote ("9", "uid", "id", "time", "msg") and
// a plain run that a reader would otherwise take for a piece ("0", "msg"). Written pieces carry every "}" inside
// their values as \u007d, so "}.^|" ends a piece and nothing else: a quote of a message that itself holds pieces
// or a typed "}.^|" stays one piece. Readers split at "}.^|" and take, in each part, the object that starts at the
// first "{" from which the part parses; a part without one is plain text.
//
// Pure functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ATMessageTextSegments {

inline const std::string kDelimiter = ".^|";

// A flat object's compact JSON text with every "}" inside its values written as \u007d (the closing brace kept).
std::string escapeValueBraces(const std::string& compactObject);
// One flat object written compactly, every "}" inside its values escaped, followed by the delimiter.
std::string write(const nlohmann::json& object);
std::string write(const nlohmann::ordered_json& object);

struct Piece {
    std::string before;    // plain text before the object (or the whole part when no object parses)
    nlohmann::json object; // null when the part holds no object
};
// The pieces of `content` in order; the plain text after the last piece goes to `tail`.
std::vector<Piece> split(const std::string& content, std::string* tail);

// A value of a piece as text (numbers as their digits); "" when absent.
std::string valueOf(const nlohmann::json& object, const char* key);

// Whether a piece is a quote: its "type" is the text "9". Writers give every value as text; a "type" that arrives
// as a number (9, 9.0) is no quote.
bool isQuote(const nlohmann::json& object);

// What a person reads: plain pieces as their text, faces as "[name]", mentions as "@name", a quote left out (its
// text belongs to the quoted message), an object of another kind left out.
std::string readableText(const std::string& content);

} // namespace ATMessageTextSegments

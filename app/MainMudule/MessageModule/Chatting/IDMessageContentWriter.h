// Writing the content string of a text message: plain runs and JSON pieces (face "2", quote "9", mention "10"),
// each piece followed by ".^|" and written by ATMessageTextSegments::write, so a "}" inside a value never ends it. A
// plain run that a reader could take for a piece (it holds "}.^|", or it holds "{" and a piece follows it) is written
// as a plain piece {"type":"0","msg":...} so that it reads back as the same text.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct IDMessageContentPiece {
    std::uint64_t messageSplitType = 0; // 0 plain, 2 face, 9 quote, 10 mention
    std::string content;                // plain text, face name, or quoted text
    std::optional<std::string> atUid;
    std::optional<std::string> atName;
    std::optional<std::string> applyMsgid;
    std::optional<std::string> applyTime;
};

namespace IDMessageContentWriter {
std::string contentWithPieces(const std::vector<IDMessageContentPiece>& pieces);
// The typed text as one plain piece, after an optional quote piece.
std::string contentWithText(const std::string& text, const std::optional<IDMessageContentPiece>& quote);
} // namespace IDMessageContentWriter

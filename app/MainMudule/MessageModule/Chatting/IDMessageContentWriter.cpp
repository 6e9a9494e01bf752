// Content strings of text messages.
#include "MainMudule/MessageModule/Chatting/IDMessageContentWriter.h"

#include "Classes/Model/ATMessageTextSegments.h"

namespace {

// Turns a list of pieces into one content string, appending each in order as a JSON piece or as
// raw text. Optional values that are absent leave their key out instead of writing an empty one.
// Plain text stays raw unless the text itself, or the pieces after it, could make a reader mistake
// it for a piece.
void putIf(nlohmann::json& object, const char* key, const std::optional<std::string>& value) {
    if (value)
        object[key] = *value;
}

std::string piece(const nlohmann::json& object) {
    return ATMessageTextSegments::write(object);
}

// A closing brace directly followed by the delimiter is ambiguous anywhere. A lone "{" matters
// only when a later piece supplies the ending that a reader would pair it with.
bool readsAsPiece(const std::string& text, bool pieceFollows) {
    return text.find("}" + ATMessageTextSegments::kDelimiter) != std::string::npos ||
           (pieceFollows && text.find('{') != std::string::npos);
}

} // namespace

std::string IDMessageContentWriter::contentWithPieces(const std::vector<IDMessageContentPiece>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        nlohmann::json object = nlohmann::json::object();
        switch (p.messageSplitType) {
            case 2:
                object["type"] = "2";
                object["msg"] = p.content;
                out += piece(object);
                break;
            case 10:
                object["type"] = "10";
                putIf(object, "uid", p.atUid);
                putIf(object, "name", p.atName);
                out += piece(object);
                break;
            case 9:
                object["type"] = "9";
                putIf(object, "uid", p.atUid);
                putIf(object, "id", p.applyMsgid);
                putIf(object, "time", p.applyTime);
                object["msg"] = p.content;
                out += piece(object);
                break;
            // Types other than 2, 9 and 10 are all handled as plain text.
            default: {
                bool pieceFollows = false;
                // Looks at all the later entries, not just the next one, because several plain
                // runs may stand between a "{" and the piece that follows.
                for (std::size_t j = i + 1; j < pieces.size(); ++j)
                    pieceFollows = pieceFollows || pieces[j].messageSplitType == 2 || pieces[j].messageSplitType == 9 ||
                                   pieces[j].messageSplitType == 10;
                // For example, "a{b" before a face is wrapped as type "0", while "a{b" as the last
                // entry is appended unchanged.
                if (readsAsPiece(p.content, pieceFollows)) {
                    object["type"] = "0";
                    object["msg"] = p.content;
                    out += piece(object);
                } else {
                    out += p.content;
                }
            }
        }
    }
    return out;
}

std::string IDMessageContentWriter::contentWithText(const std::string& text,
                                                    const std::optional<IDMessageContentPiece>& quote) {
    std::vector<IDMessageContentPiece> pieces;
    if (quote)
        pieces.push_back(*quote);
    // The split type keeps its default of 0, so the text takes the plain branch. As the last entry
    // it has no piece after it, and a "{" alone never gets it wrapped.
    IDMessageContentPiece plain;
    plain.content = text;
    pieces.push_back(plain);
    return contentWithPieces(pieces);
}

// ATFaceText: the faces of chat text, as the message label shows them, and the size such a text takes.
//
// A face token is a name in square brackets ("[微笑]") listed in the face table: the bundle list "FaceList" when the
// bundle has one, else the table given to setTable. In shown text each face becomes one attachment character, a
// picture 1.15 lines wide and tall standing 0.23 lines below the baseline, that carries the picture's name under
// kImageNameAttribute. Unknown names stay text. The message label (MLEmojiLabel) builds its text here, and the
// messaging core measures chat text here through the text layer, so a row is as tall as the label it shows.
//
// Main thread only: the table is process-wide (tests replace it) and measuring uses the current text engine.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <map>
#include <string>

class NSAttributedString;
class NSRegularExpression;

namespace ATFaceText {

// The key under which a face placeholder carries its picture's name.
inline constexpr char kImageNameAttribute[] = "CustomGlyphAttributeImageName";

// The face table: "[name]" -> "name".
const std::map<std::string, std::string>& table();
// Replaces the table (used when the bundle has no "FaceList").
void setTable(std::map<std::string, std::string> faces);
// Letters, digits and ideographs in square brackets.
const NSRegularExpression& tokenPattern();

// `text` with every match of `pattern` found in `faces` replaced by a placeholder of a line `lineHeight` tall, in
// the attributes of the match's first character (less any link). With `gluedPrefixes`, a match not in the table
// whose first 3 to 10 characters are (a known face glued to more text) becomes that face and the rest as text.
NSAttributedString withPlaceholders(const NSAttributedString& text, double lineHeight,
                                    const NSRegularExpression& pattern, const std::map<std::string, std::string>& faces,
                                    bool gluedPrefixes);

// The size chat text takes in a message label of the system font at `fontSize`: any number of lines broken at
// words, 4 points between lines, faces as pictures, within `maxWidth` (no limit when 0 or less); whole points, and
// one point taller than the lines, as the label draws. An empty text is {0, 1}.
CGSize sizeOfChatText(const std::string& text, double fontSize, double maxWidth);

} // namespace ATFaceText

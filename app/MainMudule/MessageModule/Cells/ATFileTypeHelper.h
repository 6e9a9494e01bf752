// ATFileTypeHelper: the type of a file by the texts its lower-cased name holds (".txt" 1, pictures 2, ".doc" 9,
// ".ppt" 3, spreadsheets 5, ".eps" 4, ".exe" 6, sound 7, ".pdf" 10, ".rar" 11, ".zip" 12, video 13, else 0; the
// first test that finds its text wins) and the bundle icon of each type (8 and anything above 13: the unknown icon).
// Stateless; the name rule on any thread, the pictures on the main thread.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <string>

class ATFileTypeHelper {
public:
    static unsigned matchFiletypeWithName(const std::string& name);
    static std::string matchImageNameWithFiletype(unsigned type);
    // The bundle picture of the type, through the named-image cache (null when the bundle lacks it).
    static UIImagePtr matchImageWithFiletype(unsigned type);
    static UIImagePtr matchImageWithName(const std::string& name);
};

// File types by name.
#include "MainMudule/MessageModule/Cells/ATFileTypeHelper.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

// Turns a file name into a type number and that number into a bundle icon. A text table decides
// the number, a switch maps it to an icon name, and the picture calls chain the two. A new type
// therefore needs both a table row and a switch case, or it shows the unknown icon.
unsigned ATFileTypeHelper::matchFiletypeWithName(const std::string& name) {
    std::string l = name;
    // tolower is undefined for negative values other than EOF, so the byte comes in as unsigned
    // char; UTF-8 names hold bytes above 127.
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const std::vector<std::pair<unsigned, std::vector<const char*>>> tests = {
        {1, {".txt", ".log"}},
        {2, {".png", ".jpg", ".jpeg", ".bmp", ".gif"}},
        {9, {".doc", ".docx"}},
        {3, {".ppt"}},
        {5, {".excel", ".xls", ".xlsx"}},
        {4, {".eps"}},
        {6, {".exe"}},
        {7, {".mp3", ".wav", ".amr"}},
        {10, {".pdf"}},
        {11, {".rar"}},
        {12, {".zip"}},
        {13, {".mp4", ".mov", ".avi", ".wmv", ".mkv", ".flv", ".3gp"}},
    };
    // The text may stand anywhere in the name, and row order decides: "notes.txt.zip" meets ".txt"
    // first and gives 1, not 12, while "a.pptx" gives 3 through ".ppt".
    for (const auto& [type, texts] : tests)
        for (const char* t : texts)
            if (l.find(t) != std::string::npos)
                return type;
    return 0;
}

std::string ATFileTypeHelper::matchImageNameWithFiletype(unsigned type) {
    switch (type) {
        case 1:
            return "file_type_txt";
        case 2:
            return "file_type_pic";
        case 3:
            return "file_type_ppt";
        case 4:
            return "file_type_eps";
        case 5:
            return "file_type_excel";
        case 6:
            return "file_type_exe";
        case 7:
            return "file_type_music";
        case 9:
            return "file_type_word";
        case 10:
            return "file_type_pdf";
        case 11:
            return "file_type_rar";
        case 12:
            return "file_type_zip";
        case 13:
            return "file_type_video";
        default:
            return "file_type_unknow";
    }
}

UIImagePtr ATFileTypeHelper::matchImageWithFiletype(unsigned type) {
    return UIImage::imageNamed(matchImageNameWithFiletype(type));
}

UIImagePtr ATFileTypeHelper::matchImageWithName(const std::string& name) {
    return matchImageWithFiletype(matchFiletypeWithName(name));
}

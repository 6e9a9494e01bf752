// quillory-icon-images TABLE FOLDER: renders every picture of the table into FOLDER (run by the build).
#include "icon-images/IconTable.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillory-icon-images TABLE FOLDER\n");
        return 2;
    }
    // A table with errors does not stop the run: its good entries can still be rendered, and
    // table.errors is reported further down.
    const icons::IconTableFile table = icons::readTable(argv[1]);
    const auto codepoints = icons::readCodepoints();
    if (codepoints.empty()) {
        std::fprintf(stderr, "quillory-icon-images: no glyph names in %s (fonts-material-design-icons-iconfont)\n",
                     QUILLORY_ICON_CSS);
        return 1;
    }
    // Table errors are copied first, so they print ahead of the rendering errors. One error of
    // either kind makes the exit status 1.
    auto errors = table.errors;
    for (const auto& e : icons::renderAll(table, codepoints, argv[2]))
        errors.push_back(e);
    for (const auto& e : errors)
        std::fprintf(stderr, "quillory-icon-images: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

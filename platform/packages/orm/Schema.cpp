// Name and type rules shared by the statements that the layer writes.
#include "packages/orm/Schema.h"

namespace orm {

// Guards the names that go into SQL text and spells column types for it. The check works byte by
// byte, so a UTF-8 letter such as é fails, as does a name of 129 bytes.
bool isPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 128)
        return false;
    if (name[0] >= '0' && name[0] <= '9')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

const char* sqlTypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
            return "INTEGER";
        case ColumnType::Real:
            return "REAL";
        case ColumnType::Text:
            return "TEXT";
        case ColumnType::Blob:
            return "BLOB";
    }
    // A value that matches no case above is written as BLOB.
    return "BLOB";
}

} // namespace orm

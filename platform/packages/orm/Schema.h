// The shape of one table as a record's binding declares it: columns in order with their types, the primary key, named
// table constraints and named indexes. Plain value type.
#pragma once

#include <string>
#include <vector>

#include "packages/orm/Value.h"

namespace orm {

struct ColumnDef {
    std::string name;
    ColumnType type = ColumnType::Integer;
    bool primaryKey = false; // a single-column PRIMARY KEY written on the column itself
};

// A named table constraint; the only kind the records need is a (possibly multi-column) primary key.
struct TableConstraintDef {
    std::string name;
    std::vector<std::string> primaryKey;
};

// An index; its name in the file is the table name followed directly by `suffix`.
struct IndexDef {
    std::string suffix;
    std::vector<std::string> columns;
};

struct TableSchema {
    std::vector<ColumnDef> columns;
    std::vector<TableConstraintDef> constraints;
    std::vector<IndexDef> indexes;

    // Position of a column in binding order, or -1.
    int indexOf(const std::string& name) const {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};

// True for names made of ASCII letters, digits and underscores, not starting with a digit. Table, column and index
// names must pass this before they are written into SQL.
bool isPlainIdentifier(const std::string& name);

// SQL type name of a column type.
const char* sqlTypeName(ColumnType type);

} // namespace orm

// The column binding a record declares: for each stored field its column name and type, how the field is written to a
// statement and read back from a row, plus the key, the named table constraints and the named indexes.
//
// A binding is built once (a function-local static of the record) and read-only afterwards, so any thread may use it.
//
//   static const orm::Binding<ATThing>& binding() {
//     static const auto b = orm::Binding<ATThing>()
//         .column("thingId", &ATThing::thingId).primaryKey()
//         .column("name", &ATThing::name)
//         .index("nameIndex", {"name"});
//     return b;
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "packages/orm/Schema.h"
#include "packages/orm/Statement.h"

namespace orm {

// Field codecs for the plain types records use. NULL reads as 0, NO, empty text or nullopt.
template <class M>
constexpr ColumnType columnTypeFor() {
    if constexpr (std::is_same_v<M, bool> || std::is_integral_v<M> || std::is_enum_v<M>)
        return ColumnType::Integer;
    else if constexpr (std::is_floating_point_v<M>)
        return ColumnType::Real;
    else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, std::optional<std::string>>)
        return ColumnType::Text;
    else
        static_assert(sizeof(M) == 0, "no column codec for this field type; declare a custom column");
}

template <class M>
void writeField(Statement& s, int param, const M& v) {
    if constexpr (std::is_same_v<M, bool>)
        s.bindInt64(param, v ? 1 : 0);
    else if constexpr (std::is_enum_v<M>)
        s.bindInt64(param, static_cast<std::int64_t>(v));
    else if constexpr (std::is_integral_v<M>)
        s.bindInt64(param, static_cast<std::int64_t>(v));
    else if constexpr (std::is_floating_point_v<M>)
        s.bindDouble(param, static_cast<double>(v));
    else if constexpr (std::is_same_v<M, std::string>)
        s.bindText(param, v);
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        if (v)
            s.bindText(param, *v);
        else
            s.bindNull(param);
    }
}

template <class M>
void readField(const Statement& s, int col, M& v) {
    if constexpr (std::is_same_v<M, bool>)
        v = s.columnInt64(col) != 0;
    else if constexpr (std::is_enum_v<M>)
        v = static_cast<M>(s.columnInt64(col));
    else if constexpr (std::is_integral_v<M>)
        v = static_cast<M>(s.columnInt64(col));
    else if constexpr (std::is_floating_point_v<M>)
        v = static_cast<M>(s.columnDouble(col));
    else if constexpr (std::is_same_v<M, std::string>)
        v = std::string(s.columnText(col));
    else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        if (s.columnIsNull(col))
            v.reset();
        else
            v = std::string(s.columnText(col));
    }
}

template <class T>
class Binding {
public:
    using Writer = std::function<void(const T&, Statement&, int param)>;
    using Reader = std::function<void(T&, const Statement&, int column)>;

    // A column stored straight from a member of a plain type.
    template <class M>
    Binding& column(std::string name, M T::*member) {
        return column(
            std::move(name), columnTypeFor<M>(),
            [member](const T& r, Statement& s, int p) { writeField(s, p, r.*member); },
            [member](T& r, const Statement& s, int c) { readField(s, c, r.*member); });
    }

    // A BLOB column holding an encoded member (an archived dictionary or list). `decode` gets the stored bytes (empty
    // for NULL) and must tolerate bytes it cannot read, returning the field's empty value.
    template <class M, class Encode, class Decode>
    Binding& blobColumn(std::string name, M T::*member, Encode encode, Decode decode) {
        return column(
            std::move(name), ColumnType::Blob,
            [member, encode](const T& r, Statement& s, int p) {
                Blob bytes = encode(r.*member);
                if (bytes.empty())
                    s.bindNull(p);
                else
                    s.bindBlob(p, bytes);
            },
            [member, decode](T& r, const Statement& s, int c) { r.*member = decode(s.columnBlob(c)); });
    }

    // A column with its own writer and reader (a field behind a setter, or one kept elsewhere).
    Binding& column(std::string name, ColumnType type, Writer writer, Reader reader) {
        schema_.columns.push_back(ColumnDef{std::move(name), type, false});
        writers_.push_back(std::move(writer));
        readers_.push_back(std::move(reader));
        return *this;
    }

    // Makes the column declared last the table's single-column primary key.
    Binding& primaryKey() {
        if (!schema_.columns.empty())
            schema_.columns.back().primaryKey = true;
        return *this;
    }

    // A named table constraint: PRIMARY KEY over the columns, in that order.
    Binding& constraint(std::string name, std::vector<std::string> primaryKeyColumns) {
        schema_.constraints.push_back(TableConstraintDef{std::move(name), std::move(primaryKeyColumns)});
        return *this;
    }

    // A named index, created in the file as the table name followed directly by `suffix`.
    Binding& index(std::string suffix, std::vector<std::string> columns) {
        schema_.indexes.push_back(IndexDef{std::move(suffix), std::move(columns)});
        return *this;
    }

    const TableSchema& schema() const { return schema_; }
    size_t size() const { return writers_.size(); }
    void write(size_t column, const T& record, Statement& s, int param) const { writers_[column](record, s, param); }
    void read(size_t column, T& record, const Statement& s, int resultColumn) const {
        readers_[column](record, s, resultColumn);
    }

private:
    TableSchema schema_;
    std::vector<Writer> writers_;
    std::vector<Reader> readers_;
};

} // namespace orm

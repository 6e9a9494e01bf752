// A table handle: one table name with its record type inside one open database. Every read returns records of that
// type with every bound column read; every write reads the columns it writes from the record's fields.
//
// Thread contract: any thread. Each operation is atomic; a list write is one transaction, all rows or none. A handle
// of a closed database fails every operation with ErrorCode::Closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "packages/orm/Binding.h"
#include "packages/orm/TableCore.h"

namespace orm {

template <class T>
class Table {
public:
    using Records = std::vector<std::shared_ptr<T>>;

    Table(std::shared_ptr<Database> db, std::string name, const Binding<T>& binding)
        : core_(std::move(db), std::move(name), binding.schema()), binding_(&binding) {}

    const std::string& name() const { return core_.name(); }
    const std::shared_ptr<Database>& database() const { return core_.database(); }

    // Plain insert: fails (Constraint) when the key exists already; never overwrites.
    [[nodiscard]] Status insert(const T& record) { return write({&record}, false); }
    [[nodiscard]] Status insert(const Records& records) { return write(pointers(records), false); }
    // Insert-or-replace: a stored row with the same key is replaced as a whole.
    [[nodiscard]] Status insertOrReplace(const T& record) { return write({&record}, true); }
    [[nodiscard]] Status insertOrReplace(const Records& records) { return write(pointers(records), true); }

    [[nodiscard]] Status deleteAll() { return core_.deleteWhere(std::nullopt); }
    [[nodiscard]] Status deleteWhere(const Condition& where) { return core_.deleteWhere(where); }

    // Sets the listed columns to the record's values on every row that meets `where` (every row without one). A
    // condition that meets no row is success.
    [[nodiscard]] Status update(const std::vector<std::string>& columns, const T& record,
                                const std::optional<Condition>& where) {
        return core_.update(
            columns,
            [&](Statement& s, const std::vector<int>& positions) {
                for (size_t i = 0; i < positions.size(); ++i)
                    binding_->write(static_cast<size_t>(positions[i]), record, s, static_cast<int>(i + 1));
            },
            where);
    }

    [[nodiscard]] Result<Records> select(const Query& query = {}) {
        Records out;
        Status s = core_.select(query, [&](const Statement& row) {
            auto record = std::make_shared<T>();
            for (size_t c = 0; c < binding_->size(); ++c)
                binding_->read(c, *record, row, static_cast<int>(c));
            out.push_back(std::move(record));
        });
        if (!s)
            return failure(s.error());
        return out;
    }

    // The first record of the select, or null when none meets it.
    [[nodiscard]] Result<std::shared_ptr<T>> selectOne(Query query = {}) {
        query.limit(1);
        auto r = select(query);
        if (!r.ok())
            return failure(r.error());
        if (r.value().empty())
            return std::shared_ptr<T>();
        return r.value().front();
    }

    [[nodiscard]] Result<std::int64_t> count(const std::optional<Condition>& where = std::nullopt) {
        return core_.count(where);
    }

private:
    static std::vector<const T*> pointers(const Records& records) {
        std::vector<const T*> out;
        out.reserve(records.size());
        for (const auto& r : records)
            out.push_back(r.get());
        return out;
    }

    Status write(const std::vector<const T*>& records, bool replace) {
        if (records.empty())
            return Status{};
        for (const T* r : records)
            if (!r)
                return storeFailure(ErrorCode::InvalidArgument, "null record for " + core_.name());
        return core_.insertRows(records.size(), replace, [&](size_t row, Statement& s) {
            for (size_t c = 0; c < binding_->size(); ++c)
                binding_->write(c, *records[row], s, static_cast<int>(c + 1));
        });
    }

    TableCore core_;
    const Binding<T>* binding_;
};

} // namespace orm

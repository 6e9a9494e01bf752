// The SQL side of one table handle, shared by every record type: builds the statements of the table operations from
// the binding's schema, checks every column name against it, binds values and runs the statements on the database.
// Thread contract as Database: any thread; each operation holds the database lock while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "packages/orm/Condition.h"
#include "packages/orm/Database.h"
#include "packages/orm/Schema.h"

namespace orm {

// A select: condition, order terms applied first to last, then limit and offset (offset counts rows skipped after
// ordering). No condition selects every row; no order gives the table's natural order.
//
//   orm::Query().where(Column("chatId") == id).orderBy({Column("msgid").desc()}).limit(20).offset(40)
class Query {
public:
    Query& where(Condition c) {
        where_ = std::move(c);
        return *this;
    }
    Query& orderBy(std::vector<OrderTerm> terms) {
        orderBy_ = std::move(terms);
        return *this;
    }
    Query& limit(std::int64_t n) {
        limit_ = n;
        return *this;
    }
    Query& offset(std::int64_t n) {
        offset_ = n;
        return *this;
    }

    const std::optional<Condition>& condition() const { return where_; }
    const std::vector<OrderTerm>& order() const { return orderBy_; }
    const std::optional<std::int64_t>& limitCount() const { return limit_; }
    std::int64_t offsetCount() const { return offset_; }

private:
    std::optional<Condition> where_;
    std::vector<OrderTerm> orderBy_;
    std::optional<std::int64_t> limit_;
    std::int64_t offset_ = 0;
};

class TableCore {
public:
    using BindRow = std::function<void(size_t row, Statement&)>;
    using BindColumns = std::function<void(Statement&, const std::vector<int>& columns)>;
    using ReadRow = std::function<void(const Statement&)>;

    TableCore(std::shared_ptr<Database> db, std::string table, const TableSchema& schema);

    const std::string& name() const { return table_; }
    const std::shared_ptr<Database>& database() const { return db_; }
    const TableSchema& schema() const { return schema_; }

    // Writes `count` rows with INSERT (or INSERT OR REPLACE), every column in binding order. More than one row runs in
    // one transaction that commits only when every row was written.
    Status insertRows(size_t count, bool replace, const BindRow& bind);
    // UPDATE of the listed columns, to values bound by `bind` (given the binding positions of the columns).
    Status update(const std::vector<std::string>& columns, const BindColumns& bind,
                  const std::optional<Condition>& where);
    Status deleteWhere(const std::optional<Condition>& where);
    Status select(const Query& query, const ReadRow& row);
    Result<std::int64_t> count(const std::optional<Condition>& where);

private:
    Status check(const std::optional<Condition>& where) const;
    Status runWrite(const std::string& sql, const std::function<int(Statement&)>& bind);
    std::string whereClause(const std::optional<Condition>& where) const;

    std::shared_ptr<Database> db_;
    std::string table_;
    TableSchema schema_;
    std::string insertSql_;
    std::string replaceSql_;
    std::string selectSql_;
};

} // namespace orm

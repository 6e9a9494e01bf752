// Statement text for the table operations, and their runs with bound values.
#include "packages/orm/TableCore.h"

#include "packages/orm/Transaction.h"

namespace orm {

// Writes the SQL for one table and runs it with bound values. The insert and select texts are
// built once, in schema order, so parameter i + 1 and result column i both belong to schema column
// i; columns a and b give VALUES (?, ?). The other texts are put together per call. Public
// operations call check() before they touch the database; writes then go through runWrite, while
// select and count prepare and step their own statement under the lock.
TableCore::TableCore(std::shared_ptr<Database> db, std::string table, const TableSchema& schema)
    : db_(std::move(db)), table_(std::move(table)), schema_(schema) {
    std::string names;
    std::string marks;
    for (size_t i = 0; i < schema_.columns.size(); ++i) {
        names += (i ? ", " : "") + quoteIdentifier(schema_.columns[i].name);
        marks += i ? ", ?" : "?";
    }
    std::string quoted = quoteIdentifier(table_);
    insertSql_ = "INSERT INTO " + quoted + " (" + names + ") VALUES (" + marks + ")";
    replaceSql_ = "INSERT OR REPLACE INTO " + quoted + " (" + names + ") VALUES (" + marks + ")";
    selectSql_ = "SELECT " + names + " FROM " + quoted;
}

// Runs before db_ is dereferenced and before any text reaches SQLite, which matters because the
// constructor builds its texts from names it has not checked. Without a condition only the
// database and the table name are tested.
Status TableCore::check(const std::optional<Condition>& where) const {
    if (!db_)
        return storeFailure(ErrorCode::Closed, "no database");
    if (!isPlainIdentifier(table_))
        return storeFailure(ErrorCode::InvalidArgument, "bad table name: " + table_);
    if (where) {
        for (const auto& c : where->columns())
            if (schema_.indexOf(c) < 0)
                return storeFailure(ErrorCode::InvalidArgument, "unknown column " + c + " in table " + table_);
    }
    return Status{};
}

std::string TableCore::whereClause(const std::optional<Condition>& where) const {
    return where ? " WHERE " + where->sql() : std::string();
}

Status TableCore::runWrite(const std::string& sql, const std::function<int(Statement&)>& bind) {
    // Declared before the prepared statement and so destroyed after it: the statement goes back to
    // the cache while the lock is still held. The lock is recursive, so insertRows may already
    // hold it.
    auto guard = db_->lock();
    auto prepared = db_->prepare(sql);
    if (!prepared.ok())
        return failure(prepared.error());
    bind(prepared.value());
    // One step runs a write to its end, as it gives no rows. The int that `bind` returns is not
    // used.
    if (prepared.value().step() == Statement::Step::Error)
        return prepared.value().error();
    return Status{};
}

Status TableCore::insertRows(size_t count, bool replace, const BindRow& bind) {
    if (Status s = check(std::nullopt); !s)
        return s;
    const std::string& sql = replace ? replaceSql_ : insertSql_;
    auto guard = db_->lock();
    // SQLite makes a single statement atomic by itself, so one row needs no explicit transaction.
    if (count == 1)
        return runWrite(sql, [&](Statement& s) {
            bind(0, s);
            return 0;
        });
    Transaction tx(*db_);
    if (!tx.status().ok())
        return tx.status();
    for (size_t row = 0; row < count; ++row) {
        // Each row prepares the same text again, which lets the cache hand back the one statement.
        // A failed row returns before commit, so this call does not commit the rows before it.
        if (Status s = runWrite(sql,
                                [&](Statement& st) {
                                    bind(row, st);
                                    return 0;
                                });
            !s)
            return s;
    }
    return tx.commit();
}

Status TableCore::update(const std::vector<std::string>& columns, const BindColumns& bind,
                         const std::optional<Condition>& where) {
    if (Status s = check(where); !s)
        return s;
    // An empty list would leave SET with nothing after it, which is not valid SQL.
    if (columns.empty())
        return storeFailure(ErrorCode::InvalidArgument, "update without columns in " + table_);
    std::vector<int> positions;
    std::string sql = "UPDATE " + quoteIdentifier(table_) + " SET ";
    for (size_t i = 0; i < columns.size(); ++i) {
        int pos = schema_.indexOf(columns[i]);
        if (pos < 0)
            return storeFailure(ErrorCode::InvalidArgument, "unknown column " + columns[i] + " in " + table_);
        // Keeps the schema position of each listed column, in list order, so that `bind` can find
        // the field for parameter i + 1.
        positions.push_back(pos);
        sql += (i ? ", " : "") + quoteIdentifier(columns[i]) + " = ?";
    }
    sql += whereClause(where);
    return runWrite(sql, [&](Statement& s) {
        bind(s, positions);
        if (where) {
            // The SET marks come first in the text, so the condition's values follow them: with
            // two columns set, parameters 1 and 2 are theirs and the condition starts at 3.
            int p = static_cast<int>(columns.size()) + 1;
            for (const auto& v : where->params())
                s.bind(p++, v);
        }
        return 0;
    });
}

Status TableCore::deleteWhere(const std::optional<Condition>& where) {
    if (Status s = check(where); !s)
        return s;
    // Without a condition the clause is empty and every row is deleted.
    std::string sql = "DELETE FROM " + quoteIdentifier(table_) + whereClause(where);
    return runWrite(sql, [&](Statement& s) {
        if (where) {
            int p = 1;
            for (const auto& v : where->params())
                s.bind(p++, v);
        }
        return 0;
    });
}

Status TableCore::select(const Query& query, const ReadRow& row) {
    if (Status s = check(query.condition()); !s)
        return s;
    std::string sql = selectSql_ + whereClause(query.condition());
    for (size_t i = 0; i < query.order().size(); ++i) {
        const auto& term = query.order()[i];
        // A column name cannot be a bound parameter, so it goes into the text and must be one the
        // schema declares.
        if (schema_.indexOf(term.column) < 0)
            return storeFailure(ErrorCode::InvalidArgument, "unknown order column " + term.column + " in " + table_);
        sql += (i ? ", " : " ORDER BY ") + quoteIdentifier(term.column) + (term.descending ? " DESC" : " ASC");
    }
    std::vector<Value> params = query.condition() ? query.condition()->params() : std::vector<Value>{};
    // SQLite has no OFFSET without LIMIT, and a negative limit means no limit: an offset of 20
    // alone binds -1 and 20. Both values are appended last because their marks end the text.
    if (query.limitCount() || query.offsetCount() > 0) {
        sql += " LIMIT ? OFFSET ?";
        params.emplace_back(query.limitCount() ? *query.limitCount() : std::int64_t(-1));
        params.emplace_back(query.offsetCount() > 0 ? query.offsetCount() : std::int64_t(0));
    }
    // Held until the last row is read, so `row` runs under the lock and other threads wait for it.
    auto guard = db_->lock();
    auto prepared = db_->prepare(sql);
    if (!prepared.ok())
        return failure(prepared.error());
    Statement& stmt = prepared.value();
    for (size_t i = 0; i < params.size(); ++i)
        stmt.bind(static_cast<int>(i + 1), params[i]);
    Statement::Step step;
    // A step can fail after some rows were already handed to `row`; the caller must then drop what
    // it collected, as Table::select does.
    while ((step = stmt.step()) == Statement::Step::Row)
        row(stmt);
    if (step == Statement::Step::Error)
        return stmt.error();
    return Status{};
}

Result<std::int64_t> TableCore::count(const std::optional<Condition>& where) {
    if (Status s = check(where); !s)
        return failureOf(s);
    std::string sql = "SELECT count(*) FROM " + quoteIdentifier(table_) + whereClause(where);
    auto guard = db_->lock();
    auto prepared = db_->prepare(sql);
    if (!prepared.ok())
        return failure(prepared.error());
    int p = 1;
    if (where)
        for (const auto& v : where->params())
            prepared.value().bind(p++, v);
    // count(*) without grouping gives exactly one row, even for an empty table, so any other
    // outcome is a failure.
    if (prepared.value().step() != Statement::Step::Row)
        return failureOf(prepared.value().error());
    return prepared.value().columnInt64(0);
}

} // namespace orm

// Conditions and orders over a table's columns, built from column handles, with every value kept as a bound parameter.
// SQL text is made only from column names and fixed operators; a value never becomes part of the SQL. Plain values.
//
//   using C = orm::Column;
//   auto where = C("chatId") == chatId && C("status") != 0;
//   auto order = {C("msgid").desc(), C("msgTime").desc()};
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "packages/orm/Value.h"

namespace orm {

class Condition;

struct OrderTerm {
    std::string column;
    bool descending = false;
};

// A named column of a binding. The table that runs a condition checks every name against its binding.
class Column {
public:
    explicit Column(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    template <class V>
    Condition operator==(const V& v) const;
    template <class V>
    Condition operator!=(const V& v) const;
    template <class V>
    Condition operator>(const V& v) const;
    template <class V>
    Condition operator>=(const V& v) const;
    template <class V>
    Condition operator<(const V& v) const;
    template <class V>
    Condition operator<=(const V& v) const;

    // Membership in a list of values; an empty list matches no row.
    Condition in(std::vector<Value> values) const;
    Condition isNull() const;
    Condition isNotNull() const;

    OrderTerm asc() const { return {name_, false}; }
    OrderTerm desc() const { return {name_, true}; }

private:
    Condition compare(const char* op, Value v) const;
    std::string name_;
};

class Condition {
public:
    // A condition that no row meets.
    static Condition never();

    const std::string& sql() const { return sql_; }
    const std::vector<Value>& params() const { return params_; }
    const std::vector<std::string>& columns() const { return columns_; }

    friend Condition operator&&(Condition a, Condition b) { return combine(std::move(a), " AND ", std::move(b)); }
    friend Condition operator||(Condition a, Condition b) { return combine(std::move(a), " OR ", std::move(b)); }

private:
    friend class Column;
    static Condition combine(Condition a, const char* op, Condition b);
    std::string sql_;
    std::vector<Value> params_;
    std::vector<std::string> columns_;
};

template <class V>
Condition Column::operator==(const V& v) const {
    return compare("=", toValue(v));
}
template <class V>
Condition Column::operator!=(const V& v) const {
    return compare("<>", toValue(v));
}
template <class V>
Condition Column::operator>(const V& v) const {
    return compare(">", toValue(v));
}
template <class V>
Condition Column::operator>=(const V& v) const {
    return compare(">=", toValue(v));
}
template <class V>
Condition Column::operator<(const V& v) const {
    return compare("<", toValue(v));
}
template <class V>
Condition Column::operator<=(const V& v) const {
    return compare("<=", toValue(v));
}

// Quotes an identifier for SQL ("name" with inner quotes doubled). Names come from bindings only.
std::string quoteIdentifier(const std::string& name);

} // namespace orm

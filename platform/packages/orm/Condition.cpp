// Builds the SQL text of conditions from column names and operators; values stay parameters.
#include "packages/orm/Condition.h"

namespace orm {

// Composes SQL fragments together with the values for their placeholders and the column names they
// mention. Column methods make single tests and combine() joins two of them, so the three parts
// must grow in step.
std::string quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Comparing with a NULL value matches no row in SQL, whatever the operator; isNull() and
// isNotNull() are the tests for that.
Condition Column::compare(const char* op, Value v) const {
    Condition c;
    c.sql_ = quoteIdentifier(name_) + " " + op + " ?";
    c.params_.push_back(std::move(v));
    c.columns_.push_back(name_);
    return c;
}

Condition Column::in(std::vector<Value> values) const {
    if (values.empty()) {
        Condition c = Condition::never();
        // The name is still recorded, so an unknown column can be noticed even when the list is
        // empty.
        c.columns_.push_back(name_);
        return c;
    }
    Condition c;
    c.sql_ = quoteIdentifier(name_) + " IN (";
    // Three values give IN (?,?,?), one placeholder per value in list order.
    for (size_t i = 0; i < values.size(); ++i)
        c.sql_ += i ? ",?" : "?";
    c.sql_ += ")";
    c.params_ = std::move(values);
    c.columns_.push_back(name_);
    return c;
}

Condition Column::isNull() const {
    Condition c;
    c.sql_ = quoteIdentifier(name_) + " IS NULL";
    c.columns_.push_back(name_);
    return c;
}

Condition Column::isNotNull() const {
    Condition c;
    c.sql_ = quoteIdentifier(name_) + " IS NOT NULL";
    c.columns_.push_back(name_);
    return c;
}

Condition Condition::never() {
    Condition c;
    c.sql_ = "0";
    return c;
}

Condition Condition::combine(Condition a, const char* op, Condition b) {
    Condition c;
    // Parentheses keep the grouping of the C++ expression, since AND binds tighter than OR in SQL.
    // The left side's values go first, matching placeholders read left to right.
    c.sql_ = "(" + a.sql_ + ")" + op + "(" + b.sql_ + ")";
    c.params_ = std::move(a.params_);
    for (auto& p : b.params_)
        c.params_.push_back(std::move(p));
    c.columns_ = std::move(a.columns_);
    for (auto& n : b.columns_)
        c.columns_.push_back(std::move(n));
    return c;
}

} // namespace orm

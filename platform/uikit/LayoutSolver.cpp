// The simplex tableau behind the constraint solver. Every row is "basic symbol = constant + sum(coefficient *
// parametric symbol)"; the objective row sums the weighted error symbols of non-required constraints and is kept
// minimal after every change. Coefficients closer to 0 than kEpsilon count as 0.
#include "uikit/LayoutSolver.h"

#include <algorithm>
#include <cmath>

namespace {
// Each added constraint becomes a row in which basic symbols are already replaced by their own
// rows; the row is solved for one symbol, substituted into the tableau, and the objective is
// minimised again. A Tag kept per constraint id names its marker symbol, which is how
// removeConstraint finds the constraint inside rows that many pivots have mixed. A symbol is
// either the key of a row or a term inside rows, not both, so a pivot takes the row out, solves
// it, substitutes it everywhere and stores it last. Cells stay sorted by symbol id because lookups
// bisect them.
constexpr double kEpsilon = 1e-8;
constexpr double kObjectiveEpsilon = 1e-6;
bool nearZero(double v) {
    return std::fabs(v) < kEpsilon;
}
} // namespace

// ---- Row ----------------------------------------------------------------------------------------------------------

namespace {
// Gives the first cell whose id is not below the one asked for. That may be the end or another
// symbol, so callers that can't be sure the symbol is there compare ids before using it.
template <class V>
auto findCell(V& cells, std::uint64_t id) {
    return std::lower_bound(cells.begin(), cells.end(), id,
                            [](const auto& c, std::uint64_t x) { return c.symbol.id < x; });
}
} // namespace

void LayoutSolver::Row::insert(const Symbol& s, double c) {
    auto it = findCell(cells, s.id);
    if (it != cells.end() && it->symbol.id == s.id) {
        it->coefficient += c;
        // Dropping a cancelled term keeps "has a cell" equal to "has a non-zero coefficient";
        // chooseSubject and the tests for empty or all-dummy rows read the cells that way.
        if (nearZero(it->coefficient))
            cells.erase(it);
    } else if (!nearZero(c)) {
        cells.insert(it, Cell{s, c});
    }
}

// Adds c times the other row by walking both sorted lists together. With c = 0.5, {1: 2, 3: 1}
// plus {1: -4, 2: 6} gives {2: 3, 3: 1}: symbol 1 cancels to 0 and is dropped.
void LayoutSolver::Row::insert(const Row& other, double c) {
    constant += other.constant * c;
    std::vector<Cell> merged;
    merged.reserve(cells.size() + other.cells.size());
    auto a = cells.begin(), ae = cells.end();
    auto b = other.cells.begin(), be = other.cells.end();
    while (a != ae || b != be) {
        if (b == be || (a != ae && a->symbol.id < b->symbol.id)) {
            merged.push_back(*a++);
        } else if (a == ae || b->symbol.id < a->symbol.id) {
            double v = b->coefficient * c;
            if (!nearZero(v))
                merged.push_back(Cell{b->symbol, v});
            ++b;
        } else {
            double v = a->coefficient + b->coefficient * c;
            if (!nearZero(v))
                merged.push_back(Cell{a->symbol, v});
            ++a;
            ++b;
        }
    }
    cells = std::move(merged);
}

void LayoutSolver::Row::remove(const Symbol& s) {
    auto it = findCell(cells, s.id);
    if (it != cells.end() && it->symbol.id == s.id)
        cells.erase(it);
}

void LayoutSolver::Row::reverseSign() {
    constant = -constant;
    for (auto& c : cells)
        c.coefficient = -c.coefficient;
}

// Reads the row as 0 = constant + terms and rewrites it as s = the rest. 0 = 10 - 2x + y has k =
// 0.5 and becomes x = 5 + 0.5y. The symbol must have a cell here, as its coefficient is read
// unchecked.
void LayoutSolver::Row::solveFor(const Symbol& s) {
    auto it = findCell(cells, s.id);
    double k = -1.0 / it->coefficient;
    cells.erase(it);
    constant *= k;
    for (auto& c : cells)
        c.coefficient *= k;
}

// Swaps a basic symbol with one of its row's terms. For lhs = 6 - 2r, inserting lhs with -1 gives
// 0 = 6 - 2r - lhs, which solves to r = 3 - 0.5 lhs.
void LayoutSolver::Row::solveFor(const Symbol& lhs, const Symbol& rhs) {
    insert(lhs, -1.0);
    solveFor(rhs);
}

double LayoutSolver::Row::coefficientFor(const Symbol& s) const {
    auto it = findCell(cells, s.id);
    return it != cells.end() && it->symbol.id == s.id ? it->coefficient : 0.0;
}

// The term is taken out before its replacement is merged in: 4 + 2s with s = 3 - t becomes 10 -
// 2t.
void LayoutSolver::Row::substitute(const Symbol& s, const Row& row) {
    auto it = findCell(cells, s.id);
    if (it == cells.end() || it->symbol.id != s.id)
        return;
    double c = it->coefficient;
    cells.erase(it);
    insert(row, c);
}

// ---- Solver -------------------------------------------------------------------------------------------------------

double LayoutSolver::strengthFor(double priority) {
    // Priorities 1-999 map to weights that grow by e every 40 points, so a higher priority wins over any
    // realistic error of a lower one, as the platform's priorities behave.
    return std::exp(std::clamp(priority, 1.0, 999.0) / 40.0);
}

LayoutSolver::Variable LayoutSolver::newVariable() {
    return nextVariable_++;
}

// A variable gets its symbol at first mention and keeps it, so later constraints on it meet in the
// same column.
LayoutSolver::Symbol LayoutSolver::symbolFor(Variable v) {
    auto it = varSymbols_.find(v);
    if (it != varSymbols_.end())
        return it->second;
    Symbol s = makeSymbol(Kind::external);
    varSymbols_[v] = s;
    return s;
}

// Builds 0 = e plus the helper symbols the relation needs and records them in the tag. New error
// symbols also enter the objective here, before the row itself joins the tableau.
LayoutSolver::Row LayoutSolver::createRow(const Expression& e, Relation r, double strength, Tag& tag) {
    Row row;
    row.constant = e.constant;
    for (const auto& t : e.terms) {
        if (nearZero(t.coefficient))
            continue;
        Symbol s = symbolFor(t.variable);
        // A variable that is already basic is replaced by its row, so that the new row holds
        // parametric symbols only.
        auto it = rows_.find(s);
        if (it != rows_.end())
            row.insert(it->second, t.coefficient);
        else
            row.insert(s, t.coefficient);
    }
    // Strength 0 stands for required. It can't clash with a weight, since strengthFor never
    // returns less than exp(1/40), just above 1.
    const bool required = strength <= 0;
    if (r != Relation::equal) {
        // Slack is never negative, so e <= 0 becomes e + slack = 0 and e >= 0 becomes e - slack =
        // 0. The error symbol gets the opposite sign and takes up whatever the slack can't.
        double c = r == Relation::lessOrEqual ? 1.0 : -1.0;
        Symbol slack = makeSymbol(Kind::slack);
        tag.marker = slack;
        row.insert(slack, c);
        if (!required) {
            Symbol err = makeSymbol(Kind::error);
            tag.other = err;
            row.insert(err, -c);
            objective_.insert(err, strength);
        }
    } else if (!required) {
        // The equality becomes e = plus - minus with both at least 0: missing it by 3 gives plus =
        // 3, by -3 gives minus = 3, and either costs 3 times the strength.
        Symbol plus = makeSymbol(Kind::error), minus = makeSymbol(Kind::error);
        tag.marker = plus;
        tag.other = minus;
        row.insert(plus, -1.0);
        row.insert(minus, 1.0);
        objective_.insert(plus, strength);
        objective_.insert(minus, strength);
    } else {
        // A required equality has no slack or error, so the dummy serves purely as the marker that
        // removal looks for.
        Symbol dummy = makeSymbol(Kind::dummy);
        tag.marker = dummy;
        row.insert(dummy, 1.0);
    }
    // The row equals 0, so negating it changes nothing, and both chooseSubject and the artificial
    // search rely on a constant of at least 0.
    if (row.constant < 0)
        row.reverseSign();
    return row;
}

// External symbols come first because they may take any sign. A slack or error needs a negative
// coefficient: 0 = 4 - s gives s = 4, but 0 = 4 + s would give s = -4. An invalid result sends
// addConstraint on to its other ways in.
LayoutSolver::Symbol LayoutSolver::chooseSubject(const Row& row, const Tag& tag) const {
    for (const auto& [s, v] : row.cells)
        if (s.kind == Kind::external)
            return s;
    if (tag.marker.kind == Kind::slack || tag.marker.kind == Kind::error)
        if (row.coefficientFor(tag.marker) < 0)
            return tag.marker;
    if (tag.other.kind == Kind::slack || tag.other.kind == Kind::error)
        if (row.coefficientFor(tag.other) < 0)
            return tag.other;
    return Symbol{};
}

LayoutSolver::ConstraintId LayoutSolver::addConstraint(const Expression& e, Relation r, double priority) {
    Tag tag;
    const double strength = priority >= kRequired ? 0 : strengthFor(priority);
    tag.strength = strength;
    // Only a required constraint can be refused, and a required one adds nothing to the objective.
    Row row = createRow(e, r, strength, tag);
    Symbol subject = chooseSubject(row, tag);
    if (!subject.valid()) {
        // Dummies are held at 0, so a row made of them alone is true only if its constant is 0.
        // After a required x = 5, a required x = 7 leaves a constant of 2 and is refused, while a
        // second x = 5 leaves 0 and is kept.
        bool allDummies = true;
        for (const auto& [s, v] : row.cells)
            allDummies = allDummies && s.kind == Kind::dummy;
        if (allDummies) {
            if (!nearZero(row.constant))
                return 0;         // a required constraint that contradicts the others
            subject = tag.marker; // redundant: keep it as a row so that it can be removed later
        }
    }
    if (!subject.valid()) {
        // The artificial search pivots the whole tableau; a refused constraint must leave no trace, so keep a copy.
        auto savedRows = rows_;
        Row savedObjective = objective_;
        if (!addWithArtificialVariable(row)) {
            // Variables first mentioned by the refused constraint keep their symbols, but no row
            // mentions those, so value() gives 0 for them.
            rows_ = std::move(savedRows);
            objective_ = std::move(savedObjective);
            return 0;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        rows_[subject] = std::move(row);
    }
    ConstraintId id = ++nextConstraint_;
    constraints_[id] = tag;
    optimize(objective_);
    return id;
}

// Makes the row basic under a temporary symbol and drives that symbol towards 0. Reaching 0 means
// the constraint fits with the rest; anything above means it doesn't, and the caller restores the
// tableau.
bool LayoutSolver::addWithArtificialVariable(const Row& row) {
    Symbol art = makeSymbol(Kind::slack);
    rows_[art] = row;
    Row artificial = row;
    // Lets substitute() update this local row during the pivots; otherwise optimize() would go on
    // reading stale coefficients.
    artificial_ = &artificial;
    optimize(artificial);
    artificial_ = nullptr;
    bool success = nearZero(artificial.constant);
    auto it = rows_.find(art);
    // Still basic, so it must be pivoted out before its symbol can be dropped. A row without terms
    // has nothing to pivot on and simply goes.
    if (it != rows_.end()) {
        Row r = std::move(it->second);
        rows_.erase(it);
        if (r.cells.empty())
            return success;
        Symbol entering = anyPivotableSymbol(r);
        if (!entering.valid())
            return false;
        r.solveFor(art, entering);
        substitute(entering, r);
        rows_[entering] = std::move(r);
    }
    // The temporary symbol is now at most a term with value 0, so striking it out changes no
    // solution.
    for (auto& [s, r] : rows_)
        r.remove(art);
    objective_.remove(art);
    return success;
}

void LayoutSolver::substitute(const Symbol& s, const Row& row) {
    for (auto& [k, r] : rows_)
        r.substitute(s, row);
    objective_.substitute(s, row);
    if (artificial_)
        artificial_->substitute(s, row);
}

LayoutSolver::Symbol LayoutSolver::enteringSymbol(const Row& objective, const std::vector<Symbol>& skip) const {
    // The lowest-id candidate keeps pivoting deterministic (Bland's rule, which also prevents cycling). Weights
    // reach 1e10, so substitution leaves rounding noise of about 1e-8 in the objective: only clearly negative
    // coefficients count.
    Symbol best;
    for (const auto& [s, v] : objective.cells) {
        // A dummy must not enter the basis: it could then leave 0, and the required equality it
        // marks would no longer hold.
        if (s.kind == Kind::dummy || v >= -kObjectiveEpsilon || (best.valid() && s.id >= best.id))
            continue;
        if (std::find(skip.begin(), skip.end(), s) != skip.end())
            continue;
        best = s;
    }
    return best;
}

LayoutSolver::Symbol LayoutSolver::anyPivotableSymbol(const Row& row) const {
    for (const auto& [s, v] : row.cells)
        if (s.kind == Kind::slack || s.kind == Kind::error)
            return s;
    return Symbol{};
}

// As the entering symbol grows from 0, rows with a negative coefficient shrink, and the first to
// reach 0 must leave. For a = 6 - 2e and b = 4 - e the ratios are 3 and 4, so a leaves; taking b
// would put a at -2. External rows are skipped because they may go negative.
bool LayoutSolver::leavingRow(const Symbol& entering, Symbol* leaving) const {
    double best = HUGE_VAL;
    bool found = false;
    for (const auto& [s, r] : rows_) {
        if (s.kind == Kind::external)
            continue;
        double c = r.coefficientFor(entering);
        if (c < 0) {
            double ratio = -r.constant / c;
            // Ties go to the lower id, so the choice doesn't depend on the hash map's iteration
            // order.
            if (ratio < best || (ratio == best && s.id < leaving->id)) {
                best = ratio;
                *leaving = s;
                found = true;
            }
        }
    }
    return found;
}

// The row passed in must be objective_ or the one artificial_ points to, since those are the
// objectives substitute() keeps current.
void LayoutSolver::optimize(Row& objective) {
    // Symbols that no row bounds: left alone rather than ending the search (they can only be rounding noise,
    // since every weighted error is bounded below by 0).
    std::vector<Symbol> unbounded;
    for (;;) {
        Symbol entering = enteringSymbol(objective, unbounded);
        if (!entering.valid())
            return;
        Symbol leaving;
        if (!leavingRow(entering, &leaving)) {
            unbounded.push_back(entering);
            continue;
        }
        Row row = std::move(rows_[leaving]);
        rows_.erase(leaving);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        rows_[entering] = std::move(row);
    }
}

// Picks the row to pivot on when the marker is a term. Negative coefficients come first, by the
// usual smallest ratio. Failing those, the smallest positive ratio: for a = 6 + 2m and b = 4 + m
// it takes a, so m = -3 and b stays at 1. The marker may go negative because its row is then
// thrown away. External rows are the last resort.
bool LayoutSolver::markerLeavingRow(const Symbol& marker, Symbol* leaving) const {
    double r1 = HUGE_VAL, r2 = HUGE_VAL;
    Symbol first, second, third;
    for (const auto& [s, r] : rows_) {
        double c = r.coefficientFor(marker);
        if (c == 0)
            continue;
        if (s.kind == Kind::external) {
            third = s;
        } else if (c < 0) {
            double ratio = -r.constant / c;
            if (ratio < r1) {
                r1 = ratio;
                first = s;
            }
        } else {
            double ratio = r.constant / c;
            if (ratio < r2) {
                r2 = ratio;
                second = s;
            }
        }
    }
    *leaving = first.valid() ? first : second.valid() ? second : third;
    return leaving->valid();
}

// Takes the error symbol's weight back out of the objective. If the symbol is basic, the objective
// holds its row's terms instead, so the row is subtracted.
void LayoutSolver::removeMarkerEffects(const Symbol& marker, double strength) {
    auto it = rows_.find(marker);
    if (it != rows_.end())
        objective_.insert(it->second, -strength);
    else
        objective_.insert(marker, -strength);
}

bool LayoutSolver::removeConstraint(ConstraintId id) {
    auto it = constraints_.find(id);
    if (it == constraints_.end())
        return false;
    Tag tag = it->second;
    constraints_.erase(it);
    // This comes before any row is dropped, because removeMarkerEffects needs the error symbols'
    // rows as they stand.
    if (tag.marker.kind == Kind::error)
        removeMarkerEffects(tag.marker, tag.strength);
    if (tag.other.kind == Kind::error)
        removeMarkerEffects(tag.other, tag.strength);
    auto rowIt = rows_.find(tag.marker);
    if (rowIt != rows_.end()) {
        rows_.erase(rowIt);
    } else {
        Symbol leaving;
        if (markerLeavingRow(tag.marker, &leaving)) {
            Row row = std::move(rows_[leaving]);
            rows_.erase(leaving);
            // The marker's new row is substituted but not stored; leaving it out is what lifts the
            // constraint.
            row.solveFor(leaving, tag.marker);
            substitute(tag.marker, row);
        }
    }
    // With this constraint's cost and limit gone, weaker constraints may now be met more closely.
    optimize(objective_);
    return true;
}

double LayoutSolver::value(Variable v) const {
    auto it = varSymbols_.find(v);
    if (it == varSymbols_.end())
        return 0;
    // Parametric symbols are 0 in the current solution, so a basic symbol's value is its row's
    // constant and any other variable is 0.
    auto r = rows_.find(it->second);
    return r == rows_.end() ? 0 : r->second.constant;
}

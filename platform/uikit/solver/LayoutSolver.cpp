// The simplex tableau behind the constraint solver. Every row is "basic symbol = constant + sum(coefficient *
// parametric symbol)"; the objective row sums the weighted error symbols of non-required constraints and is kept
// minimal after every change. Rows live in slots; each symbol keeps the slots of the rows that hold it (the column
// index), so a substitution or a ratio test visits only those rows. Coefficients closer to 0 than kEpsilon count as 0.
#include "uikit/solver/LayoutSolver.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEpsilon = 1e-8;
constexpr double kObjectiveEpsilon = 1e-6;
bool nearZero(double v) {
    return std::fabs(v) < kEpsilon;
}

template <class V>
auto findCell(V& cells, std::uint32_t id) {
    return std::lower_bound(cells.begin(), cells.end(), id,
                            [](const auto& c, std::uint32_t x) { return c.symbol < x; });
}
} // namespace

// ---- Symbols and rows -----------------------------------------------------------------------------------------------

LayoutSolver::SymbolId LayoutSolver::makeSymbol(Kind k) {
    SymbolId s;
    if (!freeSymbols_.empty()) {
        s = freeSymbols_.back();
        freeSymbols_.pop_back();
    } else {
        s = SymbolId(symbols_.size());
        symbols_.emplace_back();
        symbols_.back().column.reserve(4); // a symbol sits in a few rows: one allocation where growing takes three
    }
    SymbolInfo& info = symbols_[s];
    info.kind = k;
    info.slot = kNoSlot;
    info.column.clear();
    info.candidate = false;
    return s;
}

void LayoutSolver::releaseIfUnused(SymbolId s) {
    // A symbol can be reused once no row, no column and the objective mention it; one that lingers as a parametric
    // cell (the second error of a removed equality, say) stays until the solver goes away.
    if (s == 0)
        return;
    SymbolInfo& info = symbols_[s];
    if (info.kind == Kind::invalid || info.kind == Kind::external || info.slot != kNoSlot || !info.column.empty() ||
        coefficientIn(objective_, s) != 0)
        return;
    dropCandidate(s);
    info.kind = Kind::invalid;
    freeSymbols_.push_back(s);
}

void LayoutSolver::noteObjectiveCell(SymbolId s, double coefficient) {
    SymbolInfo& info = symbols_[s];
    if (coefficient < -kObjectiveEpsilon && !info.candidate && info.kind != Kind::dummy) {
        info.candidate = true;
        candidates_.push_back(s);
    }
}

void LayoutSolver::dropCandidate(SymbolId s) {
    if (!symbols_[s].candidate)
        return;
    symbols_[s].candidate = false;
    candidates_.erase(std::find(candidates_.begin(), candidates_.end(), s));
}

LayoutSolver::SymbolId LayoutSolver::symbolFor(Variable v) {
    if (v >= varSymbols_.size())
        varSymbols_.resize(std::size_t(v) + 1, 0);
    if (varSymbols_[v] == 0)
        varSymbols_[v] = makeSymbol(Kind::external);
    return varSymbols_[v];
}

double LayoutSolver::coefficientIn(const Row& row, SymbolId s) {
    auto it = findCell(row.cells, s);
    return it != row.cells.end() && it->symbol == s ? it->coefficient : 0.0;
}

void LayoutSolver::eraseFromColumn(SymbolId s, SlotIndex slot) {
    auto& column = symbols_[s].column;
    auto it = std::find(column.begin(), column.end(), slot);
    if (it == column.end())
        return;
    *it = column.back();
    column.pop_back();
}

void LayoutSolver::insertCell(Row& row, SlotIndex slot, SymbolId s, double c) {
    auto it = findCell(row.cells, s);
    if (it != row.cells.end() && it->symbol == s) {
        it->coefficient += c;
        if (nearZero(it->coefficient)) {
            row.cells.erase(it);
            if (slot != kNoSlot)
                eraseFromColumn(s, slot);
        } else if (&row == &objective_) {
            noteObjectiveCell(s, it->coefficient);
        }
    } else if (!nearZero(c)) {
        row.cells.insert(it, Cell{s, kindOf(s), c});
        if (slot != kNoSlot)
            symbols_[s].column.push_back(slot);
        if (&row == &objective_)
            noteObjectiveCell(s, c);
    }
}

void LayoutSolver::addRow(Row& row, SlotIndex slot, const Row& other, double c) {
    // row += other * c, merged into the reused buffer and copied back: the row keeps its storage, which then only
    // grows, and the buffer keeps the largest size seen, so a merge allocates nothing once rows have their sizes.
    row.constant += other.constant * c;
    scratch_.clear();
    scratch_.reserve(row.cells.size() + other.cells.size());
    const bool objective = &row == &objective_;
    auto a = row.cells.begin(), ae = row.cells.end();
    auto b = other.cells.begin(), be = other.cells.end();
    while (a != ae || b != be) {
        if (b == be || (a != ae && a->symbol < b->symbol)) {
            scratch_.push_back(*a++);
        } else if (a == ae || b->symbol < a->symbol) {
            double v = b->coefficient * c;
            if (!nearZero(v)) {
                scratch_.push_back(Cell{b->symbol, b->kind, v});
                if (slot != kNoSlot)
                    symbols_[b->symbol].column.push_back(slot);
                if (objective)
                    noteObjectiveCell(b->symbol, v);
            }
            ++b;
        } else {
            double v = a->coefficient + b->coefficient * c;
            if (!nearZero(v)) {
                scratch_.push_back(Cell{a->symbol, a->kind, v});
                if (objective)
                    noteObjectiveCell(a->symbol, v);
            } else if (slot != kNoSlot) {
                eraseFromColumn(a->symbol, slot);
            }
            ++a;
            ++b;
        }
    }
    row.cells.assign(scratch_.begin(), scratch_.end());
}

void LayoutSolver::solveFor(Row& row, SymbolId s) {
    // 0 = constant + k*s + rest  ->  s = -(constant + rest) / k. The caller keeps s's column.
    auto it = findCell(row.cells, s);
    double k = -1.0 / it->coefficient;
    row.cells.erase(it);
    row.constant *= k;
    for (auto& c : row.cells)
        c.coefficient *= k;
}

LayoutSolver::SlotIndex LayoutSolver::installRow(SymbolId basic, Row&& row) {
    SlotIndex slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = SlotIndex(slots_.size());
        slots_.emplace_back();
    }
    for (const Cell& c : row.cells)
        symbols_[c.symbol].column.push_back(slot);
    slots_[slot].basic = basic;
    slots_[slot].row = std::move(row);
    symbols_[basic].slot = slot;
    return slot;
}

LayoutSolver::Row LayoutSolver::takeRow(SymbolId basic) {
    SlotIndex slot = symbols_[basic].slot;
    Row row = std::move(slots_[slot].row);
    for (const Cell& c : row.cells)
        eraseFromColumn(c.symbol, slot);
    slots_[slot] = Slot{};
    freeSlots_.push_back(slot);
    symbols_[basic].slot = kNoSlot;
    return row;
}

// ---- Adding -------------------------------------------------------------------------------------------------------

double LayoutSolver::strengthFor(double priority) {
    // Priorities 1-999 map to weights that grow by e every 40 points, so a higher priority wins over any
    // realistic error of a lower one, as the platform's priorities behave.
    return std::exp(std::clamp(priority, 1.0, 999.0) / 40.0);
}

LayoutSolver::Variable LayoutSolver::newVariable() {
    varSymbols_.push_back(0);
    return nextVariable_++;
}

LayoutSolver::Row LayoutSolver::createRow(const Expression& e, Relation r, double strength, Tag& tag) {
    Row row;
    row.cells.reserve(e.terms.size() + 3); // the terms, the marker and an error or two: one allocation
    row.constant = e.constant;
    tag.constant = e.constant;
    for (const auto& t : e.terms) {
        if (nearZero(t.coefficient))
            continue;
        SymbolId s = symbolFor(t.variable);
        if (isBasic(s))
            addRow(row, kNoSlot, rowOf(s), t.coefficient);
        else
            insertCell(row, kNoSlot, s, t.coefficient);
    }
    const bool required = strength <= 0;
    if (r != Relation::equal) {
        double c = r == Relation::lessOrEqual ? 1.0 : -1.0;
        SymbolId slack = makeSymbol(Kind::slack);
        tag.marker = slack;
        tag.markerCoefficient = c;
        insertCell(row, kNoSlot, slack, c);
        if (!required) {
            SymbolId err = makeSymbol(Kind::error);
            tag.other = err;
            insertCell(row, kNoSlot, err, -c);
            insertCell(objective_, kNoSlot, err, strength);
        }
    } else if (!required) {
        SymbolId plus = makeSymbol(Kind::error), minus = makeSymbol(Kind::error);
        tag.marker = plus;
        tag.other = minus;
        tag.markerCoefficient = -1.0;
        insertCell(row, kNoSlot, plus, -1.0);
        insertCell(row, kNoSlot, minus, 1.0);
        insertCell(objective_, kNoSlot, plus, strength);
        insertCell(objective_, kNoSlot, minus, strength);
    } else {
        SymbolId dummy = makeSymbol(Kind::dummy);
        tag.marker = dummy;
        tag.markerCoefficient = 1.0;
        insertCell(row, kNoSlot, dummy, 1.0);
    }
    if (row.constant < 0) {
        row.constant = -row.constant;
        for (auto& c : row.cells)
            c.coefficient = -c.coefficient;
    }
    return row;
}

LayoutSolver::SymbolId LayoutSolver::chooseSubject(const Row& row, const Tag& tag) const {
    // Of the row's variables, the one fewest rows hold (the lowest id among equals), since the new row is
    // substituted into each of them: a chain such as "each view as wide as the next" then costs one row per link
    // instead of rewriting every row of the chain at each link.
    SymbolId best = 0;
    std::size_t bestHolders = 0;
    for (const Cell& c : row.cells)
        if (c.kind == Kind::external) {
            const std::size_t holders = symbols_[c.symbol].column.size();
            if (!best || holders < bestHolders) {
                best = c.symbol;
                bestHolders = holders;
                if (holders == 0)
                    break;
            }
        }
    if (best)
        return best;
    for (SymbolId s : {tag.marker, tag.other})
        if (s && (kindOf(s) == Kind::slack || kindOf(s) == Kind::error) && coefficientIn(row, s) < 0)
            return s;
    return 0;
}

LayoutSolver::ConstraintId LayoutSolver::addConstraint(const Expression& e, Relation r, double priority) {
    Tag tag;
    const double strength = priority >= kRequired ? 0 : strengthFor(priority);
    tag.strength = strength;
    // Only a required constraint can be refused, and a required one adds nothing to the objective.
    Row row = createRow(e, r, strength, tag);
    auto refuse = [&] {
        releaseIfUnused(tag.marker);
        releaseIfUnused(tag.other);
        infeasible_.clear();
        return ConstraintId(0);
    };
    SymbolId subject = chooseSubject(row, tag);
    if (!subject) {
        bool allDummies =
            std::all_of(row.cells.begin(), row.cells.end(), [](const Cell& c) { return c.kind == Kind::dummy; });
        if (allDummies) {
            if (!nearZero(row.constant))
                return refuse();  // a required constraint that contradicts the others
            subject = tag.marker; // redundant: keep it as a row so that it can be removed later
        }
    }
    if (!subject) {
        if (!addWithArtificialVariable(std::move(row))) {
            // The search pivoted the tableau but left the old system: only its optimum needs restoring.
            optimize(objective_);
            return refuse();
        }
    } else {
        solveFor(row, subject);
        substitute(subject, row);
        installRow(subject, std::move(row));
    }
    ConstraintId id = ++nextConstraint_;
    constraints_[id] = tag;
    optimize(objective_);
    infeasible_.clear();
    return id;
}

bool LayoutSolver::addWithArtificialVariable(Row&& row) {
    // Minimise an artificial variable standing for the row. Had it to stay above 0, the row is unsatisfiable; it is
    // then still basic (leaving the basis would have brought it to 0), so dropping its row leaves the tableau an
    // equivalent form of the system without the new constraint, with no copy needed.
    SymbolId art = makeSymbol(Kind::slack);
    Row artificial = row;
    installRow(art, std::move(row));
    artificial_ = &artificial;
    optimize(artificial);
    artificial_ = nullptr;
    const bool success = nearZero(artificial.constant);
    if (isBasic(art)) {
        Row r = takeRow(art);
        if (!success || r.cells.empty()) {
            releaseIfUnused(art);
            return success;
        }
        SymbolId entering = anyPivotableSymbol(r);
        if (!entering) {
            releaseIfUnused(art);
            return false;
        }
        insertCell(r, kNoSlot, art, -1.0);
        solveFor(r, entering);
        substitute(entering, r);
        installRow(entering, std::move(r));
    }
    // The artificial variable is parametric now, at 0: remove it from every row.
    for (SlotIndex slot : symbols_[art].column) {
        auto& cells = slots_[slot].row.cells;
        cells.erase(findCell(cells, art));
    }
    symbols_[art].column.clear();
    auto it = findCell(objective_.cells, art);
    if (it != objective_.cells.end() && it->symbol == art)
        objective_.cells.erase(it);
    releaseIfUnused(art);
    return success;
}

// ---- Pivoting -----------------------------------------------------------------------------------------------------

void LayoutSolver::substitute(SymbolId s, const Row& row) {
    // Only the rows in s's column hold it; afterwards none does.
    holders_.clear();
    holders_.swap(symbols_[s].column);
    for (SlotIndex slot : holders_) {
        Row& r = slots_[slot].row;
        auto it = findCell(r.cells, s);
        if (it == r.cells.end() || it->symbol != s)
            continue; // the row being pivoted, which gave s up already
        double c = it->coefficient;
        r.cells.erase(it);
        addRow(r, slot, row, c);
        SymbolId basic = slots_[slot].basic;
        if (kindOf(basic) != Kind::external && r.constant < -kEpsilon)
            infeasible_.push_back(basic);
    }
    holders_.clear();
    for (Row* r : {&objective_, artificial_}) {
        if (!r)
            continue;
        auto it = findCell(r->cells, s);
        if (it == r->cells.end() || it->symbol != s)
            continue;
        double c = it->coefficient;
        r->cells.erase(it);
        addRow(*r, kNoSlot, row, c);
    }
}

void LayoutSolver::pivot(SymbolId leaving, SymbolId entering) {
    // The leaving symbol's row becomes the entering symbol's, in the same slot, and is substituted everywhere else.
    SlotIndex slot = symbols_[leaving].slot;
    Row& row = slots_[slot].row;
    insertCell(row, slot, leaving, -1.0);
    solveFor(row, entering);
    symbols_[leaving].slot = kNoSlot;
    symbols_[entering].slot = slot;
    slots_[slot].basic = entering;
    substitute(entering, row);
}

LayoutSolver::SymbolId LayoutSolver::enteringSymbol(const Row& objective, const std::vector<SymbolId>& skip) {
    // The lowest-id candidate keeps pivoting deterministic (Bland's rule, which also prevents cycling). Weights
    // reach 1e10, so substitution leaves rounding noise of about 1e-8 in the objective: only clearly negative
    // coefficients count. The main objective's candidates are listed as they appear; a listed symbol that is no
    // longer negative leaves the list. Any other objective (the artificial one) is scanned: its cells are sorted by
    // id, so the first candidate is the one.
    auto skipped = [&](SymbolId s) { return std::find(skip.begin(), skip.end(), s) != skip.end(); };
    if (&objective == &objective_) {
        SymbolId best = 0;
        for (std::size_t i = 0; i < candidates_.size();) {
            const SymbolId s = candidates_[i];
            if (coefficientIn(objective_, s) >= -kObjectiveEpsilon) {
                symbols_[s].candidate = false;
                candidates_[i] = candidates_.back();
                candidates_.pop_back();
                continue;
            }
            if ((!best || s < best) && !skipped(s))
                best = s;
            ++i;
        }
        return best;
    }
    for (const Cell& c : objective.cells) {
        if (c.kind == Kind::dummy || c.coefficient >= -kObjectiveEpsilon || skipped(c.symbol))
            continue;
        return c.symbol;
    }
    return 0;
}

LayoutSolver::SymbolId LayoutSolver::dualEnteringSymbol(const Row& row, const Tag& changed) const {
    // The smallest ratio of objective weight to coefficient. Equal weights make ties common (two labels that resist
    // compression alike): the changed constraint's own errors win a tie, then the newest symbol, so the constraint
    // that moved gives way, as it would had it been removed and added again.
    SymbolId entering = 0;
    double best = HUGE_VAL;
    bool bestPreferred = false;
    for (const Cell& c : row.cells) {
        if (c.coefficient <= 0 || c.kind == Kind::dummy)
            continue;
        double ratio = coefficientIn(objective_, c.symbol) / c.coefficient;
        bool preferred = c.symbol == changed.marker || c.symbol == changed.other;
        bool tie = entering && std::fabs(ratio - best) <= kObjectiveEpsilon * std::max(1.0, std::fabs(best));
        if (tie ? (preferred && !bestPreferred) || (preferred == bestPreferred && c.symbol > entering) : ratio < best) {
            best = ratio;
            entering = c.symbol;
            bestPreferred = preferred;
        }
    }
    return entering;
}

LayoutSolver::SymbolId LayoutSolver::anyPivotableSymbol(const Row& row) const {
    for (const Cell& c : row.cells)
        if (c.kind == Kind::slack || c.kind == Kind::error)
            return c.symbol;
    return 0;
}

LayoutSolver::SymbolId LayoutSolver::leavingSymbol(SymbolId entering) const {
    double best = HUGE_VAL;
    SymbolId leaving = 0;
    for (SlotIndex slot : symbols_[entering].column) {
        const Slot& candidate = slots_[slot];
        if (kindOf(candidate.basic) == Kind::external)
            continue;
        double c = coefficientIn(candidate.row, entering);
        if (c < 0) {
            double ratio = -candidate.row.constant / c;
            if (ratio < best || (ratio == best && candidate.basic < leaving)) {
                best = ratio;
                leaving = candidate.basic;
            }
        }
    }
    return leaving;
}

void LayoutSolver::optimize(Row& objective) {
    // Symbols that no row bounds: left alone rather than ending the search (they can only be rounding noise,
    // since every weighted error is bounded below by 0).
    std::vector<SymbolId> unbounded;
    for (;;) {
        SymbolId entering = enteringSymbol(objective, unbounded);
        if (!entering)
            return;
        SymbolId leaving = leavingSymbol(entering);
        if (!leaving) {
            unbounded.push_back(entering);
            continue;
        }
        pivot(leaving, entering);
    }
}

bool LayoutSolver::dualOptimize(const Tag& changed) {
    // The objective is optimal but some restricted rows went below 0: pivot each back into range, keeping the
    // objective optimal. False when a row cannot be brought back (the required constraints conflict).
    while (!infeasible_.empty()) {
        SymbolId leaving = infeasible_.back();
        infeasible_.pop_back();
        if (!isBasic(leaving))
            continue;
        const Row& row = rowOf(leaving);
        if (row.constant >= -kEpsilon)
            continue;
        SymbolId entering = dualEnteringSymbol(row, changed);
        if (!entering) {
            infeasible_.clear();
            return false;
        }
        pivot(leaving, entering);
    }
    return true;
}

// ---- Removing and changing ----------------------------------------------------------------------------------------

LayoutSolver::SymbolId LayoutSolver::markerLeavingSymbol(SymbolId marker) const {
    // Prefer a restricted row that bounds the marker from above, then one from below, then a free row.
    double r1 = HUGE_VAL, r2 = HUGE_VAL;
    SymbolId first = 0, second = 0, third = 0;
    for (SlotIndex slot : symbols_[marker].column) {
        const Slot& candidate = slots_[slot];
        const SymbolId s = candidate.basic;
        double c = coefficientIn(candidate.row, marker);
        if (c == 0)
            continue;
        if (kindOf(s) == Kind::external) {
            if (!third || s < third)
                third = s;
        } else if (c < 0) {
            double ratio = -candidate.row.constant / c;
            if (ratio < r1 || (ratio == r1 && s < first)) {
                r1 = ratio;
                first = s;
            }
        } else {
            double ratio = candidate.row.constant / c;
            if (ratio < r2 || (ratio == r2 && s < second)) {
                r2 = ratio;
                second = s;
            }
        }
    }
    return first ? first : second ? second : third;
}

void LayoutSolver::removeMarkerEffects(SymbolId marker, double strength) {
    if (isBasic(marker))
        addRow(objective_, kNoSlot, rowOf(marker), -strength);
    else
        insertCell(objective_, kNoSlot, marker, -strength);
}

bool LayoutSolver::removeConstraint(ConstraintId id) {
    auto it = constraints_.find(id);
    if (it == constraints_.end())
        return false;
    Tag tag = it->second;
    constraints_.erase(it);
    if (kindOf(tag.marker) == Kind::error)
        removeMarkerEffects(tag.marker, tag.strength);
    if (tag.other && kindOf(tag.other) == Kind::error)
        removeMarkerEffects(tag.other, tag.strength);
    if (isBasic(tag.marker)) {
        takeRow(tag.marker);
    } else if (SymbolId leaving = markerLeavingSymbol(tag.marker)) {
        pivot(leaving, tag.marker);
        takeRow(tag.marker);
    }
    optimize(objective_);
    infeasible_.clear();
    releaseIfUnused(tag.marker);
    releaseIfUnused(tag.other);
    return true;
}

bool LayoutSolver::shiftMarker(const Tag& tag, double delta) {
    // The expression reads rest + k*marker; adding delta to its constant is the same as the old system with
    // marker_old = marker_new + delta/k. Rewriting every row in marker_new moves constants only: the marker's own
    // row if it is basic, else each row of its column. Restricted rows that go below 0 are queued for the dual
    // simplex; a dummy row (a redundant required constraint) that leaves 0 means the required constraints conflict.
    const double shift = delta / tag.markerCoefficient;
    bool consistent = true;
    auto moved = [&](SymbolId basic, const Row& row) {
        Kind k = kindOf(basic);
        if (k == Kind::dummy)
            consistent = consistent && nearZero(row.constant);
        else if (k != Kind::external && row.constant < -kEpsilon)
            infeasible_.push_back(basic);
    };
    if (isBasic(tag.marker)) {
        Row& row = rowOf(tag.marker);
        row.constant -= shift;
        moved(tag.marker, row);
        return consistent;
    }
    for (SlotIndex slot : symbols_[tag.marker].column) {
        Slot& s = slots_[slot];
        s.row.constant += coefficientIn(s.row, tag.marker) * shift;
        moved(s.basic, s.row);
    }
    objective_.constant += coefficientIn(objective_, tag.marker) * shift;
    return consistent;
}

bool LayoutSolver::setConstant(ConstraintId id, double constant) {
    auto it = constraints_.find(id);
    if (it == constraints_.end())
        return false;
    Tag& tag = it->second;
    const double delta = constant - tag.constant;
    if (delta == 0)
        return true;
    infeasible_.clear();
    if (shiftMarker(tag, delta) && dualOptimize(tag)) {
        tag.constant = constant;
        optimize(objective_);
        infeasible_.clear();
        return true;
    }
    // Back to the old constant: that system is feasible, so the dual simplex finds its way back.
    infeasible_.clear();
    (void)shiftMarker(tag, -delta);
    (void)dualOptimize(tag);
    optimize(objective_);
    infeasible_.clear();
    return false;
}

double LayoutSolver::value(Variable v) const {
    const SymbolId s = v < varSymbols_.size() ? varSymbols_[v] : 0;
    if (s == 0 || !isBasic(s))
        return 0;
    return slots_[symbols_[s].slot].row.constant;
}

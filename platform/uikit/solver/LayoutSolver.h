// An incremental Cassowary-style linear constraint solver: variables, linear equalities and inequalities with
// priorities (required, or a weight), added and removed at any time, solved by the simplex method with error
// variables for non-required constraints. A constraint's constant can change in place (the edit-variable technique:
// its marker symbol absorbs the change and the dual simplex restores feasibility), which costs a few pivots instead
// of a removal and an insertion. Single-threaded; one solver per laid-out view tree.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class LayoutSolver {
public:
    using Variable = std::uint32_t;
    using ConstraintId = std::uint64_t;

    struct Term {
        Variable variable;
        double coefficient;
    };
    // sum(terms) + constant
    struct Expression {
        std::vector<Term> terms;
        double constant = 0;
    };
    enum class Relation { lessOrEqual, equal, greaterOrEqual };

    // Priorities in the platform's scale: 1000 is required; 1-999 are ever stronger preferences.
    static constexpr double kRequired = 1000;

    Variable newVariable();
    // Adds `expression relation 0`. A required constraint that conflicts with the required ones already in is
    // refused (0 is returned) and the solution stays what it was.
    [[nodiscard]] ConstraintId addConstraint(const Expression& expression, Relation relation, double priority);
    // False for an unknown id.
    bool removeConstraint(ConstraintId id);
    // Makes `constant` the constant of the constraint's expression, keeping its terms, relation and priority, and
    // solves again. False for an unknown id, and for a required constraint that the new constant would put in
    // conflict with the other required ones: the constraint then keeps its old constant and the solution is what it
    // was (remove it and add it again to have it refused or kept at a lower priority).
    [[nodiscard]] bool setConstant(ConstraintId id, double constant);
    bool hasConstraint(ConstraintId id) const { return constraints_.count(id) != 0; }
    std::size_t constraintCount() const { return constraints_.size(); }

    // The value of a variable in the current solution (0 for one no constraint mentions).
    double value(Variable v) const;

private:
    using SymbolId = std::uint32_t;
    using SlotIndex = std::uint32_t;
    static constexpr SlotIndex kNoSlot = ~SlotIndex(0);

    enum class Kind : std::uint8_t { invalid, external, slack, error, dummy };
    struct Cell {
        SymbolId symbol;
        Kind kind;
        double coefficient;
    };
    // "basic symbol = constant + sum(coefficient * parametric symbol)", cells sorted by symbol id so that merging two
    // rows is one linear pass.
    struct Row {
        std::vector<Cell> cells;
        double constant = 0;
    };
    struct SymbolInfo {
        Kind kind = Kind::invalid;
        SlotIndex slot = kNoSlot; // the row this symbol is basic in
        // The column index: the slots of the rows that hold this symbol as a parametric cell, so substituting or
        // pivoting on it visits those rows only.
        std::vector<SlotIndex> column;
        bool candidate = false; // listed in candidates_
    };
    struct Slot {
        SymbolId basic = 0; // 0 for a free slot
        Row row;
    };
    struct Tag {
        SymbolId marker = 0;
        SymbolId other = 0;
        double strength = 0;
        double constant = 0;          // the constant of the expression as last given
        double markerCoefficient = 0; // the marker's coefficient in the expression as made
    };

    SymbolId makeSymbol(Kind k);
    void releaseIfUnused(SymbolId s);
    Kind kindOf(SymbolId s) const { return symbols_[s].kind; }
    bool isBasic(SymbolId s) const { return symbols_[s].slot != kNoSlot; }
    Row& rowOf(SymbolId basic) { return slots_[symbols_[basic].slot].row; }
    SymbolId symbolFor(Variable v);

    // Row edits. `slot` is the row's place in the tableau (kNoSlot for the objective and rows not installed), so that
    // the column index follows every cell that appears or cancels out.
    void insertCell(Row& row, SlotIndex slot, SymbolId s, double coefficient);
    void addRow(Row& row, SlotIndex slot, const Row& other, double coefficient);
    static double coefficientIn(const Row& row, SymbolId s);
    static void solveFor(Row& row, SymbolId s);
    void eraseFromColumn(SymbolId s, SlotIndex slot);
    SlotIndex installRow(SymbolId basic, Row&& row);
    Row takeRow(SymbolId basic);

    Row createRow(const Expression& e, Relation r, double strength, Tag& tag);
    SymbolId chooseSubject(const Row& row, const Tag& tag) const;
    bool addWithArtificialVariable(Row&& row);
    void substitute(SymbolId s, const Row& row);
    void pivot(SymbolId leaving, SymbolId entering);
    void optimize(Row& objective);
    bool dualOptimize(const Tag& changed);
    SymbolId enteringSymbol(const Row& objective, const std::vector<SymbolId>& skip);
    void noteObjectiveCell(SymbolId s, double coefficient);
    void dropCandidate(SymbolId s);
    SymbolId dualEnteringSymbol(const Row& row, const Tag& changed) const;
    SymbolId anyPivotableSymbol(const Row& row) const;
    SymbolId leavingSymbol(SymbolId entering) const;
    SymbolId markerLeavingSymbol(SymbolId marker) const;
    void removeMarkerEffects(SymbolId marker, double strength);
    bool shiftMarker(const Tag& tag, double delta);
    static double strengthFor(double priority);

    std::vector<SymbolInfo> symbols_{SymbolInfo{}}; // by id; id 0 is the invalid symbol
    std::vector<SymbolId> freeSymbols_;
    std::vector<Slot> slots_;
    std::vector<SlotIndex> freeSlots_;
    Variable nextVariable_ = 0;
    ConstraintId nextConstraint_ = 0;
    std::vector<SymbolId> varSymbols_; // by variable; 0 until a constraint mentions it
    std::unordered_map<ConstraintId, Tag> constraints_;
    Row objective_;
    Row* artificial_ = nullptr;
    std::vector<SymbolId> infeasible_; // basic restricted symbols whose constant went below 0 (dual simplex work)
    std::vector<Cell> scratch_;        // the merge buffer, reused by every row addition
    std::vector<SlotIndex> holders_;   // the rows a substitution visits, reused
    // Every symbol whose objective coefficient went clearly negative since it was last looked at (a superset of the
    // symbols that can enter), so choosing the entering symbol never scans the whole objective.
    std::vector<SymbolId> candidates_;
};

// An incremental Cassowary-style linear constraint solver: variables, linear equalities and inequalities with
// priorities (required, or a weight), added and removed at any time, solved by the dual-free simplex method with
// error variables for non-required constraints. Single-threaded; one solver per laid-out view tree.
#pragma once

#include <cstdint>
#include <string>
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
    // refused (0 is returned) and nothing changes.
    [[nodiscard]] ConstraintId addConstraint(const Expression& expression, Relation relation, double priority);
    // False for an unknown id.
    bool removeConstraint(ConstraintId id);
    bool hasConstraint(ConstraintId id) const { return constraints_.count(id) != 0; }
    std::size_t constraintCount() const { return constraints_.size(); }

    // The value of a variable in the current solution (0 for one no constraint mentions).
    double value(Variable v) const;

private:
    enum class Kind : std::uint8_t { invalid, external, slack, error, dummy };
    struct Symbol {
        std::uint64_t id = 0;
        Kind kind = Kind::invalid;
        bool valid() const { return kind != Kind::invalid; }
        bool operator==(const Symbol& o) const { return id == o.id; }
    };
    struct SymbolHash {
        std::size_t operator()(const Symbol& s) const { return std::hash<std::uint64_t>()(s.id); }
    };
    struct Cell {
        Symbol symbol;
        double coefficient;
    };
    // Cells sorted by symbol id: merging two rows is one linear pass, and no cell costs an allocation of its own.
    struct Row {
        std::vector<Cell> cells;
        double constant = 0;
        void insert(const Symbol& s, double coefficient);
        void insert(const Row& other, double coefficient);
        void remove(const Symbol& s);
        void reverseSign();
        void solveFor(const Symbol& s);
        void solveFor(const Symbol& lhs, const Symbol& rhs);
        double coefficientFor(const Symbol& s) const;
        void substitute(const Symbol& s, const Row& row);
    };
    struct Tag {
        Symbol marker;
        Symbol other;
        double strength = 0;
    };

    Symbol makeSymbol(Kind k) { return Symbol{++nextSymbol_, k}; }
    Symbol symbolFor(Variable v);
    Row createRow(const Expression& e, Relation r, double strength, Tag& tag);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    bool addWithArtificialVariable(const Row& row);
    void substitute(const Symbol& s, const Row& row);
    void optimize(Row& objective);
    Symbol enteringSymbol(const Row& objective, const std::vector<Symbol>& skip) const;
    Symbol anyPivotableSymbol(const Row& row) const;
    bool leavingRow(const Symbol& entering, Symbol* leaving) const;
    bool markerLeavingRow(const Symbol& marker, Symbol* leaving) const;
    void removeMarkerEffects(const Symbol& marker, double strength);
    static double strengthFor(double priority);

    std::uint64_t nextSymbol_ = 0;
    Variable nextVariable_ = 0;
    ConstraintId nextConstraint_ = 0;
    std::unordered_map<Variable, Symbol> varSymbols_;
    std::unordered_map<Symbol, Row, SymbolHash> rows_;
    std::unordered_map<ConstraintId, Tag> constraints_;
    Row objective_;
    Row* artificial_ = nullptr;
};

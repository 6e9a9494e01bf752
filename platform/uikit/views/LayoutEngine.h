// Solves the constraints of one view tree and applies the frames. Owned by the tree's root view; runs inside
// its layout pass. A pass after a change of the tree (views, frames, constraints added or removed) diffs the tree's
// active constraints and its views' fixed frames and intrinsic sizes against what the solver holds; a changed
// constant is then changed in place in the solver. A constraint that left the tree while a new one of the same
// form came (the same views, attributes, relation, multiplier and priority: a reused cell remaking its
// constraints) hands its place in the solver to the new one, which then only changes the constant. When only
// constants and intrinsic sizes changed since the last solve, the pass visits just those (the pending list)
// instead of the whole tree.
// Views with hand-set frames (translatesAutoresizingMaskIntoConstraints) enter as fixed rectangles relative to
// their superview; constrained views get their frames from the solution.
// A hand-set view whose subtree's constraints stay inside it (a table's cell, a page's view) is an island: an
// engine of its own solves that subtree with the view as its root. Its rows then hold its own symbols only, and
// moving the view (a cell reused for another row) costs the island's solver nothing. Only constraints that read
// the same wherever the island sits may be inside one; any other keeps the views it spans in this engine.
// Main thread only.
#pragma once

#include "uikit/solver/LayoutSolver.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class UIView;
struct UIEdgeInsets;

class LayoutEngine {
public:
    // Solves when anything that can move a constrained frame changed since the last solve.
    void solveIfNeeded(UIView& root);
    // The constant of an installed constraint changed.
    void constantChanged(const std::shared_ptr<NSLayoutConstraint>& constraint);
    // The view's intrinsic content size changed. The view must stay in the tree until the next pass, or the tree
    // change that removes it makes that pass a full one.
    void intrinsicSizeChanged(const UIView& view);
    bool hasPendingChanges() const { return !pendingConstraints_.empty() || !pendingViews_.empty(); }
    std::size_t solverConstraintCount() const { return solver_.constraintCount(); }

private:
    struct Fixed {
        LayoutSolver::ConstraintId id = 0;
        double value = 0;
        double priority = 0;
    };
    struct ViewVars {
        std::weak_ptr<UIView> view;
        bool owned = false;
        LayoutSolver::Variable x = 0, y = 0, w = 0, h = 0;
        // x, y, w, h for the root and hand-set frames; w>=, w<=, h>=, h<= for intrinsic sizes.
        std::array<Fixed, 4> system;
        int kind = 0; // 0 none, 1 root, 2 hand-set frame, 3 intrinsic size
        const UIView* parent = nullptr;
        bool seen = false;
        double solvedX = 0, solvedY = 0; // the position the last frames were written from
    };
    // A participant of the last full solve, with its variables and its superview's (none for the root).
    struct Placed {
        UIView* view;
        ViewVars* vars;
        const ViewVars* parent;
    };
    // What makes two constraints the same to the solver but for their constants.
    struct Form {
        const UIView* first = nullptr;
        const UIView* second = nullptr;
        NSLayoutAttribute firstAttribute = NSLayoutAttribute::notAnAttribute;
        NSLayoutAttribute secondAttribute = NSLayoutAttribute::notAnAttribute;
        NSLayoutRelation relation = NSLayoutRelation::equal;
        double multiplier = 0, priority = 0;
        bool firstSafeArea = false, secondSafeArea = false;
        bool operator==(const Form&) const = default;
    };
    struct FormHash {
        std::size_t operator()(const Form& f) const;
    };
    struct Installed {
        std::weak_ptr<NSLayoutConstraint> constraint;
        LayoutSolver::ConstraintId id = 0;
        Form form;
        double constant = 0;
        std::array<double, 4> firstInsets{}, secondInsets{};
        bool demoted = false; // refused as required, kept at 999
        bool seen = false;
    };
    struct Use {
        std::shared_ptr<NSLayoutConstraint> c;
        UIView* first;
        UIView* second;
        std::size_t firstIndex; // the first item's place in the walk of the tree
    };
    struct Island {
        std::weak_ptr<UIView> view;
        std::unique_ptr<LayoutEngine> engine;
        bool seen = false;
    };
    // The tree below the root in the order it is drawn, parents first; ends[i] is one past the last view under
    // all[i]. An island's engine solves a part of it, all[begin, end), indices kept as they are.
    struct Walk {
        std::vector<UIView*> all;
        std::vector<std::size_t> ends;
        std::unordered_set<const UIView*> spanned; // views a constraint spans, which no engine takes as an island
    };
    // An island found in a pass: its root, its part of the walk and the constraints inside it.
    struct IslandPart {
        UIView* root;
        std::size_t begin, end;
        std::vector<Use> uses;
    };

    void solve(UIView& root);
    void solvePart(UIView& root, const Walk& walk, std::size_t begin, std::size_t end, std::vector<Use>& uses);
    bool solvePending(UIView& root);
    std::vector<IslandPart> splitIslands(const Walk& walk, std::size_t begin, std::size_t end, std::vector<Use>& uses);
    void solveOwn(UIView& root, const Walk& walk, std::size_t begin, std::size_t end, const std::vector<Use>& uses);
    void solveIslands(const Walk& walk, std::vector<IslandPart>& parts);
    LayoutEngine* holderOf(const NSLayoutConstraint* c);
    void collectHoldersOf(const UIView* v, std::vector<LayoutEngine*>& out);
    void settleFrames();
    LayoutSolver::Expression expressionFor(const NSLayoutConstraint& c, UIView* first, UIView* second,
                                           const std::array<double, 4>& firstInsets,
                                           const std::array<double, 4>& secondInsets) const;
    ViewVars& varsFor(UIView* v);
    void setSystem(ViewVars& vv, int slot, const LayoutSolver::Expression& e, LayoutSolver::Relation r, double value,
                   double priority);
    void clearSystem(ViewVars& vv);
    void syncSystem(UIView* v, UIView* root, ViewVars& vv);
    void applyIntrinsic(ViewVars& vv, double w, double h, const UIView& v);
    void addAttribute(LayoutSolver::Expression& e, const ViewVars& vv, NSLayoutAttribute a,
                      const std::array<double, 4>& insets, double k) const;
    void install(const std::shared_ptr<NSLayoutConstraint>& c, UIView* first, UIView* second);
    void replaceLeavingConstraints(const std::vector<Use>& uses);
    bool sameViewAsSolved(const UIView* v) const;
    static Form formOf(const NSLayoutConstraint& c, const UIView* first, const UIView* second);
    void applyFrames();

    LayoutSolver solver_;
    UIView* root_ = nullptr; // the root of the last full solve
    std::unordered_map<const UIView*, ViewVars> vars_;
    std::unordered_map<const UIView*, Island> islands_;
    std::unordered_map<const NSLayoutConstraint*, Installed> installed_;
    std::uint64_t solvedGeneration_ = ~std::uint64_t(0);
    // The participants of the last full solve, parents first. Valid while the tree is unchanged, which is when the
    // pending path reads it.
    std::vector<Placed> order_;
    std::vector<std::weak_ptr<NSLayoutConstraint>> pendingConstraints_;
    std::vector<const UIView*> pendingViews_;
    std::vector<LayoutEngine*> touched_, holders_; // the pending path's lists, reused
};

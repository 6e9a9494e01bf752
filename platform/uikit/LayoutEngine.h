// Solves the constraints of one view tree and applies the frames. Owned by the tree's root view; runs inside
// its layout pass. Each pass diffs the tree's active constraints and its views' fixed frames and intrinsic sizes
// against what the solver holds, so a changed constant costs one removal and one insertion.
// Views with hand-set frames (translatesAutoresizingMaskIntoConstraints) enter as fixed rectangles relative to
// their superview; constrained views get their frames from the solution. Main thread only.
#pragma once

#include "uikit/LayoutSolver.h"
#include "uikit/NSLayoutConstraint.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class UIView;
struct UIEdgeInsets;

class LayoutEngine {
public:
    // Solves when anything that can move a constrained frame changed since the last solve.
    void solveIfNeeded(UIView& root);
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
    };
    struct Installed {
        std::weak_ptr<NSLayoutConstraint> constraint;
        LayoutSolver::ConstraintId id = 0;
        const UIView* first = nullptr;
        const UIView* second = nullptr;
        double multiplier = 0, constant = 0, priority = 0;
        std::array<double, 4> firstInsets{}, secondInsets{};
        bool seen = false;
    };

    void solve(UIView& root);
    ViewVars& varsFor(UIView* v);
    void setSystem(ViewVars& vv, int slot, const LayoutSolver::Expression& e, LayoutSolver::Relation r, double value,
                   double priority);
    void clearSystem(ViewVars& vv);
    void syncSystem(UIView* v, UIView* root, ViewVars& vv);
    void applyIntrinsic(ViewVars& vv, double w, double h, const UIView& v);
    LayoutSolver::Expression attribute(const ViewVars& vv, NSLayoutAttribute a,
                                       const std::array<double, 4>& insets) const;
    void install(const std::shared_ptr<NSLayoutConstraint>& c, UIView* first, UIView* second);
    void applyFrames(const std::vector<UIView*>& order);

    LayoutSolver solver_;
    std::unordered_map<const UIView*, ViewVars> vars_;
    std::unordered_map<const NSLayoutConstraint*, Installed> installed_;
    std::uint64_t solvedGeneration_ = ~std::uint64_t(0);
};

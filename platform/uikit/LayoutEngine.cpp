// Constraint collection, diffing against the solver, and frame application.
#include "uikit/LayoutEngine.h"

#include "foundation/Log.h"
#include "uikit/UIView.h"

#include <cmath>
#include <iterator>
#include <unordered_set>

namespace {

using Expr = LayoutSolver::Expression;
using Rel = LayoutSolver::Relation;

// Turns the constraints of a view tree into frames with an incremental solver. solveIfNeeded takes
// a short path when only constants or intrinsic sizes changed since the last pass, and otherwise
// has solve walk the tree and compare it with what the solver holds. Each view taking part has
// four variables (x, y, width, height) in the root's space plus up to four system constraints in
// vars_; user constraints are tracked in installed_. Results go to the views in the parents-first
// order kept in order_, and settleFrames then corrects heights that depend on width.
double clean(double v) {
    // Drop solver noise (1e-12 and the like) so that frames read exactly.
    double r = std::round(v * 1e6) / 1e6;
    // A tiny negative value rounds to -0, which compares equal to 0 and is returned as plain 0.
    return r == 0 ? 0 : r;
}

// The order is top, left, bottom, right, as attribute() indexes it. All zeros mean the view's own
// edges are used, or there is no view.
std::array<double, 4> insetsOf(const UIView* v, bool safe) {
    if (!v || !safe)
        return {0, 0, 0, 0};
    UIEdgeInsets i = v->safeAreaInsets();
    return {i.top, i.left, i.bottom, i.right};
}

// Indexed by the enum's value, so the table must keep the enum's order; a value past its end gives
// "?".
const char* nameOf(NSLayoutAttribute a) {
    static const char* names[] = {"none",     "left",  "right",  "top",     "bottom", "leading",
                                  "trailing", "width", "height", "centerX", "centerY"};
    const auto i = static_cast<std::size_t>(a);
    return i < std::size(names) ? names[i] : "?";
}

// "UILabel 0x.. (frame).top == UIView 0x.. (frame).bottom * 1 + 8 @1000", the way a person reads a conflict.
std::string describeItem(const UIView* v, NSLayoutAttribute a) {
    if (!v)
        return "nothing";
    const CGRect f = v->frame();
    return fmt::format("{} {} ({:g},{:g} {:g}x{:g}).{}", v->className(), static_cast<const void*>(v), f.origin.x,
                       f.origin.y, f.size.width, f.size.height, nameOf(a));
}

std::string describe(const NSLayoutConstraint& c, const UIView* first, const UIView* second) {
    const char* relation = c.relation() == NSLayoutRelation::equal             ? "=="
                           : c.relation() == NSLayoutRelation::lessThanOrEqual ? "<="
                                                                               : ">=";
    std::string text = describeItem(first, c.firstAttribute()) + " " + relation + " ";
    if (second)
        text +=
            fmt::format("{} * {:g} + {:g}", describeItem(second, c.secondAttribute()), c.multiplier(), c.constant());
    else
        text += fmt::format("{:g}", c.constant());
    return text + fmt::format(" @{:g}", c.priority());
}

Rel relationOf(NSLayoutRelation r) {
    switch (r) {
        case NSLayoutRelation::lessThanOrEqual:
            return Rel::lessOrEqual;
        case NSLayoutRelation::greaterThanOrEqual:
            return Rel::greaterOrEqual;
        default:
            return Rel::equal;
    }
}

} // namespace

// The generation tells whether the tree changed since the last pass. If it did not, the pending
// lists hold all there is to do; if it did, or solvePending gives up, the full diff runs.
void LayoutEngine::solveIfNeeded(UIView& root) {
    if (solvedGeneration_ == UIView::layoutGeneration()) {
        if (!hasPendingChanges() || solvePending(root)) {
            // Read again after the work, so that a change of the generation made while frames were
            // being set does not cause another pass.
            solvedGeneration_ = UIView::layoutGeneration();
            return;
        }
    }
    // The full solve reads every constraint and size from the tree itself, so the queued items are
    // no longer needed.
    pendingConstraints_.clear();
    pendingViews_.clear();
    solve(root);
    solvedGeneration_ = UIView::layoutGeneration();
}

void LayoutEngine::constantChanged(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    pendingConstraints_.push_back(constraint);
}

// Queues the address only; solvePending looks it up in vars_ and passes over a view that has no
// entry there.
void LayoutEngine::intrinsicSizeChanged(const UIView& view) {
    pendingViews_.push_back(&view);
}

// Returns false when the full diff is needed. Constraints already updated by then do no harm:
// solve finds them matching and keeps them.
bool LayoutEngine::solvePending(UIView& root) {
    // Nothing moved in the tree since the last solve, so every pending item is either known to the solver or not
    // taking part. A constraint the engine does not hold as it stands sends the pass to the full diff.
    for (const auto& weak : pendingConstraints_) {
        auto c = weak.lock();
        if (!c || !c->isActive())
            continue;
        auto it = installed_.find(c.get());
        // The map is keyed by address, so the lock comparison makes sure the entry is for this
        // very constraint and not an earlier one at the same address. Changed items would also
        // make the stored variables the wrong ones.
        if (it == installed_.end() || it->second.constraint.lock() != c || c->firstItem().get() != it->second.first ||
            c->secondItem().get() != it->second.second)
            return false;
        install(c, const_cast<UIView*>(it->second.first), const_cast<UIView*>(it->second.second));
    }
    for (const UIView* v : pendingViews_) {
        auto it = vars_.find(v);
        if (it != vars_.end())
            syncSystem(const_cast<UIView*>(v), &root, it->second);
    }
    pendingConstraints_.clear();
    pendingViews_.clear();
    // The order from the last full solve still holds, because the tree has not changed since.
    applyFrames(order_);
    settleFrames();
    return true;
}

LayoutEngine::ViewVars& LayoutEngine::varsFor(UIView* v) {
    auto it = vars_.find(v);
    if (it != vars_.end()) {
        // A view not owned by a shared_ptr cannot be told from a successor at its address; take it as the same.
        if (!it->second.owned || it->second.view.lock().get() == v)
            return it->second;
        // The address belongs to a new view now: forget the old one's constraints.
        clearSystem(it->second);
        vars_.erase(it);
    }
    ViewVars vv;
    vv.view = strongSelf(v);
    // Recorded now because an expired pointer later could mean either a view that died or one that
    // no shared_ptr ever owned.
    vv.owned = !vv.view.expired();
    vv.x = solver_.newVariable();
    vv.y = solver_.newVariable();
    vv.w = solver_.newVariable();
    vv.h = solver_.newVariable();
    return vars_.emplace(v, vv).first->second;
}

// Takes the view's system constraints out of the solver. Kind 0 matches none of the kinds
// syncSystem uses, so the next sync builds all slots anew.
void LayoutEngine::clearSystem(ViewVars& vv) {
    for (auto& f : vv.system) {
        if (f.id)
            solver_.removeConstraint(f.id);
        f = Fixed{};
    }
    vv.kind = 0;
}

// Brings one slot up to date at the least cost: nothing if value and priority match, a change of
// constant if only the value moved, else remove and add. The terms are not compared; syncSystem
// clears the slots when the kind or parent changes.
void LayoutEngine::setSystem(ViewVars& vv, int slot, const Expr& e, Rel r, double value, double priority) {
    Fixed& f = vv.system[slot];
    if (f.id && f.value == value && f.priority == priority)
        return;
    if (f.id && f.priority == priority && solver_.setConstant(f.id, e.constant)) {
        f.value = value;
        return;
    }
    if (f.id)
        solver_.removeConstraint(f.id);
    // A refused constraint leaves an id of 0, so the next call tries to add it again.
    f.id = solver_.addConstraint(e, r, priority);
    f.value = value;
    f.priority = priority;
}

// An intrinsic size becomes two wishes per axis: at least the size, at compression resistance
// priority, and at most the size, at hugging priority. A width of 80 gives w - 80 >= 0 in slot 0
// and w - 80 <= 0 in slot 1; height uses slots 2 and 3. A negative size means none on that axis,
// and its two slots are emptied.
void LayoutEngine::applyIntrinsic(ViewVars& vv, double w, double h, const UIView& v) {
    auto axis = [&](int slot, LayoutSolver::Variable var, double size, UILayoutConstraintAxis ax) {
        if (size < 0) {
            for (int k = slot; k < slot + 2; ++k)
                if (vv.system[k].id) {
                    solver_.removeConstraint(vv.system[k].id);
                    vv.system[k] = Fixed{};
                }
            return;
        }
        setSystem(vv, slot, Expr{{{var, 1}}, -size}, Rel::greaterOrEqual, size,
                  v.contentCompressionResistancePriorityForAxis(ax));
        setSystem(vv, slot + 1, Expr{{{var, 1}}, -size}, Rel::lessOrEqual, size, v.contentHuggingPriorityForAxis(ax));
    };
    axis(0, vv.w, w, UILayoutConstraintAxis::horizontal);
    axis(2, vv.h, h, UILayoutConstraintAxis::vertical);
}

// Sets the constraints a view brings by itself. Kind 1 is the root, fixed by its bounds; kind 2
// keeps its current frame as required input; kind 3 is placed by user constraints and adds only
// its intrinsic size. For kind 2 the parent must already have its variables, since at() throws
// otherwise.
void LayoutEngine::syncSystem(UIView* v, UIView* root, ViewVars& vv) {
    int kind = v == root ? 1 : v->translatesAutoresizingMaskIntoConstraints() ? 2 : 3;
    UIView* parent = v->superviewPointer();
    if (kind != vv.kind || parent != vv.parent) {
        clearSystem(vv);
        vv.kind = kind;
        vv.parent = parent;
    }
    if (kind == 1) {
        // The root sits at 0,0 whatever its bounds origin, which makes its top left corner the
        // origin of all solved positions.
        CGRect b = v->bounds();
        setSystem(vv, 0, Expr{{{vv.x, 1}}, 0}, Rel::equal, 0, LayoutSolver::kRequired);
        setSystem(vv, 1, Expr{{{vv.y, 1}}, 0}, Rel::equal, 0, LayoutSolver::kRequired);
        setSystem(vv, 2, Expr{{{vv.w, 1}}, -b.size.width}, Rel::equal, b.size.width, LayoutSolver::kRequired);
        setSystem(vv, 3, Expr{{{vv.h, 1}}, -b.size.height}, Rel::equal, b.size.height, LayoutSolver::kRequired);
    } else if (kind == 2) {
        const ViewVars& pv = vars_.at(parent);
        CGRect f = v->frame();
        CGRect pb = parent->bounds();
        // Frames are in the parent's bounds space, so the bounds origin is taken off. In a parent
        // scrolled to y 100, a child at y 150 lies 50 below the parent's top edge; applyFrames
        // adds the origin back.
        double dx = f.origin.x - pb.origin.x, dy = f.origin.y - pb.origin.y;
        setSystem(vv, 0, Expr{{{vv.x, 1}, {pv.x, -1}}, -dx}, Rel::equal, dx, LayoutSolver::kRequired);
        setSystem(vv, 1, Expr{{{vv.y, 1}, {pv.y, -1}}, -dy}, Rel::equal, dy, LayoutSolver::kRequired);
        setSystem(vv, 2, Expr{{{vv.w, 1}}, -f.size.width}, Rel::equal, f.size.width, LayoutSolver::kRequired);
        setSystem(vv, 3, Expr{{{vv.h, 1}}, -f.size.height}, Rel::equal, f.size.height, LayoutSolver::kRequired);
    } else {
        CGSize s = v->intrinsicContentSize();
        applyIntrinsic(vv, s.width, s.height, *v);
    }
}

// Writes an attribute as a sum of the view's variables, with the insets moved into the constant.
// With a top inset of 44, top is y + 44 and height is h - 44 - bottom inset.
LayoutSolver::Expression LayoutEngine::attribute(const ViewVars& vv, NSLayoutAttribute a,
                                                 const std::array<double, 4>& in) const {
    // in = top, left, bottom, right
    switch (a) {
        case NSLayoutAttribute::left:
        case NSLayoutAttribute::leading:
            return Expr{{{vv.x, 1}}, in[1]};
        case NSLayoutAttribute::right:
        case NSLayoutAttribute::trailing:
            return Expr{{{vv.x, 1}, {vv.w, 1}}, -in[3]};
        case NSLayoutAttribute::top:
            return Expr{{{vv.y, 1}}, in[0]};
        case NSLayoutAttribute::bottom:
            return Expr{{{vv.y, 1}, {vv.h, 1}}, -in[2]};
        case NSLayoutAttribute::width:
            return Expr{{{vv.w, 1}}, -in[1] - in[3]};
        case NSLayoutAttribute::height:
            return Expr{{{vv.h, 1}}, -in[0] - in[2]};
        case NSLayoutAttribute::centerX:
            // The centre shifts by half the difference of the insets: left 40 and right 0 move it
            // 20 to the right.
            return Expr{{{vv.x, 1}, {vv.w, 0.5}}, (in[1] - in[3]) / 2};
        case NSLayoutAttribute::centerY:
            return Expr{{{vv.y, 1}, {vv.h, 0.5}}, (in[0] - in[2]) / 2};
        case NSLayoutAttribute::notAnAttribute:
            break;
    }
    return Expr{};
}

// Moves everything to one side, so the solver compares the result with 0. For first.top ==
// second.bottom * 1 + 8 this gives y1 - y2 - h2 - 8. The second item's insets are scaled by the
// multiplier too.
LayoutSolver::Expression LayoutEngine::expressionFor(const NSLayoutConstraint& c, UIView* first, UIView* second,
                                                     const std::array<double, 4>& fi,
                                                     const std::array<double, 4>& si) const {
    Expr e = attribute(vars_.at(first), c.firstAttribute(), fi);
    e.constant -= c.constant();
    if (second) {
        Expr s = attribute(vars_.at(second), c.secondAttribute(), si);
        for (auto t : s.terms)
            e.terms.push_back({t.variable, -t.coefficient * c.multiplier()});
        e.constant -= s.constant * c.multiplier();
    }
    return e;
}

// Leaves the constraint alone, changes its constant, or replaces it, depending on what differs
// from the installed record. Both views must already have entries in vars_.
void LayoutEngine::install(const std::shared_ptr<NSLayoutConstraint>& c, UIView* first, UIView* second) {
    auto fi = insetsOf(first, c->firstUsesSafeArea());
    auto si = insetsOf(second, c->secondUsesSafeArea());
    auto it = installed_.find(c.get());
    if (it != installed_.end()) {
        Installed& in = it->second;
        // Insets are compared because they are part of the expression's constant: a changed safe
        // area leads to a replacement even when the constraint itself is untouched.
        const bool sameTerms = in.constraint.lock() == c && in.first == first && in.second == second &&
                               in.multiplier == c->multiplier() && in.priority == c->priority() &&
                               in.firstInsets == fi && in.secondInsets == si && solver_.hasConstraint(in.id);
        // This also keeps a demoted constraint that has not changed, so its warning is not logged
        // again on every pass.
        if (sameTerms && in.constant == c->constant()) {
            in.seen = true;
            return;
        }
        // Only the constant moved: change it in place. A required one that would conflict is replaced below,
        // which refuses it and keeps it as a strong wish; a demoted one is replaced so that it can be required again.
        if (sameTerms && !in.demoted && solver_.setConstant(in.id, expressionFor(*c, first, second, fi, si).constant)) {
            in.constant = c->constant();
            in.seen = true;
            return;
        }
        if (in.id)
            solver_.removeConstraint(in.id);
        installed_.erase(it);
    }
    Expr e = expressionFor(*c, first, second, fi, si);
    Installed in;
    in.constraint = c;
    in.first = first;
    in.second = second;
    in.multiplier = c->multiplier();
    in.constant = c->constant();
    // The constraint's own priority is stored even if it is demoted below; storing 999 would make
    // the next comparison fail.
    in.priority = c->priority();
    in.firstInsets = fi;
    in.secondInsets = si;
    in.seen = true;
    in.id = solver_.addConstraint(e, relationOf(c->relation()), c->priority());
    if (!in.id) {
        // The platform breaks a conflicting required constraint and carries on; so do we, keeping it as a strong wish.
        LOG_WARN("LayoutEngine: unsatisfiable constraint {}, kept at priority 999 (its superview {})",
                 describe(*c, first, second),
                 first->superviewPointer() ? describeItem(first->superviewPointer(), NSLayoutAttribute::notAnAttribute)
                                           : std::string("none"));
        in.id = solver_.addConstraint(e, relationOf(c->relation()), 999);
        in.demoted = true;
    }
    installed_[c.get()] = in;
}

// Converts solved positions from the root's space to each parent's bounds space: a view at x 120
// in a parent at x 100, with bounds origin 0, gets x 20. Views that keep their own frames are
// passed over, as those were input. Negative sizes are raised to 0.
void LayoutEngine::applyFrames(const std::vector<UIView*>& order) {
    for (UIView* v : order) {
        if (v->translatesAutoresizingMaskIntoConstraints() || !v->superviewPointer())
            continue;
        const ViewVars& vv = vars_.at(v);
        UIView* p = v->superviewPointer();
        const ViewVars& pv = vars_.at(p);
        CGRect pb = p->bounds();
        v->setFrame(CGRectMake(clean(solver_.value(vv.x) - solver_.value(pv.x) + pb.origin.x),
                               clean(solver_.value(vv.y) - solver_.value(pv.y) + pb.origin.y),
                               clean(std::max(0.0, solver_.value(vv.w))), clean(std::max(0.0, solver_.value(vv.h)))));
    }
}

void LayoutEngine::solve(UIView& root) {
    // 1. The tree's views, parents before children, and the constraints that can be solved within it.
    std::vector<UIView*> all;
    // Children are pushed in reverse so that they are popped in their own order, each parent
    // before its subviews.
    std::vector<UIView*> stack{&root};
    while (!stack.empty()) {
        UIView* v = stack.back();
        stack.pop_back();
        all.push_back(v);
        for (auto it = v->subviews().rbegin(); it != v->subviews().rend(); ++it)
            stack.push_back(it->get());
    }
    struct Use {
        std::shared_ptr<NSLayoutConstraint> c;
        UIView* first;
        UIView* second;
    };
    std::vector<Use> uses;
    std::unordered_set<const UIView*> participants;
    for (UIView* v : all) {
        for (const auto& c : v->constraints()) {
            UIView* second = nullptr;
            if (c->hasSecondItem()) {
                auto s = c->secondItem();
                if (!s || s->rootView() != &root)
                    continue; // gone, or in another tree: nothing to solve against
                second = s.get();
            }
            // The view that holds the constraint is taken as its first item.
            uses.push_back({c, v, second});
            participants.insert(v);
            if (second)
                participants.insert(second);
        }
    }
    // Leaves early only when the engine holds nothing either; otherwise the leftovers must still
    // be taken out of the solver.
    if (uses.empty() && installed_.empty() && vars_.empty()) {
        order_.clear();
        return;
    }
    // Constraints that left the tree (removed, remade, or their view moved away) go first: a view whose
    // constraints were remade must not meet its old ones alongside the new, which would report a conflict that is
    // not there and keep the new constraint weakened.
    {
        std::unordered_set<const NSLayoutConstraint*> current;
        for (const auto& u : uses)
            current.insert(u.c.get());
        for (auto it = installed_.begin(); it != installed_.end();) {
            if (!current.count(it->first)) {
                if (it->second.id)
                    solver_.removeConstraint(it->second.id);
                it = installed_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // 2. Every participant's ancestors take part too: positions are solved in the root's space.
    std::unordered_set<const UIView*> inTree(participants);
    // The climb stops at a view already in the set: its own ancestors are covered by the climb
    // that added it, or by its own turn in this loop if it is a participant.
    for (const UIView* p : participants)
        for (const UIView* a = p->superviewPointer(); a && inTree.insert(a).second; a = a->superviewPointer()) {}
    inTree.insert(&root);
    // Filtering the full list keeps parents before children, which syncSystem needs when it reads
    // a parent's variables.
    std::vector<UIView*> order;
    for (UIView* v : all)
        if (inTree.count(v))
            order.push_back(v);

    for (auto& [k, vv] : vars_)
        vv.seen = false;
    for (UIView* v : order) {
        ViewVars& vv = varsFor(v);
        vv.seen = true;
        syncSystem(v, &root, vv);
    }
    for (auto it = vars_.begin(); it != vars_.end();) {
        if (!it->second.seen) {
            // The solver ids live in the entry, so they must be released before it is erased.
            clearSystem(it->second);
            it = vars_.erase(it);
        } else {
            ++it;
        }
    }

    // 3. User constraints: keep the unchanged, replace the changed, drop any left unseen.
    for (auto& [k, in] : installed_)
        in.seen = false;
    for (const auto& u : uses)
        install(u.c, u.first, u.second);
    for (auto it = installed_.begin(); it != installed_.end();) {
        if (!it->second.seen) {
            if (it->second.id)
                solver_.removeConstraint(it->second.id);
            it = installed_.erase(it);
        } else {
            ++it;
        }
    }

    // 4. Frames, then a second round for text whose height depends on the width it got.
    order_ = std::move(order);
    applyFrames(order_);
    settleFrames();
}

// syncSystem asks for a size without knowing the width, so wrapping text gets its true height only
// here. If a label solved to 200 wide now needs 40 rather than 20, its height slots change and all
// frames are applied again. A new height may move other views, hence the repeat, up to three
// rounds.
void LayoutEngine::settleFrames() {
    for (int round = 0; round < 3; ++round) {
        bool changed = false;
        for (UIView* v : order_) {
            if (v->translatesAutoresizingMaskIntoConstraints() || !v->intrinsicContentSizeDependsOnWidth())
                continue;
            ViewVars& vv = vars_.at(v);
            CGSize s = v->intrinsicContentSizeForWidth(solver_.value(vv.w));
            // Slot 2 alone is checked, since slots 2 and 3 carry the same height.
            if (vv.system[2].value != s.height || !vv.system[2].id) {
                // Passes the width already set, so its slots stay as they are; -1 keeps an axis
                // without a width empty.
                double w = vv.system[0].id ? vv.system[0].value : -1;
                applyIntrinsic(vv, w, s.height, *v);
                changed = true;
            }
        }
        if (!changed)
            break;
        applyFrames(order_);
    }
}

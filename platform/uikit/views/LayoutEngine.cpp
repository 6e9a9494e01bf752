// Constraint collection, diffing against the solver, and frame application.
#include "uikit/views/LayoutEngine.h"

#include "foundation/Log.h"
#include "uikit/drawing/CGAffineTransform.h"
#include "uikit/views/UIView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>

namespace {

using Expr = LayoutSolver::Expression;
using Rel = LayoutSolver::Relation;

double clean(double v) {
    // Drop solver noise (1e-12 and the like) so that frames read exactly.
    double r = std::round(v * 1e6) / 1e6;
    return r == 0 ? 0 : r;
}

std::array<double, 4> insetsOf(const UIView* v, bool safe) {
    if (!v || !safe)
        return {0, 0, 0, 0};
    UIEdgeInsets i = v->safeAreaInsets();
    return {i.top, i.left, i.bottom, i.right};
}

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

bool isPosition(NSLayoutAttribute a) {
    return a != NSLayoutAttribute::width && a != NSLayoutAttribute::height && a != NSLayoutAttribute::notAnAttribute;
}

bool isHorizontal(NSLayoutAttribute a) {
    return a == NSLayoutAttribute::left || a == NSLayoutAttribute::right || a == NSLayoutAttribute::leading ||
           a == NSLayoutAttribute::trailing || a == NSLayoutAttribute::centerX;
}

// True when the constraint reads the same wherever its views sit, as long as they move together: its position terms
// cancel on each axis. A position times a multiplier other than 1, a position against a size and a position
// against nothing are read in the root's space, so they do not.
bool movesWithItsViews(const NSLayoutConstraint& c, bool hasSecond) {
    double sums[2] = {0, 0};
    if (isPosition(c.firstAttribute()))
        sums[isHorizontal(c.firstAttribute())] += 1;
    if (hasSecond && isPosition(c.secondAttribute()))
        sums[isHorizontal(c.secondAttribute())] -= c.multiplier();
    return sums[0] == 0 && sums[1] == 0;
}

const UIView* commonAncestor(const UIView* a, const UIView* b) {
    // Most constraints tie siblings, or a view to its superview: no walk to the root for those.
    const UIView* pa = a->superviewPointer();
    const UIView* pb = b->superviewPointer();
    if (a == b || pb == a)
        return a;
    if (pa == b)
        return b;
    if (pa && pa == pb)
        return pa;
    auto depth = [](const UIView* v) {
        int d = 0;
        for (; v->superviewPointer(); v = v->superviewPointer())
            ++d;
        return d;
    };
    int da = depth(a), db = depth(b);
    for (; da > db; --da)
        a = a->superviewPointer();
    for (; db > da; --db)
        b = b->superviewPointer();
    while (a != b) {
        a = a->superviewPointer();
        b = b->superviewPointer();
    }
    return a;
}

// True when `other` is in the tree below `root`, `v` being in it: the view itself, a child, and below the root a
// sibling or the superview need no walk up the tree.
bool inTreeNear(const UIView* v, const UIView* other, const UIView* root) {
    const UIView* op = other->superviewPointer();
    if (other == v || op == v)
        return true;
    const UIView* vp = v->superviewPointer();
    if (v != root && (other == vp || (op && op == vp)))
        return true;
    return other->isDescendantOfView(root);
}

// The tree below `v` in the order it is drawn, parents first; ends[i] is one past the last view under all[i].
void walkTree(UIView* v, std::vector<UIView*>& all, std::vector<std::size_t>& ends) {
    const std::size_t i = all.size();
    all.push_back(v);
    ends.push_back(0);
    for (const auto& s : v->subviews())
        walkTree(s.get(), all, ends);
    ends[i] = all.size();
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

void LayoutEngine::solveIfNeeded(UIView& root) {
    if (solvedGeneration_ == UIView::layoutGeneration()) {
        if (!hasPendingChanges() || solvePending(root)) {
            solvedGeneration_ = UIView::layoutGeneration();
            return;
        }
    }
    pendingConstraints_.clear();
    pendingViews_.clear();
    solve(root);
    solvedGeneration_ = UIView::layoutGeneration();
}

void LayoutEngine::constantChanged(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    pendingConstraints_.push_back(constraint);
}

void LayoutEngine::intrinsicSizeChanged(const UIView& view) {
    pendingViews_.push_back(&view);
}

LayoutEngine* LayoutEngine::holderOf(const NSLayoutConstraint* c) {
    if (installed_.count(c))
        return this;
    for (auto& [v, island] : islands_)
        if (LayoutEngine* holder = island.engine->holderOf(c))
            return holder;
    return nullptr;
}

void LayoutEngine::collectHoldersOf(const UIView* v, std::vector<LayoutEngine*>& out) {
    if (vars_.count(v))
        out.push_back(this);
    for (auto& [root, island] : islands_)
        island.engine->collectHoldersOf(v, out);
}

bool LayoutEngine::solvePending(UIView&) {
    // Nothing moved in the tree since the last solve, so every pending item is either known to this engine or an
    // island's, or not taking part. A constraint no engine holds as it stands sends the pass to the full diff.
    std::vector<LayoutEngine*>& touched = touched_;
    touched.assign(1, this);
    auto touch = [&touched](LayoutEngine* e) {
        if (std::find(touched.begin(), touched.end(), e) == touched.end())
            touched.push_back(e);
    };
    for (const auto& weak : pendingConstraints_) {
        auto c = weak.lock();
        if (!c || !c->isActive())
            continue;
        LayoutEngine* holder = holderOf(c.get());
        if (!holder)
            return false;
        const Installed& in = holder->installed_.at(c.get());
        if (in.constraint.lock() != c || c->firstItem().get() != in.form.first ||
            c->secondItem().get() != in.form.second)
            return false;
        holder->install(c, const_cast<UIView*>(in.form.first), const_cast<UIView*>(in.form.second));
        touch(holder);
    }
    std::vector<LayoutEngine*>& holders = holders_;
    for (const UIView* v : pendingViews_) {
        holders.clear();
        collectHoldersOf(v, holders);
        for (LayoutEngine* e : holders) {
            e->syncSystem(const_cast<UIView*>(v), e->root_, e->vars_.at(v));
            touch(e);
        }
    }
    pendingConstraints_.clear();
    pendingViews_.clear();
    for (LayoutEngine* e : touched) {
        e->applyFrames();
        e->settleFrames();
    }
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
    vv.owned = !vv.view.expired();
    vv.x = solver_.newVariable();
    vv.y = solver_.newVariable();
    vv.w = solver_.newVariable();
    vv.h = solver_.newVariable();
    return vars_.emplace(v, vv).first->second;
}

void LayoutEngine::clearSystem(ViewVars& vv) {
    for (auto& f : vv.system) {
        if (f.id)
            solver_.removeConstraint(f.id);
        f = Fixed{};
    }
    vv.kind = 0;
}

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
    f.id = solver_.addConstraint(e, r, priority);
    f.value = value;
    f.priority = priority;
}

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

void LayoutEngine::syncSystem(UIView* v, UIView* root, ViewVars& vv) {
    int kind = v == root ? 1 : v->translatesAutoresizingMaskIntoConstraints() ? 2 : 3;
    UIView* parent = v->superviewPointer();
    if (kind != vv.kind || parent != vv.parent) {
        clearSystem(vv);
        vv.kind = kind;
        vv.parent = parent;
    }
    if (kind == 1) {
        CGRect b = v->bounds();
        setSystem(vv, 0, Expr{{{vv.x, 1}}, 0}, Rel::equal, 0, LayoutSolver::kRequired);
        setSystem(vv, 1, Expr{{{vv.y, 1}}, 0}, Rel::equal, 0, LayoutSolver::kRequired);
        setSystem(vv, 2, Expr{{{vv.w, 1}}, -b.size.width}, Rel::equal, b.size.width, LayoutSolver::kRequired);
        setSystem(vv, 3, Expr{{{vv.h, 1}}, -b.size.height}, Rel::equal, b.size.height, LayoutSolver::kRequired);
    } else if (kind == 2) {
        const ViewVars& pv = vars_.at(parent);
        CGRect f = v->frame();
        CGRect pb = parent->bounds();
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

void LayoutEngine::addAttribute(Expr& e, const ViewVars& vv, NSLayoutAttribute a, const std::array<double, 4>& in,
                                double k) const {
    // e += k * attribute; in = top, left, bottom, right
    auto term = [&](LayoutSolver::Variable v, double c) { e.terms.push_back({v, c * k}); };
    switch (a) {
        case NSLayoutAttribute::left:
        case NSLayoutAttribute::leading:
            term(vv.x, 1);
            e.constant += k * in[1];
            break;
        case NSLayoutAttribute::right:
        case NSLayoutAttribute::trailing:
            term(vv.x, 1);
            term(vv.w, 1);
            e.constant += k * -in[3];
            break;
        case NSLayoutAttribute::top:
            term(vv.y, 1);
            e.constant += k * in[0];
            break;
        case NSLayoutAttribute::bottom:
            term(vv.y, 1);
            term(vv.h, 1);
            e.constant += k * -in[2];
            break;
        case NSLayoutAttribute::width:
            term(vv.w, 1);
            e.constant += k * (-in[1] - in[3]);
            break;
        case NSLayoutAttribute::height:
            term(vv.h, 1);
            e.constant += k * (-in[0] - in[2]);
            break;
        case NSLayoutAttribute::centerX:
            term(vv.x, 1);
            term(vv.w, 0.5);
            e.constant += k * ((in[1] - in[3]) / 2);
            break;
        case NSLayoutAttribute::centerY:
            term(vv.y, 1);
            term(vv.h, 0.5);
            e.constant += k * ((in[0] - in[2]) / 2);
            break;
        case NSLayoutAttribute::notAnAttribute:
            break;
    }
}

LayoutSolver::Expression LayoutEngine::expressionFor(const NSLayoutConstraint& c, UIView* first, UIView* second,
                                                     const std::array<double, 4>& fi,
                                                     const std::array<double, 4>& si) const {
    // first - multiplier * second - constant, built in one allocation
    Expr e;
    e.terms.reserve(4);
    addAttribute(e, vars_.at(first), c.firstAttribute(), fi, 1);
    e.constant -= c.constant();
    if (second)
        addAttribute(e, vars_.at(second), c.secondAttribute(), si, -c.multiplier());
    return e;
}

std::size_t LayoutEngine::FormHash::operator()(const Form& f) const {
    std::size_t h = std::hash<const void*>()(f.first);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(f.second));
    mix(std::size_t(f.firstAttribute) << 8 | std::size_t(f.secondAttribute) << 4 | std::size_t(int(f.relation) + 1));
    mix(std::hash<double>()(f.multiplier));
    mix(std::hash<double>()(f.priority));
    return h;
}

LayoutEngine::Form LayoutEngine::formOf(const NSLayoutConstraint& c, const UIView* first, const UIView* second) {
    return Form{first,          second,       c.firstAttribute(),    c.secondAttribute(),   c.relation(),
                c.multiplier(), c.priority(), c.firstUsesSafeArea(), c.secondUsesSafeArea()};
}

bool LayoutEngine::sameViewAsSolved(const UIView* v) const {
    // As varsFor decides: the variables at this address are this view's.
    auto it = vars_.find(v);
    return it != vars_.end() && (!it->second.owned || it->second.view.lock().get() == v);
}

void LayoutEngine::replaceLeavingConstraints(const std::vector<Use>& uses) {
    // Constraints that left the tree (removed, remade, or their view moved away) go before any new one comes: a view
    // whose constraints were remade must not meet its old ones alongside the new, which would report a conflict that
    // is not there and keep the new constraint weakened. A leaving constraint of a new one's form is handed over
    // instead, once every unpaired one is gone: the solver then only changes its constant. A hand-over the solver
    // refuses (the new constant conflicts with what is there yet) falls back to removing it and adding the new one.
    // Each installed constraint still in use is marked; when all are, none left (the common pass).
    for (auto& [k, in] : installed_)
        in.seen = false;
    std::size_t staying = 0;
    for (const auto& u : uses)
        if (auto it = installed_.find(u.c.get()); it != installed_.end() && !it->second.seen) {
            it->second.seen = true;
            ++staying;
        }
    if (staying == installed_.size())
        return;
    std::unordered_multimap<Form, LayoutSolver::ConstraintId, FormHash> leaving;
    for (auto it = installed_.begin(); it != installed_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        const Installed& in = it->second;
        if (in.id && !in.demoted && solver_.hasConstraint(in.id))
            leaving.emplace(in.form, in.id);
        else if (in.id)
            solver_.removeConstraint(in.id);
        it = installed_.erase(it);
    }
    if (leaving.empty())
        return;
    std::vector<std::pair<const Use*, LayoutSolver::ConstraintId>> handed;
    for (const auto& u : uses) {
        if (installed_.count(u.c.get()) || !sameViewAsSolved(u.first) || (u.second && !sameViewAsSolved(u.second)))
            continue;
        auto it = leaving.find(formOf(*u.c, u.first, u.second));
        if (it == leaving.end())
            continue;
        handed.emplace_back(&u, it->second);
        leaving.erase(it);
    }
    for (const auto& [form, id] : leaving)
        solver_.removeConstraint(id);
    for (const auto& [u, id] : handed) {
        auto fi = insetsOf(u->first, u->c->firstUsesSafeArea());
        auto si = insetsOf(u->second, u->c->secondUsesSafeArea());
        if (!solver_.setConstant(id, expressionFor(*u->c, u->first, u->second, fi, si).constant)) {
            solver_.removeConstraint(id);
            continue;
        }
        Installed in;
        in.constraint = u->c;
        in.id = id;
        in.form = formOf(*u->c, u->first, u->second);
        in.constant = u->c->constant();
        in.firstInsets = fi;
        in.secondInsets = si;
        installed_[u->c.get()] = in;
    }
}

void LayoutEngine::install(const std::shared_ptr<NSLayoutConstraint>& c, UIView* first, UIView* second) {
    auto fi = insetsOf(first, c->firstUsesSafeArea());
    auto si = insetsOf(second, c->secondUsesSafeArea());
    auto it = installed_.find(c.get());
    if (it != installed_.end()) {
        Installed& in = it->second;
        const bool sameTerms = in.constraint.lock() == c && in.form == formOf(*c, first, second) &&
                               in.firstInsets == fi && in.secondInsets == si && solver_.hasConstraint(in.id);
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
    in.form = formOf(*c, first, second);
    in.constant = c->constant();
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

void LayoutEngine::applyFrames() {
    // Parents come first, so a parent's position is read before its children's frames need it.
    for (Placed& p : order_) {
        ViewVars& vv = *p.vars;
        vv.solvedX = solver_.value(vv.x);
        vv.solvedY = solver_.value(vv.y);
        UIView* v = p.view;
        if (!p.parent || v->translatesAutoresizingMaskIntoConstraints())
            continue;
        const CGRect pb = v->superviewPointer()->bounds();
        v->setFrame(CGRectMake(clean(vv.solvedX - p.parent->solvedX + pb.origin.x),
                               clean(vv.solvedY - p.parent->solvedY + pb.origin.y),
                               clean(std::max(0.0, solver_.value(vv.w))), clean(std::max(0.0, solver_.value(vv.h)))));
    }
}

std::vector<LayoutEngine::IslandPart> LayoutEngine::splitIslands(const Walk& walk, std::size_t begin, std::size_t end,
                                                                 std::vector<Use>& uses) {
    // 1. The outermost islands: hand-set, untransformed views that no constraint spans.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = begin + 1; i < end;) {
        UIView* v = walk.all[i];
        if (v->translatesAutoresizingMaskIntoConstraints() && !walk.spanned.count(v) &&
            CGAffineTransformIsIdentity(v->transform()) && strongSelf(v)) {
            ranges.emplace_back(i, walk.ends[i]);
            i = walk.ends[i];
        } else {
            ++i;
        }
    }
    // 2. A constraint inside an island is the island's; one from the island's root to a view outside is this
    //    engine's. The uses come in the walk's order, as the islands do.
    std::vector<IslandPart> islands;
    if (ranges.empty())
        return islands;
    std::vector<Use> mine;
    mine.reserve(uses.size());
    std::size_t r = 0;
    for (Use& u : uses) {
        while (r < ranges.size() && ranges[r].second <= u.firstIndex)
            ++r;
        bool inside = r < ranges.size() && ranges[r].first <= u.firstIndex;
        if (inside && u.firstIndex == ranges[r].first && u.second && !u.second->isDescendantOfView(u.first))
            inside = false;
        if (!inside) {
            mine.push_back(std::move(u));
            continue;
        }
        UIView* root = walk.all[ranges[r].first];
        if (islands.empty() || islands.back().root != root)
            islands.push_back({root, ranges[r].first, ranges[r].second, {}});
        islands.back().uses.push_back(std::move(u));
    }
    uses.swap(mine);
    return islands;
}

void LayoutEngine::solveIslands(const Walk& walk, std::vector<IslandPart>& parts) {
    for (auto& [v, island] : islands_)
        island.seen = false;
    for (IslandPart& part : parts) {
        UIView* v = part.root;
        auto it = islands_.find(v);
        if (it != islands_.end() && it->second.view.lock().get() != v) {
            islands_.erase(it);
            it = islands_.end();
        }
        if (it == islands_.end()) {
            Island island;
            island.view = strongSelf(v);
            island.engine = std::make_unique<LayoutEngine>();
            it = islands_.emplace(v, std::move(island)).first;
        }
        it->second.seen = true;
        it->second.engine->solvePart(*v, walk, part.begin, part.end, part.uses);
    }
    for (auto it = islands_.begin(); it != islands_.end();)
        it = it->second.seen ? std::next(it) : islands_.erase(it);
}

void LayoutEngine::solve(UIView& root) {
    // 1. The tree's views, parents before children, and the constraints that can be solved within it.
    Walk walk;
    walkTree(&root, walk.all, walk.ends);
    std::vector<Use> uses;
    for (std::size_t i = 0; i < walk.all.size(); ++i) {
        UIView* v = walk.all[i];
        for (const auto& c : v->constraints()) {
            UIView* second = nullptr;
            if (c->hasSecondItem()) {
                auto s = c->secondItem();
                if (!s || !inTreeNear(v, s.get(), &root))
                    continue; // gone, or in another tree: nothing to solve against
                second = s.get();
            }
            uses.push_back({c, v, second, i});
        }
    }
    // 2. The views a constraint spans: those between each of its items and the lowest view holding both, and for a
    //    constraint read in the root's space, that view and every one above it. None of these can be an island, at
    //    any depth: a view spanned by a constraint outside an island would have the island's root spanned too.
    for (const Use& u : uses) {
        const UIView* low = u.second ? commonAncestor(u.first, u.second) : u.first;
        for (const UIView* item : {static_cast<const UIView*>(u.first), static_cast<const UIView*>(u.second)}) {
            if (!item || item == low)
                continue;
            for (const UIView* v = item->superviewPointer(); v != low; v = v->superviewPointer())
                walk.spanned.insert(v);
        }
        if (!movesWithItsViews(*u.c, u.second != nullptr))
            for (const UIView* v = low; v; v = v->superviewPointer())
                walk.spanned.insert(v);
    }
    solvePart(root, walk, 0, walk.all.size(), uses);
}

void LayoutEngine::solvePart(UIView& root, const Walk& walk, std::size_t begin, std::size_t end,
                             std::vector<Use>& uses) {
    // The constraints inside islands go to the islands' engines with their part of the walk, which hold the same
    // views and constraints as a walk of the island itself would.
    root_ = &root;
    std::vector<IslandPart> islands = splitIslands(walk, begin, end, uses);
    solveOwn(root, walk, begin, end, uses);
    solveIslands(walk, islands);
}

void LayoutEngine::solveOwn(UIView& root, const Walk& walk, std::size_t begin, std::size_t end,
                            const std::vector<Use>& uses) {
    std::unordered_set<const UIView*> participants;
    participants.reserve(end - begin);
    for (const Use& u : uses) {
        participants.insert(u.first);
        if (u.second)
            participants.insert(u.second);
    }
    if (uses.empty() && installed_.empty() && vars_.empty()) {
        order_.clear();
        return;
    }
    replaceLeavingConstraints(uses);

    // 2. Every participant's ancestors take part too: positions are solved in the root's space.
    std::unordered_set<const UIView*> inTree(participants);
    inTree.reserve(end - begin);
    inTree.insert(&root);
    for (const UIView* p : participants)
        for (const UIView* a = p->superviewPointer(); a && inTree.insert(a).second; a = a->superviewPointer()) {}
    std::vector<UIView*> order;
    for (std::size_t i = begin; i < end; ++i)
        if (inTree.count(walk.all[i]))
            order.push_back(walk.all[i]);

    vars_.reserve(order.size());
    for (auto& [k, vv] : vars_)
        vv.seen = false;
    for (UIView* v : order) {
        ViewVars& vv = varsFor(v);
        vv.seen = true;
        syncSystem(v, &root, vv);
    }
    for (auto it = vars_.begin(); it != vars_.end();) {
        if (!it->second.seen) {
            clearSystem(it->second);
            it = vars_.erase(it);
        } else {
            ++it;
        }
    }

    // 3. User constraints: keep the unchanged, replace the changed, drop any left unseen.
    installed_.reserve(uses.size());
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
    order_.clear();
    for (UIView* v : order) {
        const ViewVars* parent = nullptr;
        if (v != &root)
            if (auto it = vars_.find(v->superviewPointer()); it != vars_.end())
                parent = &it->second;
        order_.push_back({v, &vars_.at(v), parent});
    }
    applyFrames();
    settleFrames();
}

void LayoutEngine::settleFrames() {
    for (int round = 0; round < 3; ++round) {
        bool changed = false;
        for (const Placed& p : order_) {
            UIView* v = p.view;
            if (v->translatesAutoresizingMaskIntoConstraints() || !v->intrinsicContentSizeDependsOnWidth())
                continue;
            ViewVars& vv = *p.vars;
            CGSize s = v->intrinsicContentSizeForWidth(solver_.value(vv.w));
            if (vv.system[2].value != s.height || !vv.system[2].id) {
                double w = vv.system[0].id ? vv.system[0].value : -1;
                applyIntrinsic(vv, w, s.height, *v);
                changed = true;
            }
        }
        if (!changed)
            break;
        applyFrames();
    }
}

// The constraint builder.
#include "uikit/views/ConstraintMaker.h"

#include "uikit/views/UIView.h"

namespace {

// Turns chained calls into layout constraints. Each chain fills one shared description with
// attributes, a target, constants, a multiplier and a priority; ConstraintMaker::install() then
// has build() make up to one constraint per attribute, and activates it or, in update mode, passes
// its constant to a matching one. The description keeps the resulting constraints, so later offset
// and priority calls reach them directly. Attributes must be chained before any number, because
// constants are laid out for the attributes present at that moment.
bool isSize(NSLayoutAttribute a) {
    return a == NSLayoutAttribute::width || a == NSLayoutAttribute::height;
}

} // namespace

MASConstraint& MASConstraint::add(NSLayoutAttribute a) {
    attributes_.push_back(a);
    return *this;
}

MASConstraint& MASConstraint::relate(NSLayoutRelation r, const std::shared_ptr<UIView>& view) {
    return relate(r, MASViewAttribute{view, NSLayoutAttribute::notAnAttribute, false});
}

// Leaves the constants alone, so an offset given before the target still counts.
MASConstraint& MASConstraint::relate(NSLayoutRelation r, const MASViewAttribute& a) {
    relation_ = r;
    target_ = a;
    hasTarget_ = true;
    toSuperview_ = false;
    return *this;
}

MASConstraint& MASConstraint::relateValue(NSLayoutRelation r, double v) {
    relation_ = r;
    hasTarget_ = false;
    // A number sizes width and height, and offsets position attributes from the superview's same attribute.
    bool allSizes = true;
    for (auto a : attributes_)
        allSizes = allSizes && isSize(a);
    // size().equalTo(44) makes a plain 44 by 44, while top().left().equalTo(44) sits 44 from the
    // superview's top and left. One position attribute is enough to set this flag, and build()
    // then relates a width in the same description to the superview too.
    toSuperview_ = !allSizes;
    std::vector<double> c(attributes_.size(), v);
    setConstants(c);
    return *this;
}

MASConstraint& MASConstraint::relateSize(NSLayoutRelation r, CGSize s) {
    relation_ = r;
    hasTarget_ = false;
    toSuperview_ = false;
    return sizeOffset(s);
}

MASConstraint& MASConstraint::relatePoint(NSLayoutRelation r, CGPoint p) {
    relation_ = r;
    hasTarget_ = false;
    toSuperview_ = true;
    return centerOffset(p);
}

// Serves both phases: the stored list feeds a later build(), and constraints already made are
// changed in place. The new values replace the old ones rather than adding to them, so
// equalTo(10).offset(5) ends at 5.
void MASConstraint::setConstants(const std::vector<double>& c) {
    constants_ = c;
    for (std::size_t i = 0; i < made_.size() && i < c.size(); ++i)
        made_[i]->setConstant(c[i]);
}

MASConstraint& MASConstraint::offset(double v) {
    setConstants(std::vector<double>(attributes_.size(), v));
    return *this;
}

// Right and bottom are negated because a positive constant moves an edge right or down. With
// insets of top 10, left 15, bottom 20, right 25, edges() gets 10, 15, -20, -25; sizes and centres
// get 0.
MASConstraint& MASConstraint::insets(UIEdgeInsets in) {
    std::vector<double> c;
    for (auto a : attributes_) {
        switch (a) {
            case NSLayoutAttribute::top:
                c.push_back(in.top);
                break;
            case NSLayoutAttribute::left:
            case NSLayoutAttribute::leading:
                c.push_back(in.left);
                break;
            case NSLayoutAttribute::bottom:
                c.push_back(-in.bottom);
                break;
            case NSLayoutAttribute::right:
            case NSLayoutAttribute::trailing:
                c.push_back(-in.right);
                break;
            default:
                c.push_back(0);
                break;
        }
    }
    setConstants(c);
    return *this;
}

MASConstraint& MASConstraint::sizeOffset(CGSize s) {
    std::vector<double> c;
    for (auto a : attributes_)
        c.push_back(a == NSLayoutAttribute::width ? s.width : a == NSLayoutAttribute::height ? s.height : 0);
    setConstants(c);
    return *this;
}

MASConstraint& MASConstraint::centerOffset(CGPoint p) {
    std::vector<double> c;
    for (auto a : attributes_)
        c.push_back(a == NSLayoutAttribute::centerX ? p.x : a == NSLayoutAttribute::centerY ? p.y : 0);
    setConstants(c);
    return *this;
}

// Read only by build(), so constraints already made keep their multiplier, unlike their constant
// and priority.
MASConstraint& MASConstraint::multipliedBy(double m) {
    multiplier_ = m;
    return *this;
}

MASConstraint& MASConstraint::priority(UILayoutPriority p) {
    priority_ = p;
    for (auto& c : made_)
        c->setPriority(p);
    return *this;
}

std::vector<std::shared_ptr<NSLayoutConstraint>> MASConstraint::build() const {
    std::vector<std::shared_ptr<NSLayoutConstraint>> out;
    auto view = view_.lock();
    if (!view)
        return out;
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        NSLayoutAttribute a = attributes_[i];
        std::shared_ptr<UIView> other;
        NSLayoutAttribute otherAttr = a;
        bool safe = false;
        if (hasTarget_) {
            other = target_.view.lock();
            // The target is held weakly; once it is gone, no constraint is made against it.
            if (!other)
                continue;
            // A single attribute may name a different attribute of the other view; composites use their own.
            if (target_.attribute != NSLayoutAttribute::notAnAttribute && attributes_.size() == 1)
                otherAttr = target_.attribute;
            safe = target_.safeArea;
        } else if (toSuperview_ || !isSize(a)) {
            other = view->superview();
            if (!other)
                continue; // nothing to measure a position against
        } else {
            // A size with no target stands alone: no other item, just the constant.
            otherAttr = NSLayoutAttribute::notAnAttribute;
        }
        // The list is empty when no number was given, and short when attributes were chained after
        // one; the missing constants count as 0.
        double constant = i < constants_.size() ? constants_[i] : 0;
        auto c = NSLayoutConstraint::constraintWithItem(view, a, relation_, other, otherAttr, other ? multiplier_ : 1,
                                                        constant);
        c->setPriority(priority_);
        // Only the other view's side can use its safe area; the constrained view is measured by
        // its own edges.
        c->setUsesSafeArea(false, safe);
        out.push_back(c);
    }
    return out;
}

// Reactivates the same constraint objects after uninstall(), keeping any constants changed
// meanwhile. If an earlier build() gave nothing, for example because the view had no superview,
// made_ is still empty and the build is tried again.
void MASConstraint::install() {
    if (!made_.empty()) {
        NSLayoutConstraint::activateConstraints(made_);
        return;
    }
    made_ = build();
    NSLayoutConstraint::activateConstraints(made_);
}

void MASConstraint::uninstall() {
    NSLayoutConstraint::deactivateConstraints(made_);
}

MASConstraint& ConstraintMaker::start(NSLayoutAttribute a) {
    // Shared ownership is needed for handle(), which uses shared_from_this(), and keeps the
    // returned reference valid when the vector grows.
    descriptions_.push_back(std::make_shared<MASConstraint>(view_, a));
    return *descriptions_.back();
}

std::vector<std::shared_ptr<NSLayoutConstraint>> ConstraintMaker::install(bool update) {
    std::vector<std::shared_ptr<NSLayoutConstraint>> all;
    auto view = view_.lock();
    if (!view)
        return all;
    // Without this the layout engine would pin the view's current frame with required constraints,
    // which would compete with the ones installed here.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    for (auto& d : descriptions_) {
        auto built = d->build();
        std::vector<std::shared_ptr<NSLayoutConstraint>> mine;
        for (auto& c : built) {
            std::shared_ptr<NSLayoutConstraint> match;
            if (update) {
                // The constant is left out of the comparison because it is what an update changes:
                // a top offset going from 8 to 18 finds the old constraint and moves it. A
                // different priority or multiplier finds no match, so a new constraint is added
                // and the old one stays.
                for (const auto& existing : view->constraints()) {
                    if (existing->firstAttribute() == c->firstAttribute() && existing->relation() == c->relation() &&
                        existing->secondItem() == c->secondItem() &&
                        existing->secondAttribute() == c->secondAttribute() &&
                        existing->multiplier() == c->multiplier() && existing->priority() == c->priority() &&
                        existing->secondUsesSafeArea() == c->secondUsesSafeArea()) {
                        match = existing;
                        break;
                    }
                }
            }
            if (match) {
                match->setConstant(c->constant());
                mine.push_back(match);
            } else {
                c->setActive(true);
                mine.push_back(c);
            }
        }
        // Keeps the matched constraints instead of the discarded fresh ones, so setOffset() on a
        // kept handle changes what is in the layout.
        d->made_ = mine;
        all.insert(all.end(), mine.begin(), mine.end());
    }
    return all;
}

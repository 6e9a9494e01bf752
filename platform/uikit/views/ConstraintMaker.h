// The constraint builder used by views: inside mas_makeConstraints / mas_updateConstraints /
// mas_remakeConstraints, `make.top().equalTo(other->mas_bottom()).offset(18)` describes one or more constraints
// on the view; they are installed when the block returns. Attributes chain (`make.left().right()`), and edges,
// size and center stand for their parts. A description can be kept (handle()) to change its offset or uninstall
// it later. Main thread only.
#pragma once

#include "uikit/drawing/CGGeometry.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <memory>
#include <vector>

class UIView;

// A view's attribute as the other side of a constraint; attribute notAnAttribute means "the same attribute as
// the constrained one". safeArea makes the view's safe area stand in for its edges.
struct MASViewAttribute {
    std::weak_ptr<UIView> view;
    NSLayoutAttribute attribute = NSLayoutAttribute::notAnAttribute;
    bool safeArea = false;
};

class MASConstraint : public std::enable_shared_from_this<MASConstraint> {
public:
    MASConstraint(std::weak_ptr<UIView> view, NSLayoutAttribute first) : view_(std::move(view)) {
        attributes_.push_back(first);
    }

    // More attributes for the same description.
    MASConstraint& left() { return add(NSLayoutAttribute::left); }
    MASConstraint& right() { return add(NSLayoutAttribute::right); }
    MASConstraint& top() { return add(NSLayoutAttribute::top); }
    MASConstraint& bottom() { return add(NSLayoutAttribute::bottom); }
    MASConstraint& leading() { return add(NSLayoutAttribute::leading); }
    MASConstraint& trailing() { return add(NSLayoutAttribute::trailing); }
    MASConstraint& width() { return add(NSLayoutAttribute::width); }
    MASConstraint& height() { return add(NSLayoutAttribute::height); }
    MASConstraint& centerX() { return add(NSLayoutAttribute::centerX); }
    MASConstraint& centerY() { return add(NSLayoutAttribute::centerY); }

    // Targets: a view (same attributes), a view attribute, a number (a constant for width and height; an offset
    // from the superview's same attribute otherwise), a size (width and height) or a point (centre offsets).
    MASConstraint& equalTo(const std::shared_ptr<UIView>& view) { return relate(NSLayoutRelation::equal, view); }
    MASConstraint& equalTo(const MASViewAttribute& a) { return relate(NSLayoutRelation::equal, a); }
    MASConstraint& equalTo(double v) { return relateValue(NSLayoutRelation::equal, v); }
    MASConstraint& equalTo(CGSize s) { return relateSize(NSLayoutRelation::equal, s); }
    MASConstraint& equalTo(CGPoint p) { return relatePoint(NSLayoutRelation::equal, p); }
    MASConstraint& greaterThanOrEqualTo(const std::shared_ptr<UIView>& v) {
        return relate(NSLayoutRelation::greaterThanOrEqual, v);
    }
    MASConstraint& greaterThanOrEqualTo(const MASViewAttribute& a) {
        return relate(NSLayoutRelation::greaterThanOrEqual, a);
    }
    MASConstraint& greaterThanOrEqualTo(double v) { return relateValue(NSLayoutRelation::greaterThanOrEqual, v); }
    MASConstraint& greaterThanOrEqualTo(CGSize s) { return relateSize(NSLayoutRelation::greaterThanOrEqual, s); }
    MASConstraint& lessThanOrEqualTo(const std::shared_ptr<UIView>& v) {
        return relate(NSLayoutRelation::lessThanOrEqual, v);
    }
    MASConstraint& lessThanOrEqualTo(const MASViewAttribute& a) { return relate(NSLayoutRelation::lessThanOrEqual, a); }
    MASConstraint& lessThanOrEqualTo(double v) { return relateValue(NSLayoutRelation::lessThanOrEqual, v); }
    MASConstraint& lessThanOrEqualTo(CGSize s) { return relateSize(NSLayoutRelation::lessThanOrEqual, s); }
    template <class T>
    MASConstraint& mas_equalTo(const T& v) {
        return equalTo(v);
    }
    template <class T>
    MASConstraint& mas_greaterThanOrEqualTo(const T& v) {
        return greaterThanOrEqualTo(v);
    }
    template <class T>
    MASConstraint& mas_lessThanOrEqualTo(const T& v) {
        return lessThanOrEqualTo(v);
    }

    // Modifiers. offset: the same constant for every attribute. inset/insets: inwards from the edges (right and
    // bottom negative). sizeOffset / centerOffset: per axis.
    MASConstraint& offset(double v);
    MASConstraint& inset(double v) { return insets({v, v, v, v}); }
    MASConstraint& insets(UIEdgeInsets i);
    MASConstraint& sizeOffset(CGSize s);
    MASConstraint& centerOffset(CGPoint p);
    MASConstraint& multipliedBy(double m);
    MASConstraint& dividedBy(double d) { return multipliedBy(d != 0 ? 1.0 / d : 1.0); }
    MASConstraint& priority(UILayoutPriority p);
    MASConstraint& priorityLow() { return priority(UILayoutPriorityDefaultLow); }
    MASConstraint& priorityMedium() { return priority(500); }
    MASConstraint& priorityHigh() { return priority(UILayoutPriorityDefaultHigh); }

    // After installation: change the constant(s) in place, or take the constraints out / put them back.
    void setOffset(double v) { offset(v); }
    void setInsets(UIEdgeInsets i) { insets(i); }
    void setSizeOffset(CGSize s) { sizeOffset(s); }
    void setCenterOffset(CGPoint p) { centerOffset(p); }
    void install();
    void uninstall();
    std::shared_ptr<MASConstraint> handle() { return shared_from_this(); }
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& layoutConstraints() const { return made_; }

private:
    friend class ConstraintMaker;
    MASConstraint& add(NSLayoutAttribute a);
    MASConstraint& relate(NSLayoutRelation r, const std::shared_ptr<UIView>& view);
    MASConstraint& relate(NSLayoutRelation r, const MASViewAttribute& a);
    MASConstraint& relateValue(NSLayoutRelation r, double v);
    MASConstraint& relateSize(NSLayoutRelation r, CGSize s);
    MASConstraint& relatePoint(NSLayoutRelation r, CGPoint p);
    void setConstants(const std::vector<double>& c);
    // The constraints this description stands for, made fresh (not installed).
    std::vector<std::shared_ptr<NSLayoutConstraint>> build() const;

    std::weak_ptr<UIView> view_;
    std::vector<NSLayoutAttribute> attributes_;
    NSLayoutRelation relation_ = NSLayoutRelation::equal;
    MASViewAttribute target_;
    bool hasTarget_ = false;
    bool toSuperview_ = false;      // a number for a position attribute: relative to the superview
    std::vector<double> constants_; // one per attribute
    double multiplier_ = 1;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    std::vector<std::shared_ptr<NSLayoutConstraint>> made_;
};

class ConstraintMaker {
public:
    explicit ConstraintMaker(std::weak_ptr<UIView> view) : view_(std::move(view)) {}

    MASConstraint& left() { return start(NSLayoutAttribute::left); }
    MASConstraint& right() { return start(NSLayoutAttribute::right); }
    MASConstraint& top() { return start(NSLayoutAttribute::top); }
    MASConstraint& bottom() { return start(NSLayoutAttribute::bottom); }
    MASConstraint& leading() { return start(NSLayoutAttribute::leading); }
    MASConstraint& trailing() { return start(NSLayoutAttribute::trailing); }
    MASConstraint& width() { return start(NSLayoutAttribute::width); }
    MASConstraint& height() { return start(NSLayoutAttribute::height); }
    MASConstraint& centerX() { return start(NSLayoutAttribute::centerX); }
    MASConstraint& centerY() { return start(NSLayoutAttribute::centerY); }
    MASConstraint& edges() { return start(NSLayoutAttribute::top).left().bottom().right(); }
    MASConstraint& size() { return start(NSLayoutAttribute::width).height(); }
    MASConstraint& center() { return start(NSLayoutAttribute::centerX).centerY(); }

    // Installs every description. In update mode a description whose constraint matches an active one of the view
    // (same attributes, relation, other item and attribute, multiplier and priority) changes that one's constant.
    std::vector<std::shared_ptr<NSLayoutConstraint>> install(bool update);

private:
    MASConstraint& start(NSLayoutAttribute a);
    std::weak_ptr<UIView> view_;
    std::vector<std::shared_ptr<MASConstraint>> descriptions_;
};

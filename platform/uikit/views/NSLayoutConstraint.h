// One layout constraint: first item's attribute  relation  second item's attribute x multiplier + constant, with
// a priority. Items are held weakly: a constraint whose view died is dropped at the next layout pass. Active
// constraints are kept by their first item and solved by the layout engine of the tree they are in.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

class UIView;

enum class NSLayoutAttribute {
    notAnAttribute,
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY
};
enum class NSLayoutRelation { lessThanOrEqual = -1, equal = 0, greaterThanOrEqual = 1 };

using UILayoutPriority = double;
constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;
constexpr UILayoutPriority UILayoutPriorityFittingSizeLevel = 50;

class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
public:
    // `second` may be null for width and height constants.
    static std::shared_ptr<NSLayoutConstraint>
    constraintWithItem(const std::shared_ptr<UIView>& first, NSLayoutAttribute firstAttribute,
                       NSLayoutRelation relation, const std::shared_ptr<UIView>& second,
                       NSLayoutAttribute secondAttribute, double multiplier, double constant);

    std::shared_ptr<UIView> firstItem() const { return first_.lock(); }
    std::shared_ptr<UIView> secondItem() const { return second_.lock(); }
    bool hasSecondItem() const { return hasSecond_; }
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double c);
    UILayoutPriority priority() const { return priority_; }
    void setPriority(UILayoutPriority p);
    // The item's safe area stands in for its edges (the safe-area layout guide).
    bool firstUsesSafeArea() const { return firstSafeArea_; }
    bool secondUsesSafeArea() const { return secondSafeArea_; }
    void setUsesSafeArea(bool first, bool second) {
        firstSafeArea_ = first;
        secondSafeArea_ = second;
    }

    bool isActive() const { return active_; }
    void setActive(bool active);
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);

private:
    std::weak_ptr<UIView> first_;
    std::weak_ptr<UIView> second_;
    bool hasSecond_ = false;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttribute::notAnAttribute;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttribute::notAnAttribute;
    NSLayoutRelation relation_ = NSLayoutRelation::equal;
    double multiplier_ = 1;
    double constant_ = 0;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    bool firstSafeArea_ = false;
    bool secondSafeArea_ = false;
    bool active_ = false;
};

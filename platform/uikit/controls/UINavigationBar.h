// The bar at the top of a navigation container: the top item's title (or title view) in the middle, its left
// items (or a back button) and right items at the sides, with the bar's colours, title attributes and background
// and shadow images. Main thread only.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UINavigationItem.h"
#include "uikit/text/NSAttributes.h"

#include <functional>

enum class UIBarStyle { defaultStyle, black };
enum class UIBarMetrics { defaultMetrics, compact };

class UINavigationBar : public UIView {
public:
    UINavigationBar();
    const char* className() const override { return "UINavigationBar"; }
    static constexpr double kHeight = 44;
    // The gap between the outermost items and the bar's edges, for bars made from now on.
    static double defaultItemEdgeSpacing();
    static void setDefaultItemEdgeSpacing(double spacing);

    bool translucent = true;
    UIBarStyle barStyle = UIBarStyle::defaultStyle;
    std::optional<UIColor> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<UIColor> c);
    void setTitleTextAttributes(const NSAttributes& attributes);
    const NSAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setBackgroundImage(UIImagePtr image, UIBarMetrics metrics = UIBarMetrics::defaultMetrics);
    UIImagePtr backgroundImage(UIBarMetrics metrics = UIBarMetrics::defaultMetrics) const;
    void setShadowImage(UIImagePtr image);
    UIImagePtr shadowImage() const { return shadowImage_; }
    double itemEdgeSpacing() const { return edgeSpacing_; }
    void setItemEdgeSpacing(double s) {
        edgeSpacing_ = s;
        setNeedsLayout();
    }

    // Shows `item`; with `backAction` and no left items, a back button titled `backTitle` runs it.
    void showItem(UINavigationItem* item, const std::string& backTitle, std::function<void()> backAction);
    UINavigationItem* topItem() const { return item_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    // The views the bar shows for the left and right items, in order.
    const std::vector<std::shared_ptr<UIView>>& leftViews() const { return left_; }
    const std::vector<std::shared_ptr<UIView>>& rightViews() const { return right_; }

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);
    void applyTitleAttributes();
    std::optional<UIColor> barTintColor_;
    NSAttributes titleAttributes_;
    UIImagePtr backgroundImage_;
    UIImagePtr shadowImage_;
    bool backgroundImageSet_ = false;
    double edgeSpacing_;
    UINavigationItem* item_ = nullptr;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIView> titleView_;
    std::vector<std::shared_ptr<UIView>> left_, right_;
    std::vector<std::shared_ptr<UIBarButtonItem>> leftItems_, rightItems_;
};

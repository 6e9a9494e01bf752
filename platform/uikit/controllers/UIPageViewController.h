// Pages a person swipes between: one page controller shown at a time; the data source gives the pages before
// and after; a horizontal drag of more than a third of the width (or a fling) turns to the neighbour, telling
// the delegate before and after. setViewControllers turns in code (animated turns finish on the clock).
// Main thread only; the data source and delegate are weak.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIPanGestureRecognizer.h"

class UIPageViewController;

enum class UIPageViewControllerTransitionStyle { pageCurl, scroll };
enum class UIPageViewControllerNavigationOrientation { horizontal, vertical };
enum class UIPageViewControllerNavigationDirection { forward, reverse };

class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&,
                                                                                 UIViewController&) = 0;
    virtual std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&,
                                                                                UIViewController&) = 0;
};

class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    virtual void willTransitionToViewControllers(UIPageViewController&,
                                                 const std::vector<std::shared_ptr<UIViewController>>&) {}
    virtual void didFinishAnimating(UIPageViewController&, bool /*finished*/,
                                    const std::vector<std::shared_ptr<UIViewController>>& /*previous*/,
                                    bool /*completed*/) {}
};

class UIPageViewController : public UIViewController {
public:
    explicit UIPageViewController(
        UIPageViewControllerTransitionStyle style = UIPageViewControllerTransitionStyle::scroll,
        UIPageViewControllerNavigationOrientation orientation = UIPageViewControllerNavigationOrientation::horizontal)
        : style_(style), orientation_(orientation) {}
    const char* className() const override { return "UIPageViewController"; }

    std::weak_ptr<UIPageViewControllerDataSource> dataSource;
    std::weak_ptr<UIPageViewControllerDelegate> delegate;
    UIPageViewControllerTransitionStyle transitionStyle() const { return style_; }
    UIPageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return pages_; }
    void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& pages,
                            UIPageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool finished)> completion = nullptr);
    // Turns to the next or previous page as a swipe would; false when the data source has none.
    bool turnPage(UIPageViewControllerNavigationDirection direction);
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void show(const std::shared_ptr<UIViewController>& page, bool animated, std::function<void(bool)> done);
    UIPageViewControllerTransitionStyle style_;
    UIPageViewControllerNavigationOrientation orientation_;
    std::vector<std::shared_ptr<UIViewController>> pages_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
};

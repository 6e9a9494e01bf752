// BannerCarouselView: pictures from addresses (or bundle pictures by name) side by side in a horizontally paging scroll view of its own, one page
// per picture, with page dots under them. Only http and https addresses are fetched (through the image download
// and cache service); any other address leaves its page on the background colour. Pictures fill their page keeping
// their proportions (`imageContentMode`, aspect fill by default) and are clipped.
//
// With more than one picture and `autoScroll`, a timer on the main run loop moves to the next page every
// `autoScrollTimeInterval` seconds (after the last comes the first); a drag stops it until the finger lifts, and
// it restarts from the page reached. adjustWhenControllerViewWillAppear puts the offset back on a whole page (an
// owner calls it as its screen comes back, when an animation may have been cut half way). The pager's own pan
// is `panGestureRecognizer` (an owner that scrolls vertically keeps it apart from its own).
//
// Main thread only. The timer holds the view weakly; it stops with the view.
#pragma once

#include "foundation/NSTimer.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BannerCarouselView : public UIView {
public:
    static std::shared_ptr<BannerCarouselView> create(CGRect frame);
    explicit BannerCarouselView(CGRect frame);
    ~BannerCarouselView() override;
    const char* className() const override { return "BannerCarouselView"; }

    void setImageURLStringsGroup(std::vector<std::string> urls);
    const std::vector<std::string>& imageURLStringsGroup() const { return urls_; }
    // Pictures of the app bundle by name in place of addresses, one page each.
    void setLocalizationImageNamesGroup(std::vector<std::string> names);
    UIViewContentMode imageContentMode = UIViewContentMode::scaleAspectFill;
    double autoScrollTimeInterval = 3;
    void setAutoScroll(bool on);
    bool autoScroll() const { return autoScroll_; }
    // A tap on a picture, with its index.
    std::function<void(long index)> didSelectItemAtIndex;

    long currentIndex() const;
    void scrollToIndex(long index, bool animated);
    void adjustWhenControllerViewWillAppear();

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const;
    const std::shared_ptr<UIScrollView>& scrollView() const { return scroll_; }
    const std::vector<std::shared_ptr<UIImageView>>& imageViews() const { return pages_; }
    bool isTimerRunning() const { return timer_ != nullptr; }

    // Whether an address may be fetched: http or https.
    static bool isFetchable(const std::string& url);

    void layoutSubviews() override;

    struct Events;

private:
    void buildPages();
    void startTimer();
    void stopTimer();
    void advance();
    void updateDots();

    std::vector<std::string> urls_; // addresses, or bundle picture names when localNames_
    bool localNames_ = false;
    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<Events> events_;
    std::vector<std::shared_ptr<UIImageView>> pages_;
    std::vector<std::shared_ptr<UIView>> dots_;
    std::shared_ptr<NSTimer> timer_;
    bool autoScroll_ = true;
};

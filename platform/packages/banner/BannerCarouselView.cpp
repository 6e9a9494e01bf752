// Pictures in a paging scroll view, advanced by a timer.
#include "packages/banner/BannerCarouselView.h"

#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDot = 6, kDotGap = 6, kDotsBottom = 12;
}

// The scroll view's delegate: a drag stops the timer, its end restarts it.
struct BannerCarouselView::Events : UIScrollViewDelegate {
    // Weak, because the view owns this object through events_; a strong pointer back would keep
    // both alive for good.
    std::weak_ptr<BannerCarouselView> owner;
    void scrollViewWillBeginDragging(UIScrollView&) override {
        if (auto view = owner.lock())
            view->stopTimer();
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { settle(); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override {
        if (auto view = owner.lock(); view && !view->timer_)
            settle(); // a drag's page snap; the timer's own moves keep their timer
    }
    // Without deceleration no end-of-deceleration call follows, so the timer is restarted here;
    // otherwise that later call does it.
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        if (!decelerate)
            settle();
    }
    void scrollViewDidScroll(UIScrollView&) override {
        if (auto view = owner.lock())
            view->updateDots();
    }
    // Restarts the timer only while autoScroll_ is on, so a drag does not start paging that the
    // owner switched off.
    void settle() {
        if (auto view = owner.lock(); view && view->autoScroll_)
            view->startTimer();
    }
};

// Wires what needs a shared pointer to the view, which does not exist yet inside the constructor.
// A view made with the constructor alone has neither the scroll delegate nor the tap.
std::shared_ptr<BannerCarouselView> BannerCarouselView::create(CGRect frame) {
    auto view = std::make_shared<BannerCarouselView>(frame);
    view->events_->owner = view;
    view->scroll_->delegate = view->events_;
    auto tap = std::make_shared<UITapGestureRecognizer>();
    std::weak_ptr<BannerCarouselView> weak = view;
    // The index reported is that of the current page, not worked out from where the tap landed.
    // The check for an empty list matters because currentIndex() also gives 0 when there are no
    // pages.
    tap->addTarget(view, [weak](UIGestureRecognizer&) {
        if (auto self = weak.lock(); self && self->didSelectItemAtIndex && !self->urls_.empty())
            self->didSelectItemAtIndex(self->currentIndex());
    });
    view->scroll_->addGestureRecognizer(tap);
    return view;
}

BannerCarouselView::BannerCarouselView(CGRect frame)
    : UIView(frame), scroll_(UIScrollView::create(CGRectMake(0, 0, frame.size.width, frame.size.height))),
      events_(std::make_shared<Events>()) {
    setClipsToBounds(true);
    scroll_->pagingEnabled = true;
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    addSubview(scroll_);
}

BannerCarouselView::~BannerCarouselView() {
    if (timer_)
        timer_->invalidate();
}

bool BannerCarouselView::isFetchable(const std::string& url) {
    // rfind limited to position 0 can match only at the start, so this is a prefix test that does
    // not search the rest of the string.
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

const std::shared_ptr<UIPanGestureRecognizer>& BannerCarouselView::panGestureRecognizer() const {
    return scroll_->panGestureRecognizer();
}

void BannerCarouselView::setLocalizationImageNamesGroup(std::vector<std::string> names) {
    // The address setter clears localNames_, so the flag is set after it and the pages are built a
    // second time, now loading the names as bundle pictures. Offset and timer are already reset by
    // that call.
    setImageURLStringsGroup(std::move(names));
    localNames_ = true;
    buildPages();
}

void BannerCarouselView::setImageURLStringsGroup(std::vector<std::string> urls) {
    QUILLORY_ASSERT_MAIN_THREAD();
    localNames_ = false;
    urls_ = std::move(urls);
    buildPages();
    // Back to the first page before the next layout, which keeps whatever page the offset shows.
    scroll_->setContentOffset(CGPointZero);
    stopTimer();
    if (autoScroll_)
        startTimer();
}

void BannerCarouselView::setAutoScroll(bool on) {
    autoScroll_ = on;
    if (on)
        startTimer();
    else
        stopTimer();
}

// Replaces all pages and dots with new ones from urls_. The views get their places only in
// layoutSubviews, hence the layout request at the end. imageContentMode is read here, so a later
// change shows with the next build.
void BannerCarouselView::buildPages() {
    for (auto& page : pages_)
        page->removeFromSuperview();
    for (auto& dot : dots_)
        dot->removeFromSuperview();
    pages_.clear();
    dots_.clear();
    for (const std::string& url : urls_) {
        auto page = std::make_shared<UIImageView>();
        page->setContentMode(imageContentMode);
        page->setClipsToBounds(true);
        scroll_->addSubview(page);
        if (localNames_)
            page->setImage(UIImage::imageNamed(url));
        else if (isFetchable(url))
            sd_setImageWithURL(page, url);
        pages_.push_back(page);
    }
    // A single picture gets no dots, just as startTimer() gives it no timer.
    if (urls_.size() > 1) {
        for (std::size_t i = 0; i < urls_.size(); ++i) {
            auto dot = UIView::create(CGRectMake(0, 0, kDot, kDot));
            dot->layer().setCornerRadius(kDot / 2);
            addSubview(dot);
            dots_.push_back(dot);
        }
    }
    setNeedsLayout();
}

void BannerCarouselView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // Read before the scroll view is resized, since the index is offset divided by width. On page
    // 3 at width 320 the offset is 960; after a change to 400 it would read as 2.4 and fall back
    // to page 2.
    const long index = currentIndex();
    scroll_->setFrame(CGRectMake(0, 0, size.width, size.height));
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame(CGRectMake(double(i) * size.width, 0, size.width, size.height));
    scroll_->setContentSize(CGSizeMake(size.width * double(pages_.size()), size.height));
    // Three dots take 3 * 6 + 2 * 6 = 30 points, so at width 320 they start at 145, 157 and 169.
    // The max keeps the unsigned count from wrapping below zero when there are no dots.
    const double dotsWidth = double(dots_.size()) * kDot + double(std::max<std::size_t>(dots_.size(), 1) - 1) * kDotGap;
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setFrame(CGRectMake((size.width - dotsWidth) / 2 + double(i) * (kDot + kDotGap),
                                      size.height - kDotsBottom - kDot, kDot, kDot));
    // Puts the kept page at its offset for the new width, but not under a finger, where it would
    // pull the picture away from the drag.
    if (!scroll_->isDragging())
        scroll_->setContentOffset(CGPointMake(double(index) * size.width, 0));
    updateDots();
}

// The nearest page: at width 320 an offset of 150 gives 0 and 170 gives 1. The clamp covers
// bouncing past either end. An empty list must return early, as the clamp's upper bound would be
// -1, below its lower one.
long BannerCarouselView::currentIndex() const {
    const double width = scroll_->bounds().size.width;
    if (width <= 0 || urls_.empty())
        return 0;
    return std::clamp(long(std::lround(scroll_->contentOffset().x / width)), 0L, long(urls_.size()) - 1);
}

void BannerCarouselView::scrollToIndex(long index, bool animated) {
    if (urls_.empty())
        return;
    // Wraps in both directions; the added size is needed because % keeps the sign in C++. With 3
    // pages, 3 becomes 0 and -1 becomes 2.
    const long page = ((index % long(urls_.size())) + long(urls_.size())) % long(urls_.size());
    scroll_->setContentOffset(CGPointMake(double(page) * scroll_->bounds().size.width, 0), animated);
}

void BannerCarouselView::adjustWhenControllerViewWillAppear() {
    scrollToIndex(currentIndex(), false);
}

// Runs on every scroll step as well as after layout, so the bright dot changes over as a page
// passes the half-way point.
void BannerCarouselView::updateDots() {
    const long index = currentIndex();
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setBackgroundColor(long(i) == index ? UIColor::whiteColor()
                                                      : UIColor::whiteColor().colorWithAlphaComponent(0.5));
}

void BannerCarouselView::startTimer() {
    // Dropping the old timer first keeps at most one running and gives the page a full interval.
    // The interval is read here, so a new value counts from the next start.
    stopTimer();
    if (urls_.size() < 2 || autoScrollTimeInterval <= 0)
        return;
    std::weak_ptr<BannerCarouselView> weak = weakSelf(this);
    timer_ = NSTimer::scheduledTimerWithTimeInterval(autoScrollTimeInterval, true, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->advance();
    });
}

void BannerCarouselView::stopTimer() {
    if (timer_)
        timer_->invalidate();
    // The empty pointer is also a signal: isTimerRunning() and the end of a scrolling animation
    // both read it to tell whether a timer runs.
    timer_.reset();
}

void BannerCarouselView::advance() {
    if (scroll_->isDragging() || urls_.size() < 2)
        return;
    const long next = currentIndex() + 1;
    // The step past the last page is not animated, as it would run back across all the pages. With
    // 3 pages, next is 3 and scrollToIndex() wraps it to 0.
    scrollToIndex(next, next < long(urls_.size()));
}

// Paging, the indicator and the enter button of the introduction.
#include "packages/intro/IntroductionView.h"
#include "foundation/NSBundle.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// A page's picture read from the bundle's images folder as imageNamed finds it (the screen's scale first, then 3x,
// 2x, 1x), but outside the shared named-image cache: a page is a screenful of pixels (11 MB at 3x), shown once on
// the first launch, and must go with the introduction instead of staying for the process. A name without such a
// file gets imageNamed's placeholder.
UIImagePtr pagePicture(const std::string& name) {
    const std::string base = NSBundle::mainBundle().resourcePath() + "/images/" + name;
    const int screen = int(UIScreen::mainScreen().scale());
    std::vector<int> scales{screen};
    for (int s : {3, 2, 1})
        if (s != screen)
            scales.push_back(s);
    for (int s : scales) {
        std::string path = base;
        if (s != 1)
            path.append("@").append(std::to_string(s)).append("x");
        path.append(".png");
        if (auto image = UIImage::imageWithContentsOfFile(path))
            return image;
    }
    return UIImage::imageNamed(name);
}

} // namespace

// Creates empty image views for backgrounds and pages, then lets loadPicturesNear fill the first
// ones. Backgrounds are added first so that they lie beneath the pages.
IntroductionView::IntroductionView(CGRect frame, std::vector<std::string> pageImageNames,
                                   std::vector<std::string> backgroundImageNames)
    : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    scroll_ = UIScrollView::create(bounds());
    scroll_->pagingEnabled = true;
    scroll_->bounces = false;
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->showsVerticalScrollIndicator = false;
    addSubview(scroll_);
    for (std::size_t i = 0; i < backgroundImageNames.size(); ++i) {
        auto view = UIImageView::create();
        view->setContentMode(UIViewContentMode::scaleAspectFill);
        view->setClipsToBounds(true);
        scroll_->addSubview(view);
        backgrounds_.push_back(view);
    }
    for (std::size_t i = 0; i < pageImageNames.size(); ++i) {
        auto view = UIImageView::create();
        view->setContentMode(UIViewContentMode::scaleAspectFill);
        view->setClipsToBounds(true);
        scroll_->addSubview(view);
        pages_.push_back(view);
    }
    // Each list keeps the length and order of its image views, because loadPicturesNear uses one
    // index for both.
    pictureNames_ = std::move(pageImageNames);
    backgroundNames_ = std::move(backgroundImageNames);
    // Called directly and not through showPage, which would use pageControl_ before it is made.
    loadPicturesNear(0);
    pageControl_ = std::make_shared<UIPageControl>();
    pageControl_->setNumberOfPages(long(pages_.size()));
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
}

std::shared_ptr<IntroductionView> IntroductionView::create(CGRect frame, std::vector<std::string> pageImageNames,
                                                           std::vector<std::string> backgroundImageNames) {
    auto view = std::make_shared<IntroductionView>(frame, std::move(pageImageNames), std::move(backgroundImageNames));
    // Cannot be done in the constructor: a shared pointer to the view exists only once make_shared
    // has returned.
    view->scroll_->delegate = std::static_pointer_cast<UIScrollViewDelegate>(view);
    return view;
}

void IntroductionView::setEnterButton(std::shared_ptr<UIButton> button) {
    if (enterButton_)
        enterButton_->removeFromSuperview();
    enterButton_ = std::move(button);
    if (!enterButton_)
        return;
    // The view owns the button and the button holds this action, so a strong capture would form a
    // cycle and keep both alive.
    std::weak_ptr<IntroductionView> weak = strongSelf(this);
    enterButton_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->didSelectedEnter_)
                self->didSelectedEnter_();
        },
        UIControlEventTouchUpInside);
    addSubview(enterButton_);
    // Settles at once whether the new button is visible, without waiting for a scroll.
    showPage(current_);
}

// Puts page i at i times the width. At 375 wide, three pages start at 0, 375 and 750 and the
// content is 1125 wide; the longer of the two lists sets that width.
void IntroductionView::layoutSubviews() {
    CGRect b = bounds();
    scroll_->setFrame(b);
    double w = b.size.width, h = b.size.height;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame(CGRectMake(w * double(i), 0, w, h));
    for (std::size_t i = 0; i < backgrounds_.size(); ++i)
        backgrounds_[i]->setFrame(CGRectMake(w * double(i), 0, w, h));
    CGSize content{w * double(std::max(pages_.size(), backgrounds_.size())), h};
    // The offset is touched only when the content size changes, so an ordinary layout pass does
    // not pull a swipe in progress back to the page start.
    if (content != scroll_->contentSize()) {
        // A new size keeps the page that was showing.
        scroll_->setContentSize(content);
        scroll_->setContentOffset({w * double(current_), 0});
    }
}

// Takes the nearest page, so the change comes halfway through a swipe: at 375 wide, an offset of
// 200 is 0.53 pages and rounds to page 1. The width check also avoids a division by zero before
// the first layout.
void IntroductionView::scrollViewDidScroll(UIScrollView& scrollView) {
    double w = scrollView.bounds().size.width;
    if (w <= 0 || pages_.empty())
        return;
    long page = std::lround(scrollView.contentOffset().x / w);
    // With more backgrounds than pages the content runs past the last page, so the index is held
    // to the pages.
    showPage(std::clamp(page, 0L, long(pages_.size()) - 1));
}

// For page 2 of a four-page list this looks at indexes 1 to 3. Scrolling calls it again and again,
// but a cleared name makes the repeat cheap. A name passed in empty counts as read, and its view
// stays without a picture.
void IntroductionView::loadPicturesNear(long page) {
    const auto load = [page](std::vector<std::shared_ptr<UIImageView>>& views, std::vector<std::string>& names) {
        for (long i = std::max(0L, page - 1); i <= page + 1 && i < long(views.size()); ++i) {
            if (names[std::size_t(i)].empty())
                continue; // read already
            views[std::size_t(i)]->setImage(pagePicture(names[std::size_t(i)]));
            names[std::size_t(i)].clear();
        }
    };
    load(pages_, pictureNames_);
    load(backgrounds_, backgroundNames_);
}

// Common end of scrolling and button changes. current_ is what layoutSubviews restores after a
// resize. With a single page the button shows from the start; with none it stays hidden.
void IntroductionView::showPage(long page) {
    loadPicturesNear(page);
    current_ = page;
    pageControl_->setCurrentPage(page);
    if (enterButton_)
        enterButton_->setHidden(pages_.empty() || page != long(pages_.size()) - 1);
}

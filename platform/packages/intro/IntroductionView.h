// A paged introduction: one full-size picture per page (bundle image names), optionally over a background picture
// per page, swiped sideways one page at a time, with a page indicator and an enter button that shows on the last
// page only. The owner places and colours the indicator and the button, and decides what entering does (usually
// removing the view). The page pictures are read for this view alone, outside imageNamed's shared cache, so a
// screenful of pixels per page is freed with the view; each is read when its page comes near (the page shown and
// its neighbours, from the first page on), so the first frame waits for two pictures, not for every page's.
//
// Main thread only. Make it with create() (it wires its scroll view to itself).
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UIPageControl.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IntroductionView : public UIView, public UIScrollViewDelegate {
public:
    IntroductionView(CGRect frame, std::vector<std::string> pageImageNames,
                     std::vector<std::string> backgroundImageNames);
    static std::shared_ptr<IntroductionView> create(CGRect frame, std::vector<std::string> pageImageNames,
                                                    std::vector<std::string> backgroundImageNames = {});
    const char* className() const override { return "IntroductionView"; }

    std::size_t numberOfPages() const { return pages_.size(); }
    long currentPage() const { return current_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<UIImageView>>& pageViews() const { return pages_; }

    // The button that ends the introduction; shown on the last page only. Replaces an earlier one.
    std::shared_ptr<UIButton> enterButton() const { return enterButton_; }
    void setEnterButton(std::shared_ptr<UIButton> button);
    // Run when the enter button is tapped.
    void setDidSelectedEnter(std::function<void()> block) { didSelectedEnter_ = std::move(block); }

    void layoutSubviews() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void showPage(long page);
    // Reads the pictures of `page` and of the pages beside it that are not read yet.
    void loadPicturesNear(long page);

    std::shared_ptr<UIScrollView> scroll_;
    std::vector<std::shared_ptr<UIImageView>> backgrounds_, pages_;
    // The names of the pictures not read yet, by page (empty once read).
    std::vector<std::string> pictureNames_, backgroundNames_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::shared_ptr<UIButton> enterButton_;
    std::function<void()> didSelectedEnter_;
    long current_ = 0;
};

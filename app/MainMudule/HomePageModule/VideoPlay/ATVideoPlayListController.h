// ATVideoPlayListController: the full-screen feed of training videos ("qly://noviceCollege"). It asks the server for
// the videos ten at a time ("qly.ShortVideo.getShortVideoList") and hands them to the vertical pager; around it are
// the pull-down refresh with its header, the loading of further pages, the full-page loading and failure cover, the
// one-time animated guide, the volume indicator, the long-press sheet and the reporting of likes
// ("qly.ShortVideo.setShortVideoLike"). It hides the status bar and the navigation bar while it is shown.
//
// What differs from the plain state machine, on purpose:
// - while a refresh runs (state 3) the end of a drag, a swipe between videos included, does not ask for the first
//   page again;
// - a further page that failed is asked for again: its page number is taken back;
// - a like tapped while signed out is remembered with its video and applied once, to that video, at the next
//   sign-in (as an ordinary like when it is on screen).
//
// Main thread only. The list completion keeps the page alive until it has run; teardown stops the scroll view's
// observers, the player and the preloader.
#pragma once

#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayContainerView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayListLoadView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayLongPressView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayRefreshNavView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayVolumeView.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr const char* ATUserDefaultsKeyOfShortVideoGuideDisplay = "ATUserDefaultsKeyOfShortVideoGuideDisplay";

class ATVideoPlayListController : public UIViewController, public ATVideoPlayContainerViewDelegate {
public:
    static constexpr double kPullDistance = 30;

    ATVideoPlayListController() = default;
    ATVideoPlayListController(std::uint64_t listCtlType, std::vector<ATPlayVideoItemRef> videoList,
                              std::int32_t currentPage, std::int64_t currentIndex);
    ~ATVideoPlayListController() override;
    const char* className() const override { return "ATVideoPlayListController"; }

    void setShouldDisplayBackView(bool shown) { shouldDisplayBackView = shown; }
    bool shouldDisplayBackView = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }

    void stopPlayer();
    void startPlayer();

    // ATVideoPlayContainerViewDelegate.
    void playerContainerDidMatchPreLoadStatus() override;
    void playerContainerDidLongPressVideo() override;
    void playerContainerDidClickLikeWithUserShouldLogin() override;
    void playerContainerDidLikeVideo(const ATPlayVideoItemRef& item, bool isLike) override;
    std::optional<bool> isCurrentVideoCtlDisplay() override { return true; }

    // The steps, by their names.
    void reqForVideoListWithIsAdd(bool isAdd);
    void userRefreshVideoList();
    void endRefresh();
    void didReceiveLoginSuccessNoti();
    void volumeDidChangeNoti(const nlohmann::json& userInfo);
    void removeFirstGuideView();

    // State, for tests.
    std::uint64_t listCtlType() const { return listCtlType_; }
    std::int32_t currentPage() const { return currentPage_; }
    std::uint64_t preLoadStatus() const { return preLoadStatus_; }
    std::uint64_t refreshStatus() const { return refreshStatus_; }
    bool isShowCurrentCtl() const { return isShowCurrentCtl_; }
    bool isLikeWithoutLogin() const { return isLikeWithoutLogin_; }
    const std::shared_ptr<ATVideoPlayContainerView>& videoView();
    std::shared_ptr<ATVideoPlayListLoadView> loadingView() const { return loadingView_; }
    const std::shared_ptr<ATVideoPlayRefreshNavView>& refreshNavView();
    const std::shared_ptr<ATVideoPlayVolumeView>& volumeProgressView();
    std::shared_ptr<ATVideoPlayLongPressView> longPressView() const { return longPressView_.lock(); }
    std::shared_ptr<UIImageView> guideView() const { return guideView_; }
    std::shared_ptr<UIView> guideContainerView() const { return guideContainerView_; }
    std::shared_ptr<UIButton> backButton() const { return backButton_; }
    std::shared_ptr<UIView> bottomLineView() const { return bottomLineView_; }
    double refreshHeaderTop() const { return headerTop_; }

private:
    void buildViews();
    void observeScrollView();
    void showLoadingView();
    void listAnswered(bool isAdd, bool ok, const std::optional<nlohmann::json>& data);
    void checkGuide();
    void showGuide();
    void offsetChanged(UIScrollView& scrollView);
    void panStateChanged(UIGestureRecognizerState state);
    void endSequence();
    void sendLike(const ATPlayVideoItemRef& item, bool isLike);
    double headerHeight() const;

    std::uint64_t listCtlType_ = 0;
    std::vector<ATPlayVideoItemRef> sendVideoList_;
    std::int64_t sendCurrentIndex_ = 0;
    std::int32_t currentPage_ = 1;
    std::uint64_t preLoadStatus_ = 0;
    std::int32_t preLoadGuid_ = -1;
    std::uint64_t refreshStatus_ = 0;
    CGPoint startPoint_{0, 0};
    CGPoint previousPoint_{0, 0};
    double preGuideOffset_ = 0;
    bool isShowCurrentCtl_ = false;
    bool isLikeWithoutLogin_ = false;
    std::weak_ptr<ATPlayVideoItem> likeWithoutLoginItem_;
    double headerTop_ = 0;

    std::shared_ptr<ATVideoPlayContainerView> videoView_;
    std::weak_ptr<UIScrollView> videoScrollView_;
    std::shared_ptr<ATVideoPlayRefreshNavView> refreshNavView_;
    std::shared_ptr<ATVideoPlayListLoadView> loadingView_;
    std::shared_ptr<ATVideoPlayVolumeView> volumeProgressView_;
    std::shared_ptr<UIView> bottomLineView_;
    std::shared_ptr<UIButton> backButton_;
    std::shared_ptr<UIView> guideContainerView_;
    std::shared_ptr<UIImageView> guideView_;
    std::weak_ptr<ATVideoPlayLongPressView> longPressView_;
    std::shared_ptr<int> observerToken_ = std::make_shared<int>(0);
};

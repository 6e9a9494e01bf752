// ATVideoPlayContainerView: the feed's full-screen vertical pager. It holds the whole list of videos but only three
// pages (ATVideoPlayControlView) in a paging scroll view, moving the items between them while the member swipes so
// that the page in view is normally the centre one; it plays the page in view with one VideoPlayer at a time
// (looping, aspect fit, the per-user disk cache), preloads the first 512,000 bytes of the next video and its cover,
// and tells its delegate when more videos are wanted (from five before the end on, and on a drag past the last),
// about long presses, likes, avatar and comment taps, and how long the previous video was watched.
//
// The index given with the models is clamped to the list; the playing item is recognised by identity (the record
// itself), not by its identifier's text; the preloader is stopped and freed at teardown along with the player.
//
// Main thread only; the delegate is weak. H is the main screen's height, used for every scroll position.
#pragma once

#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayControlView.h"
#include "foundation/NSNotificationCenter.h"
#include "packages/videoplayer/VideoPreloader.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UIScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VideoPlayer;

class ATVideoPlayContainerViewDelegate {
public:
    virtual ~ATVideoPlayContainerViewDelegate() = default;
    virtual void playerContainerDidMatchPreLoadStatus() {}
    virtual void playerContainerDidLongPressVideo() {}
    virtual void playerContainerDidClickAvatar(const ATPlayVideoItemRef&) {}
    virtual void playerContainerDidWatchedVideo(const ATPlayVideoItemRef&, std::int32_t /*playDuration*/) {}
    virtual void playerContainerDidClickLikeWithUserShouldLogin() {}
    virtual void playerContainerDidLikeVideo(const ATPlayVideoItemRef&, bool /*isLike*/) {}
    virtual void playerContainerDidClickComment(const ATPlayVideoItemRef&) {}
    // Asked when a video is prepared; NO pauses it. Not answered: it plays.
    virtual std::optional<bool> isCurrentVideoCtlDisplay() { return std::nullopt; }
};

class ATVideoPlayContainerView : public UIView, public UIScrollViewDelegate, public ATVideoPlayControlViewDelegate {
public:
    static constexpr std::int64_t kPreloadBytes = 512000;

    static std::shared_ptr<ATVideoPlayContainerView> initVideoPlayContainerView(bool shouldDisplayBackView);
    explicit ATVideoPlayContainerView(bool shouldDisplayBackView) : shouldDisplayBackView_(shouldDisplayBackView) {}
    ~ATVideoPlayContainerView() override;
    const char* className() const override { return "ATVideoPlayContainerView"; }
    void layoutSubviews() override;

    std::weak_ptr<ATVideoPlayContainerViewDelegate> containerDelegate;

    void setModels(const std::vector<ATPlayVideoItemRef>& models, std::int64_t index);
    void insertModels(const std::vector<ATPlayVideoItemRef>& models);
    void addModels(const std::vector<ATPlayVideoItemRef>& models, std::int64_t index);
    void pause();
    void resume();
    const std::shared_ptr<UIScrollView>& currentScrollContainerView() const { return scrollView_; }
    void configCurrentDisplayVideoLike(bool like);
    void destoryPlayerContainerView();

    // UIScrollViewDelegate.
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    // ATVideoPlayControlViewDelegate.
    void controlViewDidClickSelf(ATVideoPlayControlView& view) override;
    void controlViewDidClickAvatarView(ATVideoPlayControlView& view) override;
    void controlViewDidLike(ATVideoPlayControlView& view, bool isLike) override;
    void controlViewDidClickCommentBtn() override;
    void controlViewDidClickLikeWithUserShouldLogin() override;

    // State, for the page and tests.
    const std::vector<ATPlayVideoItemRef>& videos() const { return videos_; }
    std::int64_t index() const { return index_; }
    const std::shared_ptr<ATVideoPlayControlView>& topView() const { return topView_; }
    const std::shared_ptr<ATVideoPlayControlView>& ctrView() const { return ctrView_; }
    const std::shared_ptr<ATVideoPlayControlView>& btmView() const { return btmView_; }
    std::shared_ptr<ATVideoPlayControlView> currentPlayView() const { return currentPlayView_; }
    const ATPlayVideoItemRef& currentVideo() const { return currentVideo_; }
    std::int32_t currentDuration() const { return currentDuration_; }
    const std::shared_ptr<VideoPlayer>& player() const { return player_; }
    VideoPreloader* nextPreloader() const { return nextPreloader_.get(); }
    bool isUserPullNewVideos() const { return isUserPullNewVideos_; }

private:
    void commonInit();
    std::shared_ptr<ATVideoPlayControlView> makePage(long tag);
    void setIndex(std::int64_t index);
    void showPages(int count);
    void playVideoFrom(const std::shared_ptr<ATVideoPlayControlView>& page);
    void removeCurrentPlayer();
    void startPreloader(const ATPlayVideoItemRef& item);
    void observePlayer();
    void playbackStateDidChange();
    void loadStateDidChange();
    void preparedToPlayDidChange();
    void playProgressDidChange(const nlohmann::json& userInfo);
    double pageHeight() const;
    double contentHeightFor(std::size_t n) const;

    bool shouldDisplayBackView_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<ATVideoPlayControlView> topView_, ctrView_, btmView_;
    std::vector<ATPlayVideoItemRef> videos_;
    std::int64_t index_ = 0;
    std::shared_ptr<ATVideoPlayControlView> currentPlayView_;
    std::string currentPlayId_;
    ATPlayVideoItemRef currentVideo_;
    std::int32_t currentDuration_ = 0;
    std::shared_ptr<VideoPlayer> player_;
    std::vector<NSNotificationToken> playerObservers_;
    std::unique_ptr<VideoPreloader> nextPreloader_;
    bool isUserPullNewVideos_ = false;
};

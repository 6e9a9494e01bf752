// ATVideoPlayControlView: one of the pager's three reusable pages: the video's cover (and, while it plays, the
// player's picture above it), the title and description at the bottom left, the like button with its count at the
// right, a play icon while paused, and along the bottom a thin progress bar or a pulsing loading line.
//
// Taps on the video: a single tap reaches the delegate 0.25 s late (controlViewDidClickSelf); a second tap within
// 0.25 s cancels it, likes (unless liked already) and shows a praise heart at the tap; every further tap within
// 0.25 s of the previous one is another double tap. The like count follows the like button ("%.1f万" from 10000 on)
// and never goes below 0. The page sends nothing to the server.
//
// Main thread only; the delegate is weak; the item is shared with the pager.
#pragma once

#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATFavoriteAnimationView.h"
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayProgressView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <string>

class ATVideoPlayControlView;

class ATVideoPlayControlViewDelegate {
public:
    virtual ~ATVideoPlayControlViewDelegate() = default;
    virtual void controlViewDidClickSelf(ATVideoPlayControlView&) {}
    virtual void controlViewDidClickAvatarView(ATVideoPlayControlView&) {}
    virtual void controlViewDidLike(ATVideoPlayControlView&, bool /*isLike*/) {}
    virtual void controlViewDidClickCommentBtn() {}
    virtual void controlViewDidClickLikeWithUserShouldLogin() {}
};

class ATVideoPlayControlView : public UIView, public ATFavoriteAnimationViewDelegate {
public:
    static constexpr double kDoubleTapInterval = 0.25;

    static std::shared_ptr<ATVideoPlayControlView> initVideoPlayControlView(bool shouldDisplayBackView);
    explicit ATVideoPlayControlView(bool shouldDisplayBackView) : shouldDisplayBackView_(shouldDisplayBackView) {}
    const char* className() const override { return "ATVideoPlayControlView"; }
    void layoutSubviews() override;

    std::weak_ptr<ATVideoPlayControlViewDelegate> delegate;

    void setVideoItem(const ATPlayVideoItemRef& item);
    const ATPlayVideoItemRef& videoItem() const { return videoItem_; }
    void refreshFavariteNumInfo();
    void setupPlayerView(const std::shared_ptr<UIView>& playerView);
    void startLoading();
    void stopLoading();
    void updatePlayProgressView(double fraction);
    void showPlayBtn();
    void hidePlayBtn();
    void configCurrentDisplayVideoLike(bool like);

    // The like count's text for n likes.
    static std::string likeCountText(std::int32_t n);

    // Tap handling (the recogniser's action) and the delayed single tap.
    void controlViewDidClick(UIGestureRecognizer& tap);
    void singleTapActionCallback();

    // ATFavoriteAnimationViewDelegate.
    void didUserFavoriteVideo(bool isLike) override;
    void didUserFavoriteClickWithUnlogin() override;

    bool shouldDisplayBackView() const { return shouldDisplayBackView_; }
    const std::shared_ptr<UIImageView>& coverImgView() const { return coverImgView_; }
    const std::shared_ptr<UIImageView>& pauseView() const { return pauseView_; }
    const std::shared_ptr<UIView>& avatarContainerView() const { return avatarContainerView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ATFavoriteAnimationView>& favoriteView() const { return favoriteView_; }
    const std::shared_ptr<UILabel>& favoriteLabel() const { return favoriteLabel_; }
    const std::shared_ptr<UIButton>& commentBtn() const { return commentBtn_; }
    const std::shared_ptr<ATVideoPlayProgressView>& progressView() const { return progressView_; }
    std::shared_ptr<UIView> loadingView() const { return loadingView_; }
    std::shared_ptr<UIView> playerView() const { return playerView_.lock(); }

private:
    void commonInit();
    void renewProgressView();
    void delayDisplayLoadingView();
    // Distances of the bottom elements from the view's bottom (B1: texts and count, B2: progress bar and line).
    double bottomTextInset() const;
    double bottomBarInset() const;

    bool shouldDisplayBackView_;
    ATPlayVideoItemRef videoItem_;
    std::shared_ptr<UIImageView> coverImgView_;
    std::shared_ptr<UIImageView> pauseView_;
    std::shared_ptr<UIView> avatarContainerView_;
    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> contentLabel_;
    std::shared_ptr<ATFavoriteAnimationView> favoriteView_;
    std::shared_ptr<UILabel> favoriteLabel_;
    std::shared_ptr<UIButton> commentBtn_;
    std::shared_ptr<UILabel> commentLabel_;
    std::shared_ptr<ATVideoPlayProgressView> progressView_;
    std::shared_ptr<UIView> loadingView_;
    std::weak_ptr<UIView> playerView_;
    bool pauseShown_ = false;
    double lastTapTime_ = 0;
    // Targets of the two delayed calls, so each is cancelled alone.
    std::shared_ptr<int> singleTapTarget_ = std::make_shared<int>(0);
    std::shared_ptr<int> loadingTarget_ = std::make_shared<int>(0);
};

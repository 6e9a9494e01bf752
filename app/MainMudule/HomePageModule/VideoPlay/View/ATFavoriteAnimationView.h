// ATFavoriteAnimationView: the heart-shaped like button of a feed page. A tap on the empty heart likes (six red
// rays, a pulsing ring and the filled heart springing in); a tap on the filled heart takes the like back (the heart
// swells and falls away). It decides nothing about the video: each change goes to the delegate, before any
// animation, and a tap while nobody is signed in (uid below 1) only asks the delegate for a sign-in.
//
// Both hearts ignore touches while a sequence runs (about 0.6 s for a like, 0.3 s for taking it back). The ray
// layers are taken off the button once they have collapsed (0.5 s), so a page that is liked again and again does
// not pile them up.
//
// Main thread only; the delegate is weak.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATFavoriteAnimationViewDelegate {
public:
    virtual ~ATFavoriteAnimationViewDelegate() = default;
    virtual void didUserFavoriteVideo(bool /*isLike*/) {}
    virtual void didUserFavoriteClickWithUnlogin() {}
};

class ATFavoriteAnimationView : public UIView {
public:
    static constexpr long kNormalTag = 1;
    static constexpr long kLikeTag = 2;

    static std::shared_ptr<ATFavoriteAnimationView> create(CGRect frame = CGRectZero);
    explicit ATFavoriteAnimationView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATFavoriteAnimationView"; }
    void layoutSubviews() override;

    std::weak_ptr<ATFavoriteAnimationViewDelegate> delegate;

    // Tag 1 (the empty heart) likes, tag 2 (the filled heart) takes it back; other tags do nothing.
    void handleTapGesture(UIGestureRecognizer& tap);
    void displayAnimationWithLike(bool like);
    // Likes as a tap on the empty heart would; nothing when already liked.
    void setLikeStatus();
    // Shows the state at once: no delegate call, no animation.
    void resetViewStatusWithIsLike(bool isLike);

    unsigned viewStatus() const { return viewStatus_; }
    const std::shared_ptr<UIImageView>& normalStatusView() const { return normalStatusView_; }
    const std::shared_ptr<UIImageView>& likeStatusView() const { return likeStatusView_; }
    // The ring while it pulses (null otherwise).
    std::shared_ptr<CALayer> ringLayer() const { return ring_.lock(); }

private:
    void commonInit();
    void showRays();
    void showRing();
    void springHeart();
    void fallHeart();
    void setHeartsTouchable(bool touchable);
    CGPoint heartCentre() const;

    std::shared_ptr<UIImageView> normalStatusView_;
    std::shared_ptr<UIImageView> likeStatusView_;
    unsigned viewStatus_ = 0;
    std::weak_ptr<CALayer> ring_;
};

// IDBubbleButton: a round unread-count badge that the user drags away to mark a chat read; IDBubbleAnimationView:
// the transparent window-sized view that draws the drag (a sticky blob between the badge's place and the finger,
// and past the breaking distance a lone bubble with the count).
//
// Main thread only. The badge owns its animation view and burst view; both join the application's key window while
// a drag needs them and the badge takes them off again. Every location is in that window's coordinates.
#pragma once

#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CGPath.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UIGestureRecognizer;

class IDBubbleAnimationView : public UIView {
public:
    using UIView::UIView;
    static std::shared_ptr<IDBubbleAnimationView> create(CGRect frame) {
        return std::make_shared<IDBubbleAnimationView>(frame);
    }
    const char* className() const override { return "IDBubbleAnimationView"; }

    static constexpr std::int64_t kStateLinked = 1;
    static constexpr std::int64_t kStateBroken = 2;

    // A, the badge's centre; the finger point B moves there too.
    void setOringinCenter(CGPoint a);
    CGPoint oringinCenter() const { return origin_; }
    // B, the finger: stores the distance and recomputes the blob's radii.
    void setCurrentMovingPoint(CGPoint b);
    CGPoint currentMovingPoint() const { return moving_; }
    // r; the breaking distance becomes 8r.
    void setRadius(float r);
    float radius() const { return radius_; }
    float maxDistance() const { return maxDistance_; }
    void setCurrentDistance(float d);
    float currentDistance() const { return distance_; }
    void setBadgeNumber(std::int32_t n) { badgeNumber_ = n; }
    std::int32_t badgeNumber() const { return badgeNumber_; }
    void setBorderColor(const UIColor& c) { borderColor_ = c; }
    const UIColor& borderColor() const { return borderColor_; }
    void clearViewState() { state_ = kStateLinked; }
    std::int64_t currentState() const { return state_; }
    void updateRadius();
    float fromRadius() const { return fromRadius_; }
    float toRadius() const { return toRadius_; }
    float viscosity() const { return viscosity_; }
    bool isBroken() const { return distance_ > maxDistance_ || state_ == kStateBroken; }

    // The closed sticky outline from circle A (radius r1) to circle B (radius r2) with neck scale s.
    static CGPath bezierPathWithFromPoint(CGPoint a, CGPoint b, double r1, double r2, double s);
    void drawRect(CGRect rect) override;

private:
    std::int32_t badgeNumber_ = 0;
    float maxDistance_ = 0;
    float radius_ = 0;
    float fromRadius_ = 0;
    float toRadius_ = 0;
    float viscosity_ = 1;
    float distance_ = 0;
    UIColor borderColor_ = UIColor::colorWithRed(1, 59.0 / 255, 48.0 / 255, 1);
    std::int64_t state_ = kStateLinked;
    CGPoint origin_;
    CGPoint moving_;
};

class IDBubbleButton : public UIView {
public:
    using Callback = std::function<void(IDBubbleButton&)>;

    // A 40 x 40 badge centred on `center` with a disc of diameter `height`, showing `count` (hidden below 1).
    static std::shared_ptr<IDBubbleButton> initWithLocationCenter(CGPoint center, double height, std::int32_t count,
                                                                  Callback willDismiss);
    IDBubbleButton();
    const char* className() const override { return "IDBubbleButton"; }

    void setBagdeNumber(std::int32_t count);
    std::int32_t bagdeNumber() const { return count_; }
    void switchBubbleBlueColor(bool blue);
    bool isBlue() const { return blue_; }
    // Plays the burst frames where the burst view stands.
    void bomb();

    Callback dismissCallBackBlock;
    Callback moveBeginBlock;
    Callback moveCancelBlock;

    const std::shared_ptr<UIImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<UILabel>& bagdeNumLabel() const { return label_; }
    const std::shared_ptr<IDBubbleAnimationView>& bubbleAnimationView() const { return animationView_; }
    const std::shared_ptr<UIImageView>& bombImageView() const { return bombView_; }
    double pointHeight() const { return pointHeight_; }

    static UIColor systemBlueColor() { return UIColor::colorWithRed(0, 122.0 / 255, 1, 1); }

private:
    void build(CGPoint center, double height);
    void gestureAction(UIGestureRecognizer& recognizer);
    void dragBegan(CGPoint location);
    void dragEnded(CGPoint location);
    void dragCancelled();
    void ensureAnimationView();
    UIView* hostWindow() const;

    std::vector<UIImagePtr> bombRedImages_;
    std::vector<UIImagePtr> bombBlueImages_;
    bool blue_ = false;
    std::int32_t count_ = 0;
    std::shared_ptr<UIImageView> bgView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<IDBubbleAnimationView> animationView_;
    std::shared_ptr<UIImageView> bombView_;
    double pointHeight_ = 18;
    CGPoint touchesStartPotin_;
};

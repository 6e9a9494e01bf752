// Views: tree and z-order, hit testing and conversion, layout passes, controls, buttons, image views and layer
// animations on the manual clock.
#include "UikitTestSupport.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Builds small view trees, controls and layers, drives them directly and reads their state back.
// Where time matters, a TestClock is declared first and moved by hand, and run loop turns carry
// out deferred work such as the layout pass. The helpers make effects visible: a view that counts
// its layout calls, a plain image told apart by pointer or size, and a delegate that logs how
// animations stopped. The button tests hold a FixedTextScope to their end, because titles are
// measured with its engine.
class CountingView : public UIView {
public:
    using UIView::UIView;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

// Scale 1 makes points equal pixels, so solid({3, 3}) reports a size of 3 x 3. Two calls give two
// objects, which lets the tests compare images by pointer.
UIImagePtr solid(CGSize size) {
    auto ctx = CGContext::createBitmap(size, 1);
    ctx->setFillColor(UIColor::redColor());
    ctx->fillRect(CGRect{{0, 0}, size});
    return ctx->makeImage();
}

struct Delegate : CAAnimationDelegate {
    // One entry per stop, in order: true for an animation that ran to its end, false for one
    // removed early. Which animation stopped is not kept.
    std::vector<bool> stops;
    void animationDidStop(CAAnimation&, bool finished) override { stops.push_back(finished); }
};

} // namespace

TEST(UIView, TreeOrderHitTestingAndConversion) {
    auto root = UIView::create(CGRectMake(0, 0, 100, 100));
    auto a = UIView::create(CGRectMake(10, 10, 50, 50));
    auto b = UIView::create(CGRectMake(30, 30, 50, 50));
    root->addSubview(a);
    root->addSubview(b);
    // (40, 40) lies in both views: a spans 10 to 60 and b spans 30 to 80. The one added last is in
    // front and wins.
    EXPECT_EQ(root->hitTest({40, 40}), b);
    root->bringSubviewToFront(a);
    EXPECT_EQ(root->subviews().back(), a);
    // The layer tree has to follow the view order, or drawing and touch would disagree about which
    // view is in front.
    EXPECT_EQ(root->layer().sublayers().back().get(), &a->layer());
    EXPECT_EQ(root->hitTest({40, 40}), a);
    // a is still in front, but a view with interaction off is passed over and the touch falls
    // through to b.
    a->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({40, 40}), b);
    // a is already a child of root, so this moves it within the list instead of adding it twice.
    root->insertSubviewBelowSubview(a, b);
    EXPECT_EQ(root->subviews().front(), a);
    EXPECT_EQ(root->layer().sublayers().front().get(), &a->layer());
    auto child = UIView::create(CGRectMake(5, 5, 10, 10));
    b->addSubview(child);
    // Origins add up on the way to the root: 1 + 5 (child) + 30 (b) = 36 on both axes. The next
    // line goes back down the same path.
    EXPECT_EQ(child->convertPointToView({1, 1}, root.get()), CGPointMake(36, 36));
    EXPECT_EQ(root->convertPointToView({36, 36}, child.get()), CGPointMake(1, 1));
    b->setTransform(CGAffineTransformMakeScale(2, 2)); // about b's centre (55, 55)
    // The child's corner is at 5 inside b, 20 short of b's own centre at 25. Doubled, that is 40
    // short of 55, which gives 15.
    EXPECT_EQ(child->convertPointToView({0, 0}, root.get()), CGPointMake(15, 15));
    // Refused: a view into itself or into its own descendant.
    child->addSubview(b);
    EXPECT_EQ(b->superview(), root);
    // The search begins with the receiver itself, and an unset tag is 0, so root finds itself.
    EXPECT_EQ(root->viewWithTag(0), root);
    child->setTag(7);
    // child sits two levels below root, so the search must go through b's subviews as well.
    EXPECT_EQ(root->viewWithTag(7), child);
    child->removeFromSuperview();
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(child->superview(), nullptr);
}

TEST(UIView, WindowRunsOneLayoutPassPerTurn) {
    TestClock clock;
    ScopedScreen screen{ScreenProfile{}};
    auto window = UIWindow::create();
    auto view = std::make_shared<CountingView>(CGRectMake(0, 0, 10, 10));
    window->addSubview(view);
    // Adding the view only marks it; the pass runs in this turn of the loop.
    RunLoop::main().runOnce();
    EXPECT_EQ(view->layouts, 1);
    view->setNeedsLayout();
    view->setNeedsLayout();
    view->setFrame(CGRectMake(0, 0, 20, 20));
    EXPECT_EQ(view->layouts, 1); // only marked
    // Three requests since the last turn are merged into a single pass, so the count goes from 1
    // to 2, not to 4.
    RunLoop::main().runOnce();
    EXPECT_EQ(view->layouts, 2);
    RunLoop::main().runOnce();
    EXPECT_EQ(view->layouts, 2);
    view->setFrame(CGRectMake(5, 5, 20, 20)); // a move alone needs no layout
    // This would lay out at once if the view were marked, so an unchanged count shows that the new
    // origin left no mark.
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
}

TEST(UIControl, TargetsAreWeakAndDisabledControlsSendNothing) {
    auto control = std::make_shared<UIControl>();
    int calls = 0;
    auto target = std::make_shared<int>(0);
    // The control does not keep the target alive. Once its last owner lets go, the callback
    // registered with it is skipped.
    control->addTarget(
        target, [&](UIControl&) { ++calls; }, UIControlEventTouchUpInside);
    // No target is tied to this action, so it stays in force. It adds 10 where the other adds 1,
    // so the total tells which of them ran.
    control->addAction([&](UIControl&) { calls += 10; }, UIControlEventTouchUpInside | UIControlEventValueChanged);
    control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // 1 + 10 with both callbacks alive; after the reset only the action runs, giving 11 + 10 = 21.
    EXPECT_EQ(calls, 11);
    target.reset();
    control->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(calls, 21);
    control->setEnabled(false);
    // The action listens for this event too, so only the disabled state can keep the total at 21.
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(control->state(), unsigned(UIControlStateDisabled));
}

TEST(UIButton, StateLookupFallsBackToNormal) {
    FixedTextScope text;
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    auto normal = solid({1, 1}), pressed = solid({2, 2});
    button->setBackgroundImage(normal, UIControlStateNormal);
    button->setBackgroundImage(pressed, UIControlStateHighlighted);
    button->setTitle("OK", UIControlStateNormal);
    button->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
    EXPECT_EQ(button->currentBackgroundImage(), normal);
    button->setHighlighted(true);
    EXPECT_EQ(button->currentBackgroundImage(), pressed);
    // No title colour was set for the highlighted state, so the normal one stays, while the
    // background has its own image and changes. Each property falls back separately.
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::blackColor());
    button->setHighlighted(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentBackgroundImage(), normal);
    EXPECT_EQ(button->titleLabel()->textColor(), UIColor::grayColor());
    button->setSelected(true); // disabled + selected: nothing set for it, the disabled colour is the closest
    EXPECT_EQ(*button->currentTitleColor(), UIColor::grayColor());
    EXPECT_EQ(*button->currentTitle(), "OK");
}

TEST(UIButton, InsetsMoveTheImageAndTitleAndGrowTheContent) {
    FixedTextScope text;
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 100, 40));
    button->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    // Four characters at size 10 come to 20 points, 5 each, in the fixed engine.
    button->setTitle("abcd", UIControlStateNormal); // 20 x 12
    button->setImage(solid({20, 20}), UIControlStateNormal);
    button->layoutIfNeeded();
    // Image and title form one row of 20 + 20 = 40, centred in 100, so it starts at 30 and the
    // title at 50. Vertically each is centred by itself: (40 - 20) / 2 = 10 and (40 - 12) / 2 =
    // 14.
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(30, 10, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(50, 14, 20, 12));
    EXPECT_EQ(button->intrinsicContentSize(), CGSizeMake(40, 20));
    button->setImageEdgeInsets(UIEdgeInsetsMake(-10, 20, 10, -20)); // up 10, right 20
    // Opposite insets cancel out in size and leave a pure shift. The image goes from 30 to 50 and
    // the title from 50 to 30, so they trade places.
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, -20, 0, 20));
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, 3, 0, 3));
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(50, 0, 20, 20));
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake(30, 14, 20, 12));
    // Only the content insets count here: 40 + 3 + 3 = 46. Being equal on both sides, they do not
    // disturb the centring above.
    EXPECT_EQ(button->intrinsicContentSize(), CGSizeMake(46, 20));
}

TEST(UIImageView, FrameAnimationsFollowTheClock) {
    TestClock clock;
    const double start = clock.now();
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
    std::vector<UIImagePtr> frames{solid({1, 1}), solid({2, 2}), solid({3, 3}), solid({4, 4})};
    view->setAnimationImages(frames);
    // The duration covers one cycle of all four frames, so each shows for 0.25 s: 0.3 s falls in
    // frame 1 and 0.8 s in frame 3.
    view->setAnimationDuration(1.0);
    view->setAnimationRepeatCount(2);
    EXPECT_FALSE(view->isAnimating());
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[0]);
    clock.advance(0.3);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    clock.advance(0.5);
    EXPECT_EQ(view->currentFrameIndex(), 3u);
    // Waiting moves the manual clock forward, and stops as soon as the animation has ended, well
    // before the limit of 5.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !view->isAnimating(); }, 5));
    EXPECT_NEAR(clock.now() - start, 2.0, 1e-6); // two cycles of one second, on the manual clock
    // The last frame does not stay behind: without an image of its own, the view shows nothing
    // again.
    EXPECT_EQ(view->displayedImage(), nullptr);
    view->setImage(frames[2]);
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(3, 3));
}

TEST(CALayer, AnimationsEndOnTheClockAndTellTheirDelegate) {
    TestClock clock;
    auto layer = CALayer::layer();
    auto delegate = std::make_shared<Delegate>();
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->duration = 0.3;
    fade->delegate = delegate;
    fade->toValue = 0.0;
    layer->addAnimation(fade, "fade");
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // It never runs out by itself, so its stop can only come from the removal below.
    spin->repeatCount = HUGE_REPEAT;
    spin->delegate = delegate;
    layer->addAnimation(spin, "spin");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"fade", "spin"}));
    clock.advance(0.29);
    // Gives an end that is already due its chance to be reported, so the empty list at 0.29 s
    // means something.
    RunLoop::main().runOnce();
    EXPECT_TRUE(delegate->stops.empty());
    clock.advance(0.02);
    RunLoop::main().runOnce();
    EXPECT_EQ(delegate->stops, std::vector<bool>{true});
    // A finished animation takes itself off the layer; nobody has to remove it.
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    layer->removeAnimationForKey("spin");
    // No loop turn lies between the removal and this check: the delegate hears of it at once, with
    // false.
    EXPECT_EQ(delegate->stops, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(layer->opacity(), 1); // animations never change the model value
}

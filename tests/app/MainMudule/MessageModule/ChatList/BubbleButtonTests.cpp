// The drag-to-dismiss badge driven by a finger on the manual clock: linked and broken drags, release far away
// (burst and dismiss) or near (restore and cancel), the count's disc sizes, the blue scheme and the sticky outline.
#include "MainMudule/MessageModule/ChatList/IDBubbleButton.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The badge's centre in the window, from which the break distance is measured.
constexpr CGPoint kCentre{346, 48};

// Puts a badge of diameter 18 with count 5 into a key window and records its callbacks in order.
// With radius 9, the link between badge and finger breaks beyond 8 x 9 = 72 points.
struct Badge : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<IDBubbleButton> badge;
    std::vector<std::string> calls;

    void SetUp() override {
        window->makeKeyAndVisible();
        badge = IDBubbleButton::initWithLocationCenter(kCentre, 18, 5, [this](IDBubbleButton& b) {
            calls.push_back("dismiss");
            // The owner clears the count itself, and a count of 0 hides the badge; this is why it
            // stays hidden after a dismissal.
            b.setBagdeNumber(0);
        });
        badge->moveBeginBlock = [this](IDBubbleButton&) { calls.push_back("begin"); };
        badge->moveCancelBlock = [this](IDBubbleButton&) { calls.push_back("cancel"); };
        window->addSubview(badge);
    }
    // The animation view exists outside a drag as well, so it is the superview that tells whether
    // one is being shown.
    bool animationOnWindow() const {
        auto view = badge->bubbleAnimationView();
        return view && view->superview().get() == window.get();
    }
    // Puts a finger on the badge and moves it 12 pt down, where the pan begins.
    std::size_t grab(TouchDriver& driver) {
        auto finger = driver.touchDown(kCentre);
        driver.touchMove(finger, {kCentre.x, kCentre.y + 12});
        return finger;
    }
};

} // namespace

TEST_F(Badge, BreaksBeyondEightRadiiAndStaysBroken) {
    TouchDriver driver(window);
    auto finger = grab(driver);
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    // During the drag the badge itself is hidden and the animation view on the window is drawn in
    // its place.
    EXPECT_TRUE(badge->isHidden());
    ASSERT_TRUE(animationOnWindow());
    auto view = badge->bubbleAnimationView();
    EXPECT_FLOAT_EQ(view->maxDistance(), 72);
    driver.touchMove(finger, {kCentre.x, kCentre.y + 71});
    EXPECT_FALSE(view->isBroken());
    // The disc left at the start shrinks with the distance, by 0.09 points for each point: at 71
    // it has 9 - 6.39 = 2.61 left.
    EXPECT_NEAR(view->fromRadius(), 9 - 0.09 * 71, 1e-4);
    driver.touchMove(finger, {kCentre.x, kCentre.y + 73});
    EXPECT_TRUE(view->isBroken());
    driver.touchMove(finger, {kCentre.x, kCentre.y + 20});
    EXPECT_TRUE(view->isBroken()) << "coming back does not relink";
    // The break does not decide the outcome, the distance at release does. The finger is 20 points
    // from the centre and 12 of those came before the drag began.
    driver.touchUp(finger); // 8 pt from where the drag began: restored
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "cancel"}));
    EXPECT_FALSE(badge->isHidden());
    EXPECT_FALSE(animationOnWindow());
}

TEST_F(Badge, ReleaseFarFromTheStartBurstsThereAndDismisses) {
    TouchDriver driver(window);
    auto finger = grab(driver);
    // Eighty points from where the drag began is far enough to dismiss; the test below releases at
    // 60 and the badge comes back.
    const CGPoint release{kCentre.x, kCentre.y + 12 + 80};
    driver.touchMove(finger, release);
    driver.touchUp(finger);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "dismiss"}));
    EXPECT_TRUE(badge->isHidden()) << "the owner's callback cleared the count";
    auto burst = badge->bombImageView();
    ASSERT_TRUE(burst);
    // The burst plays where the finger let go, not at the badge's old place.
    EXPECT_EQ(burst->center(), release);
    EXPECT_TRUE(burst->isAnimating());
    EXPECT_EQ(burst->animationImages().size(), 5u);
    clock.advance(0.3);
    // The clock is already moved past the animation; the loop then runs until its end is handled,
    // for at most one second.
    RunLoop::main().runUntil([&] { return !burst->isAnimating(); }, 1);
    EXPECT_FALSE(burst->isAnimating());
    EXPECT_EQ(burst->superview().get(), window.get()) << "the burst view stays for the next drag";
    EXPECT_FALSE(animationOnWindow());
}

TEST_F(Badge, ReleaseNearTheStartRestores) {
    TouchDriver driver(window);
    auto finger = grab(driver);
    driver.touchMove(finger, {kCentre.x, kCentre.y + 12 + 60});
    driver.touchUp(finger);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "cancel"}));
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->bagdeNumber(), 5);
}

// The finger ends about 213 points from the start, yet with nobody to dismiss the badge it is
// shown again. Neither a burst nor the cancel callback follows.
TEST_F(Badge, WithoutADismissCallbackAFarReleaseJustReappears) {
    badge->dismissCallBackBlock = nullptr;
    TouchDriver driver(window);
    auto finger = grab(driver);
    driver.touchMove(finger, {kCentre.x - 100, kCentre.y + 200});
    driver.touchUp(finger);
    EXPECT_EQ(calls, std::vector<std::string>{"begin"});
    EXPECT_FALSE(badge->isHidden());
    EXPECT_FALSE(badge->bombImageView()->isAnimating());
}

// The distance of 300 would dismiss on a normal release, but a cancelled touch restores the badge
// however far it went.
TEST_F(Badge, ACancelledDragRestoresWithTheCancelCallbackFirst) {
    TouchDriver driver(window);
    auto finger = grab(driver);
    driver.touchMove(finger, {kCentre.x, kCentre.y + 300});
    driver.touchCancel(finger);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "cancel"}));
    EXPECT_FALSE(badge->isHidden());
    EXPECT_FALSE(animationOnWindow());
}

// A release outside the window counts as far away like any other, and the animation view must
// still be taken off the window.
TEST_F(Badge, DraggedOffScreenStaysSound) {
    TouchDriver driver(window);
    auto finger = grab(driver);
    driver.touchMove(finger, {900, -400});
    driver.touchUp(finger);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "dismiss"}));
    EXPECT_FALSE(animationOnWindow());
}

// At height 18 one digit gives a round disc and two digits one of 27 points. At height 14 even
// "99" stays round. From 100 on the text is "99+" in the smaller font, on 27 points at both
// heights.
TEST(BadgeCount, DiscWidthTextAndFont) {
    FixedTextScope text;
    struct Case {
        double height;
        std::int32_t count;
        bool hidden;
        double width;
        const char* text;
        double font;
    };
    for (auto c : {Case{18, 5, false, 18, "5", 12}, Case{18, 10, false, 27, "10", 12},
                   Case{18, 100, false, 27, "99+", 10}, Case{18, 0, true, 18, "", 0}, Case{18, -3, true, 18, "", 0},
                   Case{14, 99, false, 14, "99", 10}, Case{14, 100, false, 27, "99+", 10}}) {
        auto badge = IDBubbleButton::initWithLocationCenter({100, 100}, c.height, c.count, nullptr);
        EXPECT_EQ(badge->isHidden(), c.hidden) << c.count;
        // The view is 40 x 40 around its centre whatever the disc's size, so it starts at 100 - 20
        // = 80 and the disc is centred at 20 inside it.
        EXPECT_EQ(badge->frame(), CGRectMake(80, 80, 40, 40));
        // A hidden badge has no disc or text worth checking, so the remaining columns of those
        // cases are placeholders.
        if (c.hidden)
            continue;
        auto disc = badge->bgView()->frame();
        EXPECT_DOUBLE_EQ(disc.size.width, c.width) << c.height << " / " << c.count;
        EXPECT_DOUBLE_EQ(disc.size.height, c.height);
        EXPECT_DOUBLE_EQ(CGRectGetMidX(disc), 20);
        EXPECT_EQ(badge->bagdeNumLabel()->text(), c.text);
        EXPECT_DOUBLE_EQ(badge->bagdeNumLabel()->font().pointSize(), c.font);
    }
}

TEST(BadgeCount, BlueSchemeGreyDiscBlueDrag) {
    FixedTextScope text;
    auto badge = IDBubbleButton::initWithLocationCenter({100, 100}, 18, 3, nullptr);
    badge->switchBubbleBlueColor(true);
    EXPECT_TRUE(badge->isBlue());
    // The disc is an image, so its colour is compared through the middle pixel of a plain image in
    // the expected grey.
    EXPECT_EQ(pixelAt(*badge->bgView()->image(), 0.5, 0.5),
              pixelAt(*UIImage_imageWithColor(UIColor_textLightGrayColor()), 0.5, 0.5));
    EXPECT_EQ(badge->bubbleAnimationView()->borderColor(), IDBubbleButton::systemBlueColor());
    badge->switchBubbleBlueColor(false);
    // Switching back must restore the red of the drag, since the scheme can change on a live
    // badge.
    EXPECT_EQ(badge->bubbleAnimationView()->borderColor(), UIColor_redPointColor());
}

TEST(BadgeOutline, CircleWhenCloseNeckWhenApart) {
    // The finger on the badge's centre: one full circle of the larger radius.
    auto circle = IDBubbleAnimationView::bezierPathWithFromPoint({50, 50}, {50, 50}, 9, 9, 1);
    // The box starts at 50 - 9 = 41 and measures twice the radius.
    EXPECT_EQ(circle.boundingBox(), CGRectMake(41, 41, 18, 18));
    // Apart: arc, curve, arc, curve, closed; the neck thins as the scale falls.
    auto wide = IDBubbleAnimationView::bezierPathWithFromPoint({0, 0}, {60, 0}, 6, 4, 1);
    auto thin = IDBubbleAnimationView::bezierPathWithFromPoint({0, 0}, {60, 0}, 6, 4, 0.1);
    std::vector<CGPathElementType> kinds;
    for (const auto& e : wide.elements())
        kinds.push_back(e.type);
    EXPECT_EQ(kinds, (std::vector<CGPathElementType>{CGPathElementType::moveToPoint, CGPathElementType::addArc,
                                                     CGPathElementType::addQuadCurveToPoint, CGPathElementType::addArc,
                                                     CGPathElementType::addQuadCurveToPoint,
                                                     CGPathElementType::closeSubpath}));
    // The outline reaches from 0 - 6 to 60 + 4. The tolerance allows for the box of an arc being
    // computed approximately.
    EXPECT_NEAR(wide.boundingBox().origin.x, -6, 0.05); // around the far side of A
    EXPECT_NEAR(CGRectGetMaxX(wide.boundingBox()), 64, 0.05);
    // Element 2 is the first curve and its first point is the control point. The squares compare
    // its distance from the axis between the centres without regard to the side.
    EXPECT_LT(thin.elements()[2].points[0].y * thin.elements()[2].points[0].y,
              wide.elements()[2].points[0].y * wide.elements()[2].points[0].y);
    // Overlapping circles: the two arcs follow each other without a neck; a vertical drag has a defined direction.
    auto overlap = IDBubbleAnimationView::bezierPathWithFromPoint({0, 0}, {0, 8}, 6, 4, 1);
    for (const auto& e : overlap.elements()) {
        EXPECT_NE(e.type, CGPathElementType::addQuadCurveToPoint);
        for (const auto& p : e.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// Badges on their own and on bar items.
#include "Shared/UIBarItem+YLBadge.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/YLBadge.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/CGContext.h"

#include <gtest/gtest.h>

namespace {

// A tab item whose view holds a 30 x 30 icon at (20, 5).
struct TabItem {
    // The item has no images of its own; the icon that the badge goes on is found in the view set
    // below.
    std::shared_ptr<UITabBarItem> item = UITabBarItem::create("消息", nullptr, nullptr);
    std::shared_ptr<UIView> view = UIView::create(CGRectMake(0, 0, 75, 49));
    std::shared_ptr<UIImageView> icon = std::make_shared<UIImageView>(CGRectMake(20, 5, 30, 30));
    // The icon is in the view before the item receives that view, so a badge asked for later finds
    // a complete hierarchy.
    TabItem() {
        view->addSubview(icon);
        item->setView(view);
    }
};

} // namespace

class Badges : public ::testing::Test {
protected:
    // Lasts for the whole of each test and makes text widths plain sums: a character of the
    // 10-point badge font counts as 5 points, so widths can be compared exactly.
    FixedTextScope text;
};

TEST_F(Badges, TabItemShowsARoundBadgeOnItsIcon) {
    TabItem tab;
    auto badge = yl_badge(*tab.item);
    // Asking for the badge creates and attaches it but does not show it; a show call has to
    // follow.
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(badge->superview(), tab.icon);
    EXPECT_EQ(yl_badge(*tab.item), badge); // one per item
    badge->setBackgroundColor(UIColor_textRedColor());
    yl_showBadgeText(*tab.item, "5");
    // The badge gets its real frame in the first layout pass, so the frame checks below need this
    // call.
    tab.view->layoutIfNeeded();
    EXPECT_FALSE(badge->isHidden());
    // The centre lands at (22 + 7, -3 + 7) = (29, 4), one point left of and four below the icon's
    // top-right corner. The badge therefore reaches outside the icon, to x = 36 and y = -3.
    EXPECT_EQ(badge->frame(), CGRectMake(30 - 8, -3, 14, 14));
    EXPECT_EQ(badge->badgeLabel()->text(), "5");
    EXPECT_EQ(badge->badgeLabel()->frame(), CGRectMake(0, 0, 14, 14));

    // Drawn: a 14 x 14 circle of radius 7 in the badge colour, the border unstroked, then the white text.
    auto ctx = CGContext::createRecording({75, 49});
    // Drawing starts at the item's view, so the recorded bounds are in its coordinates: icon (20,
    // 5) plus badge (22, -3) gives (42, 2).
    LayerRenderer::renderContent(tab.view->layer(), *ctx);
    auto fills = ctx->operations(CGDrawOp::Kind::fill);
    // A single fill means that the icon, which has no image, adds none. The assertion also guards
    // the indexing below.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, UIColor_textRedColor());
    EXPECT_EQ(fills[0].bounds, CGRectMake(20 + 22, 5 - 3, 14, 14));
    // The recorded path is searched as text for its radius; on failure the message prints the
    // whole path.
    EXPECT_NE(fills[0].path.description().find("r7"), std::string::npos) << fills[0].path.description();
    EXPECT_TRUE(ctx->operations(CGDrawOp::Kind::stroke).empty());
    auto texts = ctx->operations(CGDrawOp::Kind::text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "5");
    EXPECT_EQ(texts[0].color, UIColor::whiteColor());
    // The shape change is animated over 0.2 s.
    EXPECT_NE(badge->backgroundLayer()->animationForKey("path"), nullptr);
}

TEST_F(Badges, DigitLimitAndWidthThatNeverShrinks) {
    TabItem tab;
    struct Case {
        const char* text;
        const char* shown;
    };
    auto badge = yl_badge(*tab.item);
    // "100" has three digits where two are allowed, so it is capped. "1a0" is just as long but is
    // not a number and stays as it is. "-100" is capped too, and its sign is lost.
    for (const Case& c : {Case{"100", "99+"}, Case{"99", "99"}, Case{"1a0", "1a0"}, Case{"-100", "99+"}}) {
        badge->setText(c.text);
        EXPECT_EQ(badge->text(), c.shown) << c.text;
    }
    // The cap is built from the limit: three digits give three nines and a plus sign.
    badge->setMaxDigit(3);
    badge->setText("12345");
    EXPECT_EQ(badge->text(), "999+");
    // Back to two digits, so that "100" below is again shown as "99+", the text that the width sum
    // counts on.
    badge->setMaxDigit(2);

    yl_showBadgeText(*tab.item, "100");
    tab.view->layoutIfNeeded();
    // The widest state so far, 15 + 7.5 = 22.5 points, kept to compare with the shorter texts that
    // follow.
    double wide = badge->frame().size.width;
    EXPECT_EQ(wide, 3 * 5 + 2 * 0.375 * 10); // "99+" in the 10-point font, plus padding
    // By the same sum "5" would need only 5 + 7.5 = 12.5 points, yet the frame keeps its 22.5.
    yl_showBadgeNumber(*tab.item, 5);
    EXPECT_EQ(badge->text(), "5");
    EXPECT_EQ(badge->frame().size.width, wide);
    yl_clearBadge(*tab.item);
    EXPECT_TRUE(badge->isHidden());
    // Showing without a text after a clear gives an empty badge; the earlier "5" does not come
    // back.
    yl_showBadge(*tab.item);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->text(), "");
    // Hiding and clearing do not reset the width either: 22.5 remains, with the usual height of
    // 14.
    EXPECT_EQ(badge->frame().size, CGSizeMake(wide, 14));
}

TEST_F(Badges, FrameWaitsForTheFirstLayoutAndFollowsTheAlignment) {
    auto host = UIView::create(CGRectMake(0, 0, 100, 60));
    auto badge = YLBadge::create();
    host->addSubview(badge);
    badge->setText("8");
    EXPECT_EQ(badge->frame(), CGRectMake(0, 0, 10, 10)); // not laid out yet
    // Before this pass a new text leaves the starting 10 x 10 frame alone. After it the setters
    // move the badge at once, which is why the loop below needs no further layout.
    host->layoutIfNeeded();
    struct Case {
        int alignment;
        CGPoint origin;
    };
    badge->setOffset(CGVectorMake(1, 2));
    // The badge is 14 x 14, so its centre is the origin plus 7. Case 1 gives (1, 2), the top-left
    // corner plus the offset; case 7 gives (51, 62), the bottom middle (50, 60) plus the offset.
    // Case 0 gives (99, 4), the same distances from the top-right corner as on the tab icon.
    for (const Case& c : {Case{0, {92, -3}}, Case{1, {-6, -5}}, Case{2, {44, -5}}, Case{5, {94, 25}}, Case{7, {44, 55}},
                          Case{8, {94, 55}}}) {
        badge->setAlignment(c.alignment);
        EXPECT_EQ(badge->frame().origin, c.origin) << c.alignment;
    }
    // The alignment is now worked out from this rectangle instead of the host's bounds: its
    // top-right corner (30, 10) plus the offset puts the centre at (31, 12).
    badge->setRelativeRect(CGRectMake(10, 10, 20, 20));
    badge->setAlignment(3);
    EXPECT_EQ(badge->frame().origin, CGPointMake(30 - 7 + 1, 10 - 7 + 2));
    badge->setMaxWidth(12);
    badge->setText("123");
    EXPECT_EQ(badge->frame().size.width, 12); // the width limit wins over the 14-point minimum
}

TEST_F(Badges, ItemWithoutIconGetsABadgeThatIsNotShown) {
    UIBarButtonItem item;
    auto view = UIView::create(CGRectMake(0, 0, 40, 40));
    // A plain view, not an image view, so the search for an icon finds nothing to attach to.
    view->addSubview(UIView::create(CGRectMake(0, 0, 10, 10)));
    item.setView(view);
    auto badge = yl_badge(item);
    // The caller still gets a badge object and can set it without a null check; it just has no
    // superview.
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->superview(), nullptr);
    // An item with no view at all ends the same way.
    UIBarButtonItem noView;
    EXPECT_EQ(yl_badge(noView)->superview(), nullptr);
}

TEST_F(Badges, ClippingIconPutsTheBadgeOnTheItemView) {
    TabItem tab;
    // Set before the badge is first asked for, because that call picks the superview. A clipping
    // icon would cut off the part of the badge outside its bounds.
    tab.icon->setClipsToBounds(true);
    auto badge = yl_badge(*tab.item);
    EXPECT_EQ(badge->superview(), tab.view);
    // The icon's frame in the item view's coordinates takes over the part that the icon's own
    // bounds play otherwise.
    EXPECT_EQ(badge->relativeRect(), CGRectMake(20, 5, 30, 30));
    yl_showBadgeText(*tab.item, "5");
    tab.view->layoutIfNeeded();
    // (20 + 22, 5 - 3): the same spot as when the badge sits on the icon itself.
    EXPECT_EQ(badge->frame().origin, CGPointMake(42, 2));
}

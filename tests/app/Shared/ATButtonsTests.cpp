// The app's buttons and the image/title arrangements.
#include "Shared/ATBlackGradientButton.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATVerticalButton.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"

#include <gtest/gtest.h>

namespace {
// A plain image whose side is known exactly, so that the insets below can be worked out from it by
// hand.
UIImagePtr square(double side) {
    return UIImage_imageWithColor(UIColor::redColor(), CGSizeMake(side, side));
}
} // namespace

class Buttons : public ::testing::Test {
protected:
    // With this engine a Latin letter is half the point size wide and a line is 1.2 times the
    // point size high: "abcd" at 10 points measures 20 x 12. The inset sums below rest on that.
    FixedTextScope text;
};

TEST_F(Buttons, PrimaryButtonCornersAreFixedAtFirstLayout) {
    auto withRadius = ATGradientButton::create(CGRectMake(0, 0, 200, 44));
    // The radius has to be set before the first layout, which is when the button takes it over.
    withRadius->setMCornerRadius(22);
    withRadius->layoutIfNeeded();
    EXPECT_EQ(withRadius->layer().cornerRadius(), 22);
    EXPECT_TRUE(withRadius->layer().masksToBounds());
    auto plain = ATGradientButton::create(CGRectMake(0, 0, 200, 44));
    // With no radius given, the first layout settles on 6.
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->layer().cornerRadius(), 6);
    plain->setMCornerRadius(22);
    // The new width makes another layout pass run, so the check that follows shows that a later
    // pass ignores the changed radius, not merely that none took place.
    plain->setFrame(CGRectMake(0, 0, 210, 44));
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->layer().cornerRadius(), 6);
}

TEST_F(Buttons, PrimaryButtonStates) {
    ScopedScreen screen{ScreenProfile{}};
    auto b = ATGradientButton::create(CGRectMake(0, 0, 200, 44));
    b->setTitle("提交", UIControlStateNormal);
    b->layoutIfNeeded();
    // The layout above has already prepared the images and colours for the states, so a state
    // change alone swaps them.
    b->setEnabled(false);
    EXPECT_EQ(pixelAt(*b->currentBackgroundImage(), 0, 0), 0xDEDEDEFFu);
    EXPECT_EQ(b->titleLabel()->textColor(), UIColor_textLightGrayColor());
    // Enabled again first, since the states combine and a disabled button would not show its plain
    // highlighted look.
    b->setEnabled(true);
    b->setHighlighted(true);
    std::uint32_t pressed = pixelAt(*b->currentBackgroundImage(), 0, 0); // half-opaque yellow
    // Pixels read as RRGGBBAA. The mask keeps red and alpha: full red, and alpha 0x80, which is
    // 128 of 255.
    EXPECT_EQ(pressed & 0xFF0000FFu, 0xFF000080u);
    // Shifting by 16 brings green to the bottom. Two steps either way leave room for the rounding
    // of a half-opaque pixel.
    EXPECT_NEAR(double((pressed >> 16) & 0xFF), 0xC3, 2);
    EXPECT_EQ(b->titleLabel()->textColor(), UIColor_textDarkGrayColor());
    EXPECT_EQ(b->titleLabel()->font().pointSize(), 16);
    // The pressed background stretched over the button, rounded at the corners.
    auto img = LayerRenderer::image(b->layer(), 1);
    // A point in the middle of the top edge is covered, so the small background image was
    // stretched over the whole width, while (0, 0) lies outside the corner's arc and stays clear.
    EXPECT_EQ(pixelAt(*img, 100, 2) & 0xff, 0x80u);
    EXPECT_EQ(pixelAt(*img, 0, 0) & 0xff, 0u);
}

TEST_F(Buttons, DarkButtonGradientAndVerticalButton) {
    auto dark = ATBlackGradientButton::create(CGRectMake(0, 0, 100, 40));
    // The gradient image is drawn to the button's own size, so it exists only after a layout with
    // a real size.
    dark->layoutIfNeeded();
    auto normal = dark->backgroundImageForState(UIControlStateNormal);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->size(), CGSizeMake(100, 40));
    EXPECT_EQ(normal->CGImage()->pixelRGBA(10, 20), 0x3C3B40FFu); // solid up to the middle, then darker
    // Both samples lie on row 20, so only the horizontal position differs. Shifting by 24 leaves
    // red alone, which must have dropped below 0x3C near the right edge.
    EXPECT_LT(normal->CGImage()->pixelRGBA(99, 20) >> 24, 0x3Cu);
    // The disabled state has one flat colour, so any pixel will do.
    EXPECT_EQ(pixelAt(*dark->backgroundImageForState(UIControlStateDisabled), 0, 0), 0xE0E0E0FFu);
    auto empty = ATBlackGradientButton::create();
    empty->layoutIfNeeded(); // no size yet: no gradient, no crash
    EXPECT_EQ(empty->backgroundImageForState(UIControlStateNormal), nullptr);

    auto vertical = ATVerticalButton::create(CGRectMake(0, 0, 60, 70));
    vertical->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    vertical->setTitle("保存", UIControlStateNormal);
    vertical->setImage(square(30), UIControlStateNormal);
    vertical->layoutIfNeeded();
    // The image is centred across the button, (60 - 30) / 2 = 15, and touches the top.
    EXPECT_EQ(vertical->imageView()->frame(), CGRectMake(15, 0, 30, 30));
    // The title takes the full width and keeps 5 points below it: 70 - 12 - 5 = 53, where 12 is
    // the line height at 10 points.
    EXPECT_EQ(vertical->titleLabel()->frame(), CGRectMake(0, 70 - 12 - 5, 60, 12));
}

TEST_F(Buttons, ImagePositionWithType) {
    // A 20 x 20 image and a 30 x 12 title (six Latin letters at 10 points in the fixed engine).
    auto b = std::make_shared<UIButton>(CGRectMake(0, 0, 120, 60));
    b->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    b->setTitle("abcdef", UIControlStateNormal);
    b->setImage(square(20), UIControlStateNormal);
    setImagePositionWithType(*b, 2, 5);
    // Type 2 puts the image above the title. The title gives back the image's width (20) on the
    // left and moves down by image height plus gap, 20 + 5 = 25.
    EXPECT_EQ(b->titleEdgeInsets(), UIEdgeInsetsMake(0, -20, -25, 0));
    // The image moves up by title height plus gap, 12 + 5 = 17, and gives back the title's 30
    // points on the right.
    EXPECT_EQ(b->imageEdgeInsets(), UIEdgeInsetsMake(-17, 0, 0, -30));
    setImagePositionWithType(*b, 1, 5);
    // Type 1 puts the image on the right. The title moves left by 20 and leaves 20 + 5 = 25 on its
    // right; the image moves right by 30 + 5 = 35.
    EXPECT_EQ(b->titleEdgeInsets(), UIEdgeInsetsMake(0, -20, 0, 25));
    EXPECT_EQ(b->imageEdgeInsets(), UIEdgeInsetsMake(0, 35, 0, -30));
    UIEdgeInsets before = b->imageEdgeInsets();
    // An unknown type leaves the image insets from the previous call in place.
    setImagePositionWithType(*b, 9, 5);
    EXPECT_EQ(b->imageEdgeInsets(), before);
    // A title that shrinks to fit beside the image is aligned by centres; above or below it, or not shrinking, it
    // keeps its baselines.
    setImagePositionWithType(*b, 0, 5);
    EXPECT_EQ(b->titleLabel()->baselineAdjustment(), UIBaselineAdjustment::alignBaselines);
    b->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // Type 3 is tried while the label still has its baselines setting, so the check shows that
    // this type leaves it alone. After type 0 it could not tell.
    setImagePositionWithType(*b, 3, 5);
    EXPECT_EQ(b->titleLabel()->baselineAdjustment(), UIBaselineAdjustment::alignBaselines);
    setImagePositionWithType(*b, 0, 5);
    EXPECT_EQ(b->titleLabel()->baselineAdjustment(), UIBaselineAdjustment::alignCenters);
    // A new button, since the first one is already aligned by centres. It has neither title nor
    // image, so the setting does not depend on content.
    auto right = std::make_shared<UIButton>(CGRectMake(0, 0, 120, 60));
    right->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    setImagePositionWithType(*right, 1, 5);
    EXPECT_EQ(right->titleLabel()->baselineAdjustment(), UIBaselineAdjustment::alignCenters);
    // Without a font the measuring falls back to 12 points: 4 x 6 = 24 wide and 12 x 1.2 = 14.4
    // high.
    EXPECT_EQ(
        sizeForText("abcd", std::nullopt, {CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, NSLineBreakMode::byWordWrapping),
        CGSizeMake(24, 14.4)); // the system font of 12 points
}

TEST_F(Buttons, ImageRightOfTheTitleGrowsTheContent) {
    auto b = std::make_shared<UIButton>(CGRectMake(0, 0, 120, 40));
    b->titleLabel()->setFont(UIFont::systemFontOfSize(10));
    b->setTitle("abcd", UIControlStateNormal); // 20 x 12
    b->setImage(square(16), UIControlStateNormal);
    // Taken before the arrangement, so that the check below sees only what the gap adds.
    CGSize before = b->intrinsicContentSize();
    setImagePosition(*b, 1, 6);
    EXPECT_EQ(b->intrinsicContentSize().width, before.width + 6); // 3 points on each side
    b->layoutIfNeeded();
    CGRect title = b->titleLabel()->frame(), image = b->imageView()->frame();
    // The extra content width becomes the visible gap: the image starts exactly 6 points after the
    // title's right edge.
    EXPECT_DOUBLE_EQ(image.origin.x - CGRectGetMaxX(title), 6);
    // Edge placement: the title against the top-left corner with a margin of 4.
    setEdgeInsetsWithType(*b, 0, 4, 4);
    b->layoutIfNeeded();
    // Centred on its own in 120 x 40, a 20 x 12 title starts at (50, 14). Reaching (4, 4) means 10
    // up and 46 left; the opposite sides carry the same amounts with the sign turned, which leaves
    // the room for the title unchanged.
    EXPECT_EQ(b->titleEdgeInsets(), UIEdgeInsetsMake(-10, -46, 10, 46));
}

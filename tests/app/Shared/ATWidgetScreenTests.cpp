// A whole screen built from the shared widgets, rendered to a PNG a person can open (see saveScreenshot).
#include "Shared/ATCircleProgressView.h"
#include "Shared/ATDownloadProgressView.h"
#include "Shared/ATGeneralSubTitleCell.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATNotSupportGuideView.h"
#include "Shared/ATRoundAnimationView.h"
#include "Shared/ATSearchBarView.h"
#include "Shared/ATShadowInputView.h"
#include "Shared/ChatToolBar.h"
#include "Shared/DDCodeSplitInputView.h"
#include "Shared/FGNumberStepper.h"
#include "Shared/GRLabel.h"
#include "Shared/SBPieChartView.h"
#include "Shared/TextFlowLayoutView.h"
#include "Shared/UIBarItem+YLBadge.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

// Builds two full screens from the shared widgets, checks frames and widget state after layout,
// then saves each window as a PNG and reads pixels back from it. Views are added and constrained
// first, and one layoutIfNeeded call on the window settles the frames that the checks and the
// picture depend on. No FixedTextScope is held here, so the exact frame checks cover positions
// that come from constraints and not from measured text. FormTags feeds the tag list of the second
// screen, which also types through the shared keyboard and therefore resets it before and after.
TEST(WidgetScreen, RendersToAPngAPersonCanOpen) {
    ScopedScreen screen{ScreenProfile{}};
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor_commonBackgroundColor());

    auto title = GRLabel::create();
    title->setText("我的推荐 · Quillory");
    title->setFont(UIFont::boldSystemFontOfSize(20));
    title->setTextColor(UIColor_textBlackColor());
    title->setVerticalAlignment(GRLabel::bottom);
    window->addSubview(title);
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(window->mas_safeAreaLayoutGuideTop());
        make.left().right().equalTo(window).insets(UIEdgeInsetsMake(0, 16, 0, 16));
        make.height().mas_equalTo(44);
    });

    std::vector<std::shared_ptr<ATGeneralSubTitleCell>> rows;
    // Holds the view that the next row hangs from: the title at first, then the row just added.
    std::shared_ptr<UIView> above = title;
    for (auto [t, s] : {std::pair{"用户协议", "已同意"}, std::pair{"隐私政策", "2024-06-01 更新"},
                        std::pair{"清除缓存", "12.5 MB"}}) {
        auto cell = std::make_shared<ATGeneralSubTitleCell>(UITableViewCellStyle::defaultStyle, "row");
        cell->configTitle(t, s);
        window->addSubview(cell);
        cell->mas_makeConstraints([&](ConstraintMaker& make) {
            // The first row sits 12 points below the title and later rows 1 point below the row
            // before. The block reads above by reference, so above may move on only after the
            // constraints are made.
            make.top().equalTo(above->mas_bottom()).offset(above == title ? 12 : 1);
            make.left().right().equalTo(window);
            make.height().mas_equalTo(54);
        });
        above = cell;
        rows.push_back(cell);
    }

    auto progressRow = UIView::create();
    window->addSubview(progressRow);
    progressRow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(above->mas_bottom()).offset(20);
        make.left().right().equalTo(window);
        make.height().mas_equalTo(100);
    });
    // The row's children use fixed frames in the row's own coordinates, from x = 16 to 340, so
    // they fit the 375-point width without constraints.
    auto photo = std::make_shared<UIImageView>(CGRectMake(16, 0, 100, 100));
    photo->setImage(UIImage_imageWithColor(UIColor_textLinkColor(), {100, 100}));
    // The progress view covers the whole photo: it takes the photo's bounds, not its frame,
    // because it becomes a subview of it.
    auto download = ATDownloadProgressView::create(photo->bounds());
    download->setProgress(0.456);
    download->startAnima();
    photo->addSubview(download);
    progressRow->addSubview(photo);
    auto circle = ATCircleProgressView::create(CGRectMake(140, 25, 50, 50));
    circle->setProgress(0.3);
    auto circleBack = UIView::create(CGRectMake(130, 0, 70, 100));
    circleBack->setBackgroundColor(UIColor::colorWithWhite(0.3, 1));
    // The backing goes in before the circle, since later siblings draw over earlier ones. The pie
    // and its backing below follow the same order.
    progressRow->addSubview(circleBack);
    progressRow->addSubview(circle);
    auto pie = SBPieChartView::create(CGRectMake(220, 30, 40, 40));
    pie->setPieChartType(3);
    pie->setRadiusOffset(2);
    pie->setProgressColor(UIColor::colorWithWhite(1, 0.8));
    pie->setProgressBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    pie->updateDownloadedBytes(0.65);
    auto pieBack = UIView::create(CGRectMake(210, 0, 60, 100));
    pieBack->setBackgroundColor(UIColor_textDarkGrayColor());
    progressRow->addSubview(pieBack);
    progressRow->addSubview(pie);
    auto spinner = ATRoundAnimationView::create(CGRectMake(300, 30, 40, 40));
    spinner->startAnimation();
    progressRow->addSubview(spinner);

    auto tabIcon = std::make_shared<UIImageView>(CGRectMake(0, 0, 28, 28));
    tabIcon->setImage(UIImage_imageWithColor(UIColor_textLightGrayColor(), {28, 28}));
    auto tabView = UIView::create(CGRectMake(150, 0, 75, 49));
    // 37.5 is half of the 75-point tab view, which centres the icon across it.
    tabIcon->setCenter({37.5, 20});
    tabView->addSubview(tabIcon);
    auto item = UITabBarItem::create("消息", nullptr, nullptr);
    item->setView(tabView);
    yl_badge(*item)->setBackgroundColor(UIColor_textRedColor());
    // 120 is more than the badge spells out, so the check after layout expects "99+".
    yl_showBadgeNumber(*item, 120);
    auto tabBar = UIView::create();
    tabBar->setBackgroundColor(UIColor::whiteColor());
    tabBar->addSubview(tabView);
    window->addSubview(tabBar);
    tabBar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(window);
        // The bar starts 49 points above the safe area and runs on to the window's bottom edge, so
        // its background also fills the 34-point inset: 49 + 34 = 83 points tall.
        make.top().equalTo(window->mas_safeAreaLayoutGuideBottom()).offset(-49);
    });

    auto submit = ATGradientButton::create();
    submit->setTitle("提交推荐", UIControlStateNormal);
    submit->setMCornerRadius(22);
    window->addSubview(submit);
    submit->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(window).insets(UIEdgeInsetsMake(0, 24, 0, 24));
        // The button hangs from the tab bar, not from the window, so a change to the bar's height
        // moves it too.
        make.bottom().equalTo(tabBar->mas_top()).offset(-24);
        make.height().mas_equalTo(44);
    });

    // Frames set by constraints are not valid before this call, so the checks and the screenshot
    // must come after it.
    window->layoutIfNeeded();
    // The top is the 44-point safe area inset, and the width is 375 less 16 on both sides, 343.
    EXPECT_EQ(title->frame(), CGRectMake(16, 44, 343, 44));
    // The rows start at 100, 155 and 210: each is 54 points tall with a 1-point gap after it.
    EXPECT_EQ(rows[2]->frame().origin.y, 44 + 44 + 12 + 54 + 1 + 54 + 1);
    EXPECT_EQ(tabBar->frame(), CGRectMake(0, 812 - 34 - 49, 375, 49 + 34));
    // The tab bar begins at 812 - 83 = 729; taking off the 24-point gap and the 44-point height
    // puts the button at 661.
    EXPECT_EQ(submit->frame(), CGRectMake(24, 812 - 34 - 49 - 24 - 44, 327, 44));
    EXPECT_EQ(yl_badge(*item)->text(), "99+");

    std::string path = saveScreenshot(window->layer(), "shared-widgets");
    ASSERT_FALSE(path.empty());
    auto png = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(png);
    // The picture has three pixels to a point: 375 * 3 = 1125 across and 812 * 3 = 2436 down.
    EXPECT_EQ(png->CGImage()->width(), 1125);
    EXPECT_EQ(png->CGImage()->height(), 2436);
    // The primary button's yellow in the middle of the button.
    CGRect f = submit->frame();
    // Points are turned into pixels with the same factor of 3. The button's centre (187.5, 683)
    // becomes (562, 2049), and the sample is taken 60 pixels, or 20 points, to the left of it. The
    // value is packed with red in the highest byte and alpha in the lowest.
    EXPECT_EQ(png->CGImage()->pixelRGBA(int(CGRectGetMidX(f) * 3) - 60, int(CGRectGetMidY(f) * 3)), 0xFFC300FFu);
}

namespace {
// One object serves as both data source and delegate of the tag list. The row count comes from
// titles, so a title can be added without touching anything else, and an index below that count is
// valid for the unchecked lookup.
struct FormTags : TextFlowLayoutViewDataSource, TextFlowLayoutViewDelegate {
    std::vector<std::string> titles{"水电工", "木工", "瓦工", "油漆工", "安装工", "设计师"};
    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(titles.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long i) override {
        return {{"title", titles[std::size_t(i)]}, {"fontSize", 14},
                {"itemColor", "#F5F5F5"},          {"titleColor", "#333333"},
                {"itemSelectColor", "#FFF6CC"},    {"itemRadius", 14},
                {"itemIsSelected", i == 1 ? 1 : 0}};
    }
    // Twice the itemRadius of 14, which gives the tags fully round ends.
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 28; }
};
} // namespace

TEST(WidgetScreen, InputFormRendersToAPng) {
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
    // The keyboard is a shared object, so state left by another test has to go before typing
    // starts.
    UIKeyboard::shared().reset();
    auto window = UIWindow::create();
    window->setBackgroundColor(UIColor::whiteColor());
    window->makeKeyAndVisible();

    auto search = ATSearchBarView::create(CGRectMake(0, 44, 375, 55));
    window->addSubview(search);

    auto tags = std::make_shared<FormTags>();
    // Created with no height: the height the tags need is known from getViewHeight after
    // reloadData, and the code input is placed below by that number. Reloading later would put the
    // two on top of each other.
    auto flow = TextFlowLayoutView::create(CGRectMake(22, 110, 331, 0));
    flow->dataSource = tags;
    flow->delegate = tags;
    flow->reloadData();
    window->addSubview(flow);

    auto code =
        DDCodeSplitInputView::create(CGRectMake(30, flow->frame().origin.y + flow->getViewHeight() + 20, 315, 47));
    code->length = 4;
    code->font = UIFont::systemFontOfSize(20);
    code->bottomLineMargin = 17;
    code->bottomLineHeight = 0.5;
    code->bottomLineColor = *UIColor_colorWithHexString("D8D8D8");
    code->showCursor = true;
    code->setCursorColor(UIColor_textGreenColor());
    window->addSubview(code);
    code->becomeResponder();
    // Two digits for four boxes, so the picture shows filled and empty boxes together.
    code->textField()->insertText("38");

    auto stepper = FGNumberStepper::initWithNumber(3, 1, nullptr);
    stepper->setFrame(CGRectMake(30, CGRectGetMaxY(code->frame()) + 24, 156, 44));
    window->addSubview(stepper);

    auto amount = ATShadowInputView::initWithbtnShow(true, true);
    amount->setPlaceHolder("输入金额");
    window->addSubview(amount);
    amount->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(stepper->mas_bottom()).offset(24);
        make.left().right().equalTo(window).insets(UIEdgeInsetsMake(0, 30, 0, 30));
        make.height().mas_equalTo(40);
    });
    // Giving the box an amount is what the later checks on its enabled right button and its border
    // colour rely on.
    amount->setContentText("128.5");

    auto bar = ChatToolBar::create(CGRectMake(0, 520, 375, 55));
    bar->setBackgroundColor(UIColor_chatBackgroundColor());
    window->addSubview(bar);

    auto guide = ATNotSupportGuideView::create();
    window->addSubview(guide);
    // No height is given here, so it has to come from the guide's own content.
    guide->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(bar->mas_bottom()).offset(10);
        make.left().right().equalTo(window);
    });

    window->layoutIfNeeded();
    EXPECT_EQ(code->text(), "38");
    EXPECT_EQ(stepper->numField()->text(), "3");
    EXPECT_TRUE(amount->rightBtn()->isEnabled());
    EXPECT_TRUE(flow->buttonArray()[1]->isSelected());
    // The height depends on measured text, so it is checked for being positive and not for an
    // exact number.
    EXPECT_GT(flow->getViewHeight(), 0);

    std::string path = saveScreenshot(window->layer(), "shared-input-form");
    ASSERT_FALSE(path.empty());
    auto png = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->CGImage()->width(), 1125);
    // The amount box's border turned to the brand colour once it held an amount.
    CGRect box = amount->frame();
    // Samples the middle of the box's top edge, where the border runs.
    std::uint32_t pixel = png->CGImage()->pixelRGBA(int(CGRectGetMidX(box) * 3), int(box.origin.y * 3));
    UIColor brand = UIColor_mainColor();
    // A tolerance of 40 out of 255 lets a border pixel blended with its surroundings pass.
    EXPECT_NEAR(double(pixel >> 24), brand.red() * 255, 40);
    EXPECT_NEAR(double((pixel >> 16) & 0xFF), brand.green() * 255, 40);
    window->endEditing(true);
    UIKeyboard::shared().reset();
}

// Empty-state placeholders: the kinds as a table, titles, the container's reuse and tap handling, and a scroll
// view's own scroll setting kept across shows.
#include "Shared/ATNoNetworkTipView.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "foundation/RunLoop.h"
#include "support/TestClock.h"
#include "uikit/controls/UITableView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// Members are built in the order written and undone in reverse, so the text engine and screen are
// in place before the clock and outlast it.
struct Placeholders : ::testing::Test {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    TestClock clock;
};
} // namespace

TEST_F(Placeholders, KindsSetPictureTextAndButton) {
    struct Row {
        long type;
        const char* picture;
        const char* text;
        // Null and an empty string mean different things in this table. Kind 9 has "" in both
        // button columns, which expects a visible button without a title, while null expects no
        // visible button.
        const char* buttonWithoutHandler; // null: hidden
        const char* buttonWithHandler;
    };
    const Row rows[] = {
        {0, "pic_placeholder_Logo", "正在加载", nullptr, nullptr},
        {1, "icon_placeholder_noData", "暂无数据", nullptr, "刷新列表"},
        {2, "icon_placeholder_noSearchData", "无搜索结果", nullptr, nullptr},
        {3, "icon_placeholder_noRecommand", "暂无推荐", nullptr, "刷新列表"},
        {4, "icon_placeholder_noInvite", "暂无邀请人", nullptr, "刷新列表"},
        {5, "icon_placeholder_noMessage", "暂无消息", nullptr, nullptr},
        {6, "icon_placeholder_noNet", "暂无网络", "重新加载", "重新加载"},
        {7, "icon_placeholder_noCoupon", "暂无优惠券", nullptr, "刷新列表"},
        {8, "icon_placeholder_noCollcet", "收藏夹空空如也", nullptr, "刷新列表"},
        {9, "pic_placeholder_noNet", "网络连接失败", "", ""},
    };
    for (const auto& row : rows) {
        // Each kind is built twice because the handler can decide whether the button shows. Kind 1
        // has no button without a handler and "刷新列表" with one; kind 6 offers "重新加载" either way.
        for (bool withHandler : {false, true}) {
            SCOPED_TRACE(std::to_string(row.type) + (withHandler ? " with handler" : ""));
            int taps = 0;
            // The explicit std::function type gives both branches of the conditional a common
            // type. A bare capturing lambda next to nullptr would not compile.
            auto p = ATPlaceholderView::placeholderWithType(
                row.type, std::nullopt, withHandler ? std::function<void()>([&] { ++taps; }) : nullptr);
            EXPECT_EQ(p->pictureName(), row.picture);
            EXPECT_EQ(p->titleLabel()->text(), row.text);
            const char* button = withHandler ? row.buttonWithHandler : row.buttonWithoutHandler;
            EXPECT_EQ(!p->expandBtn()->isHidden(), button != nullptr);
            if (button) {
                // A missing title and an empty one both read as "" here, which is what lets the
                // rows of kind 9 compare equal.
                EXPECT_EQ(p->expandBtn()->titleForState(UIControlStateNormal).value_or(""), button);
            }
            EXPECT_EQ(p->animationView()->isHidden(), row.type != 0);
            // The event is sent straight to the button, hidden or not. With a handler, kinds 0, 2
            // and 5 therefore still count one tap although their button is not shown.
            p->expandBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
            // Without a handler the tap must end quietly. Calling an empty std::function would
            // throw.
            EXPECT_EQ(taps, withHandler ? 1 : 0);
        }
    }
    // A title replaces only the text; an empty one keeps the kind's.
    auto titled = ATPlaceholderView::placeholderWithType(1, std::string("暂无聊天中的文件"));
    EXPECT_EQ(titled->titleLabel()->text(), "暂无聊天中的文件");
    EXPECT_EQ(titled->pictureName(), "icon_placeholder_noData");
    EXPECT_EQ(ATPlaceholderView::placeholderWithType(6, std::string())->titleLabel()->text(), "暂无网络");
}

TEST_F(Placeholders, ContainerReuseTapsAndScrollSetting) {
    auto window = UIWindow::create();
    auto table = UITableView::create(CGRectMake(0, 0, 375, 500));
    window->addSubview(table);
    EXPECT_TRUE(table->isScrollEnabled());
    int reloads = 0;
    yf_showPlaceholderViewWithType(table, 6, [&] { ++reloads; });
    auto container = yf_placeholderContainer(*table);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 375, 500));
    EXPECT_FALSE(table->isScrollEnabled());
    // A placeholder shown by kind ignores taps on its background; its button reacts.
    container->yf_placeholderContainerTaped();
    EXPECT_EQ(reloads, 0);
    // The cast is unchecked. It holds because the view was shown by kind; the plain UIView shown
    // further down must not be cast this way.
    auto placeholder = std::static_pointer_cast<ATPlaceholderView>(container->placeHolderView());
    placeholder->expandBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(reloads, 1);
    // The placeholder sits in the middle of the container.
    table->layoutIfNeeded();
    // The frames are settled by the layout pass just before. The centre of a 375 x 500 container
    // is 187.5 across and 250 down.
    EXPECT_NEAR(CGRectGetMidX(placeholder->frame()), 187.5, 0.5);
    EXPECT_NEAR(CGRectGetMidY(placeholder->frame()), 250, 0.5);

    // A second show reuses the container, keeps its frame, and the scroll setting still comes back.
    table->setFrame(CGRectMake(0, 0, 375, 400));
    int customTaps = 0;
    yf_showCustomPlaceholderView(table, UIView::create(CGRectMake(0, 0, 50, 50)), [&] { ++customTaps; });
    EXPECT_EQ(yf_placeholderContainer(*table), container);
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 375, 500));
    // With a custom view the background tap does reach the handler, unlike the placeholder shown
    // by kind above.
    container->yf_placeholderContainerTaped();
    EXPECT_EQ(customTaps, 1);
    yf_removePlaceholderView(table);
    // By the second show scrolling was already off because of the first. Saving the setting again
    // at that point would bring back "off" here, so the value from before the first show has to be
    // the one that is kept.
    EXPECT_TRUE(table->isScrollEnabled());
    EXPECT_EQ(yf_placeholderContainer(*table), nullptr);
    // The local pointer keeps the container alive after its removal, so its lost superview can
    // still be checked.
    EXPECT_EQ(container->superview(), nullptr);

    // Scrolling that was off stays off; removing without a placeholder changes nothing.
    table->setScrollEnabled(false);
    yf_showPlaceholderViewWithType(table, 1, nullptr);
    yf_showPlaceholderViewWithType(table, 2, nullptr);
    yf_removePlaceholderView(table);
    EXPECT_FALSE(table->isScrollEnabled());
    // Scrolling is turned on after the last removal. If that removal had left the saved "off"
    // behind, the extra removal below would switch scrolling off again.
    table->setScrollEnabled(true);
    yf_removePlaceholderView(table);
    EXPECT_TRUE(table->isScrollEnabled());
}

TEST_F(Placeholders, LoadingFramesRunOnlyInAViewAndShowsFromOtherThreadsQueue) {
    // The host is in no window. Having a superview is enough for the loading frames to start.
    auto host = UIView::create(CGRectMake(0, 0, 375, 500));
    auto loading = ATPlaceholderView::placeholderWithType(0, std::nullopt);
    EXPECT_FALSE(loading->animationView()->isAnimating());
    host->addSubview(loading);
    // The frames that exist in the bundle play (none in a bundle without them).
    EXPECT_EQ(loading->animationView()->isAnimating(), !loading->animationView()->animationImages().empty());
    EXPECT_FALSE(loading->animationView()->isHidden());
    loading->removeFromSuperview();
    EXPECT_FALSE(loading->animationView()->isAnimating());
    // Leaving the view drops the frames as well as stopping them, so coming back has to load them
    // again.
    EXPECT_TRUE(loading->animationView()->animationImages().empty());
    // Coming back into a view restores only the frames: a caller's title stays.
    auto titledLoading = ATPlaceholderView::placeholderWithType(0, std::string("加载中"));
    host->addSubview(titledLoading);
    EXPECT_EQ(titledLoading->titleLabel()->text(), "加载中");
    titledLoading->removeFromSuperview();
    // The second entry is the risky one: running the whole setup of kind 0 again would put its own
    // "正在加载" over the caller's title.
    host->addSubview(titledLoading);
    EXPECT_EQ(titledLoading->titleLabel()->text(), "加载中");
    titledLoading->removeFromSuperview();

    // The lambda copies the shared pointer, so the host lives as long as the thread needs it.
    // Joining first means the call has already returned when the next line finds no container.
    std::thread([host] { yf_showPlaceholderViewWithType(host, 5, nullptr); }).join();
    EXPECT_EQ(yf_placeholderContainer(*host), nullptr) << "queued on the main queue";
    // The queued show runs only when the main loop is turned. The assertion stops the test if the
    // container does not appear within the limit.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return yf_placeholderContainer(*host) != nullptr; }, 2));

    auto tip = ATNoNetworkTipView::initWithFrame(CGRectMake(0, 0, 355, 40));
    EXPECT_EQ(tip->tipLabel()->text(), "当前网络不可用，请检查你的网络设置");
    EXPECT_DOUBLE_EQ(tip->layer().cornerRadius(), 9);
}

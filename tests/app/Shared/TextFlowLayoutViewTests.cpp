// The tag flow view: row layout by its formula (fixed text engine), selection by taps, the shake-and-drag mode.
#include "Shared/TextFlowLayoutView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Drives a tag flow view through its data source and delegate, then checks how it lays out tags,
// selects them and reports back. Partner plays both roles: a test fills its tags, calls
// reloadData, and reads the view's buttons together with the clicks and heights Partner has
// recorded. New tags take effect with the next reloadData, so the order is tags, settings, reload,
// check. The tap and drag tests first put the view into a key window, because TouchDriver sends
// its touches through that window.
struct Partner : TextFlowLayoutViewDataSource, TextFlowLayoutViewDelegate {
    std::vector<nlohmann::json> tags;
    std::optional<double> extra;
    std::vector<std::pair<long, std::string>> clicks;
    std::vector<double> heights;
    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(tags.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long i) override { return tags.at(std::size_t(i)); }
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 28; }
    std::optional<double> flowLayoutViewForExtraWidth(TextFlowLayoutView&) override { return extra; }
    void clickTagViewWithIndex(long index, const std::string& text) override { clicks.emplace_back(index, text); }
    void flowLayoutViewDidUpdateFrameWithHeight(double h) override { heights.push_back(h); }
};

// A title the fixed engine measures `width` points wide at the default 10-point font (5 points a letter).
nlohmann::json tag(int width, nlohmann::json extra = nlohmann::json::object()) {
    // Integer division: 170 gives 34 letters and so exactly 170 points, but a width that is no
    // multiple of 5 would come out narrower than asked. A "title" already in extra is overwritten.
    extra["title"] = std::string(std::size_t(width / 5), 'a');
    return extra;
}

struct Flow : ::testing::Test {
    // Members are built in this order, so the fixed text engine and the test clock are in place
    // before the view is created.
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<Partner> partner = std::make_shared<Partner>();
    std::shared_ptr<TextFlowLayoutView> flow = TextFlowLayoutView::create(CGRectMake(10, 20, 300, 0));
    void SetUp() override {
        flow->dataSource = partner;
        flow->delegate = partner;
    }
    std::vector<CGRect> frames() const {
        std::vector<CGRect> out;
        for (auto& b : flow->buttonArray())
            out.push_back(b->frame());
        return out;
    }
};

} // namespace

TEST_F(Flow, WrapsTagsIntoRows) {
    struct Case {
        const char* name;
        std::vector<nlohmann::json> tags;
        std::vector<CGRect> frames;
        double height;
    };
    // A tag is its title plus 15 points on both sides, tags stand 10 apart, and rows are 28 high
    // with 10 between them. In the first case the widths are 90, 100 and 110; the third tag would
    // span 210 to 320, past 300, so it starts a row at y 38 and the height is 38 + 28 = 66.
    // Without tags the height is still one row.
    const std::vector<Case> cases = {
        {"three tags",
         {tag(60), tag(70), tag(80)},
         {CGRectMake(0, 0, 90, 28), CGRectMake(100, 0, 100, 28), CGRectMake(0, 38, 110, 28)},
         66},
        {"no tags", {}, {}, 28},
        // 90 + 10 + 200 ends exactly on 300: the test is strict.
        {"right edge on the width", {tag(60), tag(170)}, {CGRectMake(0, 0, 90, 28), CGRectMake(0, 38, 200, 28)}, 66},
        // Wider than the row: the first row, cut to the width, and the next tag below it.
        {"first tag too wide", {tag(400), tag(20)}, {CGRectMake(0, 0, 300, 28), CGRectMake(0, 38, 50, 28)}, 66},
        {"first tag nearly the width", {tag(250)}, {CGRectMake(0, 0, 280, 28)}, 28},
        {"later tag too wide", {tag(20), tag(500)}, {CGRectMake(0, 0, 50, 28), CGRectMake(0, 38, 300, 28)}, 66},
        // The image's padding stays for the text tag after it.
        {"image then text",
         {tag(20, {{"image", "icon_tag"}}), tag(20)},
         {CGRectMake(0, 0, 55, 28), CGRectMake(65, 0, 55, 28)},
         28},
    };
    // One view runs through all the cases, so reloadData also has to drop the buttons of the case
    // before. The frame check shows that a layout changes only the height and leaves origin and
    // width alone.
    for (const auto& c : cases) {
        partner->tags = c.tags;
        flow->setExtraWidth(15);
        flow->reloadData();
        EXPECT_EQ(frames(), c.frames) << c.name;
        EXPECT_EQ(flow->getViewHeight(), c.height) << c.name;
        EXPECT_EQ(flow->frame(), CGRectMake(10, 20, 300, c.height)) << c.name;
        EXPECT_EQ(partner->heights.back(), c.height) << c.name;
    }
    // The last case leaves two buttons; the one at index 1 carries the tag 1001.
    EXPECT_EQ(flow->buttonArray()[1]->tag(), 1001);
}

TEST_F(Flow, ConfigurationStylesTheTags) {
    partner->tags = {tag(20, {{"fontSize", "14"},
                              {"itemColor", "#FFFFFF"},
                              {"titleColor", "#333333"},
                              {"itemRadius", 4},
                              {"itemBorderWidth", 1},
                              {"itemBorderColor", "#D2D2D2"},
                              {"selectItemBorderColor", "#FFD101"},
                              {"itemSelectColor", "bad colour"},
                              {"itemIsSelected", 1}}),
                     tag(20, {{"fontSize", nlohmann::json::array()}})};
    flow->reloadData();
    auto first = flow->buttonArray()[0], second = flow->buttonArray()[1];
    EXPECT_EQ(first->titleLabel()->font().pointSize(), 14);
    EXPECT_EQ(first->frame().size.width, 4 * 7 + 30); // four letters at 14 points
    // A font size that is neither number nor text, here an array, falls back to the default of 10
    // points.
    EXPECT_EQ(second->titleLabel()->font().pointSize(), 10);
    EXPECT_EQ(first->layer().cornerRadius(), 4);
    EXPECT_TRUE(first->isSelected());
    // A tag that starts selected already wears the selected border colour, without a tap.
    EXPECT_EQ(first->layer().borderColor(), *UIColor_colorWithHexString("#FFD101"));
    // A colour text that does not read sets no selected background.
    EXPECT_EQ(first->backgroundImageForState(UIControlStateSelected),
              first->backgroundImageForState(UIControlStateNormal));
    // The call flips the selected tag back, which is why the ordinary border colour returns.
    flow->setMultiSelectBtn(*first);
    EXPECT_EQ(first->layer().borderColor(), *UIColor_colorWithHexString("#D2D2D2"));
}

TEST_F(Flow, TapsToggleOrChooseAndReport) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(flow);
    partner->tags = {tag(20, {{"itemIsSelected", 1}}), tag(30), tag(40)};
    flow->reloadData();
    TouchDriver touch(window);
    // The button is looked up again at the time of the tap, since reloadData may have replaced or
    // moved it. Converting to nullptr gives window coordinates, which TouchDriver expects.
    auto tapTag = [&](std::size_t i) {
        CGRect r = flow->buttonArray()[i]->convertRectToView(flow->buttonArray()[i]->bounds(), nullptr);
        touch.tap({CGRectGetMidX(r), CGRectGetMidY(r)});
    };
    tapTag(0);
    EXPECT_FALSE(flow->buttonArray()[0]->isSelected());
    tapTag(2);
    EXPECT_TRUE(flow->buttonArray()[2]->isSelected());
    // Deselecting is reported just like selecting, with the index and the title: 20 points are
    // four letters, 40 points are eight.
    EXPECT_EQ(partner->clicks, (std::vector<std::pair<long, std::string>>{{0, "aaaa"}, {2, "aaaaaaaa"}}));

    flow->setSingleSelectMode(true);
    // Without this the configuration would select tag 0 again on reload, and the test could not
    // tell a tapped choice from a configured one.
    partner->tags[0].erase("itemIsSelected");
    flow->reloadData();
    tapTag(0);
    tapTag(1);
    EXPECT_FALSE(flow->buttonArray()[0]->isSelected());
    EXPECT_TRUE(flow->buttonArray()[1]->isSelected());
    EXPECT_EQ(flow->selectIndex(), 1);
    flow->reloadData(); // the chosen index survives a layout
    EXPECT_TRUE(flow->buttonArray()[1]->isSelected());
}

TEST_F(Flow, LongPressShakesDragSwapsAndATapOnlyStops) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(flow);
    partner->tags = {tag(20), tag(30), tag(40)};
    flow->reloadData();
    TouchDriver touch(window);
    // The middle of the first tag, which is 20 + 30 = 50 wide and 28 high.
    CGPoint a = flow->buttonArray()[0]->convertPointToView(CGPointMake(25, 14), nullptr);
    touch.longPress(a); // without allowShank a long press is a plain tap
    EXPECT_FALSE(flow->isShanking());
    EXPECT_EQ(partner->clicks.size(), 1u);
    partner->clicks.clear();

    flow->setAllowShank(true);
    // Taken before the drag, as the swap is checked against these resting places: x 25 for the
    // first tag and 60 + 30 = 90 for the second.
    CGPoint firstCentre = flow->buttonArray()[0]->center(), secondCentre = flow->buttonArray()[1]->center();
    std::size_t finger = touch.touchDown(a);
    // The finger stays down while the clock runs, so the long press begins and the same touch can
    // go on as a drag.
    touch.wait(0.6);
    EXPECT_TRUE(flow->isShanking());
    for (auto& b : flow->buttonArray())
        EXPECT_TRUE(b->layer().animationForKey("shake")) << b->tag();
    // Onto the second tag: the two trade places.
    touch.touchMove(finger, CGPointMake(a.x + 40, a.y));
    // From x 25 the finger has now reached 95, well inside the second tag's 60 to 120.
    touch.touchMove(finger, CGPointMake(a.x + 70, a.y));
    touch.touchUp(finger);
    touch.wait(0.6);
    // The array keeps its order and only the centres are exchanged: index 1 now stands where index
    // 0 was.
    EXPECT_EQ(flow->buttonArray()[1]->center(), firstCentre);
    EXPECT_EQ(flow->buttonArray()[0]->center(), secondCentre);
    EXPECT_EQ(flow->buttonArray()[0]->alpha(), 1);

    CGRect r = flow->buttonArray()[2]->convertRectToView(flow->buttonArray()[2]->bounds(), nullptr);
    // While the tags shake, a tap is used up by ending that mode, so it neither selects the tag
    // nor reaches the delegate.
    touch.tap({CGRectGetMidX(r), CGRectGetMidY(r)});
    EXPECT_FALSE(flow->isShanking());
    EXPECT_FALSE(flow->buttonArray()[2]->isSelected());
    EXPECT_TRUE(partner->clicks.empty());
    EXPECT_FALSE(flow->buttonArray()[0]->layer().animationForKey("shake"));
}

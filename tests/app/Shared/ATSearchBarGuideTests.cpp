// The search bar typed into (composition, Search key, margins) and the file preview guide's buttons and stack.
#include "Shared/ATNotSupportGuideView.h"
#include "Shared/ATSearchBarView.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Utf16.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/ConstraintMaker.h"
#include "uikit/views/UIKeyboard.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

struct Search : ::testing::Test {
    FixedTextScope text;
    TestClock clock;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATSearchBarView> bar = ATSearchBarView::create(CGRectMake(0, 100, 375, 55));
    std::vector<std::string> events;
    void SetUp() override {
        // The keyboard is one shared object, so what an earlier test left in it has to be cleared
        // first.
        UIKeyboard::shared().reset();
        window->makeKeyAndVisible();
        window->addSubview(bar);
        // The four blocks write to one list, so a test can check the order of the calls as well as
        // their texts.
        bar->textDidBeginEditingBlock = [this](const std::string& t) { events.push_back("begin:" + t); };
        bar->textDidEndEditingBlock = [this](const std::string& t) { events.push_back("end:" + t); };
        bar->textDidChangedBlock = [this](const std::string& t) { events.push_back("change:" + t); };
        bar->textDidClickDoneBlock = [this](const std::string& t) { events.push_back("done:" + t); };
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // Ending the editing can still call the end block. That works because the fixture's
        // members are destroyed only after TearDown.
        window->endEditing(true);
        UIKeyboard::shared().reset();
    }
};

} // namespace

TEST_F(Search, ShowsTheBoxAndHint) {
    // The 349 is 375 less 16 on the left and 10 on the right. The box of 34 is centred in the
    // bar's 55, which gives 10.5 above it, and a radius of 17 makes its ends round.
    EXPECT_EQ(bar->inputContainerView()->frame(), CGRectMake(16, 10.5, 349, 34));
    EXPECT_EQ(bar->inputContainerView()->layer().cornerRadius(), 17);
    EXPECT_EQ(bar->searchIconView()->frame(), CGRectMake(10, 9, 16, 16));
    EXPECT_EQ(bar->inputView()->frame().origin.x, 31);
    NSAttributedString hint = bar->inputView()->textLabel()->attributedText();
    EXPECT_EQ(hint.string(), "搜索");
    EXPECT_EQ(hint.attributesAtIndex(0).font->pointSize(), 17);
    EXPECT_EQ(hint.attributesAtIndex(0).foregroundColor, UIColor_textPlaceholderColor());
    // An empty hint is taken as given and does not fall back to "搜索".
    bar->setPlaceholder("");
    EXPECT_EQ(bar->inputView()->placeholder(), "");
    bar->updateInputViewLeftMargin(36);
    bar->updateInputContainerViewLeftMargin(6);
    window->layoutIfNeeded();
    EXPECT_EQ(bar->inputContainerView()->frame().origin.x, 6);
    // The field is measured in the bar's coordinates, so the check does not depend on which view
    // holds it. It starts at 36 and the box at 6.
    EXPECT_EQ(bar->inputView()->convertRectToView(bar->inputView()->bounds(), bar.get()).origin.x, 36);
}

TEST_F(Search, CompositionReportsOnceCommittedAndSearchNeedsText) {
    // The bar starts at 100 and its box covers 110.5 to 144.5 in the window, so the tap lands in
    // the field.
    TouchDriver(window).tap({200, 127});
    ASSERT_TRUE(bar->inputView()->isEditing());
    auto& field = *bar->inputView();
    EXPECT_FALSE(field.pressReturnKey()); // nothing typed: nothing happens, the keyboard stays
    EXPECT_TRUE(field.isEditing());
    // Marked text is a composition still in progress. "b" and "bei" report nothing; inserting "北"
    // replaces them and gives the first change.
    field.setMarkedText("b", {1, 0});
    field.setMarkedText("bei", {3, 0});
    field.insertText("北");
    field.insertText("京");
    // The Search key reports "北京市" all the same, so the text is taken from the field when the key
    // is pressed and not from the last change.
    bar->setText("北京市"); // tells nobody
    EXPECT_TRUE(field.pressReturnKey());
    EXPECT_FALSE(field.isEditing());
    // The order matters too: the Search key first ends the editing and then reports the search,
    // both with the same text.
    EXPECT_EQ(events, (std::vector<std::string>{"begin:", "change:北", "change:北京", "end:北京市", "done:北京市"}));
}

TEST(ATNotSupportGuideView, StacksItsPartsAndReportsTheTappedSuggestion) {
    FixedTextScope text;
    TestClock clock;
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto guide = ATNotSupportGuideView::create();
    window->addSubview(guide);
    // Only the top and sides are pinned. The height has to come from the guide's own content,
    // which the check on its bottom edge below proves.
    guide->mas_makeConstraints([&](ConstraintMaker& make) { make.top().left().right().equalTo(window); });
    window->layoutIfNeeded();
    CGRect notice = guide->noticeLabel()->frame(), left = guide->leftButton()->frame(),
           right = guide->rightButton()->frame(), steps = guide->stepsLabel()->frame(),
           picture = guide->guideImageView()->frame();
    EXPECT_EQ(notice.origin, CGPointMake(15, 15));
    EXPECT_EQ(left.origin.y, CGRectGetMaxY(notice) + 15);
    EXPECT_EQ(right.origin.x, CGRectGetMaxX(left) + 15);
    // The buttons share what three gaps of 15 leave of the 375 points: 330, so 165 each.
    EXPECT_EQ(right.size.width, left.size.width);
    // The height of a button follows its background picture, so another picture moves everything
    // below it.
    EXPECT_EQ(left.size.height, guide->leftButton()->backgroundImageForState(UIControlStateNormal)->size().height);
    EXPECT_EQ(CGRectGetMaxX(right), 375 - 15);
    EXPECT_EQ(steps.origin.y, CGRectGetMaxY(left) + 15);
    EXPECT_EQ(picture.origin.y, CGRectGetMaxY(steps) + 10);
    EXPECT_EQ(picture.size.width, 345);
    EXPECT_EQ(CGRectGetMaxY(guide->frame()), CGRectGetMaxY(picture) + 15);
    NSAttributedString noticeText = guide->noticeLabel()->attributedText();
    // Attribute positions count UTF-16 units, while std::string counts bytes. The 17 characters
    // before the blue part are 17 units but 51 bytes, so the string's own size would point far too
    // late.
    std::size_t blueAt = Utf16::length("当前文件暂不支持在线预览，您可通过");
    EXPECT_EQ(noticeText.attributesAtIndex(blueAt).foregroundColor,
              UIColor::colorWithRed(24 / 255.0, 180 / 255.0, 237 / 255.0, 1));
    EXPECT_EQ(noticeText.attributesAtIndex(0).foregroundColor, UIColor::grayColor());
    // substr counts bytes: five characters of three bytes each make 15.
    EXPECT_EQ(guide->stepsLabel()->attributedText().string().substr(0, 15), "操作步骤：");

    TouchDriver touch(window);
    auto centre = [&](const std::shared_ptr<UIButton>& b) {
        // With no target view the rectangle is converted to window coordinates, which are the ones
        // the touch driver needs.
        CGRect r = b->convertRectToView(b->bounds(), nullptr);
        return CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r));
    };
    touch.tap(centre(guide->leftButton())); // no operation set: nothing
    std::vector<long> tags;
    guide->setJumpAppsoreHandle([&](long tag) { tags.push_back(tag); });
    touch.tap(centre(guide->leftButton()));
    touch.tap(centre(guide->rightButton()));
    // The left button reports 0 and the right one 1. The tap made before the operation was set is
    // not delivered later.
    EXPECT_EQ(tags, (std::vector<long>{0, 1}));
}

// The notice template cells as a table: which labels each template fills from which value, the colours, the link
// row, the collapsed time header, the link rows of template "8" across reuse and their taps, and the fixed
// template-id table with its base-cell default.
#include "MainMudule/MessageModule/ChatList/ATNoticeTemplateCells.h"
#include "Shared/UIColor+ATAdditions.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

json val(const std::string& text, const std::string& colour = "#112233") {
    return {{"text", text}, {"color", colour}};
}

std::shared_ptr<ATNoticeMessageItem> notice(const std::string& tplId, json data, json link = nullptr) {
    auto n = std::make_shared<ATNoticeMessageItem>();
    n->tplId = tplId;
    n->tplParamer = std::move(data);
    n->linkParamer = std::move(link);
    n->time = 1700000000;
    n->timeDisplayStatus = true;
    return n;
}

template <class Cell>
std::shared_ptr<Cell> shown(const std::shared_ptr<ATNoticeMessageItem>& item) {
    auto cell = std::dynamic_pointer_cast<Cell>(
        ATNoticeCellTable::makeCell(ATNoticeCellTable::reuseIdentifierForTemplateId(item->tplId)));
    EXPECT_TRUE(cell) << item->tplId;
    cell->setFrame(CGRectMake(0, 0, 375, 600));
    cell->configMessageTypeItem(item);
    cell->layoutIfNeeded();
    return cell;
}

const json kSix = {{"key_1", val("一")}, {"key_2", val("二")}, {"key_3", val("三")},
                   {"key_4", val("四")}, {"key_5", val("五")}, {"key_6", val("六")}};

} // namespace

TEST(NoticeCells, EachTemplateFillsItsLabelsFromItsKeys) {
    FixedTextScope text;
    TestClock clock;
    auto one = shown<ATMessageTemplate1Cell>(notice("1", kSix));
    EXPECT_EQ(one->titleLabel->text(), "一");
    EXPECT_EQ(one->orderAmountLabel->text(), "二");
    EXPECT_EQ(one->tipLabel1->text(), "三");
    EXPECT_EQ(one->offAmountLabel->text(), "四");
    EXPECT_EQ(one->tipLabel2->text(), "五");
    EXPECT_EQ(one->subTitleLabel->text(), "六");
    EXPECT_EQ(one->titleLabel->textColor(), *UIColor_colorWithHexString("#112233"));

    auto three = shown<ATMessageTemplate3Cell>(notice("3", kSix));
    EXPECT_EQ(three->titleLabel->text(), "一");
    EXPECT_EQ(three->subTitleLabel->text(), "二");
    EXPECT_EQ(three->tipLabel->text(), "三");
    auto four = shown<ATMessageTemplate4Cell>(notice("4", kSix));
    EXPECT_EQ(four->subTitleLabel->text(), "二");
    auto five = shown<ATMessageTemplate5Cell>(notice("5", kSix));
    EXPECT_EQ(five->amountLabel->text(), "二");
    EXPECT_EQ(five->typeLabel->text(), "三");
    EXPECT_EQ(five->subTitleLabel->text(), "四");
    EXPECT_DOUBLE_EQ(CGRectGetMidX(five->amountLabel->frame()), CGRectGetMidX(five->container()->bounds()));
}

TEST(NoticeCells, BadValuesGiveEmptyLabelsAndTheDefaultColour) {
    FixedTextScope text;
    TestClock clock;
    const json data = {
        {"key_1", {{"text", "无色"}}},     {"key_2", val("五位", "#12345")}, {"key_3", "bare"}, {"key_4", 42},
        {"key_5", {{"color", "#ff0000"}}}, {"key_6", json::array()}};
    auto cell = shown<ATMessageTemplate1Cell>(notice("1", data));
    EXPECT_EQ(cell->titleLabel->text(), "无色");
    EXPECT_EQ(cell->titleLabel->textColor(), UIColor::blackColor());
    EXPECT_EQ(cell->orderAmountLabel->textColor(), UIColor::blackColor());
    EXPECT_EQ(cell->tipLabel1->text(), "bare");
    EXPECT_EQ(cell->offAmountLabel->text(), "42");
    EXPECT_EQ(cell->tipLabel2->text(), "");
    EXPECT_EQ(cell->subTitleLabel->text(), "");
    // Template data that is not an object at all.
    auto odd = shown<ATMessageTemplate4Cell>(notice("4", "nonsense"));
    EXPECT_EQ(odd->titleLabel->text(), "");
}

TEST(NoticeCells, LinkRowAndTimeHeader) {
    FixedTextScope text;
    TestClock clock;
    auto with = shown<ATMessageTemplate4Cell>(
        notice("4", kSix, {{"page", "qly://index"}, {"link_title", val("去看看", "#ff0000")}}));
    EXPECT_DOUBLE_EQ(with->expendView()->frame().size.height, 48);
    EXPECT_EQ(with->expendLabel()->text(), "去看看");
    auto without = shown<ATMessageTemplate4Cell>(notice("4", kSix, json::object()));
    EXPECT_DOUBLE_EQ(without->expendView()->frame().size.height, 0);
    EXPECT_EQ(without->expendLabel()->text(), "");
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(with->container()->frame()) - CGRectGetMaxY(with->subTitleLabel->frame()),
                     CGRectGetMaxY(without->container()->frame()) - CGRectGetMaxY(without->subTitleLabel->frame()) +
                         48);
    auto untitled = shown<ATMessageTemplate4Cell>(notice("4", kSix, {{"page", "qly://index"}}));
    EXPECT_DOUBLE_EQ(untitled->expendView()->frame().size.height, 48);
    EXPECT_EQ(untitled->expendLabel()->text(), "");

    EXPECT_DOUBLE_EQ(with->container()->frame().origin.y, 16 + 24 + 12);
    auto item = notice("4", kSix);
    item->timeDisplayStatus = false;
    with->configMessageTypeItem(item);
    with->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(with->timeContainer()->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(with->container()->frame().origin.y, 12);
}

TEST(NoticeCells, TemplateTwoSpacesItsSubtitleOnlyWithText) {
    FixedTextScope text;
    TestClock clock;
    auto cell = shown<ATMessageTemplate2Cell>(notice("2", {{"key_1", val("ftp://bad")}, {"key_3", val("a\nb")}}));
    auto style = cell->subTitleLabel->attributedText().attributesAtIndex(0).paragraphStyle;
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(style->lineSpacing, 3);
    EXPECT_NEAR(cell->picView->frame().size.height, cell->picView->frame().size.width * 29 / 67, 0.5);
    auto empty = shown<ATMessageTemplate2Cell>(notice("2", {{"key_3", val("")}}));
    EXPECT_EQ(empty->subTitleLabel->attributedText().length(), 0u);
    EXPECT_FALSE(empty->picView->image());
}

TEST(NoticeCells, TemplateEightStacksOptionalLabelsAndRebuildsLinkRows) {
    FixedTextScope text;
    TestClock clock;
    const json links =
        json::array({{{"link_title", val("甲")}}, {{"link_title", val("乙")}}, {{"link_title", val("丙")}}});
    auto item = notice("8", {{"key_1", val("标题")}});
    item->tplLinkList = links;
    auto cell = shown<ATMessageTemplate6Cell>(item);
    EXPECT_TRUE(cell->subTitleLabel->isHidden());
    EXPECT_TRUE(cell->infoLabel->isHidden());
    EXPECT_TRUE(cell->reasonLabel->isHidden());
    std::vector<std::shared_ptr<UIView>> rows;
    for (const auto& v : cell->container()->subviews())
        if (v->tag() > 0)
            rows.push_back(v);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0]->frame().origin.y, CGRectGetMaxY(cell->titleLabel->frame()) + 17);
    EXPECT_DOUBLE_EQ(rows[1]->frame().origin.y, CGRectGetMaxY(rows[0]->frame()));

    std::vector<long> taps;
    cell->tapLinkListViewBlock = [&](const std::shared_ptr<ATNoticeMessageItem>& n, long i) {
        EXPECT_EQ(n, item);
        taps.push_back(i);
    };
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(cell);
    window->layoutIfNeeded();
    TouchDriver(window).tap(rows[1]->convertPointToView(CGPointMake(100, 22), window.get()));
    EXPECT_EQ(taps, std::vector<long>{1});

    auto again = notice("8", {{"key_1", val("标题")}, {"key_3", val("说明")}});
    again->tplLinkList = json::array({{{"link_title", val("丁")}}});
    cell->configMessageTypeItem(again);
    cell->layoutIfNeeded();
    long count = 0;
    for (const auto& v : cell->container()->subviews())
        count += v->tag() > 0;
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(cell->infoLabel->isHidden());
    EXPECT_DOUBLE_EQ(cell->infoLabel->frame().origin.y, CGRectGetMaxY(cell->titleLabel->frame()) + 12);

    auto bare = notice("8", {{"key_1", val("标题")}});
    cell->configMessageTypeItem(bare);
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->expendView()->frame().origin.y, CGRectGetMaxY(cell->titleLabel->frame()) + 17);
}

TEST(NoticeCells, TemplateIdsChooseFromTheFixedTableOnly) {
    struct Case {
        const char* id;
        const char* cell;
    };
    for (auto c :
         {Case{"1", "ATMessageTemplate1Cell"}, Case{"5", "ATMessageTemplate5Cell"}, Case{"8", "ATMessageTemplate6Cell"},
          Case{"6", "ATBaseMessageCell"}, Case{"0", "ATBaseMessageCell"}, Case{"", "ATBaseMessageCell"},
          Case{"999999999999", "ATBaseMessageCell"}, Case{"ATMessageTemplate1Cell", "ATBaseMessageCell"}}) {
        const auto& identifier = ATNoticeCellTable::reuseIdentifierForTemplateId(c.id);
        EXPECT_EQ(identifier, c.cell) << c.id;
        EXPECT_STREQ(ATNoticeCellTable::makeCell(identifier)->className(), c.cell);
    }
    EXPECT_STREQ(ATNoticeCellTable::makeCell("UIView")->className(), "ATBaseMessageCell");
}

// The home tab's speed goals, each beside a baseline measured in the same run:
// - first paint from the cache: the cached JSON text parsed, the header filled and laid out (goal: under 5 ms);
// - a screenful of 8 brand rows (reload and scroll 400 brands) against a screenful of chat rows (goal: at most 2x);
// - one scroll step of the pinned pager (main table and list) against one of a plain table (goal: at most 1.5x);
// - a ticker step with 1,000 titles against one with 3 (goal: at most 1.2x);
// - 20 brand records read through the key-table mapper against hand-written reads (goal: at most 1.5x).
#include <benchmark/benchmark.h>

#include "MainMudule/HomePageModule/ATHomePageHeader.h"
#include "MainMudule/HomePageModule/ATHomePageListCell.h"
#include "MainMudule/HomePageModule/ATSlidingTodayView.h"
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"
#include "packages/pager/PinnedPagerView.h"
#include "uikit/controls/UITableView.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIWindow.h"

#include <string>
#include <vector>

namespace {

// Builds record i with the 13 keys that BM_BrandsByHand reads one by one; a key added here needs a
// read there too, or the two brand benchmarks may stop doing equal work. Record 25 gets brand_id
// "125", keep_ratio "85", keep_max_ratio "4" and a filled pro_label, which is empty for even
// records.
nlohmann::json brandJson(int i) {
    // A braced list becomes a JSON object only when each element is a pair that starts with a
    // string. The outer list fits that, while price and info hold plain strings and stay arrays,
    // the shape texts() looks for.
    return {{"data_id", std::to_string(i)},
            {"brand_id", std::to_string(100 + i)},
            {"brand_name", "品牌" + std::to_string(i)},
            {"brand_logo", ""},
            {"keep_ratio", std::to_string(80 + i % 20)},
            {"keep_min_ratio", "3"},
            {"keep_max_ratio", std::to_string(3 + i % 4)},
            {"price", {std::to_string(100 + i), "平米"}},
            {"give_money", "12,300.00"},
            {"info", {"环保", "包安装"}},
            {"pro_label", i % 2 ? "瓷砖地砖" : ""},
            {"style_label", "现代简约"},
            {"utime", "1700000000"}};
}

std::string homeText() {
    nlohmann::json data = {{"search_info", {{"index", {"瓷砖", "地板", "卫浴"}}, {"search", {"瓷砖"}}}}};
    // The first operator[] call creates a null member, which push_back turns into an array; the
    // ico_list loop relies on the same.
    for (int i = 0; i < 3; ++i)
        data["good_news"].push_back({{"title", "王师傅推荐业主成交，获得奖金¥1,280 " + std::to_string(i)},
                                     {"jump_url", {{"type", "1"}, {"url", ""}}}});
    for (int i = 0; i < 5; ++i)
        data["ico_list"].push_back({{"title", "入口" + std::to_string(i)},
                                    {"pic", ""},
                                    {"jump_url", {{"page", "qly://brand"}, {"key1", "1"}}}});
    return data.dump();
}

// Text and header are made before the loop, so an iteration covers the parse, the mapping to a new
// item, the fill and the layout, but not the building of the view.
void BM_FirstPaintFromCache(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    const std::string text = homeText();
    auto header = ATHomePageHeader::initWithFrame(CGRectMake(0, 0, 375, 402));
    for (auto _ : state) {
        const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
        auto item = std::make_shared<ATHomeComplexInfoItem>(*ATHomeComplexInfoItem::keyTable().fromJson(data));
        header->configComplexInfoItem(item);
        // The height is asked for after the fill, so any effect the new item has on it reaches the
        // frame before the layout; 402 was only the starting size.
        header->setFrame(CGRectMake(0, 0, 375, header->contentHeight()));
        header->layoutIfNeeded();
    }
}
BENCHMARK(BM_FirstPaintFromCache)->Name("Home/first-paint-from-cache")->Unit(benchmark::kMillisecond);

// Rows through their cells: the brand rows (automatic heights) or the chat rows (fixed 72).
template <bool Brands>
class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kCount = 400;
    std::vector<ATHomePageBrandItem> brands;
    std::vector<ATChatListItem> chats;
    // Fills both lists whichever way the template goes, and does it here so that no record is
    // mapped while cells are timed. Chat times fall by 60 seconds per row, so that list runs from
    // newest to oldest.
    Rows() {
        for (int i = 0; i < kCount; ++i) {
            brands.push_back(*ATHomePageBrandItem::keyTable().fromJson(brandJson(i)));
            ATChatListItem chat;
            chat.contactId = i + 1;
            chat.nickname = "张师傅" + std::to_string(i);
            chat.content = "明天上午九点到现场看瓷砖和地板的样品";
            chat.lastMsgTime = 1700000000 - i * 60;
            chats.push_back(chat);
        }
    }
    long numberOfRowsInSection(UITableView&, long) override { return kCount; }
    // As the brand lists answer: the row's height from its record.
    std::optional<double> heightForRowAtIndexPath(UITableView&, NSIndexPath path) override {
        // Only the brand rows compute a height here; for chat rows BM_Screenful sets 72 on the
        // table itself.
        if constexpr (Brands)
            return ATHomePageListCell::rowHeightFor(brands[std::size_t(path.row)]);
        return std::nullopt;
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath path) override {
        if constexpr (Brands) {
            // The cast gives null both for an empty reuse pool and for a cell of another type, so
            // one check covers both. A new cell carries the same identifier so that later dequeues
            // can find it.
            auto cell = std::dynamic_pointer_cast<ATHomePageListCell>(
                table.dequeueReusableCellWithIdentifier("ATHomePageListCell"));
            if (!cell)
                cell = std::make_shared<ATHomePageListCell>(UITableViewCellStyle::defaultStyle, "ATHomePageListCell");
            cell->configList(brands[std::size_t(path.row)]);
            return cell;
        } else {
            auto cell =
                std::dynamic_pointer_cast<ATChatListCell>(table.dequeueReusableCellWithIdentifier("ATChatListCell"));
            if (!cell)
                cell = std::make_shared<ATChatListCell>(UITableViewCellStyle::defaultStyle, "ATChatListCell");
            cell->configForChatItem(chats[std::size_t(path.row)]);
            return cell;
        }
    }
};

// An iteration reloads the table and pages from the first row to the last, so its time is for all
// 400 rows; per_screenful is the figure to compare between brand and chat rows.
template <bool Brands>
void BM_Screenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    auto source = std::make_shared<Rows<Brands>>();
    auto table = UITableView::create(window->bounds());
    if (Brands) {
        table->rowHeight = UITableViewAutomaticDimension;
        table->estimatedRowHeight = 60;
    } else {
        table->rowHeight = 72;
    }
    table->dataSource = source;
    table->setDelegate(source);
    window->addSubview(table);
    const double screen = table->bounds().size.height;
    int screenfuls = 0;
    for (auto _ : state) {
        table->setContentOffset({0, 0});
        table->reloadData();
        table->layoutIfNeeded();
        screenfuls = 1;
        // Chat rows make 400 * 72 = 28800 points; on an 800-point screen the offsets would run 0,
        // 800 and so on to 28000, which is 36 screenfuls. The one point of slack ends the loop
        // when the clamped last offset rounds slightly short of the end; without it the same
        // offset could be set forever.
        while (table->contentOffset().y + screen < table->contentSize().height - 1) {
            table->setContentOffset({0, std::min(screen * screenfuls, table->contentSize().height - screen)});
            table->layoutIfNeeded();
            ++screenfuls;
        }
    }
    // The rate flag multiplies by the iterations and divides by the time, and the invert flag
    // turns that over, leaving seconds per screenful: 40 screenfuls in a 20 ms iteration give
    // 0.0005.
    state.counters["per_screenful"] = benchmark::Counter(
        double(screenfuls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rows_per_screen"] = screen / (table->contentSize().height / Rows<Brands>::kCount);
}
BENCHMARK_TEMPLATE(BM_Screenful, true)->Name("Home/brand-rows")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Screenful, false)->Name("Home/chat-rows-baseline")->Unit(benchmark::kMillisecond);

// A page of 200 plain rows for the pager and the baseline table.
struct Plain : UITableViewDataSource, UITableViewDelegate, PagingListViewDelegate {
    // 593 is what a 641-point pager leaves under its 48-point bar; the baseline sets a 641-point
    // frame instead.
    std::shared_ptr<UITableView> table = UITableView::create(CGRectMake(0, 0, 375, 593));
    std::function<void(UIScrollView&)> callback;
    long numberOfRowsInSection(UITableView&, long) override { return 200; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& t, NSIndexPath path) override {
        auto cell = t.dequeueReusableCellWithIdentifier("c");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::defaultStyle, "c");
            cell->contentView()->addSubview(UILabel::create(CGRectMake(16, 10, 300, 20)));
        }
        // The cast is unchecked and relies on the label being the first subview, which holds
        // because a cell made here gets its label right after creation.
        std::static_pointer_cast<UILabel>(cell->contentView()->subviews()[0])
            ->setText("行 " + std::to_string(path.row));
        return cell;
    }
    // Passes scrolls on to the function stored by listViewDidScrollCallback. The baseline table is
    // never given to a pager, hence the test: calling an empty std::function throws.
    void scrollViewDidScroll(UIScrollView& s) override {
        if (callback)
            callback(s);
    }
    std::shared_ptr<UIView> listView() override { return table; }
    std::shared_ptr<UIScrollView> listScrollView() override { return table; }
    void listViewDidScrollCallback(std::function<void(UIScrollView&)> c) override { callback = std::move(c); }
};

struct PagerHost : PinnedPagerViewDelegate {
    std::shared_ptr<Plain> page = std::make_shared<Plain>();
    std::shared_ptr<UIView> header = UIView::create(CGRectMake(0, 0, 375, 402));
    std::shared_ptr<UIView> bar = UIView::create(CGRectMake(0, 0, 375, 48));
    PagerHost() {
        page->table->dataSource = page;
        page->table->setDelegate(page);
        page->table->rowHeight = 44;
    }
    std::shared_ptr<UIView> tableHeaderViewInPagerView() override { return header; }
    double tableHeaderViewHeightInPagerView() override { return 402; }
    std::shared_ptr<UIView> viewForPinSectionHeaderInPagerView() override { return bar; }
    double heightForPinSectionHeaderInPagerView() override { return 48; }
    long numberOfListsInPagerView() override { return 1; }
    std::shared_ptr<PagingListViewDelegate> initListAtIndex(long) override { return page; }
};

// One step: the finger moves 8 points (the header's part first, then the list's).
template <bool Pinned>
void BM_ScrollStep(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto window = UIWindow::create();
    auto host = std::make_shared<PagerHost>();
    auto pager = PinnedPagerView::create(CGRectMake(0, 88, 375, 641), host);
    auto plain = std::make_shared<Plain>();
    plain->table->dataSource = plain;
    plain->table->setDelegate(plain);
    plain->table->rowHeight = 44;
    plain->table->setFrame(CGRectMake(0, 88, 375, 641));
    // Both set-ups are built in either case, but only the one under test goes into the window, so
    // the other stays out of its layout passes.
    if (Pinned)
        window->addSubview(pager);
    else
        window->addSubview(plain->table);
    pager->reloadData();
    window->layoutIfNeeded();
    double y = 0;
    auto& main = *pager->mainTableView();
    auto& list = *host->page->table;
    for (auto _ : state) {
        // 250 steps reach 2000 and the next returns to 0. With 200 * 44 = 8800 points of rows,
        // neither list gets near its end, where a step would bring in no new rows.
        y += 8;
        if (y > 2000)
            y = 0;
        if (Pinned) {
            // The main table takes the offset until the header has gone, then the list does.
            main.setContentOffset({0, std::min(y, pager->maxContentOffsetY())});
            // If the maximum is 402, y = 400 leaves the list at 0, while y = 408 puts the main
            // table at 402 and the list at 6.
            list.setContentOffset({0, std::max(0.0, y - pager->maxContentOffsetY())});
            main.layoutIfNeeded();
        } else {
            plain->table->setContentOffset({0, y});
            plain->table->layoutIfNeeded();
        }
    }
}
BENCHMARK_TEMPLATE(BM_ScrollStep, true)->Name("Home/pinned-pager-step")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ScrollStep, false)->Name("Home/plain-table-step")->Unit(benchmark::kMicrosecond);

// The titles are made outside the loop and timeCount is called directly, so the figure is the work
// of one step and its layout, with no wait between steps. range(0) is the title count, 3 or 1000.
void BM_TickerStep(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    std::vector<std::string> titles;
    for (int i = 0; i < state.range(0); ++i)
        titles.push_back("庐阳区李工本月已推荐8位业主 " + std::to_string(i));
    auto ticker = ATSlidingTodayView::initWithFrame(CGRectMake(80, 100, 225, 42), 1, 2.0, 0, titles);
    ticker->layoutIfNeeded();
    for (auto _ : state) {
        ticker->timeCount();
        ticker->layoutIfNeeded();
    }
}
BENCHMARK(BM_TickerStep)->Name("Home/ticker-step")->Arg(3)->Arg(1000)->Unit(benchmark::kMicrosecond);

nlohmann::json twentyBrands() {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 20; ++i)
        list.push_back(brandJson(i));
    return list;
}

void BM_BrandsThroughMapper(benchmark::State& state) {
    const nlohmann::json list = twentyBrands();
    for (auto _ : state)
        benchmark::DoNotOptimize(ATHomePageBrandItem::keyTable().arrayFromJson(list));
}
BENCHMARK(BM_BrandsThroughMapper)->Name("Home/20-brands-mapper")->Unit(benchmark::kMicrosecond);

// The same reads written out by hand, with the same coercions a text field gets (a number as its text).
std::string text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    // dump would put quotes around a string, so strings are returned above and only numbers reach
    // it: 12 becomes "12". A boolean, array or object gives an empty string.
    return it->is_number() ? it->dump() : std::string();
}
// Keeps the order and drops elements that are not strings; a missing key or a value that is not an
// array gives an empty list.
std::vector<std::string> texts(const nlohmann::json& o, const char* key) {
    std::vector<std::string> out;
    auto it = o.find(key);
    if (it != o.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_string())
                out.push_back(v.get<std::string>());
    return out;
}

void BM_BrandsByHand(benchmark::State& state) {
    const nlohmann::json list = twentyBrands();
    for (auto _ : state) {
        std::vector<ATHomePageBrandItem> out;
        out.reserve(list.size());
        for (const auto& o : list) {
            ATHomePageBrandItem b;
            // The fallback to id depends on data_id being absent, not empty: a null data_id still
            // counts as present and gives an empty dataId.
            b.dataId = o.contains("data_id") ? text(o, "data_id") : text(o, "id");
            b.brandId = text(o, "brand_id");
            b.brandName = text(o, "brand_name");
            b.brandLogo = text(o, "brand_logo");
            b.keepRatio = text(o, "keep_ratio");
            b.keepMinRatio = text(o, "keep_min_ratio");
            b.keepMaxRatio = text(o, "keep_max_ratio");
            b.priceList = texts(o, "price");
            b.giveMoney = text(o, "give_money");
            b.tagList = texts(o, "info");
            b.typeText = text(o, "pro_label");
            b.styleText = text(o, "style_label");
            b.utime = text(o, "utime");
            out.push_back(std::move(b));
        }
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BrandsByHand)->Name("Home/20-brands-by-hand")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The home header: the top menu, the grid card with the ticker, the operate card with the report strip.
#include "MainMudule/HomePageModule/ATHomePageHeader.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "LoginModule/ATAccountManager.h"
#include "MainMudule/HomePageModule/ATHomePageCollectionCell.h"
#include "Shared/ATCalculateHelper.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "foundation/Json.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {

// Builds the home header from fixed frames rather than constraints, so the cards depend on the
// order in which they are placed. The menu, the grid card and the operate card are created once.
// After that, each content change passes through configComplexInfoItem, which stores the item,
// rebuilds the grid card, hangs the operate card below its new bottom edge and refreshes the
// strip. The strip's data source methods read the same stored item, and taps leave through the
// callbacks. The constants here serve both the placing code and contentHeight, so a change to one
// moves both.
constexpr double kGridTop = 75;
constexpr double kGridRow = 100;
constexpr double kNewsLine = 42;
constexpr double kCardGap = 9;
constexpr double kOperateFull = 168;
constexpr double kOperateShort = 120;

double screenWidth() {
    return UIScreen::mainScreen().bounds().size.width;
}

// Integer division rounded up for five entries per row: 0 entries give 0 rows, 5 give 1 and 6 give
// 2.
std::size_t gridRows(std::size_t count) {
    return (count + 4) / 5;
}

std::shared_ptr<UIView> card() {
    auto v = UIView::create();
    v->setBackgroundColor(UIColor::whiteColor());
    v->layer().setCornerRadius(10);
    v->setClipsToBounds(true);
    v->layer().setBorderWidth(0.5);
    v->layer().setBorderColor(UIColor::clearColor());
    return v;
}

// Interaction is off so that a touch on the text goes to the button underneath it.
std::shared_ptr<UILabel> label(const std::string& text, const UIFont& font, const UIColor& colour) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    l->setUserInteractionEnabled(false);
    return l;
}

// Rounds the natural size up to whole points, since a frame cut to a fraction below the text's
// width could truncate it.
CGSize fitted(const UILabel& l) {
    const CGSize s = l.intrinsicContentSize();
    return CGSizeMake(std::ceil(s.width), std::ceil(s.height));
}

// A brokerage text read as a single-precision number; anything that is not a number reads as 0.
float brokerageValue(const std::optional<std::string>& text) {
    if (!text)
        return 0;
    const std::optional<double> value = Json::toDouble(nlohmann::json(*text));
    // Infinity and NaN count as no amount too, so neither can pass the caller's 0.5 threshold or
    // upset its comparison.
    if (!value || !std::isfinite(*value))
        return 0;
    return static_cast<float>(*value);
}

} // namespace

// Must agree with the frames set in resetGridContainerSubViews and placeOperateCard. With 7
// entries and 2 reports it is 75 + 200 + 42 + 9 + 168 + 8 = 502. The hairline above the news line
// is not counted; it comes out of the closing 8, so on a 2x screen 7.5 remain below the operate
// card.
double ATHomePageHeader::contentHeight(std::size_t gridCount, std::size_t reportCount) {
    return kGridTop + kGridRow * double(gridRows(gridCount)) + kNewsLine + kCardGap +
           (reportCount > 0 ? kOperateFull : kOperateShort) + 8;
}

// Before any content is applied both counts are 0, which gives 75 + 0 + 42 + 9 + 120 + 8 = 254.
double ATHomePageHeader::contentHeight() const {
    return contentHeight(infoItem_ ? infoItem_->gridList.size() : 0, infoItem_ ? infoItem_->reportList.size() : 0);
}

// The builders call strongSelf(this), so they run here, once make_shared has given the header an
// owner, and not in the constructor. The grid card comes before the operate card because
// placeOperateCard reads the grid's frame.
std::shared_ptr<ATHomePageHeader> ATHomePageHeader::initWithFrame(CGRect frame) {
    auto header = std::make_shared<ATHomePageHeader>(frame);
    header->buildTopMenu();
    header->buildGridCard();
    header->buildOperateCard();
    return header;
}

// The action is stored in a button that the header's own view tree keeps alive, so a strong
// capture would form a cycle and the header would never be freed. The cast to UIButton holds only
// while this action is attached to buttons, as at its present uses.
UIControl::Action ATHomePageHeader::tapped() {
    std::weak_ptr<ATHomePageHeader> weak = strongSelf(this);
    return [weak](UIControl& sender) {
        if (auto self = weak.lock())
            self->clickBtn(static_cast<UIButton&>(sender));
    };
}

std::shared_ptr<UIButton> ATHomePageHeader::factoryTopBtnWithTitle(const std::string& title, const std::string& image,
                                                                   long tag) {
    auto button = UIButton::buttonWithType(UIButtonType::system);
    button->setBackgroundColor(UIColor_mainColor());
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    button->setTag(tag);
    button->addAction(tapped(), UIControlEventTouchUpInside);
    setImagePositionWithType(*button, 2, 8);
    // The negative top inset shifts the content upwards. The buttons are 85 high but the grid card
    // starts at 75 and is added later, so it covers their last 10 points.
    button->setContentEdgeInsets(UIEdgeInsetsMake(-10, 0, 0, 0));
    return button;
}

void ATHomePageHeader::buildTopMenu() {
    struct Entry {
        const char* title;
        const char* image;
        const char* corner;
    };
    static const Entry entries[] = {
        {"类别", "icon_homePage_header_catogory", nullptr},
        {"报备", "icon_homePage_header_report", "icon_homePage_header_billing_little"},
        {"发单", "icon_homePage_header_billing", nullptr},
        {"抢单", "icon_homePage_header_grab", "icon_homePage_header_grab_little"},
    };
    // Rounded up so that no gap shows between the entries: a width of 375 gives 94 each, and the
    // fourth ends at 376, one point past the edge.
    const double w = std::ceil(screenWidth() / 4);
    // The tag is both the index into entries and the number handed to clickPageHeaderBlock, so
    // reordering the table changes what each tap means to the receiver.
    for (long tag = 0; tag < 4; ++tag) {
        auto button = factoryTopBtnWithTitle(entries[tag].title, entries[tag].image, tag);
        button->setFrame(CGRectMake(w * double(tag), 0, w, 85));
        if (entries[tag].corner) {
            auto corner = UIImageView::create(UIImage::imageNamed(entries[tag].corner));
            corner->setFrame(CGRectMake(w / 2 + 5, 85.0 / 2 - 21 - 14, 33, 14));
            button->addSubview(corner);
        }
        addSubview(button);
        if (tag == 0)
            categoryBtn_ = button;
    }
}

void ATHomePageHeader::buildGridCard() {
    auto grid = card();
    // The same height that resetGridContainerSubViews computes for zero entries. It stays in force
    // until content arrives, because the call below returns early without an item.
    grid->setFrame(CGRectMake(0, kGridTop, screenWidth(), 1.0 / UIScreen::mainScreen().scale() + kNewsLine));
    addSubview(grid);
    grid_ = grid;
    resetGridContainerSubViews();
}

void ATHomePageHeader::resetGridContainerSubViews() {
    auto grid = grid_.lock();
    if (!grid)
        return;
    // Iterates over a copy, since removeFromSuperview changes the list of subviews that is being
    // walked.
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(grid->subviews()))
        sub->removeFromSuperview();
    if (!infoItem_)
        return;
    const double W = screenWidth();
    const double entryWidth = std::ceil(W / 5);
    const auto placeholder = UIImage_imageWithColor(UIColor_commonBackgroundColor(), CGSizeMake(42, 42));
    std::weak_ptr<ATHomePageHeader> weak = strongSelf(this);
    double bottom = 0;
    for (std::size_t i = 0; i < infoItem_->gridList.size(); ++i) {
        auto button = std::make_shared<ATHomeButton>();
        // Each button carries its own copy of the entry, so a tap reports what the button displays
        // and needs no index into infoItem_.
        button->item = std::make_shared<ATHomeGridItem>(infoItem_->gridList[i]);
        button->addAction(
            [weak](UIControl& sender) {
                if (auto self = weak.lock())
                    self->clickGridBtn(static_cast<ATHomeButton&>(sender));
            },
            UIControlEventTouchUpInside);
        // Column and row come from the remainder and quotient by five. With entries 75 wide, index
        // 7 lands at x = 150, y = 100.
        const double x = entryWidth * double(i % 5), y = kGridRow * double(i / 5);
        button->setFrame(CGRectMake(x, y, entryWidth, kGridRow));
        auto icon = std::make_shared<UIImageView>(CGRectMake((entryWidth - 42) / 2, 18, 42, 42));
        icon->setUserInteractionEnabled(false);
        sd_setImageWithURL(icon, button->item->pic, placeholder);
        button->addSubview(icon);
        auto title = label(button->item->title, UIFont::systemFontOfSize(12), UIColor_textBlackColor());
        const CGSize t = fitted(*title);
        title->setFrame(CGRectMake((entryWidth - t.width) / 2, 18 + 42 + 6, t.width, t.height));
        button->addSubview(title);
        grid->addSubview(button);
        // Ends as the lower edge of the last row, 200 for 7 entries, or stays 0 when there are
        // none; everything below is placed from it.
        bottom = y + kGridRow;
    }
    // One physical pixel: 0.5 points on a 2x screen.
    const double hairline = 1.0 / UIScreen::mainScreen().scale();
    const double newsTop = bottom + hairline;
    const double tickerMid = newsTop + kNewsLine / 2;

    auto today = UIImageView::create(UIImage::imageNamed("icon_homePage_header_today"));
    today->setFrame(CGRectMake(16, tickerMid - 19.0 / 2, 56, 19));
    grid->addSubview(today);

    std::vector<std::string> titles;
    for (const auto& news : infoItem_->goodNewsList)
        titles.push_back(news.title);
    // The ticker runs from x = 80 to W - 70, two points short of the ranking button that starts at
    // W - 68. A change to either width has to keep them apart.
    auto ticker = ATSlidingTodayView::initWithFrame(CGRectMake(16 + 56 + 8, newsTop, W - 150, kNewsLine), 1, 2.0, 0,
                                                    std::move(titles));
    // A tap on the ticker reports 4, the same tag as the ranking button below, so both lead to the
    // same place.
    ticker->clickTableIndexBlock = [weak] {
        if (auto self = weak.lock(); self && self->clickPageHeaderBlock)
            self->clickPageHeaderBlock(4);
    };
    grid->addSubview(ticker);
    ticker_ = ticker;

    auto rank = UIButton::buttonWithType(UIButtonType::system);
    rank->setTitle("排行榜", UIControlStateNormal);
    const UIColor red = UIColor_colorWithHexString("#EC5132", 1);
    rank->setTitleColor(red, UIControlStateNormal);
    rank->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    rank->layer().setBorderWidth(0.5);
    rank->layer().setBorderColor(red);
    rank->layer().setCornerRadius(11);
    rank->setTag(4);
    rank->addAction(tapped(), UIControlEventTouchUpInside);
    rank->setFrame(CGRectMake(W - 16 - 52, tickerMid - 11, 52, 22));
    grid->addSubview(rank);

    auto separator = UIView::create(CGRectMake(0, bottom, W, hairline));
    separator->setBackgroundColor(UIColor_colorWithHexString("#F6F6F6", 1));
    grid->addSubview(separator);

    // Set last because the height depends on the rows just laid out. Seven entries on a 2x screen
    // give 200 + 0.5 + 42 = 242.5, so the card ends at 317.5. The operate card must be placed
    // again after this.
    grid->setFrame(CGRectMake(0, kGridTop, W, newsTop + kNewsLine));
}

void ATHomePageHeader::buildOperateCard() {
    const double W = screenWidth();
    auto op = card();
    addSubview(op);
    operate_ = op;
    auto title = label("我的操作", UIFont::boldSystemFontOfSize(14), UIColor_textBlackColor());
    title->setFrame(CGRectMake(16, 15, 120, 18));
    op->addSubview(title);
    // The side margins take 32 and the middle gap about 38. For W = 375 this is 152.5 rounded up
    // to 153, so the entries span 16 to 169 and 206 to 359.
    const double entryWidth = std::ceil((W - 32 - 38) / 2);
    // Builds one entry and returns its small info label, so that the caller can keep the one whose
    // text changes later; the second call drops the result. The label starts one point right of
    // the heading and ends one point above the heading's lower edge.
    auto entry = [&](long tag, double x, const char* icon, const char* name, const std::string& info,
                     bool bar) -> std::shared_ptr<UILabel> {
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setTag(tag);
        button->addAction(tapped(), UIControlEventTouchUpInside);
        button->setFrame(CGRectMake(x, 15 + 18 + 8, entryWidth, 66));
        auto image = UIImageView::create(UIImage::imageNamed(icon));
        image->setFrame(CGRectMake(0, (66 - 18) / 2.0, 18, 18));
        button->addSubview(image);
        auto heading = label(name, UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor());
        const CGSize h = fitted(*heading);
        heading->setFrame(CGRectMake(18 + 6, 33 - h.height / 2, h.width, h.height));
        button->addSubview(heading);
        auto small = label(info, UIFont::systemFontOfSize(12), UIColor_textDarkGrayColor());
        small->setFrame(CGRectMake(CGRectGetMaxX(heading->frame()) + 1, CGRectGetMaxY(heading->frame()) - 1 - 15,
                                   entryWidth - CGRectGetMaxX(heading->frame()) - 1, 15));
        button->addSubview(small);
        if (bar) {
            auto line = UIView::create(CGRectMake(0, (66 - 18) / 2.0 + 18 + 7, entryWidth, 3));
            line->setBackgroundColor(UIColor_colorWithHexString("#4BB435", 1));
            line->setUserInteractionEnabled(false);
            button->addSubview(line);
        }
        op->addSubview(button);
        return small;
    };
    reportInfo_ = entry(5, 16, "icon_homePage_header_zhaogong", "报备", "轻松赚钱", true);
    entry(6, W - 16 - entryWidth, "icon_homePage_header_baobei", "招工", "不缺工人", false);
    auto divider = UIView::create(CGRectMake(W / 2 - 0.25, 41 + 33 - 10, 0.5, 20));
    divider->setBackgroundColor(UIColor_tableViewSeparatorColor());
    op->addSubview(divider);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::horizontal;
    // The strip spans 115 to 157 inside the card. That fits the full height of 168 but not the
    // short one of 120, which would clip it, so configComplexInfoItem hides it whenever the short
    // height is used.
    auto strip = UICollectionView::create(CGRectMake(16, 41 + 66 + 8, W - 32, 42), layout);
    strip->setBackgroundColor(UIColor::clearColor());
    strip->pagingEnabled = false;
    strip->showsHorizontalScrollIndicator = false;
    strip->registerCell("ATHomePageCollectionCell",
                        [](const std::string& id) { return std::make_shared<ATHomePageCollectionCell>(id); });
    auto self = strongSelf(this);
    strip->dataSource = std::shared_ptr<UICollectionViewDataSource>(self);
    strip->setDelegate(std::shared_ptr<UICollectionViewDelegateFlowLayout>(self));
    op->addSubview(strip);
    strip_ = strip;
    placeOperateCard(kOperateFull);
}

// Reads the grid card's current bottom edge, so it has to run after each change to that frame;
// otherwise the two cards overlap or drift apart.
void ATHomePageHeader::placeOperateCard(double height) {
    auto op = operate_.lock();
    auto grid = grid_.lock();
    if (!op || !grid)
        return;
    op->setFrame(CGRectMake(0, CGRectGetMaxY(grid->frame()) + kCardGap, screenWidth(), height));
}

void ATHomePageHeader::configComplexInfoItem(const std::shared_ptr<ATHomeComplexInfoItem>& item) {
    // Stored first, because the grid rebuild, the strip's data source and contentHeight all read
    // infoItem_.
    infoItem_ = item;
    resetGridContainerSubViews();
    const bool reports = infoItem_ && !infoItem_->reportList.empty();
    placeOperateCard(reports ? kOperateFull : kOperateShort);
    if (auto strip = strip_.lock()) {
        strip->setHidden(!reports);
        if (reports)
            strip->reloadData();
    }
    auto account = ATAccountManager::currentAccount();
    // A missing brokerage reads as 0 and fails the threshold, so the dereference below is reached
    // only when the text exists. The number serves just for the comparison: "12.50" is shown as it
    // came, after "已赚¥", while "0.49" keeps the default text.
    const bool earned = account && account->uid != 0 && brokerageValue(account->brokerage) >= 0.5f;
    if (auto info = reportInfo_.lock())
        info->setText(earned ? "已赚¥" + *account->brokerage : "轻松赚钱");
}

// Finds the entries by type among the card's subviews. The ranking button is a plain UIButton and
// is skipped, and the order is that in which the entries were added.
std::vector<std::shared_ptr<ATHomeButton>> ATHomePageHeader::gridButtons() const {
    std::vector<std::shared_ptr<ATHomeButton>> out;
    if (auto grid = grid_.lock())
        for (const auto& sub : grid->subviews())
            if (auto b = std::dynamic_pointer_cast<ATHomeButton>(sub))
                out.push_back(b);
    return out;
}

void ATHomePageHeader::clickBtn(UIButton& button) {
    // Calling an empty std::function throws, so a tap before the owner has set the callback is
    // ignored; the other callbacks are guarded the same way.
    if (clickPageHeaderBlock)
        clickPageHeaderBlock(button.tag());
}

void ATHomePageHeader::clickGridBtn(ATHomeButton& button) {
    if (clickPageHeaderGriBlock)
        clickPageHeaderGriBlock(button.item);
}

long ATHomePageHeader::numberOfItemsInSection(UICollectionView&, long) {
    return infoItem_ ? long(infoItem_->reportList.size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ATHomePageHeader::cellForItemAtIndexPath(UICollectionView& view,
                                                                               NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATHomePageCollectionCell>(
        view.dequeueReusableCellWithReuseIdentifier("ATHomePageCollectionCell", path));
    // The bounds check covers an index path that outlived a change of content; such a cell is
    // returned unfilled.
    if (cell && infoItem_ && path.item() < long(infoItem_->reportList.size()))
        cell->configList(*infoItem_->reportList[std::size_t(path.item())]);
    return cell;
}

// The wider of the two texts decides the width, with 40 added to each: a name measuring 60 and an
// address measuring 120 give a cell 160 wide. The font sizes 13 and 12 given here should follow
// those the cell draws with, or the texts no longer fit. An index without a report gets a third of
// the screen.
std::optional<CGSize> ATHomePageHeader::sizeForItemAtIndexPath(UICollectionView&, NSIndexPath path) {
    const double W = screenWidth();
    if (!infoItem_ || path.item() >= long(infoItem_->reportList.size()))
        return CGSizeMake(W / 3, 42);
    const auto& report = *infoItem_->reportList[std::size_t(path.item())];
    const CGSize box = CGSizeMake(W - 60, 30);
    const double name = ATCalculateHelper::calculateTextSize(report.ownerName, box, 13).width + 40;
    const double address = ATCalculateHelper::calculateTextSize(report.ownerAddress, box, 12).width + 40;
    return CGSizeMake(std::max(name, address), 42);
}

// Hands over the report itself and not its position, so the receiver does not depend on the
// strip's order.
void ATHomePageHeader::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath path) {
    if (infoItem_ && path.item() < long(infoItem_->reportList.size()) && clickReportUserBlock)
        clickReportUserBlock(infoItem_->reportList[std::size_t(path.item())]);
}

// The grab-order map's cards, bar and pin.
#include "WorkTasks/Worker/ATGrabOrderMapViews.h"

#include "Shared/ATDateHelper.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {
using H = ATWorkTaskHelper;
}

// Builds and lays out the map's bottom cards and its top bar by hand. ATGrabOrderTaskSummary is
// the block both cards share: a card calls build once in its constructor, fill when it gets a
// record, and layout while measuring itself. Each card's layoutForWidth places its subviews from
// the top down and returns the total height, which the map controller uses to position the card.
// Taps are forwarded to blocks that the owner assigns after construction, so the buttons look the
// block up when tapped.
void ATGrabOrderTaskSummary::build(UIView& card, std::function<void()> navigate) {
    stepLineView = std::make_shared<UIImageView>();
    stepLineView->setImage(UIImage::imageNamed("icon_grab_order_step"));
    workTypeLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    dateLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor());
    communityLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    addressLabel = H::label(UIFont::systemFontOfSize(13), UIColor_textDarkGrayColor(), 0);
    navigateBtn = UIButton::buttonWithType(UIButtonType::custom);
    navigateBtn->setTitle(std::string("导航"), UIControlStateNormal);
    navigateBtn->setTitleColor(H::hex("#5B6A91"), UIControlStateNormal);
    navigateBtn->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    navigateBtn->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"), UIControlStateNormal);
    setImagePositionWithType(*navigateBtn, 1, 4);
    // Called without a check, and an empty std::function would throw, so callers of build must
    // pass a real function. Both cards pass a lambda that looks up their own block.
    navigateBtn->addAction([navigate](UIControl&) { navigate(); }, UIControlEventTouchUpInside);
    for (const std::shared_ptr<UIView>& v : std::vector<std::shared_ptr<UIView>>{
             stepLineView, workTypeLabel, dateLabel, communityLabel, addressLabel, navigateBtn})
        card.addSubview(v);
}

// The caller decides on the address text: the grab card passes distance and address together, the
// detail card the plain address.
void ATGrabOrderTaskSummary::fill(const std::string& trade, const std::string& workTime, const std::string& community,
                                  const std::string& addressLine) {
    workTypeLabel->setText(trade);
    dateLabel->setText(ATDateHelper::commonDisplayTime(workTime, false));
    communityLabel->setText(community);
    addressLabel->setText(addressLine);
}

// Places the rows below top and returns the bottom edge of the address. For w = 375, top = 20 and
// stepLeft = 20, the text starts at x = 37, the place name sits at y = 82 and the address at y =
// 110; a 16 point address makes the result 126. Widths are clamped at 0 for very narrow cards.
double ATGrabOrderTaskSummary::layout(double w, double top, double stepLeft) {
    const double x = stepLeft + 7 + 10;
    // Keeps the place name and address clear of the navigation button, which is 45 wide with a
    // margin of 10 and a gap of 5. At w = 375 the text ends at 315 and the button starts at 320.
    const double right = w - 10 - 45 - 5;
    workTypeLabel->setFrame(CGRectMake(x, top, std::max(0.0, w - x - 10), 23));
    dateLabel->setFrame(CGRectMake(x, top + 23 + 5, std::max(0.0, w - x - 10), 16));
    const double communityTop = top + 23 + 5 + 16 + 18;
    communityLabel->setFrame(CGRectMake(x, communityTop, std::max(0.0, right - x), 23));
    // The address may wrap, so its height is measured at the real text width, with 16 as the least
    // for an empty or short one. This is the summary's one variable height.
    const double h = std::max(16.0, addressLabel->sizeThatFits(CGSizeMake(std::max(0.0, right - x), 10000)).height);
    const double addressTop = communityTop + 23 + 5;
    addressLabel->setFrame(CGRectMake(x, addressTop, std::max(0.0, right - x), h));
    // The button is 40 high and centred on the address, however many lines that takes.
    navigateBtn->setFrame(CGRectMake(w - 10 - 45, addressTop + h / 2 - 20, 45, 40));
    // Joins the middles of two 23 point rows: it starts 11.5 below the trade's top and is as long
    // as the distance between the rows. With top = 20 it runs from 31.5 to 93.5, the middle of the
    // place name at 82.
    stepLineView->setFrame(CGRectMake(stepLeft, top + 11.5, 7, communityTop - top));
    return addressTop + h;
}

// The button actions capture a plain this, which works because the buttons belong to the card.
// They go through methods that test the block, so a tap before the owner has set one does nothing.
ATGrabOrderMapGrabView::ATGrabOrderMapGrabView() {
    setBackgroundColor(UIColor::whiteColor());
    summary.build(*this, [this] { navigateBtnClick(); });
    grabBtn = ATGradientButton::create();
    grabBtn->setTitle(std::string("抢单"), UIControlStateNormal);
    grabBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(18));
    grabBtn->setMCornerRadius(22);
    grabBtn->addAction([this](UIControl&) { grabBtnClicked(); }, UIControlEventTouchUpInside);
    addSubview(grabBtn);
}

// A null record is stored but leaves the previous texts in the labels.
void ATGrabOrderMapGrabView::configList(const std::shared_ptr<ATGrabOrderItem>& record) {
    item = record;
    if (record)
        summary.fill(record->professionName, record->workTime, record->smallAddress, record->distanceAndAddress());
}

// Stacks the summary, a gap of 22, the 44 point button and a margin of 20. At width 375 with a
// one-line address the summary ends at 126, so the card is 212 high.
double ATGrabOrderMapGrabView::layoutForWidth(double w) {
    const double bottom = summary.layout(w, 20, 20);
    grabBtn->setFrame(CGRectMake(20, bottom + 22, w - 40, 44));
    return bottom + 22 + 44 + 20;
}

void ATGrabOrderMapGrabView::grabBtnClicked() {
    if (grabOrderClickBlock)
        grabOrderClickBlock();
}

void ATGrabOrderMapGrabView::navigateBtnClick() {
    if (navigateBtnClickBlock)
        navigateBtnClickBlock();
}

ATGrabOrderMapDetailView::ATGrabOrderMapDetailView() {
    setBackgroundColor(UIColor::whiteColor());
    avatarView = std::make_shared<UIImageView>();
    avatarView->setContentMode(UIViewContentMode::scaleAspectFill);
    // Half of the 46 point side set in layoutForWidth, which makes the picture a circle; change
    // the two together.
    avatarView->layer().setCornerRadius(23);
    avatarView->setClipsToBounds(true);
    nameLabel = H::label(UIFont::boldSystemFontOfSize(18), UIColor_textBlackColor());
    percentLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    callBtn = ATGradientButton::create();
    callBtn->setTitle(std::string("电话联系"), UIControlStateNormal);
    callBtn->titleLabel()->setFont(UIFont::boldSystemFontOfSize(13));
    callBtn->setMCornerRadius(16);
    callBtn->addAction([this](UIControl&) { run(callBtnClickBlock); }, UIControlEventTouchUpInside);
    tagLabel = H::label(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor());
    tagLabel->setText("大家都在说:");
    tagView = TextFlowLayoutView::create(CGRectMake(22, 0, UIScreen::mainScreen().bounds().size.width - 132, 0));
    tagView->setUserInteractionEnabled(false);
    tagView->setSingleSelectMode(false);
    tagView->setAllowShank(false);
    for (const std::shared_ptr<UIView>& v :
         std::vector<std::shared_ptr<UIView>>{avatarView, nameLabel, percentLabel, callBtn, tagLabel, tagView})
        addSubview(v);
    summary.build(*this, [this] { run(navigateBtnClickBlock); });
    static constexpr const char* kTitles[] = {"投诉", "客服", "取消", "完工"};
    static constexpr const char* kImages[] = {"icon_grab_order_detail_complaint", "icon_grab_order_detail_customer",
                                              "icon_grab_order_detail_cancel", "icon_grab_order_detail_done"};
    // Addresses of the members, not copies: the blocks are still empty here and the controller
    // assigns them later, so a copy would stay empty.
    std::function<void()>* blocks[] = {&complaintBtnClickBlock, &customerBtnClickBlock, &cancelBtnClickBlock,
                                       &doneBtnClickBlock};
    // Titles, images and blocks are matched by index, and layoutForWidth places actions_ in the
    // same order from left to right. A new or moved entry must be changed in all three arrays.
    for (int i = 0; i < 4; ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::system);
        b->setTitle(std::string(kTitles[i]), UIControlStateNormal);
        b->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        b->setImage(UIImage::imageNamed(kImages[i]), UIControlStateNormal);
        setImagePositionWithType(*b, 0, 5);
        auto* block = blocks[i];
        b->addAction([this, block](UIControl&) { run(*block); }, UIControlEventTouchUpInside);
        addSubview(b);
        actions_[i] = b;
    }
    for (auto& line : lines_) {
        line = std::make_shared<UIView>();
        line->setBackgroundColor(UIColor_tableViewSeparatorColor());
        addSubview(line);
    }
}

// Fills the card from the record, with or without a poster. It can be called again with new data,
// but a change in the tags or address alters the height, so the owner must lay the card out
// afterwards.
void ATGrabOrderMapDetailView::configDetailView(const std::shared_ptr<ATGrabOrderItem>& item) {
    // Set here rather than in the constructor, because a shared pointer to the card exists only
    // after make_shared has finished building it.
    tagView->dataSource = std::shared_ptr<TextFlowLayoutViewDataSource>(strongSelf(this));
    tagView->delegate = std::shared_ptr<TextFlowLayoutViewDelegate>(strongSelf(this));
    tagList.clear();
    if (!item)
        return;
    // Without a poster a default record stands in, so the lines below need no null checks and the
    // task's own data still shows.
    const ATWorkUserInfoItem poster = item->workUserInfo ? *item->workUserInfo : ATWorkUserInfoItem{};
    H::setAvatar(avatarView, poster.avatarUrl);
    nameLabel->setText(poster.nickName);
    // Tests the record itself, so an unknown poster gives an empty label instead of a caption with
    // no rate after it.
    percentLabel->setText(item->workUserInfo ? "满意度:" + poster.releaseSatisfactionRate : std::string());
    summary.fill(item->professionName, item->workTime, item->smallAddress, item->address);
    // Must come before reloadData, which has the tag view ask this card for its buttons, and those
    // are read from tagList.
    tagList = ATWorkUserInfoItem::tagsOf(poster.releaseEvaluationTag);
    tagView->reloadData();
}

// Styles one tag for the tag view. An index outside tagList yields an empty object, so a stale
// index cannot read past the end.
nlohmann::json ATGrabOrderMapDetailView::buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) {
    if (index < 0 || index >= long(tagList.size()))
        return nlohmann::json::object();
    return H::profileTagStyle(tagList[std::size_t(index)]);
}

// Lays the card out from the top down and returns its height. At width 375 with a tag area 30
// high, the separator is at 78 + 30 + 18 = 126 and the summary starts at 144; a one-line address
// ends at 250, the button row starts at 268 and the result is 318.
double ATGrabOrderMapDetailView::layoutForWidth(double w) {
    avatarView->setFrame(CGRectMake(24, 24, 46, 46));
    // What is left between the avatar and the call button: at w = 375 the text starts at 77 and is
    // 186 wide, ending at 263, 10 points before the button at 273.
    const double textW = std::max(0.0, w - 24 - 78 - 10 - (24 + 46 + 7));
    nameLabel->setFrame(CGRectMake(24 + 46 + 7, 26, textW, 22));
    percentLabel->setFrame(CGRectMake(24 + 46 + 7, 26 + 22 + 5, textW, 16));
    callBtn->setFrame(CGRectMake(w - 24 - 78, 24 + 7, 78, 32));
    const double tagTop = 24 + 46 + 12;
    tagLabel->setFrame(CGRectMake(24, tagTop, 80, 18));
    tagView->setFrame(
        CGRectMake(24 + 80 + 5, tagTop - 4, std::max(0.0, w - 24 - 80 - 5 - 24), tagView->getViewHeight()));
    const double sepTop = tagTop - 4 + tagView->getViewHeight() + 18;
    const double pixel = H::hairline();
    lines_[0]->setFrame(CGRectMake(24, sepTop, w - 48, pixel));
    const double addressBottom = summary.layout(w, sepTop + 18, 24);
    const double rowTop = addressBottom + 18;
    lines_[1]->setFrame(CGRectMake(0, rowTop, w, pixel));
    // Rounded up so the four buttons leave no gap at the right: 375 / 4 = 93.75 becomes 94, and
    // the row reaches 376.
    const double bw = std::ceil(w / 4);
    for (int i = 0; i < 4; ++i)
        actions_[i]->setFrame(CGRectMake(i * bw, rowTop, bw, 50));
    // lines_ 0 and 1 are the horizontal separators; 2 to 4 stand between the buttons. Each is 0.5
    // wide, so shifting it by 0.25 centres it on the border, and 16 + 18 + 16 centres it in the 50
    // point row.
    for (int i = 0; i < 3; ++i)
        lines_[2 + i]->setFrame(CGRectMake(bw * (i + 1) - 0.25, rowTop + 16, 0.5, 18));
    return rowTop + 50;
}

ATGrabOrderMapNavView::ATGrabOrderMapNavView() {
    setBackgroundColor(UIColor::clearColor());
    // Takes a pointer to the block member, since the blocks are assigned after construction; the
    // action reads it at each tap and skips an empty one.
    auto make = [this](const char* image, std::function<void()>* block) {
        auto b = UIButton::buttonWithType(UIButtonType::system);
        b->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        b->addAction(
            [block](UIControl&) {
                if (*block)
                    (*block)();
            },
            UIControlEventTouchUpInside);
        addSubview(b);
        return b;
    };
    backBtn = make("icon_nav_round_back_normal", &navBackClickBlock);
    msgBtn = make("icon_nav_round_msg_normal", &navMsgClickBlock);
}

// Buttons hang from the bottom edge, so they stay below the status area at either bar height: y =
// 20 in a bar of 64 and y = 44 in one of 88.
void ATGrabOrderMapNavView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize s = bounds().size;
    backBtn->setFrame(CGRectMake(5, s.height - 44, 42, 44));
    msgBtn->setFrame(CGRectMake(s.width - 5 - 42, s.height - 44, 42, 44));
}

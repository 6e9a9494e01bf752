// The mine tab's grids.
#include "MainMudule/MineModule/ATMineGridView.h"

#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

namespace {
constexpr double kEntryHeight = 70;
// Top inset 16, title height 18 and a gap of 10 make 44. layoutSubviews repeats the 16 and 18 for
// the title's frame, so a change to either must be made in both places.
constexpr double kEntriesTop = 16 + 18 + 10;
} // namespace

std::shared_ptr<ATMineGridView>
ATMineGridView::initWithTitle(const std::string& title, const std::vector<std::shared_ptr<ATMineGridItem>>& items) {
    auto grid = std::make_shared<ATMineGridView>();
    grid->commonInitWithTitle(title, items);
    return grid;
}

double ATMineGridView::entryWidth() {
    // A 375-point screen gives 351 * 0.25 = 87.75, rounded up to 88. Four such columns take 352,
    // so a row can be slightly wider than the screen less 24.
    return std::ceil(float(UIScreen::mainScreen().bounds().size.width - 24) * 0.25f);
}

double ATMineGridView::heightForCount(std::size_t count) {
    // Adding 3 before the integer division rounds up to whole rows: 8 entries take 2 rows and 194
    // points, 9 take 3 rows and 264, and none leaves 54 for the title and margins.
    return kEntriesTop + kEntryHeight * double((count + 3) / 4) + 10;
}

void ATMineGridView::commonInitWithTitle(const std::string& title,
                                         const std::vector<std::shared_ptr<ATMineGridItem>>& items) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(UIColor_textBlackColor());
    titleLabel_->setFont(UIFont::boldSystemFontOfSize(14));
    addSubview(titleLabel_);
    auto weak = weakSelf(this);
    for (const auto& item : items) {
        // A null item is skipped without leaving a gap, since position and height come from
        // entries_ and not from the list passed in.
        if (!item)
            continue;
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setTitle(item->title, UIControlStateNormal);
        button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        button->setImage(UIImage::imageNamed(item->imageName), UIControlStateNormal);
        button->setTag(long(item->tag));
        button->addAction(
            [weak](UIControl& control) {
                if (auto self = weak.lock())
                    self->clickItemBtn(static_cast<UIButton&>(control));
            },
            UIControlEventTouchUpInside);
        setImagePositionWithType(*button, 2, 5);
        addSubview(button);
        entries_.push_back(button);
    }
}

// The cast in the action is sound because the action is attached only to the UIButtons made above.
// The tag travels through the button as a long and is turned back to unsigned here.
void ATMineGridView::clickItemBtn(UIButton& button) {
    if (clickGridViewBlock)
        clickGridViewBlock(std::uint64_t(button.tag()));
}

CGSize ATMineGridView::intrinsicContentSize() const {
    return CGSizeMake(UIViewNoIntrinsicMetric, heightForCount(entries_.size()));
}

void ATMineGridView::layoutSubviews() {
    UIView::layoutSubviews();
    titleLabel_->setFrame(CGRectMake(15, 16, bounds().size.width - 30, 18));
    const double c = entryWidth();
    // Entries fill rows from left to right. Index 5 lands in column 1 of row 1, which with a
    // column width of 88 is x = 88, y = 114.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i]->setFrame(
            CGRectMake(c * double(i % 4), kEntriesTop + kEntryHeight * double(i / 4), c, kEntryHeight));
}

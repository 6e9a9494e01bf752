// The three sort buttons.
#include "MainMudule/HomePageModule/ATBrandChooseSortMenuView.h"

#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <cmath>

// Draws three sort buttons and keeps the sort state in the buttons themselves, with no separate
// selection in the strip. A touch runs one of the click methods, which passes its button and
// callback to tap; tap updates all three buttons before the callback runs. sortParameters reads
// the button's current type, so it gives the new order only when called after that update.
void ATBrandChooseSortBtn::setSortType(std::uint64_t type) {
    sortType_ = type;
    titleLabel()->setFont(type == 0 ? UIFont::systemFontOfSize(15) : UIFont::boldSystemFontOfSize(15));
    const char* image = type == 0   ? "icon_brandChoose_sort_normal"
                        : type == 1 ? "icon_brandChoose_sort_down"
                                    : "icon_brandChoose_sort_up";
    setImage(UIImage::imageNamed(image), UIControlStateNormal);
    // Placed again because the new font and icon can change the sizes being arranged.
    setImagePositionWithType(*this, 1, 3);
}

std::shared_ptr<ATBrandChooseSortMenuView> ATBrandChooseSortMenuView::create(CGRect frame) {
    auto menu = std::make_shared<ATBrandChooseSortMenuView>(frame);
    std::weak_ptr<ATBrandChooseSortMenuView> weak = menu;
    const std::pair<const char*, void (ATBrandChooseSortMenuView::*)()> buttons[] = {
        {"奖金", &ATBrandChooseSortMenuView::earnBtnClick},
        {"守约率", &ATBrandChooseSortMenuView::scoreBtnClick},
        {"门店数", &ATBrandChooseSortMenuView::countBtnClick},
    };
    // Paired with the table above by index, so both must keep the same order.
    std::weak_ptr<ATBrandChooseSortBtn>* fields[] = {&menu->earn_, &menu->score_, &menu->count_};
    for (std::size_t i = 0; i < 3; ++i) {
        auto button = std::make_shared<ATBrandChooseSortBtn>();
        button->setTitle(buttons[i].first, UIControlStateNormal);
        button->setTitleColor(UIColor_textBlackColor(), UIControlStateNormal);
        button->setSortType(0);
        auto handler = buttons[i].second;
        button->addAction(
            [weak, handler](UIControl&) {
                if (auto self = weak.lock())
                    ((*self).*handler)();
            },
            UIControlEventTouchUpInside);
        // The fields are weak, so the subview list is what keeps each button alive after this pass
        // of the loop.
        menu->addSubview(button);
        *fields[i] = button;
    }
    return menu;
}

void ATBrandChooseSortMenuView::layoutSubviews() {
    UIView::layoutSubviews();
    // The widths follow the main screen, not the strip.
    const double w = std::ceil((UIScreen::mainScreen().bounds().size.width - 60) / 3);
    // With a screen and strip both 375 wide, w is 105 and the buttons start at 10, 135 and 260,
    // leaving gaps of 20.
    const CGSize size = bounds().size;
    if (auto b = earnBtn())
        b->setFrame(CGRectMake(10, 0, w, size.height));
    if (auto b = scoreBtn())
        b->setFrame(CGRectMake((size.width - w) / 2, 0, w, size.height));
    if (auto b = countBtn())
        b->setFrame(CGRectMake(size.width - 10 - w, 0, w, size.height));
    for (auto b : {earnBtn(), scoreBtn(), countBtn()})
        if (b)
            setImagePositionWithType(*b, 1, 3);
}

void ATBrandChooseSortMenuView::tap(const std::shared_ptr<ATBrandChooseSortBtn>& tapped, const Block& block) {
    if (!tapped)
        return;
    // Clearing the others first leaves at most one button sorted. The tapped one is skipped
    // because its old type decides the next.
    for (auto b : {earnBtn(), scoreBtn(), countBtn()})
        if (b && b != tapped)
            b->setSortType(0);
    tapped->setSortType(tapped->sortType() == 1 ? 2 : 1);
    if (block)
        block(*tapped);
}

void ATBrandChooseSortMenuView::earnBtnClick() {
    tap(earnBtn(), clickSortMenuEarnBlock);
}

void ATBrandChooseSortMenuView::scoreBtnClick() {
    tap(scoreBtn(), clickSortMenuScoreBlock);
}

void ATBrandChooseSortMenuView::countBtnClick() {
    tap(countBtn(), clickSortMenuCountBlock);
}

std::pair<std::string, std::string> ATBrandChooseSortMenuView::sortParameters(const ATBrandChooseSortBtn& b) const {
    // Buttons are told apart by address, and one that is neither of the first two counts as the
    // third. Tapping the score button once gives {"2", "2"}, and tapping it again gives {"2",
    // "1"}.
    const std::string key = &b == earnBtn().get() ? "1" : &b == scoreBtn().get() ? "2" : "3";
    return {key, b.sortType() == 1 ? "2" : "1"};
}

// ATBrandChooseSortBtn and ATBrandChooseSortMenuView: the strip of three sort buttons over a sorted brand list
// ("奖金", "守约率", "门店数"). A button's `sortType` is 0 (not sorted: regular 15-pt title, neutral icon), 1
// (descending: bold, down icon) or any other value (ascending: bold, up icon), the icon right of the title 3 apart.
// A tap resets the other two to 0, moves the tapped one 0 -> 1, 1 -> 2, 2 -> 1 and then calls its callback (when set)
// with the tapped button. The owner turns the tap into "sort_key" / "sort_val" (sortParameters).
//
// Main thread only; the strip's subview list owns the buttons.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/views/UIView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class ATBrandChooseSortBtn : public UIButton {
public:
    ATBrandChooseSortBtn() : UIButton(CGRectZero, UIButtonType::system) {}
    const char* className() const override { return "ATBrandChooseSortBtn"; }
    std::uint64_t sortType() const { return sortType_; }
    void setSortType(std::uint64_t type);

private:
    std::uint64_t sortType_ = 0;
};

class ATBrandChooseSortMenuView : public UIView {
public:
    using Block = std::function<void(ATBrandChooseSortBtn&)>;
    static std::shared_ptr<ATBrandChooseSortMenuView> create(CGRect frame = CGRectZero);
    explicit ATBrandChooseSortMenuView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "ATBrandChooseSortMenuView"; }

    Block clickSortMenuEarnBlock;
    Block clickSortMenuScoreBlock;
    Block clickSortMenuCountBlock;

    std::shared_ptr<ATBrandChooseSortBtn> earnBtn() const { return earn_.lock(); }
    std::shared_ptr<ATBrandChooseSortBtn> scoreBtn() const { return score_.lock(); }
    std::shared_ptr<ATBrandChooseSortBtn> countBtn() const { return count_.lock(); }

    void earnBtnClick();
    void scoreBtnClick();
    void countBtnClick();

    // The request parameters of a tap: "sort_key" ("1" 奖金, "2" 守约率, "3" 门店数) and "sort_val" ("2" when the
    // tapped button went descending, else "1").
    std::pair<std::string, std::string> sortParameters(const ATBrandChooseSortBtn& tapped) const;

    void layoutSubviews() override;

private:
    void tap(const std::shared_ptr<ATBrandChooseSortBtn>& tapped, const Block& block);
    std::weak_ptr<ATBrandChooseSortBtn> earn_, score_, count_;
};

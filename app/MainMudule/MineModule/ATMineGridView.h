// ATMineGridView: a titled grid of function entries, four to a row, each an icon over its title. The grid keeps
// neither its title nor its items: each entry's tag is copied into its button, and a tap reports that tag through
// clickGridViewBlock (when set). Entries are C = ceilf((screen width - 24) / 4) wide and 70 high under the title;
// a grid of k entries is 16 + 18 + 10 + 70 * ceil(k / 4) + 10 high.
//
// Main thread only; the view tree owns the subviews.
#pragma once

#include "MainMudule/MineModule/ATMineGridItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ATMineGridView : public UIView {
public:
    static std::shared_ptr<ATMineGridView> initWithTitle(const std::string& title,
                                                         const std::vector<std::shared_ptr<ATMineGridItem>>& items);
    ATMineGridView() : UIView(CGRectZero) {}
    const char* className() const override { return "ATMineGridView"; }

    std::function<void(std::uint64_t tag)> clickGridViewBlock;
    void clickItemBtn(UIButton& button);

    // The width of one entry and the grid's height for `count` entries.
    static double entryWidth();
    static double heightForCount(std::size_t count);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::vector<std::shared_ptr<UIButton>>& entries() const { return entries_; }

    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;

private:
    void commonInitWithTitle(const std::string& title, const std::vector<std::shared_ptr<ATMineGridItem>>& items);
    std::shared_ptr<UILabel> titleLabel_;
    std::vector<std::shared_ptr<UIButton>> entries_;
};

// ATCollectBrandCell: a brand of the favourite brands and of the browsing history: the logo (80 × 80), the name
// with the kept-rate badge, up to three description lines (tags joined by a blank, type, style; a missing one takes
// no room), the average-price tag, the bonus-paid tag and the bonus ratio behind the red "奖金" pill. Kept rate, bonus
// paid and bonus ratio are shown only to a signed-in member whose role is approved (as on the brand rows).
//
// A swipe-to-reveal row: its owner, as swipe delegate, gives the buttons ("删除"). It raises no callbacks itself.
// The row's height follows its lines (rowHeightFor); views are laid out by hand. Main thread only; reused as
// "ATCollectBrandCell".
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "packages/swipecell/SwipeTableCell.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <memory>

class ATCollectBrandCell : public SwipeTableCell {
public:
    ATCollectBrandCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATCollectBrandCell"; }

    void configList(const ATHomePageBrandItem& item);
    // 15 + name 20 + each shown line (tags 5 + 20, type and style 7 + 20) + 7 + tags 20 + 8 + pill 20 + 15.
    static double rowHeightFor(const ATHomePageBrandItem& item);

    const std::shared_ptr<UIImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<UILabel>& tagLabel() const { return tagLabel_; }
    const std::shared_ptr<UILabel>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<UILabel>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ATHomePageTagView>& priceTagView() const { return priceTagView_; }
    const std::shared_ptr<ATHomePageTagView>& earnTagView() const { return earnTagView_; }
    const std::shared_ptr<UILabel>& commissionLabel() const { return commissionLabel_; }
    const std::shared_ptr<UIView>& commissionView() const { return commissionView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> logoView_;
    std::shared_ptr<UILabel> nameLabel_, scoreLabel_, tagLabel_, typeLabel_, styleLabel_, commissionLabel_;
    std::shared_ptr<UIView> scoreView_, commissionView_;
    std::shared_ptr<ATHomePageTagView> priceTagView_, earnTagView_;
    double priceTop_ = 42;
};

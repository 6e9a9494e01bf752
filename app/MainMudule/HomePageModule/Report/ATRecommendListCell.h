// ATRecommendListCell: one report of "我的推荐" as a white card: owner and phone, address and floor, the report
// time with the last-time capsule, the amounts (codes 3, 4, 6) or the progress text, the brand with its two ratio
// tags, and the buttons from the right: "推荐至其他" always, "有异议" (codes 2, 3 and 7 up), "确认无误" (code 3),
// "联系客服" always. Each button calls its callback with the row's record. configList places everything anew, so
// a reused row never keeps its previous record's buttons.
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/ATHomePageTagView.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDateRow.h"
#include "Shared/ATGradientButton.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>

class ATRecommendListCell : public UITableViewCell {
public:
    using Action = std::function<void(const std::shared_ptr<ATRecommendListItem>&)>;
    static std::shared_ptr<ATRecommendListCell> create(const std::string& reuseIdentifier, std::uint64_t listType);
    ATRecommendListCell(const std::string& reuseIdentifier, std::uint64_t listType);
    const char* className() const override { return "ATRecommendListCell"; }
    // The list the cell was made for (1 recommended, 2 dealt, 3 expired).
    std::uint64_t listType() const { return listType_; }

    std::shared_ptr<ATRecommendListItem> item;
    Action clickRecommandBlock, clickQuestionBlock, clickConfirmBlock, clickChatBlock;
    void configList(const std::shared_ptr<ATRecommendListItem>& report);

    // What a code shows: the amounts line, and which of the two conditional buttons.
    static bool showsAmounts(std::uint64_t process) { return process == 3 || process == 4 || process == 6; }
    static bool offersQuestion(std::uint64_t process) { return process == 2 || process == 3 || process >= 7; }
    static bool offersConfirm(std::uint64_t process) { return process == 3; }
    // The row's height for a record at a table width.
    static double heightFor(const ATRecommendListItem& report, double width);

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<UILabel>& dateLabel() const { return dateRow_.dateLabel; }
    const std::shared_ptr<UIView>& lastView() const { return dateRow_.lastView; }
    const std::shared_ptr<UILabel>& lastLabel() const { return dateRow_.lastLabel; }
    const std::shared_ptr<UILabel>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<UILabel>& brandNameLabel() const { return brandNameLabel_; }
    const std::shared_ptr<ATHomePageTagView>& earnTagView() const { return earnTagView_; }
    const std::shared_ptr<ATHomePageTagView>& keepTagView() const { return keepTagView_; }
    const std::shared_ptr<ATGradientButton>& recommandBtn() const { return recommandBtn_; }
    const std::shared_ptr<UIButton>& questionBtn() const { return questionBtn_; }
    const std::shared_ptr<UIButton>& confirmBtn() const { return confirmBtn_; }
    const std::shared_ptr<UIButton>& chatBtn() const { return chatBtn_; }
    // The shown buttons' titles from the right edge inwards.
    std::vector<std::string> buttonTitlesFromRight() const;

    void layoutSubviews() override;

private:
    std::uint64_t listType_;
    std::shared_ptr<UIView> cardView_, lineView_;
    std::shared_ptr<UILabel> nameLabel_, addressLabel_, moneyLabel_, brandNameLabel_;
    ATRecommendDateRow dateRow_ = ATRecommendDateRow::create();
    std::shared_ptr<UIImageView> arrowView_, brandView_;
    std::shared_ptr<ATHomePageTagView> earnTagView_, keepTagView_;
    std::shared_ptr<ATGradientButton> recommandBtn_;
    std::shared_ptr<UIButton> questionBtn_, confirmBtn_, chatBtn_;
};

// An outlined button of the report screens: bold or regular title in textDarkGrayColor (textLightGrayColor while
// pressed), a 0.5 border in #B2B2B2, rounded to `radius`.
std::shared_ptr<UIButton> ATRecommendOutlineButton(const std::string& title, const UIFont& font, double radius);

// ATBrandChooseStoreListCell: a store row of the picker's second step: the round mark, the seller's title (any
// number of lines), "守约率:" and "奖金:" with the server's figures and "%", and "查看门店", which calls
// `moreStoreListBlock` with the row's record (it does not choose the store; the row's selection does).
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>

class ATBrandChooseStoreListCell : public UITableViewCell {
public:
    static std::shared_ptr<ATBrandChooseStoreListCell> create(const std::string& reuseIdentifier);
    ATBrandChooseStoreListCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBrandChooseStoreListCell"; }

    std::shared_ptr<ATBrandChooseStoreListItem> item;
    std::function<void(const std::shared_ptr<ATBrandChooseStoreListItem>&)> moreStoreListBlock;
    void configList(const std::shared_ptr<ATBrandChooseStoreListItem>& store);

    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<UILabel>& earnLabel() const { return earnLabel_; }
    const std::shared_ptr<UIButton>& moreBtn() const { return moreBtn_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> statusView_;
    std::shared_ptr<UILabel> nameLabel_, scoreLabel_, earnLabel_;
    std::shared_ptr<UIButton> moreBtn_;
};

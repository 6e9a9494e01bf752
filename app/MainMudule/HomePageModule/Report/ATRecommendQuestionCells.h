// The three rows of the objection form, each built once and reporting its input through callbacks:
// - ATRecommendQuestionTypeCell "异议类型": the deal option (worded "业主已成交" for a report at code 2, else
//   "成交金额不符") with the amount box (ATShadowInputView, money kind 3, at most 1,000,000; spaces removed) and
//   the other option "其他"; `isSelectedOther` tells which is chosen;
// - ATRecommendQuestionTextCell "备注信息": the remark (PlaceholderTextView, at most 200 UTF-16 units, never
//   splitting an emoji) with the counter "%zd/200";
// - ATRecommendQuestionImageCell "上传订单、送货信息等凭证": the form's voucher list as tiles of side
//   (screen width − 63) / 4 − 1, four a line, 15 between lines, the grid as high as its lines.
// ATRecommendQuestionTypeView is one option: a round mark and its text.
//
// Main thread only.
#pragma once

#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "Shared/ATShadowInputView.h"
#include "Shared/PlaceholderTextView.h"
#include "uikit/controls/UICollectionView.h"
#include "uikit/controls/UICollectionViewFlowLayout.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>
#include <vector>

class ATRecommendQuestionTypeView : public UIView {
public:
    ATRecommendQuestionTypeView();
    const char* className() const override { return "ATRecommendQuestionTypeView"; }
    // 0 "业主已成交", 1 "成交金额不符", any other "其他"; shows the normal mark.
    void configView(unsigned kind);
    void configSelected(bool selected);
    bool isSelected() const { return selected_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> statusView_;
    std::shared_ptr<UILabel> titleLabel_;
    bool selected_ = false;
};

class ATRecommendQuestionTypeCell : public UITableViewCell, public ATShadowInputViewDelegate {
public:
    static constexpr double kHeight = 16 + 21 + 13 + 40 + 2 + 40 + 26 + 40 + 12;
    static std::shared_ptr<ATRecommendQuestionTypeCell> create();
    ATRecommendQuestionTypeCell();
    const char* className() const override { return "ATRecommendQuestionTypeCell"; }

    bool isSelectedOther = false;
    std::function<void()> didChangeTypeBlock;
    std::function<void(const std::string&)> didInputCellTextChangedBlock;
    void configList(const ATRecommendListItem& report);
    void tapDealView();
    void tapOtherView();
    std::string inputText() const { return dealInputView_->inputTextFieldContent(); }

    const std::shared_ptr<ATRecommendQuestionTypeView>& dealView() const { return dealView_; }
    const std::shared_ptr<ATRecommendQuestionTypeView>& otherView() const { return otherView_; }
    const std::shared_ptr<ATShadowInputView>& dealInputView() const { return dealInputView_; }

    void shadowInputViewTextDidChanged(const std::string& text, ATShadowInputView&) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_, amountLabel_, unitLabel_;
    std::shared_ptr<ATRecommendQuestionTypeView> dealView_, otherView_;
    std::shared_ptr<UIView> dealContainerView_;
    std::shared_ptr<ATShadowInputView> dealInputView_;
};

class ATRecommendQuestionTextCell : public UITableViewCell, public UITextViewDelegate {
public:
    static constexpr std::size_t kMaxLength = 200;
    static constexpr double kHeight = 16 + 21 + 16 + 80 + 3 + 14 + 20;
    static std::shared_ptr<ATRecommendQuestionTextCell> create();
    ATRecommendQuestionTextCell();
    const char* className() const override { return "ATRecommendQuestionTextCell"; }

    std::function<void(const std::string&)> didInputCellTextChangedBlock;
    const std::shared_ptr<PlaceholderTextView>& textView() const { return textView_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }

    void textViewDidChange(UITextView&) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_, countLabel_;
    std::shared_ptr<PlaceholderTextView> textView_;
};

class ATRecommendQuestionImageCell : public UITableViewCell,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegateFlowLayout {
public:
    using Records = std::vector<std::shared_ptr<ATRecommendDetailImageItem>>;
    static std::shared_ptr<ATRecommendQuestionImageCell> create();
    ATRecommendQuestionImageCell();
    const char* className() const override { return "ATRecommendQuestionImageCell"; }

    double itemWidth = 0;
    std::function<void(const std::shared_ptr<ATRecommendDetailImageItem>&)> didClickImageItemCellBlock;
    std::function<void(const std::shared_ptr<ATRecommendDetailImageItem>&)> didDeleteImageItemCellBlock;
    void configImageCell(const Records& list);
    double gridHeight() const { return gridHeight_; }
    double rowHeight() const { return 16 + 21 + 16 + gridHeight_ + 20; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return grid_; }

    long numberOfItemsInSection(UICollectionView&, long) override { return long(imageList_.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView&, NSIndexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& view, NSIndexPath path) override;
    void layoutSubviews() override;

private:
    Records imageList_;
    double gridHeight_ = 0;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UICollectionView> grid_;
};

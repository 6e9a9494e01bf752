// ATBrandsSearchTagCell: the one row of the search history: the title "搜索历史", a clear button (hidden without
// words) and the words as wrapping tags, or "暂无搜索记录". A tag tap calls `didClickSearchRecordBlock` with the
// word's index (only inside the words); the clear button calls `didClickClearBlock`. Its height follows the tags
// (one height constraint on the content view). Main thread only.
#pragma once

#include "Shared/TextFlowLayoutView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/views/NSLayoutConstraint.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ATBrandsSearchTagCell : public UITableViewCell,
                              public TextFlowLayoutViewDataSource,
                              public TextFlowLayoutViewDelegate {
public:
    ATBrandsSearchTagCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBrandsSearchTagCell"; }

    std::function<void(std::size_t index)> didClickSearchRecordBlock;
    std::function<void()> didClickClearBlock;

    void configDataList(const std::vector<std::string>& words);
    const std::vector<std::string>& words() const { return words_; }
    std::shared_ptr<TextFlowLayoutView> tagView() const { return tagView_; }
    std::shared_ptr<UILabel> emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }

    long flowLayoutViewNumberOfRows(TextFlowLayoutView&) override { return long(words_.size()); }
    nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) override;
    double itemHeightFoxIndex(TextFlowLayoutView&, long) override { return 36; }
    std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) override { return 12; }
    std::optional<double> minimumInteritemSpacingFoxIndex(TextFlowLayoutView&, long) override { return 12; }
    std::optional<double> flowLayoutViewForExtraWidth(TextFlowLayoutView&) override { return 15; }
    void clickTagViewWithIndex(long index, const std::string& text) override;
    void layoutSubviews() override;

private:
    void place();
    std::vector<std::string> words_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> clearButton_;
    std::shared_ptr<TextFlowLayoutView> tagView_;
    std::shared_ptr<UILabel> emptyLabel_;
    std::shared_ptr<NSLayoutConstraint> height_;
};

// The feedback form's three rows.
//
// ATChargebackReasonTypeCell: "反馈类型" over the reason chips: three to a line ((screen width - 60) / 3 - 1 wide,
// 36 high, 15 between lines, 10 between chips), two to a line on a 320-point screen. The chip grid is as high as
// its lines need (36, 87, 138), so on a 320-point screen the fifth chip gets a third line and can be tapped. A tap
// flips the chip, reports didPreClickReasonCellBlock, redraws the chips and reports didClickReasonCellBlock.
//
// ATChargebackInputCell: "您的意见或建议" over a placeholder text view of at most 2000 characters; every change
// reports the whole text; reaching the limit shows "已达到最大输入长度" for 1 s on the key window.
//
// ATChargebackImageCell: the photo tiles, three to a line (itemWidth = (screen width - 46) / 3 - 1, 5 between
// lines, 3 between tiles), the add tile drawn with "icon_add_pictures_normal"; a tap reports the tile's item.
//
// Main thread only; the rows own their parts and no data; handlers run only when set.
#pragma once

#include "MainMudule/MineModule/ATChargebackItems.h"
#include "Shared/PlaceholderTextView.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <functional>
#include <memory>
#include <vector>

using ATChargebackReasonList = std::vector<std::shared_ptr<ATChargebackReasonItem>>;
using ATChargebackImageList = std::vector<std::shared_ptr<ATChargebackImageItem>>;

class ATChargebackReasonTypeCell : public UITableViewCell {
public:
    ATChargebackReasonTypeCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATChargebackReasonTypeCell"; }
    void configTitle(const std::string& title);
    void configReasonCell(const ATChargebackReasonList& reasons);

    std::function<void(const std::shared_ptr<ATChargebackReasonItem>&)> didPreClickReasonCellBlock;
    std::function<void(const std::shared_ptr<ATChargebackReasonItem>&)> didClickReasonCellBlock;
    void didSelectReasonAtIndex(std::size_t index);

    // Chips per line, chip width and the grid's height for `count` reasons on the current screen.
    static std::size_t chipsPerLine();
    static double chipWidth();
    static double gridHeight(std::size_t count);
    static double rowHeight(std::size_t count) { return 21 + 23 + 30 + gridHeight(count) + 10; }

    const std::vector<std::shared_ptr<UIButton>>& chips() const { return chips_; }
    const std::shared_ptr<UIView>& gridView() const { return grid_; }
    void layoutSubviews() override;

private:
    void reloadChips();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> grid_;
    std::vector<std::shared_ptr<UIButton>> chips_;
    ATChargebackReasonList reasonList_;
};

class ATChargebackInputCell : public UITableViewCell {
public:
    static constexpr std::size_t kMaxLength = 2000;
    static constexpr double kRowHeight = 32 + 23 + 26 + 106 + 10;
    // Make the row with create(): its text view's reports hold the row weakly, which needs the row made first.
    static std::shared_ptr<ATChargebackInputCell> create(const std::string& reuseIdentifier);
    ATChargebackInputCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATChargebackInputCell"; }
    std::function<void(const std::string&)> didInputCellTextChangedBlock;
    const std::shared_ptr<PlaceholderTextView>& textView() const { return textView_; }
    void layoutSubviews() override;

private:
    void wireTextView();
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<PlaceholderTextView> textView_;
};

class ATChargebackImageCell : public UITableViewCell {
public:
    ATChargebackImageCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATChargebackImageCell"; }
    void configImageCell(const ATChargebackImageList& images);
    std::function<void(const std::shared_ptr<ATChargebackImageItem>&)> didClickImageItemCellBlock;
    void didSelectImageAtIndex(std::size_t index);

    static double itemWidth();
    static double gridHeight(std::size_t count);
    static double rowHeight(std::size_t count) { return 10 + gridHeight(count) + 10; }

    const std::vector<std::shared_ptr<UIButton>>& tiles() const { return tiles_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> grid_;
    std::vector<std::shared_ptr<UIButton>> tiles_;
    ATChargebackImageList imageList_;
};

// ATRecruitWorkComplaintCell: a complaint reason row (its selection circle and title) and the "其他" row, whose
// bordered text box (at most 200 UTF-16 units, never cutting a surrogate pair) shows while the row is chosen.
// configList refills the box from `otherText`, so a reused cell never holds text the screen does not know.
// ATRecruitWorkComplaintTextCell: the rules under the reasons, worded for the complainer's side.
// Main thread only.
#pragma once

#include "Shared/PlaceholderTextView.h"
#include "WorkTasks/Records/ATComplaintTagItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/controls/UITextView.h"

#include <functional>
#include <memory>
#include <string>

class ATRecruitWorkComplaintCell : public UITableViewCell, public UITextViewDelegate {
public:
    static constexpr std::size_t kMaxUnits = 200;
    ATRecruitWorkComplaintCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATRecruitWorkComplaintCell"; }

    void configList(const ATComplaintTagItem& item, const std::string& otherText);
    static double rowHeight(const ATComplaintTagItem& item);
    void layoutSubviews() override;

    std::function<void(const std::string&)> didInputCellTextChangedBlock;
    std::shared_ptr<UIImageView> statusView;
    std::shared_ptr<UILabel> titleLabel;
    std::shared_ptr<UIView> inputContainerView;
    std::shared_ptr<PlaceholderTextView> textView;

    void textViewDidChange(UITextView& view) override;

private:
    bool showsBox_ = false;
};

class ATRecruitWorkComplaintTextCell : public UITableViewCell {
public:
    ATRecruitWorkComplaintTextCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATRecruitWorkComplaintTextCell"; }
    void configCell(bool isGrabOrder);
    static std::string rulesText(bool isGrabOrder);
    static double rowHeight(bool isGrabOrder, double width);
    void layoutSubviews() override;
    std::shared_ptr<UILabel> titleLabel, subTitleLabel;
};

// IDRecentContactCell: a row of the conversation's narrow side chat list (54 x 77 pt): the chat's avatar over a
// backdrop, its name below and an unread badge at the avatar's corner. As the side list's section header it marks
// the open chat (isHeaderView): no badge, a grey backdrop, and touches stop at the row.
//
// Main thread only.
#pragma once

#include "Classes/Model/ATChatListItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

#include <memory>

class IDRecentContactCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "IDRecentContactCell";
    static constexpr double kWidth = 54;
    static constexpr double kHeight = 77;

    explicit IDRecentContactCell(const std::string& reuseIdentifier = kReuseIdentifier);
    const char* className() const override { return "IDRecentContactCell"; }
    // A new row with its subviews in place (what loading the row's interface gives).
    static std::shared_ptr<IDRecentContactCell> create();

    bool isHeaderView = false;
    void setIsHeaderView(bool header) { isHeaderView = header; }
    std::shared_ptr<UIImageView> hdIcon;
    std::shared_ptr<UILabel> numL;
    std::shared_ptr<UIImageView> numberBackgroudView;
    std::shared_ptr<UILabel> nameLabel;
    std::shared_ptr<UIImageView> mPlaceView;
    std::shared_ptr<UIImageView> mLogoImageView;
    // Widths of the badge and of the count label.
    double numberBackgroudViewWidth = 13;
    double numLWidth = 13;

    void awakeFromNib();
    void configWithUser(const ATChatListItem& user);
    void configCellHeadView(const ATChatListItem& user);
    void configUnReadCount(const ATChatListItem& user);

    void prepareForReuse() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void layoutSubviews() override;
};

// The notice cells of a notice list: ATBaseMessageCell draws the time pill and an empty white card; the six
// template cells fill the card from the notice's template values ({"text", "color"} objects under "key_1"...) and end
// it with a link row titled by "link_title" of the notice's link dictionary. ATMessageTemplate6Cell (template id
// "8") also lays out one tappable row per element of the notice's link list.
//
// Main thread only (table cells). Views are made once per cell and reconfigured on every configMessageTypeItem;
// the cell holds the notice it shows until the next configuration. Values of the wrong shape never fail: a bare
// text is shown as the text, a number as its decimal text, anything else as empty; a colour that does not parse
// leaves the label in the default text colour.
#pragma once

#include "Classes/Model/ATNoticeMessageItem.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"
#include "uikit/views/ConstraintMaker.h"

#include <functional>
#include <memory>
#include <string>

class ATBaseMessageCell : public UITableViewCell {
public:
    ATBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATBaseMessageCell"; }

    virtual void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item);
    const std::shared_ptr<ATNoticeMessageItem>& messageItem() const { return messageItem_; }

    void setHighlighted(bool highlighted, bool animated) override;
    void setSelected(bool selected, bool animated) override;

    std::shared_ptr<UILabel> timeLabel() const { return timeLabel_.lock(); }
    std::shared_ptr<UIView> timeContainer() const { return timeContainer_.lock(); }
    std::shared_ptr<UIView> container() const { return container_.lock(); }
    std::shared_ptr<UIImageView> cardImageView() const { return card_.lock(); }
    std::shared_ptr<UIView> expendView() const { return expendView_.lock(); }
    std::shared_ptr<UILabel> expendLabel() const { return expendLabel_.lock(); }

    // The value setters: text and colour from a {"text", "color"} value.
    static void configValues(const nlohmann::json& value, UILabel& label);
    static void configValues(const nlohmann::json& value, UILabel& label, double lineSpace);
    static std::string valueText(const nlohmann::json& value);

protected:
    // The template value of `key` (null when absent or when the template data is not an object).
    nlohmann::json value(const std::string& key) const;
    // A label on the card under `anchor` (the card's top when null), 14 from its left, at least 14 from its right.
    std::shared_ptr<UILabel> addLabel(const UIFont& font, const UIColor& colour, int lines);
    // The link row at the bottom of the card, `gap` below `anchor`.
    void setupExpendView(const std::shared_ptr<UIView>& anchor, double gap);
    // Height 48 with "link_title" of the link dictionary, 0 with a cleared label otherwise.
    void configExpendView(double lineSpace, bool plainSetter);

private:
    void setupViews();
    std::weak_ptr<UILabel> timeLabel_;
    std::weak_ptr<UIView> container_;
    std::weak_ptr<UIImageView> card_;
    std::shared_ptr<ATNoticeMessageItem> messageItem_;
    std::weak_ptr<UIView> timeContainer_;
    std::shared_ptr<MASConstraint> timeTopContraint_;
    std::shared_ptr<MASConstraint> timeHeightContraint_;

protected:
    std::weak_ptr<UIView> expendView_;
    std::weak_ptr<UILabel> expendLabel_;
    std::shared_ptr<MASConstraint> expendHeight_;
};

class ATMessageTemplate1Cell : public ATBaseMessageCell {
public:
    ATMessageTemplate1Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate1Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    std::shared_ptr<UILabel> titleLabel, orderAmountLabel, tipLabel1, offAmountLabel, tipLabel2, subTitleLabel;
};

class ATMessageTemplate2Cell : public ATBaseMessageCell {
public:
    ATMessageTemplate2Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate2Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    void layoutSubviews() override;
    std::shared_ptr<UIImageView> picView;
    std::shared_ptr<UILabel> titleLabel, subTitleLabel;
};

class ATMessageTemplate3Cell : public ATBaseMessageCell {
public:
    ATMessageTemplate3Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate3Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    std::shared_ptr<UILabel> titleLabel, subTitleLabel, tipLabel;
};

class ATMessageTemplate4Cell : public ATBaseMessageCell {
public:
    ATMessageTemplate4Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate4Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    std::shared_ptr<UILabel> titleLabel, subTitleLabel;
};

class ATMessageTemplate5Cell : public ATBaseMessageCell {
public:
    ATMessageTemplate5Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate5Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    std::shared_ptr<UILabel> titleLabel, amountLabel, typeLabel, subTitleLabel;
};

class ATMessageTemplate6Cell : public ATBaseMessageCell {
public:
    using TapLinkBlock = std::function<void(const std::shared_ptr<ATNoticeMessageItem>&, long index)>;
    ATMessageTemplate6Cell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    const char* className() const override { return "ATMessageTemplate6Cell"; }
    void configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) override;
    TapLinkBlock tapLinkListViewBlock;
    std::shared_ptr<UILabel> titleLabel, subTitleLabel, infoLabel, reasonLabel;

    static void configValues6(const nlohmann::json& value, UILabel& label);
    static void configLineSpacingWithValues(const nlohmann::json& value, UILabel& label);

private:
    std::shared_ptr<UIView> factoryLinkViewWithValues(const nlohmann::json& values, long index);
    void tapLinkView(long tag);
};

// The fixed table from template id to cell: "1"-"5" and "8" give their template's reuse identifier; any other id
// (unknown, empty, out of range) gives the base cell's. No cell class is ever looked up by a name from the server.
struct ATNoticeCellTable {
    static const std::string& reuseIdentifierForTemplateId(const std::string& tplId);
    // A new cell for one of the table's reuse identifiers (the base cell for any other).
    static std::shared_ptr<ATBaseMessageCell> makeCell(const std::string& reuseIdentifier);
    static const std::vector<std::string>& reuseIdentifiers();
};

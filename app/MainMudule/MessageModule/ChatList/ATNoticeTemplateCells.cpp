/*
 * Draws notices as cards whose texts and colours come from the notice's JSON parameters, and
 * builds the right cell for a name. The base constructor makes the time pill and the empty card; a
 * template's constructor then chains its views from the card's top down to the link row, whose
 * bottom closes the chain and so gives the row its height. When a notice is set, the base stores
 * it first, and the template then reads its fields through value(). Cells are reused, so each
 * configuration has to overwrite what the previous notice left behind.
 */
#include "MainMudule/MessageModule/ChatList/ATNoticeTemplateCells.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/views/UITapGestureRecognizer.h"

namespace {

// Shared by labels, hairlines and arrows so that their edges line up; right edges use it with a
// minus sign.
constexpr double kSide = 14;

// Falls back to black when the value is no dictionary, has no string under "color", or the string
// yields no colour. The label's colour is therefore set every time, which also removes the colour
// of a reused cell's previous notice and replaces the one given at construction.
void applyColour(const nlohmann::json& value, UILabel& label) {
    std::optional<UIColor> colour;
    if (value.is_object() && value.contains("color") && value["color"].is_string())
        colour = UIColor_colorWithHexString(value["color"].get<std::string>());
    label.setTextColor(colour.value_or(UIColor::blackColor()));
}

// Font and colour travel inside the attributes, so a caller must have given the label its final
// colour before passing it on.
NSAttributedString spaced(const std::string& text, const UIFont& font, const UIColor& colour, double lineSpace) {
    NSAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = colour;
    NSParagraphStyle style;
    style.lineSpacing = lineSpace;
    attributes.paragraphStyle = style;
    return NSAttributedString(text, attributes);
}

// A hairline, the title label and the arrow of a link row, laid out in `row`.
std::shared_ptr<UILabel> fillLinkRow(const std::shared_ptr<UIView>& row) {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_colorWithHexString("e9e9e9"));
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(14));
    auto arrow = UIImageView::create(UIImage::imageNamed("btn_notice_cell_right_normal"));
    row->addSubview(line);
    row->addSubview(label);
    row->addSubview(arrow);
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(row);
        make.left().equalTo(row).offset(kSide);
        make.right().equalTo(row).offset(-kSide);
        make.height().equalTo(0.5);
    });
    // The arrow is centred on the label and not on the row, so it follows wherever the caller puts
    // the label. The label gets no constraints here; until the caller pins it, neither has a
    // settled vertical position.
    arrow->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(row).offset(-kSide);
        make.centerY().equalTo(label);
    });
    return label;
}

} // namespace

// --- the base cell ----------------------------------------------------------------------------------------------

ATBaseMessageCell::ATBaseMessageCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setBackgroundColor(UIColor::whiteColor());
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    // Runs before the body of a template's constructor, which relies on container() being there to
    // take its views.
    setupViews();
}

void ATBaseMessageCell::setupViews() {
    const auto& content = contentView();
    auto pill = UIView::create();
    pill->setBackgroundColor(UIColor_colorWithHexString("#f1f2f7"));
    pill->layer().setCornerRadius(12);
    // Clipping is what hides the time: the label is filled even when no time is to be shown, and a
    // pill of height 0 cuts it off.
    pill->setClipsToBounds(true);
    auto time = UILabel::create();
    time->setFont(UIFont::systemFontOfSize(12));
    time->setTextColor(UIColor_textLightGrayColor());
    time->setTextAlignment(NSTextAlignment::center);
    content->addSubview(pill);
    pill->addSubview(time);
    pill->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(content);
        // The two handles are kept because configuration changes only their constants and leaves
        // the constraints in place.
        timeTopContraint_ = make.top().equalTo(content).offset(16).handle();
        // Below required priority, so Auto Layout can give up this height instead of reporting a
        // conflict while the table holds the cell at a height that does not fit.
        timeHeightContraint_ = make.height().equalTo(24).priorityHigh().handle();
    });
    time->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(pill).offset(10);
        make.right().equalTo(pill).offset(-10);
        make.centerY().equalTo(pill);
    });
    auto card = UIView::create();
    auto cardImage = UIImageView::create(UIImage::imageNamed("bg_notice_cell_white_normal"));
    cardImage->setHighlightedImage(UIImage::imageNamed("bg_notice_cell_white_pre"));
    content->addSubview(card);
    card->addSubview(cardImage);
    card->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(15);
        make.right().equalTo(content).offset(-15);
        make.top().equalTo(pill->mas_bottom()).offset(12);
        make.bottom().equalTo(content);
    });
    cardImage->mas_makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(card); });
    // The time label, pill and card image are held weakly and locked before use; the content
    // view's tree owns them.
    timeLabel_ = time;
    timeContainer_ = pill;
    container_ = card;
    card_ = cardImage;
}

void ATBaseMessageCell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    // Must come before any field is read, as value() and configExpendView work on the stored item.
    // Templates therefore call this base method first.
    messageItem_ = item;
    const bool shown = item && item->timeDisplayStatus;
    // With the time shown the card starts at 16 + 24 + 12 = 52 below the cell's top; without it
    // only the gap of 12 remains. A null item counts as no time.
    timeTopContraint_->setOffset(shown ? 16 : 0);
    timeHeightContraint_->setOffset(shown ? 24 : 0);
    if (auto time = timeLabel_.lock())
        time->setText(item ? item->displayTime() : std::string());
}

void ATBaseMessageCell::setHighlighted(bool highlighted, bool animated) {
    UITableViewCell::setHighlighted(highlighted, animated);
    if (auto card = card_.lock())
        card->setHighlighted(highlighted);
    // A table cell can alter the backgrounds of its subviews while it is highlighted or selected,
    // so the pill's grey is put back after the base call.
    if (auto pill = timeContainer_.lock())
        pill->setBackgroundColor(UIColor_colorWithHexString("#f1f2f7"));
}

// Only the pill is restored here; the card image follows highlighting and not selection.
void ATBaseMessageCell::setSelected(bool selected, bool animated) {
    UITableViewCell::setSelected(selected, animated);
    if (auto pill = timeContainer_.lock())
        pill->setBackgroundColor(UIColor_colorWithHexString("#f1f2f7"));
}

// Returns a copy, and JSON null alike for no item, parameters that are no dictionary, a missing
// key and an explicit null. Template 6 uses that null to leave out a whole section.
nlohmann::json ATBaseMessageCell::value(const std::string& key) const {
    if (!messageItem_ || !messageItem_->tplParamer.is_object())
        return nullptr;
    auto it = messageItem_->tplParamer.find(key);
    return it == messageItem_->tplParamer.end() ? nlohmann::json() : *it;
}

std::string ATBaseMessageCell::valueText(const nlohmann::json& value) {
    const nlohmann::json* text = &value;
    if (value.is_object()) {
        auto it = value.find("text");
        if (it == value.end())
            return {};
        text = &*it;
    }
    if (text->is_string())
        return text->get<std::string>();
    if (text->is_number_integer())
        return std::to_string(text->get<std::int64_t>());
    if (text->is_number())
        return text->dump();
    return {};
}

void ATBaseMessageCell::configValues(const nlohmann::json& value, UILabel& label) {
    label.setText(valueText(value));
    applyColour(value, label);
}

void ATBaseMessageCell::configValues(const nlohmann::json& value, UILabel& label, double lineSpace) {
    // The colour comes first, because the spaced text copies label.textColor() at the moment it is
    // made.
    applyColour(value, label);
    const auto text = valueText(value);
    // Without spacing, or without text, the plain setter is enough and also replaces what a reused
    // label showed before.
    if (lineSpace > 0 && !text.empty())
        label.setAttributedText(spaced(text, label.font(), label.textColor(), lineSpace));
    else
        label.setText(text);
}

// The label joins the card at once, since constraints between two views need a common ancestor.
// The caller still has to place it. A count of 0 lines means as many as the text needs.
std::shared_ptr<UILabel> ATBaseMessageCell::addLabel(const UIFont& font, const UIColor& colour, int lines) {
    auto label = UILabel::create();
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(lines);
    container()->addSubview(label);
    return label;
}

// Call it once, last in a template's constructor, with the lowest view as anchor. Pinning the row
// to both the anchor and the card's bottom completes the chain that determines the card's height.
void ATBaseMessageCell::setupExpendView(const std::shared_ptr<UIView>& anchor, double gap) {
    auto card = container();
    auto row = UIView::create();
    // Lets the row vanish at height 0: hairline, title and arrow would otherwise be drawn outside
    // it.
    row->setClipsToBounds(true);
    card->addSubview(row);
    auto label = fillLinkRow(row);
    label->setText("立即查看");
    label->setTextColor(UIColor_textLightGrayColor());
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(row).offset(kSide);
        make.top().equalTo(row).offset(12); // centred 2 above the middle of the 48-pt row
    });
    row->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(card);
        make.top().equalTo(anchor->mas_bottom()).offset(gap);
        make.bottom().equalTo(card);
        // The handle is kept so that configExpendView can switch the row between 48 and 0.
        expendHeight_ = make.height().equalTo(48).handle();
    });
    expendView_ = row;
    expendLabel_ = label;
}

void ATBaseMessageCell::configExpendView(double lineSpace, bool plainSetter) {
    auto label = expendLabel_.lock();
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the method.
    const auto& link = messageItem_ ? messageItem_->linkParamer : nlohmann::json();
    // An empty dictionary counts as no link, just like null or a missing item.
    const bool hasLink = link.is_object() && !link.empty();
    expendHeight_->setOffset(hasLink ? 48 : 0);
    if (!label)
        return;
    if (!hasLink) {
        label->setText("");
        return;
    }
    // Tested with contains first; a missing title becomes null, which valueText turns into an
    // empty string.
    const auto title = link.contains("link_title") ? link["link_title"] : nlohmann::json();
    // The two setters differ only for a line spacing above 0. The templates here all pass 0, so
    // either branch gives the same text and colour.
    if (plainSetter)
        configValues(title, *label);
    else
        configValues(title, *label, lineSpace);
}

// --- templates 1 to 5 -------------------------------------------------------------------------------------------

namespace {

// Pins `label` `gap` below `anchor` (the card's top for null), 14 from the card's left and at least 14 from its
// right, with an optional fixed height.
void stack(const std::shared_ptr<UIView>& card, const std::shared_ptr<UIView>& label,
           const std::shared_ptr<UIView>& anchor, double gap, double height = 0, bool highHeight = false,
           bool fullWidth = false) {
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        if (anchor)
            make.top().equalTo(anchor->mas_bottom()).offset(gap);
        else
            make.top().equalTo(card).offset(gap);
        make.left().equalTo(card).offset(kSide);
        // A fixed right edge gives a wrapping label a definite width to break its lines at;
        // otherwise the label is as wide as its text, up to the margin.
        if (fullWidth)
            make.right().equalTo(card).offset(-kSide);
        else
            make.right().lessThanOrEqualTo(card).offset(-kSide);
        // Height 0 means no height constraint, so the text decides. Labels with unlimited lines
        // depend on this to make the card grow.
        if (height > 0) {
            if (highHeight)
                make.height().equalTo(height).priorityHigh();
            else
                make.height().equalTo(height);
        }
    });
}

} // namespace

// Only the left column and the subtitle carry the height: 15 + 22 + 18 + 21 + 2 + 18 + 16 + 18 +
// 15 = 145, or 193 with the link row open. The two right-hand labels are centred on their left
// neighbours and add nothing.
ATMessageTemplate1Cell::ATMessageTemplate1Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    titleLabel = addLabel(UIFont::systemFontOfSize(17), UIColor_textBlackColor(), 1);
    orderAmountLabel = addLabel(UIFont_at_regularFontOrSystemOfSize(19), UIColor_textBlackColor(), 1);
    tipLabel1 = addLabel(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor(), 1);
    offAmountLabel = addLabel(UIFont_at_regularFontOrSystemOfSize(19), UIColor_textBlackColor(), 1);
    tipLabel2 = addLabel(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor(), 1);
    subTitleLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textBlackColor(), 1);
    stack(card, titleLabel, nullptr, 15, 22, true);
    stack(card, orderAmountLabel, titleLabel, 18, 21);
    stack(card, tipLabel1, orderAmountLabel, 2, 18);
    offAmountLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(card).offset(-kSide);
        make.centerY().equalTo(orderAmountLabel);
    });
    tipLabel2->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(card).offset(-kSide);
        make.centerY().equalTo(tipLabel1);
    });
    stack(card, subTitleLabel, tipLabel1, 16, 18, false, true);
    setupExpendView(subTitleLabel, 15);
}

void ATMessageTemplate1Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    // Stores the new item first; the value() calls below would otherwise still read the previous
    // notice. A missing key then empties its label.
    ATBaseMessageCell::configMessageTypeItem(item);
    configValues(value("key_1"), *titleLabel);
    configValues(value("key_2"), *orderAmountLabel);
    configValues(value("key_3"), *tipLabel1);
    configValues(value("key_4"), *offAmountLabel);
    configValues(value("key_5"), *tipLabel2);
    configValues(value("key_6"), *subTitleLabel);
    configExpendView(0, true);
}

ATMessageTemplate2Cell::ATMessageTemplate2Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    picView = UIImageView::create();
    picView->setContentMode(UIViewContentMode::scaleAspectFill);
    picView->setClipsToBounds(true);
    card->addSubview(picView);
    picView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(card).offset(2);
        make.left().equalTo(card).offset(2);
        make.right().equalTo(card).offset(-2);
        // The height follows the width. On a card 345 wide the picture is 341 wide, and 341 x 29 /
        // 67 makes it about 147.6 high before any image has arrived.
        make.height().equalTo(picView->mas_width()).multipliedBy(29.0 / 67.0);
    });
    titleLabel = addLabel(UIFont::systemFontOfSize(17), UIColor_textBlackColor(), 1);
    subTitleLabel = addLabel(UIFont::systemFontOfSize(15), UIColor_textBlackColor(), 0);
    stack(card, titleLabel, picView, 15, 23);
    // No fixed height, so the card grows with the number of lines.
    stack(card, subTitleLabel, titleLabel, 12, 0, false, true);
    setupExpendView(subTitleLabel, 15);
}

void ATMessageTemplate2Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    ATBaseMessageCell::configMessageTypeItem(item);
    // The request belongs to the image view: a reused cell never shows a late answer for its previous notice.
    sd_setImageWithURL(picView, valueText(value("key_1")));
    configValues(value("key_2"), *titleLabel, 0);
    // Only the body gets extra spacing of 3 between its lines; the title passes 0 and takes the
    // plain path.
    configValues(value("key_3"), *subTitleLabel, 3);
    configExpendView(0, false);
}

void ATMessageTemplate2Cell::layoutSubviews() {
    ATBaseMessageCell::layoutSubviews();
    const CGRect bounds = picView->bounds();
    // A layer mask does not resize with its view, so a new one is made from the current bounds at
    // each layout pass. A mask kept from an earlier size would cut the picture wrongly.
    auto mask = CAShapeLayer::layer();
    CGPath path;
    path.addRoundedRect(bounds, 5, 5, 0, 0);
    mask->setPath(path);
    picView->layer().setMask(mask);
}

ATMessageTemplate3Cell::ATMessageTemplate3Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    titleLabel = addLabel(UIFont::systemFontOfSize(17), UIColor_textBlackColor(), 1);
    subTitleLabel = addLabel(UIFont::systemFontOfSize(15), UIColor_textBlackColor(), 0);
    tipLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textBlackColor(), 1);
    stack(card, titleLabel, nullptr, 15, 23);
    // The one part here that can take several lines. The tip hangs below it, so it and the link
    // row move down as the body grows.
    stack(card, subTitleLabel, titleLabel, 15, 0, false, true);
    stack(card, tipLabel, subTitleLabel, 15, 0, false, true);
    setupExpendView(tipLabel, 15);
}

void ATMessageTemplate3Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    ATBaseMessageCell::configMessageTypeItem(item);
    // An absent key empties its label, but the gaps around it stay; unlike template 6, nothing is
    // re-chained.
    configValues(value("key_1"), *titleLabel, 0);
    configValues(value("key_2"), *subTitleLabel, 3);
    configValues(value("key_3"), *tipLabel, 0);
    configExpendView(0, false);
}

ATMessageTemplate4Cell::ATMessageTemplate4Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    titleLabel = addLabel(UIFont::systemFontOfSize(17), UIColor_textBlackColor(), 1);
    subTitleLabel = addLabel(UIFont::systemFontOfSize(15), UIColor_textBlackColor(), 0);
    // The same text block as in template 2, except that it starts at the card's top and not below
    // a picture.
    stack(card, titleLabel, nullptr, 15, 23);
    stack(card, subTitleLabel, titleLabel, 12, 0, false, true);
    setupExpendView(subTitleLabel, 15);
}

void ATMessageTemplate4Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    ATBaseMessageCell::configMessageTypeItem(item);
    configValues(value("key_1"), *titleLabel, 0);
    // Uses the spaced setter for the body, as templates 2 and 3 do.
    configValues(value("key_2"), *subTitleLabel, 3);
    configExpendView(0, false);
}

ATMessageTemplate5Cell::ATMessageTemplate5Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    titleLabel = addLabel(UIFont::systemFontOfSize(17), UIColor_textBlackColor(), 1);
    amountLabel = addLabel(UIFont_at_regularFontOrSystemOfSize(26), UIColor_textBlackColor(), 1);
    typeLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor(), 1);
    subTitleLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textBlackColor(), 1);
    stack(card, titleLabel, nullptr, 15, 23);
    // The amount and the type below it are centred without side limits, yet they are links of the
    // vertical chain: 15 + 23 + 14 + 29 + 2 + 17 + 21 + 17 + 15 = 153 without the link row, 201
    // with it.
    amountLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel->mas_bottom()).offset(14);
        make.centerX().equalTo(card);
        make.height().equalTo(29).priorityHigh();
    });
    typeLabel->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(amountLabel->mas_bottom()).offset(2);
        make.centerX().equalTo(card);
        make.height().equalTo(17);
    });
    stack(card, subTitleLabel, typeLabel, 21, 17, false, true);
    setupExpendView(subTitleLabel, 15);
}

void ATMessageTemplate5Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    ATBaseMessageCell::configMessageTypeItem(item);
    // The keys run from top to bottom of the card, so the centred amount is key_2 and the line
    // under it key_3.
    configValues(value("key_1"), *titleLabel);
    configValues(value("key_2"), *amountLabel);
    configValues(value("key_3"), *typeLabel);
    configValues(value("key_4"), *subTitleLabel);
    configExpendView(0, true);
}

// --- template 6 -------------------------------------------------------------------------------------------------

ATMessageTemplate6Cell::ATMessageTemplate6Cell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : ATBaseMessageCell(style, reuseIdentifier) {
    auto card = container();
    titleLabel = addLabel(UIFont::boldSystemFontOfSize(17), UIColor_textBlackColor(), 1);
    subTitleLabel = addLabel(UIFont::boldSystemFontOfSize(15), UIColor_textBlackColor(), 0);
    infoLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textDarkGrayColor(), 0);
    reasonLabel = addLabel(UIFont::systemFontOfSize(14), UIColor_textBlackColor(), 0);
    stack(card, titleLabel, nullptr, 15, 23);
    stack(card, subTitleLabel, titleLabel, 12, 18, true);
    // A provisional place, needed to create the row and its height handle. Configuration pins the
    // row anew below whatever is then lowest. The info and reason labels have no constraints until
    // that time either.
    setupExpendView(titleLabel, 17);
}

void ATMessageTemplate6Cell::configValues6(const nlohmann::json& value, UILabel& label) {
    label.setText(valueText(value));
    applyColour(value, label);
}

void ATMessageTemplate6Cell::configLineSpacingWithValues(const nlohmann::json& value, UILabel& label) {
    // Colour before text here too, because the attributed string takes it from the label. Size and
    // spacing are fixed at 14 and 8.
    applyColour(value, label);
    label.setAttributedText(spaced(valueText(value), UIFont::systemFontOfSize(14), label.textColor(), 8));
}

// Rebuilds the card for each notice. The anchor is always the lowest view in use: a section that
// is present hangs itself below it and becomes the new anchor, while an absent one is hidden and
// skipped, so it leaves no gap.
void ATMessageTemplate6Cell::configMessageTypeItem(const std::shared_ptr<ATNoticeMessageItem>& item) {
    ATBaseMessageCell::configMessageTypeItem(item);
    auto card = container();
    // Link rows are recognised by a tag above 0, so no other direct subview of the card may carry
    // one. They are collected first, because removing views while walking the subviews would
    // change the list being walked.
    std::vector<std::shared_ptr<UIView>> oldRows;
    for (const auto& view : card->subviews())
        if (view->tag() > 0)
            oldRows.push_back(view);
    for (const auto& view : oldRows)
        view->removeFromSuperview();

    configValues6(value("key_1"), *titleLabel);
    std::shared_ptr<UIView> anchor = titleLabel;
    // Tests for null and not for empty text: a key holding "" still takes up its section.
    const auto present = [](const nlohmann::json& v) { return !v.is_null(); };

    const auto subtitle = value("key_2");
    // The subtitle always sits right below the title, so its constraints from the constructor stay
    // valid and only its visibility changes.
    subTitleLabel->setHidden(!present(subtitle));
    if (present(subtitle)) {
        configValues6(subtitle, *subTitleLabel);
        anchor = subTitleLabel;
    }
    const auto info = value("key_3");
    infoLabel->setHidden(!present(info));
    if (present(info)) {
        configLineSpacingWithValues(info, *infoLabel);
        // The gap is 7 below a subtitle and 12 when the info follows the title directly.
        const double gap = subTitleLabel->isHidden() ? 12 : 7;
        // Remade and not added to, as the anchor can differ from one notice to the next; the
        // earlier top constraint would otherwise remain beside the new one.
        infoLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(anchor->mas_bottom()).offset(gap);
            make.left().equalTo(card).offset(kSide);
            make.right().lessThanOrEqualTo(card).offset(-kSide);
            make.height().greaterThanOrEqualTo(17);
        });
        anchor = infoLabel;
    }
    const auto reason = value("key_4");
    reasonLabel->setHidden(!present(reason));
    if (present(reason)) {
        configValues6(reason, *reasonLabel);
        reasonLabel->mas_remakeConstraints([&](ConstraintMaker& make) {
            // The anchor may be the title, subtitle or info label here, and the gap of 17 is the
            // same for each.
            make.top().equalTo(anchor->mas_bottom()).offset(17);
            make.left().equalTo(card).offset(kSide);
            make.right().lessThanOrEqualTo(card).offset(-kSide);
            make.height().greaterThanOrEqualTo(17);
        });
        anchor = reasonLabel;
    }
    long rows = 0;
    if (item && item->tplLinkList.is_array()) {
        for (const auto& link : item->tplLinkList) {
            auto row = factoryLinkViewWithValues(link, rows);
            // Only the first link keeps a distance from the text. Two links take up 17 + 44 + 44 =
            // 105 below the last section.
            const double gap = rows == 0 ? 17 : 0;
            row->mas_makeConstraints([&](ConstraintMaker& make) {
                make.top().equalTo(anchor->mas_bottom()).offset(gap);
                make.left().right().equalTo(card);
                make.height().equalTo(44);
            });
            anchor = row;
            ++rows;
        }
    }
    auto expend = expendView();
    // Removing the old link rows also removed the constraints tied to them, so the bottom row is
    // pinned afresh. It follows the last link directly, or the text with a gap of 17.
    expend->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(anchor->mas_bottom()).offset(rows > 0 ? 0 : 17);
        make.left().right().equalTo(card);
        make.bottom().equalTo(card);
        // Remaking discards the former height constraint, so the handle has to be replaced along
        // with it.
        expendHeight_ = make.height().equalTo(48).handle();
    });
    // Has to follow the remake: it sets the height to 48 or 0 through the new handle, which starts
    // at 48 whether or not there is a link.
    configExpendView(0, true);
}

std::shared_ptr<UIView> ATMessageTemplate6Cell::factoryLinkViewWithValues(const nlohmann::json& values, long index) {
    auto row = UIView::create();
    // Tags start at 1, because 0 is the default of every view and could not mark a row for
    // removal. tapLinkView takes the 1 off again.
    row->setTag(index + 1);
    // Added to the card before it is returned, so that the caller can constrain it against its
    // neighbours.
    container()->addSubview(row);
    auto label = fillLinkRow(row);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(row).offset(kSide);
        make.centerY().equalTo(row);
    });
    // An entry that is no dictionary still gets a row, with empty text. Row numbers thus keep
    // matching the positions in tplLinkList.
    const auto title = values.is_object() && values.contains("link_title") ? values["link_title"] : nlohmann::json();
    label->setText(valueText(title));
    applyColour(title, *label);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // The cell owns the row, the row its recognizer and that its block; the weak reference keeps
    // this from closing into a cycle.
    std::weak_ptr<ATMessageTemplate6Cell> weak = weakSelf(this);
    const long tag = index + 1;
    tap->addAction([weak, tag](UIGestureRecognizer& recognizer) {
        if (recognizer.state() != UIGestureRecognizerStateRecognized)
            return;
        if (auto self = weak.lock())
            self->tapLinkView(tag);
    });
    row->addGestureRecognizer(tap);
    return row;
}

void ATMessageTemplate6Cell::tapLinkView(long tag) {
    // Passes the item the cell holds at the time of the tap and an index counted from 0. Without a
    // block set, the tap does nothing.
    if (tapLinkListViewBlock)
        tapLinkListViewBlock(messageItem(), tag - 1);
}

// --- the cell table ---------------------------------------------------------------------------------------------

namespace {

// One row of the lookup table. A plain function pointer is enough, as the makers keep no state.
struct CellEntry {
    const char* tplId;
    std::string identifier;
    std::shared_ptr<ATBaseMessageCell> (*make)(const std::string&);
};

// Every instantiation has the same signature and returns the base type, which is what lets one
// table hold the makers of different cells.
template <class Cell>
std::shared_ptr<ATBaseMessageCell> makeOf(const std::string& identifier) {
    return std::make_shared<Cell>(UITableViewCellStyle::defaultStyle, identifier);
}

// Built on first use and never changed, so references to its strings stay valid for the rest of
// the run. A new template needs its entry here; note that id "8" belongs to cell 6.
const std::vector<CellEntry>& entries() {
    static const std::vector<CellEntry> table{
        {"1", "ATMessageTemplate1Cell", &makeOf<ATMessageTemplate1Cell>},
        {"2", "ATMessageTemplate2Cell", &makeOf<ATMessageTemplate2Cell>},
        {"3", "ATMessageTemplate3Cell", &makeOf<ATMessageTemplate3Cell>},
        {"4", "ATMessageTemplate4Cell", &makeOf<ATMessageTemplate4Cell>},
        {"5", "ATMessageTemplate5Cell", &makeOf<ATMessageTemplate5Cell>},
        {"8", "ATMessageTemplate6Cell", &makeOf<ATMessageTemplate6Cell>},
    };
    return table;
}

const std::string kBaseIdentifier = "ATBaseMessageCell";

} // namespace

// Takes the template id, whereas makeCell takes the identifier found here. An unknown id, such as
// "6", gives the base identifier and not an empty string.
const std::string& ATNoticeCellTable::reuseIdentifierForTemplateId(const std::string& tplId) {
    for (const auto& entry : entries())
        if (tplId == entry.tplId)
            return entry.identifier;
    return kBaseIdentifier;
}

// Never returns null. An unknown name gives a base cell, a time pill over an empty card, which
// carries the base identifier and not the name asked for.
std::shared_ptr<ATBaseMessageCell> ATNoticeCellTable::makeCell(const std::string& reuseIdentifier) {
    for (const auto& entry : entries())
        if (reuseIdentifier == entry.identifier)
            return entry.make(entry.identifier);
    return makeOf<ATBaseMessageCell>(kBaseIdentifier);
}

// The base identifier comes first, followed by the six of the table in its order. The lambda runs
// once, on the first call, and later calls share the same list.
const std::vector<std::string>& ATNoticeCellTable::reuseIdentifiers() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all{kBaseIdentifier};
        for (const auto& entry : entries())
            all.push_back(entry.identifier);
        return all;
    }();
    return ids;
}

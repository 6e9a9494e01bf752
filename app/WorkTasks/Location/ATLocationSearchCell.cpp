// A row of the location picker.
#include "WorkTasks/Location/ATLocationSearchCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Utf16.h"
#include "uikit/views/ConstraintMaker.h"

// Lays out one place as a name above an address of any length, with a mark at the right edge for
// the chosen row. The labels are created once, and the two configList forms fill them: one with
// plain text, the other with the search key coloured by highlighted. The row's height follows from
// the constraints, which run unbroken from the top of the content view to its bottom.
ATLocationSearchCell::ATLocationSearchCell() : UITableViewCell(UITableViewCellStyle::subtitle, kReuseIdentifier) {
    commonInit();
}

void ATLocationSearchCell::commonInit() {
    auto name = UILabel::create();
    name->setFont(UIFont::systemFontOfSize(16));
    name->setTextColor(UIColor_colorWithHex(0x141719));
    auto address = UILabel::create();
    address->setFont(UIFont::systemFontOfSize(13));
    address->setTextColor(UIColor_colorWithHex(0x999999));
    address->setNumberOfLines(0);
    auto mark = UIImageView::create(UIImage::imageNamed("icon_common_select_status"));
    mark->setHidden(true);
    for (const std::shared_ptr<UIView>& v : std::vector<std::shared_ptr<UIView>>{name, address, mark})
        contentView()->addSubview(v);
    // The content view owns the subviews and these links are weak. They must be set before
    // makeLabelConstraints, which reads the labels through them.
    nameLabel = name;
    subNameLabel = address;
    statusView = mark;
    // The mark takes 16 + 15 = 31 points at the right, so 60 leaves a gap of 29 between text and
    // mark.
    makeLabelConstraints(60);
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(contentView()).offset(-16);
        make.size().mas_equalTo(CGSizeMake(15, 11));
        make.centerY().equalTo(contentView());
    });
}

void ATLocationSearchCell::makeLabelConstraints(double right) {
    auto name = nameLabel.lock();
    auto address = subNameLabel.lock();
    // Remaking replaces the earlier constraints, so the method can be called again with another
    // margin.
    name->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(contentView()).offset(10);
        make.left().equalTo(contentView()).offset(16);
        make.right().equalTo(contentView()).offset(-right);
    });
    address->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(name->mas_bottom()).offset(2);
        make.left().equalTo(contentView()).offset(16);
        make.right().equalTo(contentView()).offset(-right);
        // Keeps a line's space when the address is empty.
        make.height().mas_greaterThanOrEqualTo(14);
        make.bottom().equalTo(contentView()).offset(-10);
    });
}

void ATLocationSearchCell::configList(const BMKPoiInfo& place, bool isSelected) {
    nameLabel.lock()->setText(place.name);
    subNameLabel.lock()->setText(place.address);
    statusView.lock()->setHidden(!isSelected);
}

NSAttributedString ATLocationSearchCell::highlighted(const std::string& text, const std::string& key,
                                                     const UIFont& font, const UIColor& colour) {
    NSAttributes plain;
    plain.font = font;
    plain.foregroundColor = colour;
    NSAttributedString out(text, plain);
    // An empty key would match at position 0, so it is treated as not found and the text stays
    // plain.
    const auto at = key.empty() ? std::string::npos : text.find(key);
    // A valid UTF-8 key can only match at character boundaries, so the coloured range never splits a character.
    if (at == std::string::npos || !Utf16::isValidUtf8(key))
        return out;
    NSAttributes mark;
    mark.foregroundColor = UIColor_colorWithHex(0xFFAA24);
    // The search counts bytes while attributes count UTF-16 units. For "北京站" and the key "京" the
    // match is at byte 3, which becomes start 1 and length 1.
    const std::size_t start = Utf16::fromUtf8(std::string_view(text).substr(0, at)).size();
    out.addAttributes(mark, NSRange{start, Utf16::fromUtf8(key).size()});
    return out;
}

void ATLocationSearchCell::configList(const BMKPoiInfo& place, const std::string& searchKey, bool isSelected) {
    statusView.lock()->setHidden(!isSelected);
    makeLabelConstraints(16);
    auto name = nameLabel.lock();
    auto address = subNameLabel.lock();
    // Font and colour are taken from the label itself, so just the matched part differs from a
    // plain row.
    name->setAttributedText(highlighted(place.name, searchKey, name->font(), name->textColor()));
    address->setAttributedText(highlighted(place.address, searchKey, address->font(), address->textColor()));
}

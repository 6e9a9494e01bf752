// The report form's labelled row.
#include "MainMudule/HomePageModule/Report/ATOwnerCreateItemView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Builds one labelled form row whose look and input rules come from a table indexed by the row
// type. The constructor makes the same five subviews for each type and hides those the type does
// not use; initWithType then connects the field and the button. Edits and the return key travel
// from the field to the row, its delegate, and on to whichever blocks the form has set.
struct RowSpec {
    const char* title;
    const char* placeholder;
    bool editable;
    std::size_t maxLength;
    long inputType;
    // Whether the row shows the picker arrow, the bottom hairline and the contacts button.
    bool arrow, line, book;
};

// The order must follow the Type enum, since specOf uses the type as the index: type 4 picks the
// fifth entry, a field that takes no touches, with an arrow and no hairline. A new type needs its
// entry at the same position.
const RowSpec kRows[] = {
    {"姓名", "输入业主姓名", true, 30, 0, false, true, true},
    {"电话", "输入业主电话", true, 11, 1, false, true, false},
    {"小区", "业主小区", false, 30, 0, true, true, false},
    {"楼栋", "例：5号楼203室", true, 30, 0, false, false, false},
    {"品牌", "点击选择", false, 30, 0, true, false, false},
};

// A type outside the table, such as -1 or 7, gets the first entry, the name row. The row's type()
// still returns the number it was given.
const RowSpec& specOf(long type) {
    return kRows[type >= 0 && type < long(std::size(kRows)) ? type : 0];
}

} // namespace

ATOwnerCreateItemView::ATOwnerCreateItemView(long type) : type_(type) {
    const RowSpec& spec = specOf(type);
    setBackgroundColor(UIColor::clearColor());
    titleLabel_ = UILabel::create();
    titleLabel_->setAttributedText(AttributedStringBuilder()
                                       .append("*")
                                       .color(UIColor_colorWithHexString("#EC5132", 1))
                                       .append(spec.title)
                                       .color(UIColor_textBlackColor())
                                       .all()
                                       .font(UIFont::systemFontOfSize(16))
                                       .build());
    inputTextField_ = ATTextField::create();
    inputTextField_->setFont(UIFont::systemFontOfSize(16));
    inputTextField_->setPlaceholder(spec.placeholder);
    inputTextField_->setMaxLength(spec.maxLength);
    inputTextField_->setTextFieldType(spec.inputType);
    inputTextField_->returnKeyType = UIReturnKeyType::next;
    // With touches off, the text of a picker row is put in by code, through configText.
    inputTextField_->setUserInteractionEnabled(spec.editable);
    indicatorView_ = UIImageView::create(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    // Unused parts are hidden rather than left out, so layoutSubviews can frame all of them
    // without checking the type.
    indicatorView_->setHidden(!spec.arrow);
    rightBtn_ = UIButton::buttonWithType(UIButtonType::system);
    rightBtn_->setTitle("通讯录", UIControlStateNormal);
    rightBtn_->setTitleColor(UIColor_colorWithHexString("#5B6A91", 1), UIControlStateNormal);
    rightBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    rightBtn_->setHidden(!spec.book);
    lineView_ = UIView::create();
    lineView_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    lineView_->setHidden(!spec.line);
    for (const std::shared_ptr<UIView>& v : std::initializer_list<std::shared_ptr<UIView>>{
             titleLabel_, inputTextField_, indicatorView_, rightBtn_, lineView_})
        addSubview(v);
}

// Does the wiring that needs a shared pointer to the row, which the constructor cannot supply; a
// row made by the constructor alone reports neither edits nor taps on its button. The action holds
// the row weakly because the row owns the button. It reads clickBookBtnBlock at the tap, so the
// form may set that block later.
std::shared_ptr<ATOwnerCreateItemView> ATOwnerCreateItemView::initWithType(long type) {
    auto row = std::make_shared<ATOwnerCreateItemView>(type);
    row->inputTextField_->setAtDelegate(row);
    std::weak_ptr<ATOwnerCreateItemView> weak = row;
    row->rightBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock(); self && self->clickBookBtnBlock)
                self->clickBookBtnBlock();
        },
        UIControlEventTouchUpInside);
    return row;
}

void ATOwnerCreateItemView::configText(const std::optional<std::string>& text) {
    // No value clears the field, just as an empty text does.
    inputTextField_->setText(text.value_or(""));
}

void ATOwnerCreateItemView::at_textFieldTextChange(ATTextField& field) {
    if (textFieldDidChangedBlock)
        textFieldDidChangedBlock(field.text());
}

// Hands over the row itself, so one block can serve several rows and tell which one was left.
// False keeps the field from its default handling of the key.
std::optional<bool> ATOwnerCreateItemView::textFieldShouldReturn(UITextField&) {
    if (textFieldReturnBlock)
        textFieldReturnBlock(*this);
    return false;
}

void ATOwnerCreateItemView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    titleLabel_->setFrame(CGRectMake(13, (size.height - 22) / 2, 60, 22));
    // Leaves 65 points free on the right for the arrow or the button. In a row 351 wide the field
    // ends at 286 and the button starts at 287. The lower bound of 0 covers a layout pass before
    // the row has its size.
    inputTextField_->setFrame(CGRectMake(82, 0, std::max(0.0, size.width - 82 - 65), size.height));
    indicatorView_->setFrame(CGRectMake(size.width - 15 - 6, (size.height - 10) / 2, 6, 10));
    rightBtn_->setFrame(CGRectMake(size.width - 10 - 54, 0, 54, size.height));
    // One device pixel in points, for example a third of a point at scale 3.
    const double pixel = 1 / UIScreen::mainScreen().scale();
    lineView_->setFrame(CGRectMake(82, size.height - pixel, std::max(0.0, size.width - 82 - 15), pixel));
}

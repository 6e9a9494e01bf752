// The search history row.
#include "MainMudule/HomePageModule/ATBrandsSearchTagCell.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

// Shows the search history as a title, a clear button and either wrapping tags or an empty label.
// configDataList drives it: it stores the words, swaps the tag view and the label, and resizes the
// height constraint made here. The tag view reads its count, looks and sizes back from the cell,
// which answers from words_. Taps leave through the two blocks, which the owner may set at any
// time because they are looked up at the tap.
ATBrandsSearchTagCell::ATBrandsSearchTagCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::none);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText("搜索历史");
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextColor(UIColor_textBlackColor());
    contentView()->addSubview(titleLabel_);
    clearButton_ = UIButton::buttonWithType(UIButtonType::custom);
    clearButton_->setImage(UIImage::imageNamed("icon_commom_record_delete"), UIControlStateNormal);
    // A strong capture of the cell here would make the cell and its button keep each other alive.
    clearButton_->addAction(
        [this](UIControl&) {
            if (didClickClearBlock)
                didClickClearBlock();
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(clearButton_);
    // 80 is only the height until the first configDataList; the constraint is kept so that its
    // constant can follow the contents.
    height_ = contentView()->mas_makeConstraints([](ConstraintMaker& make) { make.height().equalTo(80.0); }).front();
}

// An index outside the words gets an empty title instead of a read past the vector. Normal and
// selected colours are equal, so a tap does not change a tag's look, and radius 18 is half the 36
// item height, which rounds the ends fully.
nlohmann::json ATBrandsSearchTagCell::buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) {
    return {{"title", index >= 0 && index < long(words_.size()) ? words_[std::size_t(index)] : std::string()},
            {"fontSize", 15},
            {"itemColor", "#F6F6F6"},
            {"itemSelectColor", "#F6F6F6"},
            {"titleColor", "#141719"},
            {"titleSelectColor", "#141719"},
            {"itemBorderColor", "#F6F6F6"},
            {"selectItemBorderColor", "#F6F6F6"},
            {"itemRadius", 18},
            {"itemBorderWidth", 0}};
}

void ATBrandsSearchTagCell::configDataList(const std::vector<std::string>& words) {
    // Stored before the tag view is set up, since its data source methods read words_.
    words_ = words;
    clearButton_->setHidden(words_.empty());
    const double width = UIScreen::mainScreen().bounds().size.width;
    if (!words_.empty()) {
        if (emptyLabel_) {
            emptyLabel_->removeFromSuperview();
            emptyLabel_.reset();
        }
        if (!tagView_) {
            tagView_ = TextFlowLayoutView::create(CGRectMake(0, 15 + 20 + 7, width, 36));
            tagView_->setBackgroundColor(UIColor::whiteColor());
            tagView_->setEdgeWidth(15);
            tagView_->dataSource = std::shared_ptr<TextFlowLayoutViewDataSource>(strongSelf(this));
            tagView_->delegate = std::shared_ptr<TextFlowLayoutViewDelegate>(strongSelf(this));
            contentView()->addSubview(tagView_);
        }
        // Runs for a reused tag view as well as a new one, so changed words are laid out again.
        tagView_->setupUIWithFrame(CGRectMake(0, 15 + 20 + 7, width, 36));
        // Read after the setup, so that it is the height for the new words: 84 gives 42 + 84 + 1 =
        // 127.
        height_->setConstant(15 + 20 + 7 + tagView_->getViewHeight() + 1);
    } else {
        if (tagView_) {
            tagView_->removeFromSuperview();
            tagView_.reset();
        }
        if (!emptyLabel_) {
            emptyLabel_ = std::make_shared<UILabel>();
            emptyLabel_->setText("暂无搜索记录");
            emptyLabel_->setFont(UIFont::systemFontOfSize(14));
            emptyLabel_->setTextColor(UIColor_textLightGrayColor());
            emptyLabel_->setTextAlignment(NSTextAlignment::center);
            contentView()->addSubview(emptyLabel_);
        }
        // 70 in all: the title ends at 35, the label takes 45 to 65 and 5 stay below. The label's
        // offsets in place() must agree with this sum.
        height_->setConstant(15 + 20 + 10 + 20 + 5);
    }
    setNeedsLayout();
}

void ATBrandsSearchTagCell::clickTagViewWithIndex(long index, const std::string&) {
    // The range is checked before the cast, as -1 would become a huge std::size_t.
    if (index >= 0 && index < long(words_.size()) && didClickSearchRecordBlock)
        didClickSearchRecordBlock(std::size_t(index));
}

void ATBrandsSearchTagCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    place();
}

// Places everything but the tag view, whose frame comes from configDataList.
void ATBrandsSearchTagCell::place() {
    const double width = contentView()->bounds().size.width;
    titleLabel_->setFrame(CGRectMake(20, 15, std::max(0.0, width - 40), 20));
    // The 41 square is centred on the title's middle, y = 25, so its top is 4.5; its right edge
    // meets the content view's.
    clearButton_->setFrame(CGRectMake(width - 41, 15 + 10 - 20.5, 41, 41));
    if (emptyLabel_)
        emptyLabel_->setFrame(CGRectMake((width - 200) / 2, 15 + 20 + 10, 200, 20));
}

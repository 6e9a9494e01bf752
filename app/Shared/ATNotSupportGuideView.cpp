// Content and layout of the file preview guide.
#include "Shared/ATNotSupportGuideView.h"
#include "foundation/WeakSelf.h"

#include "foundation/Utf16.h"
#include "uikit/views/ConstraintMaker.h"

#include <string>

namespace {

// Builds the guide as one vertical chain of constraints, from the notice through the button row
// and the steps to the picture at the bottom edge. A tap goes from the button's action through a
// weak pointer to appBtnClicked, which passes the tag to the handler. The texts are coloured by
// finding phrases in them, so a reworded text must still contain its phrases.
const UIColor kBlue = UIColor::colorWithRed(24 / 255.0, 180 / 255.0, 237 / 255.0, 1);

// The UTF-16 range of `part` inside `text` (empty when absent).
NSRange rangeOf(const std::string& text, const std::string& part) {
    std::size_t at = text.find(part);
    if (at == std::string::npos)
        return {0, 0};
    // Converts byte positions to UTF-16 units. "点击下载" starts at byte 51 of the notice, after 17
    // characters of three bytes each, and gives {17, 4}.
    return {Utf16::length(text.substr(0, at)), Utf16::length(part)};
}

} // namespace

// Leaves the view empty; create() adds the content.
ATNotSupportGuideView::ATNotSupportGuideView(CGRect frame) : UIView(frame) {}

std::shared_ptr<ATNotSupportGuideView> ATNotSupportGuideView::create(CGRect frame) {
    auto view = std::make_shared<ATNotSupportGuideView>(frame);
    // Runs after construction because setupViews needs a shared pointer to the view.
    view->setupViews();
    return view;
}

void ATNotSupportGuideView::setupViews() {
    auto self = strongSelf(this);
    // The view owns the buttons and they own their actions, so a strong capture would keep the
    // view alive for good.
    std::weak_ptr<ATNotSupportGuideView> weak = std::static_pointer_cast<ATNotSupportGuideView>(self);

    NSAttributes base;
    base.font = UIFont::systemFontOfSize(14);
    base.foregroundColor = UIColor::grayColor();
    const std::string notice = "当前文件暂不支持在线预览，您可通过点击下载以下推荐的软件后再尝试打开该文件";
    NSAttributedString noticeText(notice, base);
    NSAttributes blue;
    blue.foregroundColor = kBlue;
    noticeText.addAttributes(blue, rangeOf(notice, "点击下载"));
    notice_ = UILabel::create();
    notice_->setNumberOfLines(0);
    notice_->setAttributedText(noticeText);
    addSubview(notice_);
    notice_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(self).offset(15);
        make.left().equalTo(self).offset(15);
        make.right().equalTo(self).offset(-15);
    });

    // Makes one suggestion button and adds it to the view. The tag is all that tells the two apart
    // in the shared action.
    auto suggestion = [&](long tag, const char* image) {
        auto button = UIButton::buttonWithType(UIButtonType::system);
        button->setTag(tag);
        button->setBackgroundImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->addAction(
            [weak](UIControl& sender) {
                if (auto s = weak.lock())
                    s->appBtnClicked(static_cast<UIButton&>(sender));
            },
            UIControlEventTouchUpInside);
        addSubview(button);
        return button;
    };
    left_ = suggestion(0, "btn_fileReview_king");
    right_ = suggestion(1, "btn_fileReview_izip");
    // The row is as tall as the suggestion picture, as a button's natural size is its background's.
    auto background = left_->backgroundImageForState(UIControlStateNormal);
    // A missing picture gives a row of height 0, and the views below still have something to hang
    // from.
    double rowHeight = background ? background->size().height : 0;
    left_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(notice_->mas_bottom()).offset(15);
        make.left().equalTo(self).offset(15);
        make.height().mas_equalTo(rowHeight);
    });
    right_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(left_);
        make.left().equalTo(left_->mas_right()).offset(15);
        make.right().equalTo(self).offset(-15);
        // Equal widths split the row evenly: in a view 375 wide each button gets (375 - 45) / 2 =
        // 165.
        make.width().equalTo(left_);
        make.height().equalTo(left_);
    });

    // Copying base keeps its font, and only the colour changes.
    NSAttributes black = base;
    black.foregroundColor = UIColor::blackColor();
    const std::string steps =
        "操作步骤：\n成功下载软件后，点击当前页面左下角\"用其他应用打开\",选择下载好的软件即可预览。如下图：";
    NSAttributedString stepsText(steps, black);
    NSAttributes grey;
    grey.foregroundColor = UIColor::grayColor();
    // The later attributes hold a colour alone, so these phrases keep the font set for the whole
    // text.
    stepsText.addAttributes(grey, rangeOf(steps, "操作步骤："));
    stepsText.addAttributes(blue, rangeOf(steps, "用其他应用打开"));
    steps_ = UILabel::create();
    steps_->setNumberOfLines(0);
    steps_->setAttributedText(stepsText);
    addSubview(steps_);
    steps_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(left_->mas_bottom()).offset(15);
        make.left().equalTo(self).offset(15);
        make.right().equalTo(self).offset(-15);
    });

    auto picture = UIImage::imageNamed("pic_fileReview_guide");
    guide_ = UIImageView::create(picture);
    addSubview(guide_);
    double pictureHeight = picture ? picture->size().height : 0;
    guide_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(steps_->mas_bottom()).offset(10);
        make.left().equalTo(self).offset(15);
        make.right().equalTo(self).offset(-15);
        make.height().mas_equalTo(pictureHeight);
        // This bottom pin closes the chain, letting the content determine the view's height.
        make.bottom().equalTo(self).offset(-15);
    });
}

void ATNotSupportGuideView::appBtnClicked(UIButton& button) {
    // The handler is optional, and calling an empty std::function would throw.
    if (handle_)
        handle_(button.tag());
}

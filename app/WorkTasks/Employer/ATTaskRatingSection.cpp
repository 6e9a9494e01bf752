// The rating part of the two task details: the form or the given rating, and the submit button.
#include "WorkTasks/Employer/ATTaskRatingSection.h"

#include "Shared/ATGradientButton.h"
#include "Shared/UIColor+ATAdditions.h"
#include "WorkTasks/Employer/ATEvaluateFormView.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "foundation/WeakSelf.h"
#include "packages/attributed/AttributedStringBuilder.h"

namespace {

// "用工已结束，感谢您的辛苦，和<name>合作感受怎么样?" with the name in bold and the question in orange.
NSAttributedString ratingPrompt(const std::string& name) {
    // Each font and color styles the piece appended just before it. An empty name, as build passes
    // when the other side is missing, leaves the rest of the sentence intact.
    const UIFont plain = UIFont::systemFontOfSize(16);
    const UIColor black = UIColor_textBlackColor();
    return AttributedStringBuilder()
        .append("用工已结束，感谢您的辛苦，和")
        .font(plain)
        .color(black)
        .append(name)
        .font(UIFont::boldSystemFontOfSize(16))
        .color(black)
        .append("合作")
        .font(plain)
        .color(black)
        .append("感受怎么样?")
        .font(plain)
        .color(ATWorkTaskHelper::hex("#FF7800"))
        .build();
}

std::shared_ptr<ATGradientButton> makeCommitButton(std::function<void()> commit) {
    auto button = ATGradientButton::create();
    button->setTitle(std::string("提交评价"), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    // Half of the 44-point height that layoutCommit gives the button, for fully round ends.
    button->setMCornerRadius(22);
    // Starts disabled, so an untouched form can't be sent; updateCommit enables it once the form
    // allows it.
    button->setEnabled(false);
    button->addAction(
        [commit = std::move(commit)](UIControl&) {
            if (commit)
                commit();
        },
        UIControlEventTouchUpInside);
    return button;
}

} // namespace

void ATTaskRatingSection::build(UIView& root, UIView& content, ATOrderDetailItem& task,
                                ATWorkTaskHelper::RatingSide side, bool rated, std::function<void()> commit) {
    // The rated branch sets no button. Without this reset, commit_ could still reach the button of
    // an earlier build while that one lives, and layoutCommit would reserve room for it.
    clear();
    side_ = side;
    const bool byEmployer = side == ATWorkTaskHelper::RatingSide::employer;
    // The local shared_ptr keeps the form alive until addSubview, as form_ is weak.
    auto form = ATEvaluateFormView::create();
    form_ = form;
    if (rated) {
        form->configRated(AttributedStringBuilder()
                              .append("用工已结束，感谢您的评价")
                              .font(UIFont::systemFontOfSize(16))
                              .color(UIColor_textBlackColor())
                              .build(),
                          byEmployer ? task.bossEvaluateInfo : task.workerEvaluateInfo);
        content.addSubview(form);
        return;
    }
    // The person is the opposite side, while the rating shown above is the side's own: the
    // employer sees workerInfo here but bossEvaluateInfo there.
    const auto& other = byEmployer ? task.workerInfo : task.bossInfo;
    form->configRating(ratingPrompt(other ? other->nickName : std::string()), task.notSatisfiedItem(),
                       task.generalItem(), task.satisfiedItem());
    content.addSubview(form);
    auto button = makeCommitButton(std::move(commit));
    // Goes to `root`, not `content`, so the button keeps its place at the foot while the content
    // scrolls.
    root.addSubview(button);
    commit_ = button;
    std::weak_ptr<UIView> page = strongSelf(&root);
    // Captures a copy of the section, so it must come after form_, commit_ and side_ are set: an
    // earlier copy would hold no button to enable. The copy has weak pointers only, so the form,
    // which owns this callback, doesn't own itself through it.
    form->didChange = [section = *this, page] {
        if (auto view = page.lock())
            section.updateCommit(*view);
    };
}

void ATTaskRatingSection::clear() {
    form_.reset();
    commit_.reset();
}

void ATTaskRatingSection::updateCommit(UIView& page) const {
    auto form = form_.lock();
    // A form that is gone counts as not ready and disables the button.
    if (auto button = commit_.lock())
        button->setEnabled(form && form->canCommit());
    page.setNeedsLayout();
}

void ATTaskRatingSection::tapEvaluateView(long tag) const {
    if (auto form = form_.lock())
        form->tapEvaluateView(tag);
}

void ATTaskRatingSection::submit(UIViewController& page, const std::shared_ptr<ATOrderDetailItem>& task,
                                 std::function<void()> rated) const {
    if (auto form = form_.lock())
        ATWorkTaskHelper::submitRating(page, *form, task, side_, std::move(rated));
}

double ATTaskRatingSection::layoutCommit(CGSize size, bool hasInset, double scrollBottom) const {
    auto button = commit_.lock();
    if (!button)
        return scrollBottom;
    // In a page 800 high with an inset, the button's top is 800 - 46 - 44 = 710 and the scrolling
    // part ends at 698; without one these are 744 and 732.
    const double bottom = hasInset ? 46 : 12;
    button->setFrame(CGRectMake(16, size.height - bottom - 44, size.width - 32, 44));
    return size.height - bottom - 44 - 12;
}

double ATTaskRatingSection::layoutForm(double y, double width, bool hasInset) const {
    auto form = form_.lock();
    if (!form)
        return y;
    // The form is measured first, as its height sets both its frame and the end of the content.
    // With y 300 and a height of 200 the result is 554 with an inset, 520 without.
    const double h = form->layoutForWidth(width);
    form->setFrame(CGRectMake(0, y, width, h));
    return y + h + (hasInset ? 54 : 20);
}

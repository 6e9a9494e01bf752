// Alert and action-sheet layout and actions.
#include "packages/alert/AlertSheetController.h"

#include "uikit/controllers/UIAlertActionPress.h"
#include "uikit/controls/UILabel.h"

#include <algorithm>

namespace {
// The pitch of a row, in points: a stacked button is drawn 48.5 high, and the remaining half point
// is the line above it.
constexpr double kButtonHeight = 49;
}

// Both factories end here. A null header is allowed: the layout then starts the buttons at the top
// and takes 270 as an alert's widest box.
std::shared_ptr<AlertSheetController>
AlertSheetController::alertControllerWithCustomHeaderView(std::shared_ptr<UIView> header, AlertSheetStyle style,
                                                          AlertSheetAnimation animation) {
    auto c = std::make_shared<AlertSheetController>();
    c->header_ = std::move(header);
    c->style_ = style;
    c->animation_ = animation;
    c->modalPresentationStyle = UIModalPresentationStyle::custom;
    return c;
}

std::shared_ptr<AlertSheetController> AlertSheetController::alertControllerWithTitle(const std::string& title,
                                                                                     const std::string& message,
                                                                                     AlertSheetStyle style,
                                                                                     AlertSheetAnimation animation) {
    // Without a title and a message there is no header: the actions start at the top.
    if (title.empty() && message.empty())
        return alertControllerWithCustomHeaderView(nullptr, style, animation);
    auto header = UIView::create();
    // y is the top of the next label. A 20-point title and a 17-point message give 20, 48 and 73,
    // so the header is 85 high. The 8 after the last label and the final 12 make a bottom margin
    // of 20, equal to the top one, whichever texts are present.
    double y = 20;
    for (const auto* text : {&title, &message}) {
        if (text->empty())
            continue;
        auto l = UILabel::create();
        l->setNumberOfLines(0);
        l->setTextAlignment(NSTextAlignment::center);
        // The pointers are compared, not the strings, so a message with the same words as the
        // title still gets the regular font.
        l->setFont(text == &title ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(14));
        l->setText(*text);
        // The huge height leaves the label free to wrap at 240 points; that width plus 15 on both
        // sides makes the header's 270.
        CGSize s = l->sizeThatFits({240, 1e6});
        l->setFrame(CGRectMake(15, y, 240, s.height));
        header->addSubview(l);
        y += s.height + 8;
    }
    header->setFrame(CGRectMake(0, 0, 270, y + 12));
    return alertControllerWithCustomHeaderView(header, style, animation);
}

// A null action is ignored. Buttons are built once, in viewDidLoad, so an action needs to be added
// before the view loads to get one.
void AlertSheetController::addAction(const std::shared_ptr<AlertSheetAction>& action) {
    if (action)
        actions_.push_back(action);
}

void AlertSheetController::tapBackground() {
    if (tapBackgroundToDismiss)
        dismissViewControllerAnimated(true);
}

bool AlertSheetController::pressActionAtIndex(std::size_t index) {
    return pressAlertAction(*this, actions_, index);
}

bool AlertSheetController::pressActionWithTitle(const std::string& title) {
    return pressAlertActionWithTitle(*this, actions_, title);
}

void AlertSheetController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    background_ = UIButton::buttonWithType(UIButtonType::custom);
    background_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    // The controller keeps the buttons and the buttons keep these closures, so a strong pointer
    // here would form a cycle that is never freed.
    std::weak_ptr<UIViewController> weak = sharedController();
    background_->addAction(
        [weak](UIControl&) {
            if (auto c = std::static_pointer_cast<AlertSheetController>(weak.lock()))
                c->tapBackground();
        },
        UIControlEventTouchUpInside);
    // Added before the content box, so it lies beneath it and receives just the taps that miss the
    // box.
    root->addSubview(background_);
    content_ = UIView::create();
    content_->setBackgroundColor(UIColor::whiteColor());
    content_->layer().setCornerRadius(style_ == AlertSheetStyle::alert ? 10 : 0);
    // Needed for the rounded corners to show: the square header and buttons would otherwise paint
    // over them.
    content_->setClipsToBounds(true);
    root->addSubview(content_);
    if (header_)
        content_->addSubview(header_);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto& a = actions_[i];
        auto b = UIButton::buttonWithType(UIButtonType::custom);
        b->setTitle(a->title, UIControlStateNormal);
        UIColor color = a->titleColor.value_or(a->style == AlertSheetActionStyle::destructive ? UIColor::redColor()
                                                                                              : UIColor::blackColor());
        b->setTitleColor(color, UIControlStateNormal);
        b->titleLabel()->setFont(a->titleFont.value_or(UIFont::systemFontOfSize(17)));
        b->setBackgroundColor(UIColor::whiteColor());
        // The index is captured by value and stays right because actions_ is only ever appended
        // to, which keeps button i and action i in step.
        b->addAction(
            [weak, i](UIControl&) {
                if (auto c = std::static_pointer_cast<AlertSheetController>(weak.lock()))
                    c->pressActionAtIndex(i);
            },
            UIControlEventTouchUpInside);
        content_->addSubview(b);
        buttons_.push_back(b);
    }
}

void AlertSheetController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    auto root = view();
    CGRect b = root->bounds();
    background_->setFrame(b);
    // Pending layout inside the header has to finish first, because its frame is measured below.
    if (header_)
        header_->layoutIfNeeded();
    // On a 375-point screen with the default margin this is 345: a sheet takes all of it, an alert
    // with a title header takes 270. The clamp keeps a very narrow view from giving a negative
    // width.
    double maxWidth = std::max(0.0, b.size.width - 2 * minDistanceToEdges);
    double width = style_ == AlertSheetStyle::actionSheet
                       ? maxWidth
                       : std::min(maxWidth, header_ ? header_->frame().size.width : 270.0);
    double y = 0;
    if (header_) {
        CGSize hs = header_->frame().size;
        if (style_ == AlertSheetStyle::actionSheet && hs.width < width) {
            // A sheet's header is a white row across the sheet, its content centred in it.
            const double dx = (width - hs.width) / 2;
            for (const auto& sub : header_->subviews())
                sub->setFrame(CGRectOffset(sub->frame(), dx, 0));
            // The header takes this full width below, so the next pass at the same width finds
            // nothing to centre and does not shift the subviews again.
            hs.width = width;
        }
        header_->setFrame(CGRectMake((width - std::min(width, hs.width)) / 2, 0, std::min(width, hs.width), hs.height));
        y = hs.height;
    }
    // Two actions of an alert sit side by side, as the package draws them; otherwise they stack.
    bool sideBySide = style_ == AlertSheetStyle::alert && buttons_.size() == 2;
    // With a width of 270, a pair lies at x 0 and 135, both 134.75 wide, leaving a quarter point
    // between them. Stacked buttons start at y + 0.5, y + 49.5 and so on.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (sideBySide)
            buttons_[i]->setFrame(CGRectMake(double(i) * width / 2, y + 0.5, width / 2 - 0.25, kButtonHeight));
        else
            buttons_[i]->setFrame(CGRectMake(0, y + 0.5 + double(i) * kButtonHeight, width, kButtonHeight - 0.5));
    }
    double h = y + (buttons_.empty() ? 0 : (sideBySide ? kButtonHeight : double(buttons_.size()) * kButtonHeight));
    // An alert is centred by its height; a sheet rests on the bottom safe area.
    double top =
        style_ == AlertSheetStyle::alert ? (b.size.height - h) / 2 : b.size.height - h - root->safeAreaInsets().bottom;
    content_->setFrame(CGRectMake((b.size.width - width) / 2, top, width, h));
    // The light grey is what shows through the gaps between the buttons as separator lines.
    // Without buttons there is nothing to separate, so the box stays white.
    content_->setBackgroundColor(buttons_.empty() ? UIColor::whiteColor() : UIColor::colorWithWhite(0.9, 1));
    // Keeps that grey from showing through a transparent header; it also replaces a background
    // colour the custom header came with.
    if (header_)
        header_->setBackgroundColor(UIColor::whiteColor());
}

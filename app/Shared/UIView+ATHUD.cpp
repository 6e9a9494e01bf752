// The app's configuration of the progress HUD per operation.
#include "Shared/UIView+ATHUD.h"

#include "Shared/UIColor+ATAdditions.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"

namespace {
// The first length, in UTF-16 units, that at_showError shows as a toast: 7 still gets the picture,
// 8 does not.
constexpr std::size_t kShortErrorLength = 8;
// Seconds; replaces the caller's duration for long error texts.
constexpr double kLongErrorDuration = 3;
// Has to match the images named icon_loading_progress_1 to icon_loading_progress_17.
constexpr int kLoaderFrames = 17;

// With a duration of 0 or less nothing is scheduled: the HUD stays until something else hides it,
// and its completion waits as long.
void hideLater(ProgressHUD& hud, double duration) {
    if (duration > 0)
        hud.hideAnimated(true, duration);
}

std::shared_ptr<UIView> loaderView(const std::string& text) {
    // A plain container: the frames 42 x 42, 18 below the top; the label 8 below them and 10 above the bottom.
    auto container = UIView::create();
    std::vector<UIImagePtr> frames;
    // The frames are drawn as stored, never tinted with the HUD's content colour.
    for (int i = 1; i <= kLoaderFrames; ++i) {
        auto frame = UIImage::imageNamed("icon_loading_progress_" + std::to_string(i));
        // A frame that is not found still takes its place as a null entry, so the count and the
        // timing below do not change.
        frames.push_back(frame ? frame->imageWithRenderingMode(UIImageRenderingMode::alwaysOriginal) : frame);
    }
    auto image = std::make_shared<UIImageView>(frames.front());
    image->setAnimationImages(frames);
    // Twenty frames a second: 17 / 20 = 0.85 s for one round.
    image->setAnimationDuration(double(frames.size()) / 20);
    // 0 repeats without end.
    image->setAnimationRepeatCount(0);
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(UIColor::whiteColor());
    label->setNumberOfLines(1);
    label->setText(text);
    // Measured only after font and text are set, as the size depends on both.
    CGSize ls = label->intrinsicContentSize();
    // The wider of loader and label sets the width, and the other is centred. A label 100 wide
    // puts the image at x = 29; one 20 wide gives width 42 and the label x = 11.
    double width = std::max(42.0, ls.width);
    image->setFrame(CGRectMake((width - 42) / 2, 18, 42, 42));
    label->setFrame(CGRectMake((width - ls.width) / 2, 18 + 42 + 8, ls.width, ls.height));
    // A label 16 high gives 18 + 42 + 8 + 16 + 10 = 94.
    container->setFrame(CGRectMake(0, 0, width, 18 + 42 + 8 + ls.height + 10));
    container->addSubview(image);
    container->addSubview(label);
    image->startAnimating();
    return container;
}

// Shared by at_showSuccess and at_showError. With passThrough the HUD ignores touches, so they
// reach the views beneath it.
void showPicture(const std::shared_ptr<UIView>& view, const std::string& imageName,
                 const std::optional<std::string>& text, double duration, std::function<void()> completion,
                 bool passThrough) {
    auto hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUDMode::customView);
    hud->square = false;
    hud->margin = 8;
    hud->minSize = {110, 110};
    if (passThrough)
        hud->setUserInteractionEnabled(false);
    hud->detailsLabel()->setText(text.value_or(""));
    hud->setCustomView(std::make_shared<UIImageView>(UIImage::imageNamed(imageName)));
    // Set before the hide is scheduled. On a reused HUD it replaces the block of the earlier
    // message, which then no longer runs.
    hud->completionBlock = std::move(completion);
    hideLater(*hud, duration);
}
} // namespace

// Reuse clears the texts and the custom view only. Mode, square, margin, minSize, touch handling
// and completionBlock carry over, so a show operation that depends on one of them has to set it
// itself.
std::shared_ptr<ProgressHUD> buildHUDIfNeed(const std::shared_ptr<UIView>& view) {
    if (auto hud = ProgressHUD::HUDForView(*view)) {
        hud->label()->setText("");
        hud->detailsLabel()->setText("");
        hud->detailsLabel()->setAttributedText(std::nullopt);
        hud->setCustomView(nullptr);
        // Delayed calls aimed at the view go; a hide scheduled on the HUD itself stays.
        RunLoop::main().cancelPerforms(static_cast<const void*>(view.get()));
        return hud;
    }
    // The look is given once, when the HUD is built; a reused HUD already has it.
    auto hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->bezelStyle = ProgressHUDBackgroundStyle::solidColor;
    hud->setBezelColor(UIColor_colorWithHexString("#000000", 0.6));
    hud->setContentColor(UIColor::whiteColor());
    hud->detailsLabel()->setFont(UIFont::systemFontOfSize(14));
    hud->detailsLabel()->setNumberOfLines(0);
    return hud;
}

std::shared_ptr<ProgressHUD> at_showActivity(const std::shared_ptr<UIView>& view) {
    return at_showActivityMessage(view, std::nullopt);
}

// Schedules no hide, so the caller ends the wait, for example with at_hideHUD.
std::shared_ptr<ProgressHUD> at_showActivityMessage(const std::shared_ptr<UIView>& view,
                                                    const std::optional<std::string>& text) {
    auto hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUDMode::indeterminate);
    hud->detailsLabel()->setText(text.value_or(""));
    return hud;
}

// Like the spinner, this schedules no hide of its own.
std::shared_ptr<ProgressHUD> at_showKJSMessage(const std::shared_ptr<UIView>& view, const std::string& text) {
    auto hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUDMode::customView);
    hud->square = true;
    hud->margin = 8;
    hud->minSize = {110, 110};
    hud->setCustomView(loaderView(text));
    return hud;
}

void at_showMessage(const std::shared_ptr<UIView>& view, const std::string& text, double duration,
                    std::function<void()> completion) {
    auto hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUDMode::text);
    hud->square = false;
    hud->margin = 16;
    // Undoes the 110 x 110 minimum that a picture or the loader may have left on a reused HUD; a
    // short text would otherwise sit in a large box.
    hud->minSize = {0, 0};
    hud->setUserInteractionEnabled(false);
    NSAttributes attributes;
    // Font and colour are copied from the label so that the styled text keeps the look given in
    // buildHUDIfNeed; the attributes add only line spacing and centring.
    attributes.font = hud->detailsLabel()->font();
    attributes.foregroundColor = hud->detailsLabel()->textColor();
    NSParagraphStyle paragraph;
    paragraph.lineSpacing = 4;
    paragraph.alignment = NSTextAlignment::center;
    attributes.paragraphStyle = paragraph;
    hud->detailsLabel()->setAttributedText(NSAttributedString(text, attributes));
    hud->completionBlock = std::move(completion);
    hideLater(*hud, duration);
}

void at_showMessageWithGestureEnable(const std::shared_ptr<UIView>& view, const std::string& text, double duration) {
    // Hiding without animation and with removal takes the old HUDs off before the next step, so no
    // margin, minimum size or pending hide of an earlier message affects this toast.
    for (auto& old : ProgressHUD::allHUDsForView(*view)) {
        old->removeFromSuperViewOnHide = true;
        old->hideAnimated(false);
    }
    auto hud = buildHUDIfNeed(view);
    hud->setMode(ProgressHUDMode::text);
    hud->setUserInteractionEnabled(false);
    // Uses the title label, so the 14 pt font and unlimited lines that buildHUDIfNeed gives the
    // details label do not apply.
    hud->label()->setText(text);
    hud->completionBlock = nullptr;
    hideLater(*hud, duration);
}

void at_showSuccess(const std::shared_ptr<UIView>& view, const std::optional<std::string>& text, double duration,
                    std::function<void()> completion) {
    showPicture(view, "icon_hud_success", text, duration, std::move(completion), false);
}

void at_showSuccessThenPop(UIViewController& page, const std::string& text, double duration) {
    // The completion holds the page weakly, so a waiting HUD does not keep a closed page alive. It
    // needs a duration above 0 to run without another hide.
    std::weak_ptr<UIViewController> weak = strongSelf(&page);
    at_showSuccess(page.view(), text, duration, [weak] {
        if (auto self = weak.lock())
            if (auto* nav = self->navigationController())
                nav->popViewControllerAnimated(true);
    });
}

void at_showError(const std::shared_ptr<UIView>& view, const std::optional<std::string>& text, double duration,
                  std::function<void()> completion) {
    // A missing text counts as length 0 and takes the picture path, so the text is known to exist
    // where it is dereferenced below. "Failed" has 6 units and gets the picture; "Network error"
    // has 13 and becomes a toast.
    std::size_t length = text ? Utf16::length(*text) : 0;
    if (length < kShortErrorLength)
        return showPicture(view, "icon_hud_failed", text, duration, std::move(completion), true);
    at_showMessage(view, *text, kLongErrorDuration, std::move(completion));
}

bool at_hideHUD(const std::shared_ptr<UIView>& view) {
    return ProgressHUD::hideHUDForView(*view, true);
}

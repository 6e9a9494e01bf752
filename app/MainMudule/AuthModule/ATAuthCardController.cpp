/*
 * Collects both sides of an identity card and passes the pictures and recognised texts to the next
 * step. A tap opens a capture screen, its picture goes to the recognition service, and the answer
 * returns to the main queue in recognised or recognitionFailed. Both close the capture screen
 * through closeCapture and give their feedback afterwards. The four scan texts decide whether the
 * bottom button is enabled, and pressing it pushes the information page.
 */
#include "MainMudule/AuthModule/ATAuthCardController.h"

#include "MainMudule/AuthModule/ATAuthStepLayout.h"

#include "MainMudule/AuthModule/ATAuthCardInfoController.h"
#include "MainMudule/AuthModule/ATAuthDateRule.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"
#include "kits/idcard/IDCardCaptureController.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UITapGestureRecognizer.h"

namespace {

// Reads the text at caption, then "words", as in {"姓名": {"words": "..."}}. A missing or wrongly
// typed level gives an empty string, which recognised counts as an incomplete scan. The contains
// test has to come first, because looking up an absent key in a const json object is undefined.
std::string wordsOf(const nlohmann::json& words, const char* caption) {
    if (!words.is_object() || !words.contains(caption) || !words[caption].is_object())
        return {};
    const auto& field = words[caption];
    return field.contains("words") && field["words"].is_string() ? field["words"].get<std::string>() : std::string();
}

} // namespace

// Returns name and number for the front, issue and expiry date for the back. The result must
// contain "words_result", which capture checks before passing it on. If only the issue date was
// read, the pair is that date and an empty string.
std::pair<std::string, std::string> ATAuthCardController::fieldsOf(const nlohmann::json& result, IDCardSide side) {
    const nlohmann::json& words = result["words_result"];
    if (side == IDCardSide::front)
        return {wordsOf(words, "姓名"), wordsOf(words, "公民身份号码")};
    return {wordsOf(words, "签发日期"), wordsOf(words, "失效日期")};
}

void ATAuthCardController::viewDidLoad() {
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("实名认证");
    // The button belongs to this controller's navigation item, so a strong capture in its action
    // would form a cycle and keep the page alive.
    auto weak = weakSelf(this);
    navigationItem().setLeftBarButtonItem(BarButtonFactory::itemWithImage(UIImage::imageNamed("icon_nav_back_normal"),
                                                                          UIImage::imageNamed("icon_nav_back_high"),
                                                                          UIEdgeInsetsZero, [weak] {
                                                                              if (auto self = weak.lock())
                                                                                  self->navGoBack();
                                                                          }));
    createUI();
}

void ATAuthCardController::createUI() {
    const CGRect bounds = view()->bounds();
    const double W = bounds.size.width;
    auto weak = weakSelf(this);
    // Fills in nextBtn_ and scrollView_, so it has to run before anything is added to the scroll
    // view.
    ATAuthStepLayout::addBottomButtonAndScrollView(
        *view(), "提交",
        [weak] {
            if (auto self = weak.lock())
                self->didClickNextBtn();
        },
        nextBtn_, scrollView_);
    scrollView_->setBackgroundColor(UIColor::clearColor());

    // y is a running cursor down the page that the helper below advances by reference. It is 59
    // after the guide; the first card frame spans 130 to 300 and the second 401 to 571, which
    // makes the content height 591.
    double y = 12;
    auto guide = UIImageView::create(UIImage::imageNamed("icon_auth_step_1_guide"));
    guide->setFrame(CGRectMake((W - 285) / 2, y, 285, 47));
    scrollView_->addSubview(guide);
    y += 47;
    // Builds one card block of caption, frame, tappable picture and camera icon, and returns the
    // inner picture view so that a scan can replace its image. The calls must run from top to
    // bottom because each starts where the last one ended.
    auto side = [&](const char* caption, const char* placeholder, double gap, std::function<void()> tap) {
        auto label = UILabel::create(CGRectMake(0, y + gap, W, 21));
        label->setText(caption);
        label->setFont(UIFont::systemFontOfSize(18));
        label->setTextColor(UIColor_textBlackColor());
        label->setTextAlignment(NSTextAlignment::center);
        scrollView_->addSubview(label);
        y += gap + 21 + 20;
        auto frame = UIImageView::create(UIImage::imageNamed("icon_auth_grid_placeholder"));
        frame->setFrame(CGRectMake((W - 260) / 2, y, 260, 170));
        // Touches have to pass through the frame to reach the slot, and UIKit image views ignore
        // touches by default, so both are enabled.
        frame->setUserInteractionEnabled(true);
        scrollView_->addSubview(frame);
        auto slot = UIImageView::create(UIImage::imageNamed(placeholder));
        // Leaves a margin of 11 at the sides and 10 above and below inside the 260 by 170 frame.
        slot->setFrame(CGRectMake(11, 10, 238, 150));
        slot->setContentMode(UIViewContentMode::scaleAspectFill);
        // Aspect fill can make a photo larger than the slot, and clipping keeps the excess off the
        // frame's border.
        slot->setClipsToBounds(true);
        slot->setUserInteractionEnabled(true);
        auto recogniser = std::make_shared<UITapGestureRecognizer>();
        recogniser->addTarget(strongSelf(this), [tap](UIGestureRecognizer&) { tap(); });
        slot->addGestureRecognizer(recogniser);
        frame->addSubview(slot);
        auto camera = UIImageView::create(UIImage::imageNamed("icon_auth_camero"));
        // Centred in the frame: (260 - 60) / 2 = 100 and (170 - 60) / 2 = 55. It is added after
        // the slot and so is drawn over it.
        camera->setFrame(CGRectMake(100, 55, 60, 60));
        frame->addSubview(camera);
        y += 170;
        return slot;
    };
    frontImageView_ = side("身份证人像面", "icon_auth_back_placeholder", 30, [weak] {
        if (auto self = weak.lock())
            self->tapFrontView();
    });
    backImageView_ = side("身份证国徽面", "icon_auth_front_placeholder", 60, [weak] {
        if (auto self = weak.lock())
            self->tapBackView();
    });
    scrollView_->setContentSize(CGSizeMake(W, y + 20));
}

void ATAuthCardController::tapFrontView() {
    capture(IDCardSide::front);
}

void ATAuthCardController::tapBackView() {
    capture(IDCardSide::back);
}

void ATAuthCardController::capture(IDCardSide side) {
    IDCardCaptureController::forgetRememberedCard();
    auto weak = weakSelf(this);
    // The side is fixed when the screen opens and travels with the picture through both callbacks,
    // so an answer is filed under the side that was tapped.
    auto screen = IDCardCaptureController::create(side == IDCardSide::front ? 3 : 4, [weak, side](UIImagePtr picture) {
        IDCardRecognitionService::shared().recogniseCard(
            picture, side, nlohmann::json::object(),
            [weak, side, picture](const nlohmann::json& result) {
                // A result without "words_result" is ignored: the capture screen stays for another try.
                if (!result.is_object() || !result.contains("words_result"))
                    return;
                // recognised changes views and members, so it runs on the main queue. Picture and
                // result are captured by value because the service's callback has returned by
                // then.
                dispatch_async(dispatch_get_main_queue(), [weak, side, picture, result] {
                    if (auto self = weak.lock())
                        self->recognised(side, picture, result);
                });
            },
            [weak](const std::string&) {
                dispatch_async(dispatch_get_main_queue(), [weak] {
                    if (auto self = weak.lock())
                        self->recognitionFailed();
                });
            });
    });
    // Remembered so that closeCapture can find the screen later; the reference is weak and does
    // not keep the screen alive.
    captureCtl_ = screen;
    presentViewController(screen, true);
}

// Stores the texts even when one is empty, but replaces the picture only after a complete reading.
// If a front rescan yields a name without a number, scanCode becomes empty and the button is
// disabled, while the earlier picture stays. Once all four texts are present, both pictures come
// from the same readings as the texts.
void ATAuthCardController::recognised(IDCardSide side, UIImagePtr picture, const nlohmann::json& result) {
    auto [first, second] = fieldsOf(result, side);
    const bool complete = !first.empty() && !second.empty();
    if (side == IDCardSide::front) {
        scanName = first;
        scanCode = second;
    } else {
        scanBeginDate = first;
        scanEndDate = second;
    }
    if (complete)
        (side == IDCardSide::front ? frontImage : backImage) = picture;
    configNextBtnStatus();
    auto weak = weakSelf(this);
    // The new picture or the failure message waits until the capture screen has closed, since it
    // would otherwise appear behind that screen.
    closeCapture([weak, side, picture, complete] {
        auto self = weak.lock();
        if (!self)
            return;
        if (complete)
            (side == IDCardSide::front ? self->frontImageView_ : self->backImageView_)->setImage(picture);
        else
            at_showMessageWithGestureEnable(self->view(), "扫描失败，请重试", 1.2);
    });
}

// Leaves the texts and pictures of earlier scans alone, so a side that was already read stays
// usable after a failed request.
void ATAuthCardController::recognitionFailed() {
    auto weak = weakSelf(this);
    closeCapture([weak] {
        if (auto self = weak.lock()) {
            self->configNextBtnStatus();
            at_showMessageWithGestureEnable(self->view(), "识别异常，请重试", 1.2);
        }
    });
}

void ATAuthCardController::closeCapture(std::function<void()> then) {
    auto screen = captureCtl_.lock();
    auto presenter = screen ? screen->presentingViewController() : nullptr;
    // With no screen left to dismiss, the follow-up runs at once, so the caller's feedback is not
    // lost.
    if (!presenter) {
        then();
        return;
    }
    presenter->dismissViewControllerAnimated(true, std::move(then));
}

void ATAuthCardController::configNextBtnStatus() {
    // The button exists only after createUI. Pictures need no test of their own, because a
    // complete reading sets texts and picture together.
    if (nextBtn_)
        nextBtn_->setEnabled(!scanName.empty() && !scanCode.empty() && !scanBeginDate.empty() && !scanEndDate.empty());
}

void ATAuthCardController::didClickNextBtn() {
    auto info = std::make_shared<ATAuthCardInfoController>();
    info->cardFrontImage = frontImage;
    info->cardBackImage = backImage;
    info->scanName = scanName;
    info->scanCode = scanCode;
    // Only the copies given to the next page are converted. The members keep the card's own date
    // text, so coming back and pressing again converts from the same source.
    info->scanBeginDate = ATAuthDateRule::displayTextForCardDate(scanBeginDate);
    info->scanEndDate = ATAuthDateRule::displayTextForCardDate(scanEndDate);
    if (navigationController())
        navigationController()->pushViewController(info, true);
}

void ATAuthCardController::navGoBack() {
    // Dismissing through the navigation controller closes the whole flow; the other branch covers
    // a page presented without one.
    if (navigationController())
        navigationController()->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

// createUI works from the bounds at load time, so the button and the scroll view are placed again
// at each layout pass to follow later size changes.
void ATAuthCardController::viewWillLayoutSubviews() {
    ATAuthStepLayout::layoutBottomButtonAndScrollView(*view(), nextBtn_.get(), scrollView_.get());
}

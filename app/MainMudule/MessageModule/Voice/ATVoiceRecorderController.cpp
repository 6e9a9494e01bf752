// The voice recording page.
#include "MainMudule/MessageModule/Voice/ATVoiceRecorderController.h"

#include "MainMudule/MessageModule/Voice/ATVoiceRecorderView.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIPanGestureRecognizer.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIWindow.h"

// Puts the voice panel on a page of its own and stands between the panel and the host. viewDidLoad
// saves the application's idle timer setting and then calls createUI, which places the views and
// wires the panel's blocks to the page's own. The begin block switches the idle timer off; the
// finish, cancel and fail blocks put the saved value back before the host is called, and the
// destructor does so once more. The blocks reach the page through a weak pointer, because the page
// owns the panel that stores them.
ATVoiceRecorderController::ATVoiceRecorderController() {
    modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
}

ATVoiceRecorderController::~ATVoiceRecorderController() {
    // The saved value is read in viewDidLoad. Without a loaded view the member still holds its
    // default, and restoring that would overwrite the application's setting.
    if (isViewLoaded())
        restoreIdleTimer();
}

void ATVoiceRecorderController::restoreIdleTimer() const {
    UIApplication::sharedApplication().setIdleTimerDisabled(preIdleTimerDisabled_);
}

std::shared_ptr<UIView> ATVoiceRecorderController::backGroudView() {
    if (!backGroudView_) {
        backGroudView_ = UIView::create();
        backGroudView_->setBackgroundColor(UIColor::clearColor());
        // Weak, because the page owns this view, the view its recognizers, and they in turn the
        // handler. A strong pointer would keep the page alive for good.
        std::weak_ptr<UIViewController> weak = sharedController();
        auto hide = [weak](UIGestureRecognizer&) {
            if (auto page = std::static_pointer_cast<ATVoiceRecorderController>(weak.lock()))
                page->didHideVoiceRecorderView();
        };
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addTarget(sharedController(), hide);
        auto pan = std::make_shared<UIPanGestureRecognizer>();
        pan->addTarget(sharedController(), hide);
        backGroudView_->addGestureRecognizer(tap);
        backGroudView_->addGestureRecognizer(pan);
    }
    return backGroudView_;
}

std::shared_ptr<ATVoiceRecorderView> ATVoiceRecorderController::voiceRecordView() {
    if (!voiceRecordView_)
        voiceRecordView_ = ATVoiceRecorderView::create();
    return voiceRecordView_;
}

void ATVoiceRecorderController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Must be read before a recording can begin, since the begin block changes the very setting
    // saved here.
    preIdleTimerDisabled_ = UIApplication::sharedApplication().isIdleTimerDisabled();
    createUI();
}

void ATVoiceRecorderController::createUI() {
    auto root = view();
    const CGRect screen = UIScreen::mainScreen().bounds();
    UIWindow* window = UIWindow::keyWindow();
    // A bottom safe area selects the taller panel; a missing key window counts as having none. On
    // a screen 812 high with such an area the panel starts at 538.
    const double panelHeight = window && window->safeAreaInsets().bottom > 0 ? 274 : ATVoiceRecorderView::kPanelHeight;
    const double panelTop = screen.size.height - panelHeight;
    // The getters create both views, and the code below uses the fields directly, so these two
    // calls have to come first.
    root->addSubview(backGroudView());
    root->addSubview(voiceRecordView());
    backGroudView_->setFrame(CGRectMake(0, 0, screen.size.width, panelTop));
    voiceRecordView_->setFrame(CGRectMake(0, panelTop, screen.size.width, panelHeight));

    std::weak_ptr<UIViewController> weak = sharedController();
    auto page = [weak] { return std::static_pointer_cast<ATVoiceRecorderController>(weak.lock()); };
    voiceRecordView_->preparebeginRecordBlock = [page] {
        if (auto p = page(); p && p->preparebeginRecordBlock)
            p->preparebeginRecordBlock();
    };
    voiceRecordView_->beginRecordBlock = [page] {
        UIApplication::sharedApplication().setIdleTimerDisabled(true);
        if (auto p = page(); p && p->beginRecordBlock)
            p->beginRecordBlock();
    };
    voiceRecordView_->finishRecordBlock = [page](const std::string& path, std::int32_t seconds) {
        if (auto p = page()) {
            // Restored before the host's block runs, so the setting is back even if that block
            // closes the page.
            p->restoreIdleTimer();
            if (p->finishRecordBlock)
                p->finishRecordBlock(path, seconds);
        }
    };
    voiceRecordView_->cancelRecordBlock = [page] {
        if (auto p = page()) {
            p->restoreIdleTimer();
            if (p->cancelRecordBlock)
                p->cancelRecordBlock();
        }
    };
    voiceRecordView_->failRecordBlock = [page] {
        if (auto p = page()) {
            p->restoreIdleTimer();
            if (p->failRecordBlock)
                p->failRecordBlock();
        }
    };
    if (recorderVCType != 1)
        return;
    backGroudView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    struct Decoration {
        const char* image;
        CGRect frame;
    };
    // The second picture is centred on the 7-point line: its middle is 52 + 3.5 = 55.5, so 35
    // points of width start at 38. It stands on the line's upper end.
    const Decoration decorations[] = {
        {"连接竖线", CGRectMake(52, panelTop - 21, 7, 21)},
        {"语音祝福2", CGRectMake(52 + 3.5 - 17.5, panelTop - 21 - 35, 35, 35)},
        {"关闭叉", CGRectMake(screen.size.width - 23 - 19, panelTop - 8 - 19, 19, 19)},
    };
    for (const auto& d : decorations) {
        auto image = UIImageView::create(UIImage::imageNamed(d.image));
        image->setFrame(d.frame);
        // Touches pass through to the background view, whose recognizers close the page. The close
        // mark has no handler of its own.
        image->setUserInteractionEnabled(false);
        root->addSubview(image);
    }
}

void ATVoiceRecorderController::didHideVoiceRecorderView() {
    // Cancelled before the page goes away, so that the recording does not run on. An idle panel
    // ignores the call.
    voiceRecordView()->cancelRecordVoice();
    dismissViewControllerAnimated(true);
}

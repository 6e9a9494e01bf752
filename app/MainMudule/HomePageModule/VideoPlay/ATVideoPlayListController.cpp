// The training-video feed page.
#include "MainMudule/HomePageModule/VideoPlay/ATVideoPlayListController.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "packages/keyboard/KeyboardManager.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/MPVolumeView.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UITapGestureRecognizer.h"
#include "uikit/views/UIViewAnimation.h"

#include <cmath>

namespace {

// Builds the feed page, fills its vertical pager from the server or from a list handed to the
// constructor, and turns scrolling, pulling, sign-in and volume events into page state. Requests
// for the first page and for further pages go through reqForVideoListWithIsAdd and come back in
// listAnswered, which feeds the pager, ends the refresh and may start the guide. Two numbers steer
// this: preLoadStatus_ (0 ready, 1 asked for, 2 failed) and refreshStatus_ (0 idle, 1 pulling, 2
// scrolling away, 3 refreshing). Both the offset observer and the pan observer can finish a drag,
// so endSequence must tolerate being reached twice.
constexpr double kTurnPerMove = 0.08;
// Seconds for one round of the eight guide pictures, so each stays for 0.1 s.
constexpr double kGuideCycle = 0.8;

// The point (0, 0) stands for "no pull has begun" in startPoint_, which is why the comparison is
// exact.
bool isZero(CGPoint p) {
    return p.x == 0 && p.y == 0;
}

} // namespace

// A list type other than 0 means the caller brings the videos: the page then gets a back button
// and viewDidLoad asks the server for nothing.
ATVideoPlayListController::ATVideoPlayListController(std::uint64_t listCtlType, std::vector<ATPlayVideoItemRef> list,
                                                     std::int32_t currentPage, std::int64_t currentIndex)
    : listCtlType_(listCtlType), sendVideoList_(std::move(list)), sendCurrentIndex_(currentIndex),
      currentPage_(currentPage) {
    if (listCtlType_ != 0)
        shouldDisplayBackView = true;
}

// Reads the videoView_ field and not the videoView() getter, which would build a pager just to
// tear it down. The observers are removed by the same token they were added with.
ATVideoPlayListController::~ATVideoPlayListController() {
    if (auto scroll = videoScrollView_.lock())
        scroll->removeObservers(observerToken_.get());
    if (videoView_)
        videoView_->destoryPlayerContainerView();
}

double ATVideoPlayListController::headerHeight() const {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

// Builds the pager on first use. shouldDisplayBackView is read at that moment only, so it has to
// be set before anything calls this getter; a later change does not reach the pager.
const std::shared_ptr<ATVideoPlayContainerView>& ATVideoPlayListController::videoView() {
    if (!videoView_) {
        videoView_ = ATVideoPlayContainerView::initVideoPlayContainerView(shouldDisplayBackView);
        videoView_->containerDelegate = weakSelf(this);
    }
    return videoView_;
}

// Starts invisible: offsetChanged raises the alpha with the pull, and endSequence later takes
// alpha 1 as the sign of a full pull.
const std::shared_ptr<ATVideoPlayRefreshNavView>& ATVideoPlayListController::refreshNavView() {
    if (!refreshNavView_) {
        refreshNavView_ = ATVideoPlayRefreshNavView::create();
        refreshNavView_->setAlpha(0);
    }
    return refreshNavView_;
}

const std::shared_ptr<ATVideoPlayVolumeView>& ATVideoPlayListController::volumeProgressView() {
    if (!volumeProgressView_) {
        volumeProgressView_ = ATVideoPlayVolumeView::create();
        volumeProgressView_->setHidden(true);
    }
    return volumeProgressView_;
}

// --- loading the view -----------------------------------------------------------------------------------------------

void ATVideoPlayListController::viewDidLoad() {
    view()->setBackgroundColor(UIColor_colorWithHexString("161824", 1));
    currentPage_ = 1;
    // The views come first, since observeScrollView looks for the scroll view inside the pager and
    // the loading cover has to be laid over what is already there.
    buildViews();
    observeScrollView();
    // An MPVolumeView in the view tree keeps the system from showing its own volume overlay,
    // leaving room for volumeProgressView. It sits at -1000 so that it is never seen, and must not
    // be hidden or taken out.
    auto volumeView = std::make_shared<MPVolumeView>(CGRectMake(-1000, -1000, 50, 50));
    view()->addSubview(volumeView);
    std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
    auto& centre = NSNotificationCenter::defaultCenter();
    centre.addObserver(weak, AVSystemController_SystemVolumeDidChangeNotification, [weak](const NSNotification& n) {
        if (auto self = weak.lock())
            self->volumeDidChangeNoti(n.userInfo);
    });
    if (listCtlType_ != 0) {
        // A handed-over list opens at the caller's index; no loading cover is needed because
        // nothing is awaited.
        videoView()->setModels(sendVideoList_, sendCurrentIndex_);
    } else {
        showLoadingView();
        loadingView_->beginLoading();
        reqForVideoListWithIsAdd(false);
    }
    centre.addObserver(weak, ATUserDidLoginSuccessNotification, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->didReceiveLoginSuccessNoti();
    });
}

void ATVideoPlayListController::buildViews() {
    auto page = view();
    page->addSubview(videoView());
    page->addSubview(refreshNavView());
    page->addSubview(volumeProgressView());
    // Either the back button or the bottom line is built, never both, so the layout code tests
    // each for null.
    if (shouldDisplayBackView) {
        backButton_ = UIButton::buttonWithType(UIButtonType::custom);
        backButton_->setImage(UIImage::imageNamed("icon_nav_round_back_normal"), UIControlStateNormal);
        backButton_->setImage(UIImage::imageNamed("icon_nav_round_back_high"), UIControlStateHighlighted);
        std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
        backButton_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    if (auto* nav = self->navigationController())
                        nav->popViewControllerAnimated(true);
            },
            UIControlEventTouchUpInside);
        page->addSubview(backButton_);
    } else {
        bottomLineView_ = std::make_shared<UIView>();
        bottomLineView_->setBackgroundColor(UIColor::colorWithWhite(1, 0.3));
        page->addSubview(bottomLineView_);
    }
}

// Places everything from the current bounds and headerTop_. Code that moves the refresh header
// therefore changes headerTop_ and asks for a layout instead of setting a frame, which the next
// layout would overwrite.
void ATVideoPlayListController::viewDidLayoutSubviews() {
    const CGRect bounds = view()->bounds();
    const bool inset = ATHasHomeIndicatorInset();
    videoView()->setFrame(bounds);
    refreshNavView()->setFrame(CGRectMake(0, headerTop_, bounds.size.width, headerHeight()));
    // The indicator starts 25 points below the header's resting bottom edge: 88 + 25 = 113 with
    // the inset, 64 + 25 = 89 without.
    volumeProgressView()->setFrame(CGRectMake(10, inset ? 113 : 89, 15, 190));
    if (backButton_)
        backButton_->setFrame(CGRectMake(8, inset ? 44 : 20, 44, 44));
    // The line ends where the bottom 83 or 49 points begin. In a view 800 high without the inset
    // its top is 800 - 49 - 0.5 = 750.5.
    if (bottomLineView_)
        bottomLineView_->setFrame(CGRectMake(0, bounds.size.height - (inset ? 83 : 49) - 0.5, bounds.size.width, 0.5));
    if (loadingView_)
        loadingView_->setFrame(bounds);
    if (guideContainerView_) {
        guideContainerView_->setFrame(bounds);
        if (guideView_)
            guideView_->setCenter(CGPointMake(bounds.size.width / 2, bounds.size.height / 2));
    }
}

// Creates the cover if there is none and puts it over the page. It also serves a failed refresh,
// when videos are already showing, so the cover may be new or still up from the first load.
void ATVideoPlayListController::showLoadingView() {
    if (!loadingView_) {
        loadingView_ = ATVideoPlayListLoadView::create(view()->bounds());
        // The page owns the cover and the cover owns this block, so a strong capture would keep
        // both alive for good.
        std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
        loadingView_->didClickRetryBtnBlock = [weak] {
            if (auto self = weak.lock()) {
                self->currentPage_ = 1;
                self->reqForVideoListWithIsAdd(false);
            }
        };
    }
    view()->addSubview(loadingView_);
    // The cover has just been added on top of the line, which has to stay visible.
    if (bottomLineView_)
        view()->bringSubviewToFront(bottomLineView_);
    view()->setNeedsLayout();
}

// Switches off the shared keyboard manager and hides the navigation bar. Both are shared with
// other pages, so viewWillDisappear has to undo each of them.
void ATVideoPlayListController::viewWillAppear(bool) {
    KeyboardManager::shared().setEnable(false);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

// The flag lets checkGuide tell whether the page is really on screen when an answer arrives.
void ATVideoPlayListController::viewDidAppear(bool) {
    isShowCurrentCtl_ = true;
}

void ATVideoPlayListController::viewWillDisappear(bool animated) {
    KeyboardManager::shared().setEnable(true);
    if (auto* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ATVideoPlayListController::viewDidDisappear(bool) {
    isShowCurrentCtl_ = false;
}

void ATVideoPlayListController::stopPlayer() {
    videoView()->pause();
}

void ATVideoPlayListController::startPlayer() {
    videoView()->resume();
}

// --- the list -------------------------------------------------------------------------------------------------------

void ATVideoPlayListController::reqForVideoListWithIsAdd(bool isAdd) {
    auto self = strongSelf(this); // the completion keeps the page until it has run
    const std::int32_t guid = ATUdpNetwork::shared()->reqWithInterface(
        "qly.ShortVideo.getShortVideoList",
        {{"current", std::to_string(currentPage_)}, {"rowCount", "10"}, {"video_sort", "0"}},
        [self, isAdd](unsigned status, std::int32_t, const std::optional<std::string>&,
                      const std::optional<nlohmann::json>& data) {
            self->listAnswered(isAdd, status == ATUdpNetwork::kStatusSuccess, data);
        });
    if (isAdd)
        preLoadGuid_ = guid;
}

// Handles both kinds of answer. A failed first page returns before endRefresh, which leaves the
// cover up with its retry button; a failed further page changes only the counters and the viewer
// sees nothing.
void ATVideoPlayListController::listAnswered(bool isAdd, bool ok, const std::optional<nlohmann::json>& data) {
    if (!ok) {
        if (isAdd) {
            // Status 2 does not block the next trigger, as 1 would. If page 3 failed, currentPage_
            // goes from 3 back to 2 and the next trigger raises it to 3 again; the lower bound
            // keeps it from falling under 1.
            preLoadStatus_ = 2;
            // The failed page is asked for again by the next trigger.
            currentPage_ = std::max(1, currentPage_ - 1);
        } else {
            showLoadingView();
            loadingView_->loadingFailed();
        }
        return;
    }
    // A missing or non-object answer, or one without "list", becomes a null value, from which
    // itemsFromList makes an empty list.
    const nlohmann::json list = data && data->is_object() ? data->value("list", nlohmann::json()) : nlohmann::json();
    auto items = ATPlayVideoItem::itemsFromList(list);
    // An empty further page leaves preLoadStatus_ at 1, so playerContainerDidMatchPreLoadStatus
    // asks for nothing more until a refresh sets it to 0. An empty first page leaves the pager's
    // present videos alone.
    if (!items.empty()) {
        if (isAdd) {
            videoView()->insertModels(items);
            preLoadStatus_ = 0;
        } else {
            videoView()->setModels(items, 0);
        }
    }
    endRefresh();
    checkGuide();
}

// Called by the pager when it wants more videos. The status goes to 1 before the request, so
// repeated calls during one load raise the page number once.
void ATVideoPlayListController::playerContainerDidMatchPreLoadStatus() {
    if (preLoadStatus_ == 1)
        return;
    preLoadStatus_ = 1;
    currentPage_ += 1;
    reqForVideoListWithIsAdd(true);
}

// Starts over at page 1. The pending further page is cancelled first, since its late answer would
// otherwise be appended to the fresh list.
void ATVideoPlayListController::userRefreshVideoList() {
    if (preLoadGuid_ >= 0)
        ATUdpNetwork::shared()->reqCancel(preLoadGuid_);
    preLoadGuid_ = -1;
    preLoadStatus_ = 0;
    currentPage_ = 1;
    reqForVideoListWithIsAdd(false);
}

// Runs after each successful answer, further pages included, so the header is reset only when a
// refresh is really running. The cover is dropped entirely and showLoadingView builds a new one if
// needed.
void ATVideoPlayListController::endRefresh() {
    if (refreshStatus_ == 3) {
        refreshNavView()->stopAnimation();
        refreshNavView()->setAlpha(0);
        refreshStatus_ = 0;
    }
    if (loadingView_) {
        loadingView_->removeFromSuperview();
        loadingView_.reset();
    }
}

// --- pulling down ---------------------------------------------------------------------------------------------------

void ATVideoPlayListController::observeScrollView() {
    // Without a scroll view the page simply has no pull-down refresh, and showGuide finds nothing
    // to move.
    auto scroll = videoView()->currentScrollContainerView();
    if (!scroll)
        return;
    // The pager owns the scroll view; the page keeps only a weak reference for the guide and the
    // destructor.
    videoScrollView_ = scroll;
    std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
    scroll->addContentOffsetObserver(observerToken_, [weak](UIScrollView& s, CGPoint, CGPoint) {
        if (auto self = weak.lock())
            self->offsetChanged(s);
    });
    scroll->addPanStateObserver(observerToken_, [weak](UIScrollView&, UIGestureRecognizerState state) {
        if (auto self = weak.lock())
            self->panStateChanged(state);
    });
    scroll->setContentOffset(CGPointMake(0, 0));
}

// Turns one drag into a pull. It runs on offset changes and reads the pan's state itself: the
// start anchors the pull, each move updates the header, and the end hands over to endSequence.
void ATVideoPlayListController::offsetChanged(UIScrollView& scroll) {
    const auto& pan = scroll.panGestureRecognizer();
    const CGPoint location = pan->locationInView(&scroll);
    const CGPoint offset = scroll.contentOffset();
    switch (pan->state()) {
        case UIGestureRecognizerState::began:
            // A pull is anchored only at the top of the list and only when idle. During a refresh
            // startPoint_ thus stays zero and the moves below return early, which keeps
            // refreshStatus_ at 3.
            if (offset.y <= 0 && refreshStatus_ == 0)
                startPoint_ = location;
            break;
        case UIGestureRecognizerState::changed: {
            if (isZero(startPoint_))
                return;
            // The distance pulled since the anchor. From y 100 to y 115 it is 15, half of
            // kPullDistance, so the header gets alpha 0.5 and top 15.
            const double d = location.y - startPoint_.y;
            auto header = refreshNavView();
            if (offset.y > 0) {
                refreshStatus_ = 2;
            } else if (d > 0 && d <= kPullDistance) {
                refreshStatus_ = 1;
                header->setAlpha(static_cast<float>(d / kPullDistance));
                headerTop_ = d;
                view()->setNeedsLayout();
                view()->layoutIfNeeded();
                // Each move turns the header's loading picture by 0.08 radians, one way while the
                // finger goes down and the other way while it goes up.
                const double turn = location.y > previousPoint_.y ? -kTurnPerMove : kTurnPerMove;
                header->loadView()->setTransform(CGAffineTransformRotate(header->loadView()->transform(), turn));
            } else if (d > kPullDistance) {
                refreshStatus_ = 1;
                // Beyond 30 points the header stays where it is and becomes fully opaque, which
                // arms the refresh.
                header->setAlpha(1);
            } else if (d < 0) {
                refreshStatus_ = 2;
                // Stored before the offset is set, because that change can bring the offset
                // observer back in here.
                previousPoint_ = location;
                // The finger is above its starting point, so the list follows it: with d = -12 the
                // offset becomes 12.
                scroll.setContentOffset(CGPointMake(0, -d));
                return;
            }
            previousPoint_ = location;
            break;
        }
        case UIGestureRecognizerState::ended:
            // Cleared before endSequence, so that no offset change caused by the closing animation
            // is taken for another move of the pull.
            startPoint_ = CGPointMake(0, 0);
            endSequence();
            break;
        default:
            break;
    }
}

// Catches drags that end without a last offset change, and cancelled or failed ones, which
// offsetChanged ignores. If offsetChanged has already closed the drag, the state is 0 and is
// skipped here, or 3 and is ignored by endSequence.
void ATVideoPlayListController::panStateChanged(UIGestureRecognizerState state) {
    if (state != UIGestureRecognizerState::ended && state != UIGestureRecognizerState::cancelled &&
        state != UIGestureRecognizerState::failed)
        return;
    startPoint_ = CGPointMake(0, 0);
    if (refreshStatus_ != 0)
        endSequence();
}

void ATVideoPlayListController::endSequence() {
    // A refresh under way stays as it is: the end of another drag asks for nothing more.
    if (refreshStatus_ == 3)
        return;
    std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
    // The header slides back to the top in both outcomes; laying out inside the block is what
    // makes the new headerTop_ animate.
    UIView::animateWithDuration(0.3, [weak] {
        if (auto self = weak.lock()) {
            self->headerTop_ = 0;
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
        }
    });
    auto header = refreshNavView();
    // Alpha 1 is reached from a pull of 30 points on, as 30 / 30 = 1. A pull of 24 gives 0.8 and
    // only fades the header out.
    if (header->alpha() == 1) {
        refreshStatus_ = 3;
        header->startAnimation();
        userRefreshVideoList();
    } else {
        refreshStatus_ = 0;
        std::weak_ptr<ATVideoPlayRefreshNavView> weakHeader = header;
        UIView::animateWithDuration(0.3, [weakHeader] {
            if (auto h = weakHeader.lock())
                h->setAlpha(0);
        });
    }
}

// --- the guide ------------------------------------------------------------------------------------------------------

void ATVideoPlayListController::checkGuide() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (defaults.boolForKey(ATUserDefaultsKeyOfShortVideoGuideDisplay) || !isShowCurrentCtl_)
        return;
    // Recorded before the guide appears: another answer within the one-second wait then finds the
    // flag set and does not schedule a second guide.
    defaults.setBool(true, ATUserDefaultsKeyOfShortVideoGuideDisplay);
    (void)defaults.synchronize();
    RunLoop::main().performAfter<ATVideoPlayListController>(strongSelf(this), 1.0,
                                                            [](ATVideoPlayListController& page) { page.showGuide(); });
}

// Covers the page with a layer that catches taps, plays the hand pictures and moves the pager half
// a page up and back. A tap or the end of the movement removes it.
void ATVideoPlayListController::showGuide() {
    auto scroll = videoScrollView_.lock();
    if (!scroll || guideContainerView_)
        return;
    guideContainerView_ = std::make_shared<UIView>(view()->bounds());
    guideContainerView_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ATVideoPlayListController> weak = weakSelf(this);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->removeFirstGuideView();
    });
    guideContainerView_->addGestureRecognizer(tap);
    view()->addSubview(guideContainerView_);
    std::vector<UIImagePtr> frames;
    for (int i = 1; i <= 8; ++i)
        frames.push_back(UIImage::imageNamed("icon_shortVideo_guide_" + std::to_string(i)));
    guideView_ = UIImageView::create(frames.front());
    // If the first picture cannot be loaded, a size of 120 by 120 stands in, so the null pointer
    // is not followed.
    const CGSize size = frames.front() ? frames.front()->size() : CGSizeMake(120, 120);
    guideView_->setBounds(CGRectMake(0, 0, size.width, size.height));
    guideView_->setCenter(CGPointMake(view()->bounds().size.width / 2, view()->bounds().size.height / 2));
    guideView_->setAnimationImages(frames);
    guideView_->setAnimationDuration(kGuideCycle);
    guideContainerView_->addSubview(guideView_);
    guideView_->startAnimating();

    const double h = UIScreen::mainScreen().bounds().size.height;
    // Rounds down to a whole page. With h = 800 and an offset of 1700, trunc(2.125) = 2 gives
    // 1600; the pager then moves to 2000 and returns to 1600.
    preGuideOffset_ = h * std::trunc(scroll->contentOffset().y / h);
    std::weak_ptr<UIScrollView> weakScroll = scroll;
    const double base = preGuideOffset_;
    UIView::animateWithDuration(
        1.0, 0, UIViewAnimationOptionCurveEaseOut,
        [weakScroll, base, h] {
            if (auto s = weakScroll.lock())
                s->setContentOffset(CGPointMake(0, base + h * 0.5));
        },
        [weak, weakScroll, base](bool) {
            UIView::animateWithDuration(
                1.0, 0.2, UIViewAnimationOptionCurveEaseOut,
                [weakScroll, base] {
                    if (auto s = weakScroll.lock())
                        s->setContentOffset(CGPointMake(0, base));
                },
                [weak](bool) {
                    if (auto self = weak.lock())
                        self->removeFirstGuideView();
                });
        });
}

// Reached from the tap and from the end of the animation; whichever comes second finds no
// container and returns.
void ATVideoPlayListController::removeFirstGuideView() {
    if (!guideContainerView_)
        return;
    if (auto scroll = videoScrollView_.lock()) {
        // The running movement is stopped before the offset is restored, so that a tap halfway
        // does not leave the pager between two videos.
        scroll->layer().removeAllAnimations();
        scroll->setContentOffset(CGPointMake(0, preGuideOffset_));
    }
    if (guideView_)
        guideView_->removeFromSuperview();
    guideView_.reset();
    guideContainerView_->removeFromSuperview();
    guideContainerView_.reset();
}

// --- volume, long press, likes --------------------------------------------------------------------------------------

void ATVideoPlayListController::volumeDidChangeNoti(const nlohmann::json& userInfo) {
    if (!userInfo.is_object())
        return;
    auto reason = userInfo.find(AVSystemController_AudioVolumeChangeReasonNotificationParameter);
    if (reason == userInfo.end() || !reason->is_string() || reason->get<std::string>() != kExplicitVolumeChange)
        return;
    auto level = userInfo.find(AVSystemController_AudioVolumeNotificationParameter);
    if (level == userInfo.end() || !level->is_number())
        return;
    volumeProgressView()->updateVolumeView(static_cast<float>(level->get<double>()));
}

void ATVideoPlayListController::playerContainerDidLongPressVideo() {
    auto sheet = ATVideoPlayLongPressView::create(view()->bounds());
    view()->addSubview(sheet);
    sheet->showAnimation();
    // The blocks are stored in the sheet itself, so they hold it weakly. The view tree is its
    // owner, and removing it from there releases it.
    std::weak_ptr<ATVideoPlayLongPressView> weak = sheet;
    auto close = [weak] {
        if (auto s = weak.lock())
            s->removeFromSuperview();
    };
    sheet->didClickUnLikeBtnBlock = close;
    sheet->didTapLongPressViewBlock = close;
    longPressView_ = sheet;
}

// Notes the video on screen for didReceiveLoginSuccessNoti. The reference is weak: if the list is
// replaced and the record goes away before the sign-in, the like lapses.
void ATVideoPlayListController::playerContainerDidClickLikeWithUserShouldLogin() {
    isLikeWithoutLogin_ = true;
    auto page = videoView()->currentPlayView();
    likeWithoutLoginItem_ = page ? page->videoItem() : nullptr;
}

void ATVideoPlayListController::playerContainerDidLikeVideo(const ATPlayVideoItemRef& item, bool isLike) {
    sendLike(item, isLike);
}

void ATVideoPlayListController::sendLike(const ATPlayVideoItemRef& item, bool isLike) {
    if (!item)
        return;
    ATUdpNetwork::shared()->reqWithInterface("qly.ShortVideo.setShortVideoLike",
                                             {{"video_id", item->videoId}, {"is_like", isLike ? "1" : "0"}}, nullptr);
}

void ATVideoPlayListController::didReceiveLoginSuccessNoti() {
    if (!isLikeWithoutLogin_)
        return;
    // Flag and record are cleared before anything else, so a further sign-in does not apply the
    // like again.
    isLikeWithoutLogin_ = false;
    auto item = likeWithoutLoginItem_.lock();
    likeWithoutLoginItem_.reset();
    if (!item || item->isLike)
        return;
    auto page = videoView()->currentPlayView();
    if (page && page->videoItem() == item) {
        // On screen the pager applies the like through its own path, so the count is not raised
        // and sendLike is not called here.
        videoView()->configCurrentDisplayVideoLike(true);
        return;
    }
    // The video has left the screen: the like is applied to it all the same.
    item->isLike = true;
    // The count stops at the largest 32-bit value, since signed overflow is undefined.
    if (item->likeNums < INT32_MAX)
        item->likeNums += 1;
    sendLike(item, true);
    // A neighbouring page of the pager may hold this record. Changing the record does not tell
    // that page, so it is given the same record again to show the new state.
    for (const auto& other : {videoView()->topView(), videoView()->ctrView(), videoView()->btmView()})
        if (other->videoItem() == item)
            other->setVideoItem(item);
}

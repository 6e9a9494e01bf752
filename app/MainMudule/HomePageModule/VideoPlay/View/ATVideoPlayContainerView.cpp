// The feed's pager: three pages over the whole list, one player, one preloader.
#include "MainMudule/HomePageModule/VideoPlay/View/ATVideoPlayContainerView.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Log.h"
#include "foundation/WeakSelf.h"
#include "packages/videoplayer/VideoPlayer.h"
#include "packages/videoplayer/VideoPreloader.h"
#include "packages/webimage/SDWebImagePrefetcher.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// Extra content height, in points, given to the scroll view while the member drags past the last
// video. Bouncing is off, so without it the drag would have nowhere to go.
constexpr double kPullPastEnd = 100;

// Half a point of tolerance, since a scroll offset is a double and may rest slightly beside an
// exact page position.
bool near(double a, double b) {
    return std::fabs(a - b) < 0.5;
}

} // namespace

std::shared_ptr<ATVideoPlayContainerView>
ATVideoPlayContainerView::initVideoPlayContainerView(bool shouldDisplayBackView) {
    // Setup runs after make_shared because commonInit hands out weak pointers to this view, and
    // those need an owning shared_ptr that does not exist yet inside the constructor.
    auto view = std::make_shared<ATVideoPlayContainerView>(shouldDisplayBackView);
    view->commonInit();
    return view;
}

// Also fine after destoryPlayerContainerView: with no player and no preloader left, both steps do
// nothing.
ATVideoPlayContainerView::~ATVideoPlayContainerView() {
    removeCurrentPlayer();
    nextPreloader_.reset();
}

double ATVideoPlayContainerView::pageHeight() const {
    return UIScreen::mainScreen().bounds().size.height;
}

// Content height at rest for n videos. Scrolling needs at least two pages of height, and beyond
// three videos the height stays at three pages because the items move instead. With H = 800, 2
// videos give 1600 and 40 give 2400.
double ATVideoPlayContainerView::contentHeightFor(std::size_t n) const {
    return pageHeight() * (n <= 2 ? 2 : 3);
}

std::shared_ptr<ATVideoPlayControlView> ATVideoPlayContainerView::makePage(long tag) {
    auto page = ATVideoPlayControlView::initVideoPlayControlView(shouldDisplayBackView_);
    page->delegate = weakSelf(this);
    page->setTag(tag);
    return page;
}

void ATVideoPlayContainerView::commonInit() {
    scrollView_ = UIScrollView::create();
    scrollView_->pagingEnabled = true;
    scrollView_->setBackgroundColor(UIColor_colorWithHexString("161824", 1));
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->delegate = weakSelf(this);
    scrollView_->bounces = false;
    topView_ = makePage(1);
    ctrView_ = makePage(2);
    btmView_ = makePage(3);
    showPages(3);
    addSubview(scrollView_);

    // The block holds the view weakly, because the view owns the scroll view and a strong capture
    // would keep both alive. A long press passes through several states; answering just the began
    // state reports each press once.
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    std::weak_ptr<ATVideoPlayContainerView> weak = weakSelf(this);
    press->addAction([weak](UIGestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != UIGestureRecognizerState::began)
            return;
        if (auto d = self->containerDelegate.lock())
            d->playerContainerDidLongPressVideo();
    });
    scrollView_->addGestureRecognizer(press);
}

// All three pages get their frames, even those showPages has taken out, so a page added later is
// already in place. Pages are laid out by this view's height while offsets are computed from the
// screen's, so the two line up only when this view is as tall as the screen.
void ATVideoPlayContainerView::layoutSubviews() {
    UIView::layoutSubviews();
    scrollView_->setFrame(bounds());
    const double w = scrollView_->bounds().size.width, h = scrollView_->bounds().size.height;
    topView_->setFrame(CGRectMake(0, 0, w, h));
    ctrView_->setFrame(CGRectMake(0, h, w, h));
    btmView_->setFrame(CGRectMake(0, 2 * h, w, h));
}

// The first `count` pages in the scroll view (in the order top, centre, bottom) and a content height to match.
void ATVideoPlayContainerView::showPages(int count) {
    const std::shared_ptr<ATVideoPlayControlView> pages[] = {topView_, ctrView_, btmView_};
    for (int i = 0; i < 3; ++i) {
        const bool wanted = i < count;
        const bool shown = pages[i]->superview() == scrollView_;
        if (wanted && !shown)
            scrollView_->addSubview(pages[i]);
        else if (!wanted && shown)
            pages[i]->removeFromSuperview();
    }
    scrollView_->setContentSize(CGSizeMake(UIScreen::mainScreen().bounds().size.width, pageHeight() * count));
}

// Index changes go through here so that the delegate is asked for more videos near the end. With
// 10 videos it asks at index 5 and again at each later one; lists shorter than 5 do not ask. The
// delegate is called at once, before the caller has filled the pages.
void ATVideoPlayContainerView::setIndex(std::int64_t index) {
    index_ = index;
    const auto n = static_cast<std::int64_t>(videos_.size());
    if (n >= 5 && index_ >= n - 5)
        if (auto d = containerDelegate.lock())
            d->playerContainerDidMatchPreLoadStatus();
}

// Replaces the list and starts playing at the given index. Null entries are dropped first, so the
// index counts the remaining videos. An empty list sets the index to 0 and leaves the pages and
// player as they are.
void ATVideoPlayContainerView::setModels(const std::vector<ATPlayVideoItemRef>& models, std::int64_t index) {
    videos_.clear();
    for (const auto& item : models)
        if (item)
            videos_.push_back(item);
    const auto n = static_cast<std::int64_t>(videos_.size());
    const double h = pageHeight();
    // Zero videos are handled apart because clamp needs its lower bound not to exceed the upper
    // one, which would be -1. Index 12 in a list of 10 becomes 9.
    const std::int64_t i = n == 0 ? 0 : std::clamp<std::int64_t>(index, 0, n - 1);
    setIndex(i);
    if (n == 0)
        return;
    if (n == 1) {
        showPages(1);
        topView_->setVideoItem(videos_[0]);
        playVideoFrom(topView_);
        return;
    }
    if (n == 2) {
        showPages(2);
        topView_->setVideoItem(videos_[0]);
        ctrView_->setVideoItem(videos_[1]);
        if (i == 1) {
            scrollView_->setContentOffset(CGPointMake(0, h));
            playVideoFrom(ctrView_);
        } else {
            playVideoFrom(topView_);
        }
        return;
    }
    // From three videos on, the first sits on the top page and the last on the bottom one, so
    // there is no blank page beyond either end; others sit in the centre between their neighbours.
    // With 10 videos, index 9 loads 7, 8, 9 and scrolls to 2H, while index 4 loads 3, 4, 5 and
    // scrolls to H.
    showPages(3);
    if (i == 0) {
        topView_->setVideoItem(videos_[0]);
        ctrView_->setVideoItem(videos_[1]);
        btmView_->setVideoItem(videos_[2]);
        playVideoFrom(topView_);
    } else if (i == n - 1) {
        btmView_->setVideoItem(videos_[i]);
        ctrView_->setVideoItem(videos_[i - 1]);
        topView_->setVideoItem(videos_[i - 2]);
        scrollView_->setContentOffset(CGPointMake(0, 2 * h));
        playVideoFrom(btmView_);
    } else {
        ctrView_->setVideoItem(videos_[i]);
        topView_->setVideoItem(videos_[i - 1]);
        btmView_->setVideoItem(videos_[i + 1]);
        scrollView_->setContentOffset(CGPointMake(0, h));
        playVideoFrom(ctrView_);
    }
}

// Appends without moving the index, skipping nulls. Pages are refilled only when the member stood
// on the last video.
void ATVideoPlayContainerView::insertModels(const std::vector<ATPlayVideoItemRef>& models) {
    const auto oldN = static_cast<std::int64_t>(videos_.size());
    for (const auto& item : models)
        if (item)
            videos_.push_back(item);
    // A list that grows from one or two videos to three or more needs the remaining pages and the
    // full scroll height.
    if (static_cast<std::int64_t>(videos_.size()) >= 3 && scrollView_->contentSize().height < 3 * pageHeight())
        showPages(3);
    // The old last video sat on the bottom page with nothing below it. It moves to the centre so
    // the first new one fits underneath: with 10 videos at index 9, the pages become 8, 9, 10 at
    // offset H. Playback starts again there because the item has changed pages. Index 0 is left
    // out since it has no video above it.
    if (oldN == index_ + 1 && index_ >= 1 && static_cast<std::int64_t>(videos_.size()) > oldN) {
        btmView_->setVideoItem(videos_[index_ + 1]);
        ctrView_->setVideoItem(videos_[index_]);
        topView_->setVideoItem(videos_[index_ - 1]);
        scrollView_->setContentOffset(CGPointMake(0, pageHeight()));
        playVideoFrom(ctrView_);
    }
}

void ATVideoPlayContainerView::addModels(const std::vector<ATPlayVideoItemRef>& models, std::int64_t index) {
    // A copy is needed because setModels clears videos_ before it reads its argument.
    auto all = videos_;
    all.insert(all.end(), models.begin(), models.end());
    setModels(all, index);
}

void ATVideoPlayContainerView::pause() {
    if (player_)
        player_->pause();
}

void ATVideoPlayContainerView::resume() {
    if (player_)
        player_->play();
}

void ATVideoPlayContainerView::configCurrentDisplayVideoLike(bool like) {
    if (currentPlayView_)
        currentPlayView_->configCurrentDisplayVideoLike(like);
}

// The scroll delegate is detached first, so that late scroll callbacks cannot start another player
// after this one is gone.
void ATVideoPlayContainerView::destoryPlayerContainerView() {
    scrollView_->delegate.reset();
    removeCurrentPlayer();
    if (nextPreloader_) {
        nextPreloader_->stop();
        nextPreloader_.reset();
    }
}

// --- recycling ------------------------------------------------------------------------------------------------------

void ATVideoPlayContainerView::scrollViewDidScroll(UIScrollView& scrollView) {
    const auto n = static_cast<std::int64_t>(videos_.size());
    // Up to three videos fit on the three pages, so nothing has to be recycled. The steps of two
    // below also rely on at least four videos.
    if (n < 4)
        return;
    const double h = pageHeight();
    const double y = scrollView.contentOffset().y;
    // At index 0 the pages hold videos 0, 1, 2, and scrolling between the first two needs no
    // recycling. The index stays 0 even while video 1 is in view, until the third page is reached.
    if (index_ == 0 && y <= h)
        return;
    // The mirror case at the end: the last two pages already hold the last two videos.
    if (index_ == n - 1 && y > h)
        return;
    if (y >= 2 * h) {
        // The player goes before the items move, so its view does not stay on a page that now
        // shows another video. scrollViewDidEndDecelerating starts the next one.
        removeCurrentPlayer();
        // From index 0 the bottom page holds video 2, so reaching it jumps by two. The pages then
        // become 1, 2, 3 at offset H.
        setIndex(index_ == 0 ? 2 : index_ + 1);
        // On reaching the last video the offset stays at 2H, and the bottom page, which already
        // holds it, remains in view.
        if (index_ == n - 1) {
            ctrView_->setVideoItem(videos_[index_ - 1]);
        } else {
            // The jump back to the centre is not seen, because the centre page takes over the item
            // that was just in view at the bottom. The copies run top first; the reverse order
            // would overwrite items still needed.
            scrollView.setContentOffset(CGPointMake(0, h));
            topView_->setVideoItem(ctrView_->videoItem());
            ctrView_->setVideoItem(btmView_->videoItem());
            btmView_->setVideoItem(videos_[index_ + 1]);
        }
    } else if (y <= 0) {
        removeCurrentPlayer();
        // Back at the first video the offset stays at 0, so the top page itself shows it.
        if (index_ == 1) {
            topView_->setVideoItem(videos_[0]);
            ctrView_->setVideoItem(videos_[1]);
            btmView_->setVideoItem(videos_[2]);
            setIndex(0);
        } else {
            // Coming from the last video, the top page holds the one two places earlier. With 10
            // videos at index 9, the pages 7, 8, 9 become 6, 7, 8 and the index becomes 7.
            setIndex(index_ == n - 1 ? index_ - 2 : index_ - 1);
            scrollView.setContentOffset(CGPointMake(0, h));
            btmView_->setVideoItem(ctrView_->videoItem());
            ctrView_->setVideoItem(topView_->videoItem());
            if (index_ >= 1)
                topView_->setVideoItem(videos_[index_ - 1]);
        }
    }
}

void ATVideoPlayContainerView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    const double h = pageHeight();
    const double y = scrollView.contentOffset().y;
    std::shared_ptr<ATVideoPlayControlView> visible;
    if (near(y, 0))
        visible = topView_;
    else if (near(y, h))
        visible = ctrView_;
    else if (near(y, 2 * h))
        visible = btmView_;
    // A swipe that falls back to the playing video leaves it running. The item is compared, not
    // the page, because recycling moves items between pages; a missing player means recycling
    // removed it and playback must start.
    if (!visible || (visible->videoItem() && visible->videoItem() == currentVideo_ && player_))
        return;
    for (const auto& page : {topView_, ctrView_, btmView_})
        if (page != visible)
            page->updatePlayProgressView(0);
    playVideoFrom(visible);
}

// On the last video's bottom page, a drag asks for more videos and lengthens the content for as
// long as the finger is down. With H = 800 the height goes from 2400 to 2500, and
// scrollViewDidEndDragging takes it back.
void ATVideoPlayContainerView::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    const auto n = static_cast<std::int64_t>(videos_.size());
    if (n == 0 || index_ != n - 1 || scrollView.contentOffset().y <= pageHeight())
        return;
    isUserPullNewVideos_ = true;
    scrollView.setContentSize(
        CGSizeMake(scrollView.contentSize().width, contentHeightFor(videos_.size()) + kPullPastEnd));
    LOG_INFO("视频_网络不好，用户上拉获取更多数据");
    if (auto d = containerDelegate.lock())
        d->playerContainerDidMatchPreLoadStatus();
}

void ATVideoPlayContainerView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
    if (!isUserPullNewVideos_)
        return;
    isUserPullNewVideos_ = false;
    scrollView.setContentSize(CGSizeMake(scrollView.contentSize().width, contentHeightFor(videos_.size())));
}

// --- playing --------------------------------------------------------------------------------------------------------

void ATVideoPlayContainerView::playVideoFrom(const std::shared_ptr<ATVideoPlayControlView>& page) {
    auto item = page ? page->videoItem() : nullptr;
    if (!item)
        return;
    // Must come before the duration is reset below, or the previous video would be reported with 0
    // seconds.
    if (currentVideo_)
        if (auto d = containerDelegate.lock())
            d->playerContainerDidWatchedVideo(currentVideo_, currentDuration_);
    removeCurrentPlayer();
    // The old player's observers are gone by now, so no notification would stop the old page's
    // loading indicator.
    if (currentPlayView_)
        currentPlayView_->stopLoading();
    currentDuration_ = 0;
    currentPlayId_ = item->videoId;
    currentPlayView_ = page;
    // Finds the item's place in the list to know which video follows. If an identifier occurs more
    // than once, the last place counts; without a match it stays 0.
    std::size_t position = 0;
    for (std::size_t i = 0; i < videos_.size(); ++i)
        if (videos_[i]->videoId == item->videoId)
            position = i;
    if (position + 1 < videos_.size())
        startPreloader(videos_[position + 1]);
    currentVideo_ = item;

    player_ = VideoPlayer::create(item->videoUrl);
    player_->setLoop(true);
    // The same folder the preloader writes to, so that bytes fetched ahead can be used for
    // playback.
    player_->setCacheFolder(ATFileManagerHelper::shortVideoListPlayCachePathOfCurrentUser());
    player_->setScalingMode(VideoScalingMode::aspectFit);
    player_->setShouldAutoplay(true);
    page->setupPlayerView(player_->view());
    // Observers are registered after player_ is set, since they filter on it, and before
    // preparing, so that early notifications are not missed.
    observePlayer();
    player_->prepareToPlay();
    page->startLoading();
}

// currentVideo_ and currentDuration_ are kept, because playVideoFrom still has to report them
// after recycling has removed the player. Observers go before shutdown so that its own
// notifications do not reach this view.
void ATVideoPlayContainerView::removeCurrentPlayer() {
    if (!player_)
        return;
    auto& centre = NSNotificationCenter::defaultCenter();
    for (const auto& token : playerObservers_)
        centre.removeObserver(token);
    playerObservers_.clear();
    player_->shutdown();
    if (auto view = player_->view())
        view->removeFromSuperview();
    player_.reset();
}

void ATVideoPlayContainerView::startPreloader(const ATPlayVideoItemRef& item) {
    if (nextPreloader_) {
        nextPreloader_->stop();
        nextPreloader_.reset();
    }
    // The prefetcher is shared, so this cancels every prefetch queued on it, not just the previous
    // cover.
    SDWebImagePrefetcher::sharedImagePrefetcher().cancelPrefetching();
    nextPreloader_ = VideoPreloader::create();
    nextPreloader_->setCacheFolder(ATFileManagerHelper::shortVideoListPlayCachePathOfCurrentUser());
    nextPreloader_->setCacheSize(kPreloadBytes);
    nextPreloader_->start(item->videoUrl);
    if (!item->videoImgUrl.empty())
        SDWebImagePrefetcher::sharedImagePrefetcher().prefetchURLs({item->videoImgUrl});
}

void ATVideoPlayContainerView::observePlayer() {
    auto& centre = NSNotificationCenter::defaultCenter();
    std::weak_ptr<ATVideoPlayContainerView> weak = weakSelf(this);
    // Registers a handler for one notification from the current player and keeps its token for
    // removeCurrentPlayer. The stored block copies the handler and the weak pointer, as it
    // outlives this function.
    auto on = [&](const char* name, std::function<void(ATVideoPlayContainerView&, const NSNotification&)> handle) {
        playerObservers_.push_back(centre.addObserver(weak, name, player_, [weak, handle](const NSNotification& n) {
            if (auto self = weak.lock())
                handle(*self, n);
        }));
    };
    on(VideoPlayerPlaybackStateDidChangeNotification,
       [](ATVideoPlayContainerView& self, const NSNotification&) { self.playbackStateDidChange(); });
    on(VideoPlayerLoadStateDidChangeNotification,
       [](ATVideoPlayContainerView& self, const NSNotification&) { self.loadStateDidChange(); });
    on(VideoPlayerPlaybackDidFinishNotification, [](ATVideoPlayContainerView&, const NSNotification& n) {
        // The reason is read and nothing is done: the page does not move on by itself.
        (void)n.userInfo.value("reason", 0);
    });
    on(VideoPlayerIsPreparedToPlayDidChangeNotification,
       [](ATVideoPlayContainerView& self, const NSNotification&) { self.preparedToPlayDidChange(); });
    // Progress is observed from any sender, so the block compares the sender with the current
    // player to ignore the progress of others.
    playerObservers_.push_back(
        centre.addObserver(weak, VideoPlayerPlayProgressNotification, nullptr, [weak](const NSNotification& n) {
            auto self = weak.lock();
            if (self && self->player_ && n.object.identity() == self->player_.get())
                self->playProgressDidChange(n.userInfo);
        }));
}

void ATVideoPlayContainerView::playbackStateDidChange() {
    if (!player_ || !currentPlayView_)
        return;
    if (player_->playbackState() == VideoPlaybackState::playing) {
        currentPlayView_->stopLoading();
        currentPlayView_->hidePlayBtn();
    } else if (player_->playbackState() == VideoPlaybackState::paused &&
               player_->loadState() == (VideoLoadStatePlayable | VideoLoadStatePlaythroughOK)) {
        // The load state must equal exactly these two flags. A pause with any other combination,
        // such as one that includes stalled, does not bring up the play button.
        currentPlayView_->showPlayBtn();
    }
}

void ATVideoPlayContainerView::loadStateDidChange() {
    if (!player_ || !currentPlayView_)
        return;
    const unsigned state = player_->loadState();
    // Playthrough wins when both flags are set. With neither, the loading indicator stays as it
    // is.
    if (state & VideoLoadStatePlaythroughOK)
        currentPlayView_->stopLoading();
    else if (state & VideoLoadStateStalled)
        currentPlayView_->startLoading();
}

void ATVideoPlayContainerView::preparedToPlayDidChange() {
    // The player starts by itself once prepared, so a delegate answering false has to be obeyed
    // here. An empty answer does not equal false, and the video plays on.
    if (auto d = containerDelegate.lock())
        if (d->isCurrentVideoCtlDisplay() == std::optional<bool>(false))
            pause();
}

void ATVideoPlayContainerView::playProgressDidChange(const nlohmann::json& userInfo) {
    if (!userInfo.is_object())
        return;
    const double progress = userInfo.value("progress", 0.0);
    const double total = userInfo.value("duration", 0.0);
    // An unknown total of 0 would divide by zero, so the bar is left alone. Progress 7900 of 15800
    // gives 0.5.
    if (total > 0 && currentPlayView_)
        currentPlayView_->updatePlayProgressView(std::min(1.0f, static_cast<float>(progress / total)));
    // Milliseconds become whole seconds, 7900 giving 7. The value only grows, so it is the
    // furthest second reached rather than the total time watched: a 15-second video that loops
    // twice still counts 15.
    const auto seconds = static_cast<std::int32_t>(progress / 1000);
    if (seconds > currentDuration_)
        currentDuration_ = seconds;
}

// --- the pages' callbacks -------------------------------------------------------------------------------------------

void ATVideoPlayContainerView::controlViewDidClickSelf(ATVideoPlayControlView&) {
    if (!player_)
        return;
    // The play button is not touched here; it follows from the state notification handled in
    // playbackStateDidChange.
    if (player_->isPlaying())
        player_->pause();
    else
        player_->play();
}

// Reports the video of the page being played, whichever page sent the tap, or null when nothing
// has been played yet.
void ATVideoPlayContainerView::controlViewDidClickAvatarView(ATVideoPlayControlView&) {
    if (auto d = containerDelegate.lock())
        d->playerContainerDidClickAvatar(currentPlayView_ ? currentPlayView_->videoItem() : nullptr);
}

void ATVideoPlayContainerView::controlViewDidLike(ATVideoPlayControlView& view, bool isLike) {
    auto item = currentPlayView_ ? currentPlayView_->videoItem() : view.videoItem();
    // A state the record already has is not reported again, so the delegate hears just real
    // changes.
    if (!item || item->isLike == isLike)
        return;
    // Written into the record that videos_ also refers to, so the like survives when the item
    // moves to another page.
    item->isLike = isLike;
    if (auto d = containerDelegate.lock())
        d->playerContainerDidLikeVideo(item, isLike);
}

void ATVideoPlayContainerView::controlViewDidClickCommentBtn() {
    if (auto d = containerDelegate.lock())
        d->playerContainerDidClickComment(currentPlayView_ ? currentPlayView_->videoItem() : nullptr);
}

// Passed on without changing any record, since the like has not taken place.
void ATVideoPlayContainerView::controlViewDidClickLikeWithUserShouldLogin() {
    if (auto d = containerDelegate.lock())
        d->playerContainerDidClickLikeWithUserShouldLogin();
}

// IDBrowserContainerController: the full-screen media browser. A black page without status or navigation bar in
// which the member swipes through a chat's pictures, GIFs and videos, one page per item (made on demand by
// IDPreviewControllerFactory, never kept), preloading the two items on each side of the current one once it has
// loaded. Video pages switch the shared audio session to playback (stopping voice playback first); the category in
// force before comes back when the member is on a page that is not a video (a neighbour made in advance never
// takes the session from a video that plays). With automatic originals on, a loaded neighbour picture fetches its
// original, at most twice. The browser is pushed and popped with the zoom transition: the opener installs the
// shared navigation delegate on its navigation controller (installNavigationDelegate) and the browser puts the
// previous delegate back when it goes.
//
// Main thread only; made with initWithAssets. An empty list or a first index outside it gives a black page.
#pragma once

#include "MainMudule/MessageModule/Browser/IDAssetsDataSource.h"
#include "MainMudule/MessageModule/Browser/IDNavigationControllerDelegate.h"
#include "MainMudule/MessageModule/Browser/IDPreviewController.h"
#include "packages/navbar/PageBarPreferences.h"
#include "uikit/controllers/UIPageViewController.h"

#include <map>

class IDBrowserContainerController : public UIViewController,
                                     public IDNavigationController,
                                     public UIPageViewControllerDataSource,
                                     public UIPageViewControllerDelegate {
public:
    static constexpr int kMaxOriginAttempts = 2;
    static std::shared_ptr<IDBrowserContainerController> initWithAssets(const std::vector<IDAssetPtr>& assets,
                                                                        std::size_t initialIndex, bool muted = false);
    ~IDBrowserContainerController() override;
    const char* className() const override { return "IDBrowserContainerController"; }

    bool muted() const { return muted_; }
    bool autoLoadOriginPic() const { return autoLoadOriginPic_; }
    bool transitionInProgress() const { return transitionInProgress_; }
    std::int64_t fromType() const { return fromType_; }
    void setFromType(std::int64_t value);
    std::int64_t chatType() const { return chatType_; }
    void setChatType(std::int64_t value);
    std::int64_t chatId() const { return chatId_; }
    void setChatId(std::int64_t value);
    std::int64_t currentIndex() const { return currentIndex_; }
    const std::shared_ptr<IDAssetsDataSource>& assetsDataSource() const { return assetsDataSource_; }
    const std::shared_ptr<UIPageViewController>& pageViewController() const { return pageViewController_; }
    std::shared_ptr<IDPreviewController> currentPreviewCtl() const;
    const std::string& preAudioCategory() const { return preAudioCategory_; }

    // Sets the shared navigation delegate on `nav` (remembering the one it replaces) so that the push that follows
    // runs the zoom.
    void installNavigationDelegate(const std::shared_ptr<UINavigationController>& nav);

    std::shared_ptr<IDPreviewController> previewControllerForAsset(const IDAssetPtr& asset);
    void setCurrentlyDisplayedViewController(const std::shared_ptr<IDPreviewController>& page, bool animated);
    void preloadAssetsByIndex(std::int64_t index);
    void deleteCurrentPage();
    void saveToAlbumHandleDispatch();
    void loadMoreAssetsIfNeed() {}

    std::shared_ptr<IDAnimatedTransitoning> animationTransitionOperation(std::int64_t operation, UIViewController& from,
                                                                         UIViewController& to) override;

    bool prefersStatusBarHidden() const override { return true; }
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&,
                                                                         UIViewController& page) override;
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&,
                                                                        UIViewController& page) override;
    void willTransitionToViewControllers(UIPageViewController&,
                                         const std::vector<std::shared_ptr<UIViewController>>& pending) override;
    void didFinishAnimating(UIPageViewController&, bool finished,
                            const std::vector<std::shared_ptr<UIViewController>>& previous, bool completed) override;

private:
    IDBrowserContainerController() = default;
    void commonInitWithAssets(const std::vector<IDAssetPtr>& assets, std::size_t initialIndex);
    std::shared_ptr<IDPreviewController> pageAtIndex(std::int64_t index);
    void handleIDAssetLoadingDidEndNotification(const IDAssetPtr& asset);
    void configAudioSessionIfNeed();
    void resetAudioSessionIfNeed();
    bool currentPageIsVideo() const;

    bool muted_ = false, autoLoadOriginPic_ = false, preNavigationBarHidden_ = false, transitionInProgress_ = false;
    std::int64_t fromType_ = 0, chatType_ = 0, chatId_ = 0;
    std::shared_ptr<UIPageViewController> pageViewController_;
    std::shared_ptr<IDAssetsDataSource> assetsDataSource_;
    std::int64_t currentIndex_ = 0, lastPendingIndex_ = 0;
    std::shared_ptr<IDPreviewController> firstPage_;
    std::string preAudioCategory_;
    std::map<const IDAsset*, int> originAttempts_;
    std::weak_ptr<UINavigationController> installedOn_;
    std::weak_ptr<UINavigationControllerDelegate> previousDelegate_;
    PageBarPreferences::Saved pageBar_;
};

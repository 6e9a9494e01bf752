// IDReceivedFilesVC: the page of one file message: icon, name and size; download with progress, stop and resume
// through the HTTP layer's resumable download; the online preview (IDScanFileVC); the app's "open in" menu for a
// downloaded file; and the guide for ZIP and RAR archives. A finished download is moved into the user's download
// folder, its path written into the stored message and "kIDFinishDownloadToReloadDataNotification" posted.
//
// Rules this page keeps beyond the layout:
// - Only http and https addresses are fetched; a message without one, or whose name has no usable bare name, shows
//   why when the member asks for the download and fetches nothing.
// - The preview button shows for names whose extension (after the last ".") is one of previewExtensions(), compared
//   whole and without regard to case.
// - A download succeeds only once the file lies at its final path; a move that fails is a failure.
// - An HTTP status error deletes the partial file and shows "文件下载失败"; other failures show "请检查你的网络"
//   (a stopped download shows nothing).
// - Stopping (the close button, the remind label, or the page going away) ends the request at once and puts the
//   page in its stopped state itself: the HTTP layer reports nothing for a stopped request.
//
// Main thread only. Created by the message rows' tap router and pushed.
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "quicklook/UIDocumentInteractionController.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATBaseRequest;
class ATFileInfoView;
class ATFileToolBarView;
class ATNotSupportGuideView;
class UIButton;
class UILabel;
class UIScrollView;

class IDReceivedFilesVC : public UIViewController, public UIDocumentInteractionControllerDelegate {
public:
    static constexpr const char* kFinishDownloadNotification = "kIDFinishDownloadToReloadDataNotification";
    static constexpr const char* kFileManagerAppStoreURL =
        "https://apps.apple.com/cn/search?term=%E6%96%87%E4%BB%B6%E7%AE%A1%E7%90%86";
    static constexpr const char* kUnzipAppStoreURL = "https://apps.apple.com/cn/search?term=%E8%A7%A3%E5%8E%8B";
    enum class Layout { previewable, archiveGuide, notSupported };

    ~IDReceivedFilesVC() override;
    const char* className() const override { return "IDReceivedFilesVC"; }
    void setItem(const std::shared_ptr<ATMessageItem>& item) { item_ = item; }
    const std::shared_ptr<ATMessageItem>& item() const { return item_; }

    // The extensions the online preview is offered for, without their dots.
    static const std::vector<std::string>& previewExtensions();
    // The text after the last "." of a name (the whole name without one).
    static std::string extensionPiece(const std::string& name);
    static bool isPreviewable(const std::string& name);
    static Layout layoutForName(const std::string& name);
    // Why this message cannot be downloaded, or nothing when it can.
    std::optional<std::string> downloadRefusal() const;

    // The member's moves.
    void operationHandle(long code);
    void previewAction();
    void stopAction();

    Layout layout() const { return layout_; }
    bool isDownloading() const { return reqTask_ != nullptr; }
    bool isPreviewMode() const { return previewMode_; }
    const std::string& mFilePath() const { return mFilePath_; }
    const std::string& finalString() const { return finalString_; }
    const std::string& mTempPath() const { return mTempPath_; }
    const std::shared_ptr<ATFileInfoView>& fileInfoView() const { return fileInfoView_; }
    const std::shared_ptr<ATFileToolBarView>& toolView() const { return toolView_; }
    const std::shared_ptr<UIButton>& reviewBtn() const { return reviewBtn_; }
    const std::shared_ptr<UILabel>& indicatorLabel() const { return indicatorLabel_; }
    const std::shared_ptr<UILabel>& remindLabel() const { return remindLabel_; }
    const std::shared_ptr<ATNotSupportGuideView>& guideView() const { return guideView_; }
    const std::shared_ptr<UIDocumentInteractionController>& interactionController() const { return interaction_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    UIViewController* documentInteractionControllerViewControllerForPreview(UIDocumentInteractionController&) override {
        return this;
    }

private:
    void placeContent();
    std::shared_ptr<UIButton> makeReviewBtn();
    std::shared_ptr<UILabel> makeIndicatorLabel();
    std::shared_ptr<UILabel> makeRemindLabel();
    void startDownload(bool preview);
    void downloadProgress(std::int64_t completed, std::int64_t total);
    void downloadFinished(bool ok, long errorCode, const std::string& errorDomain);
    bool storeDownloadedFile();
    void endRequestUI();
    void openInOtherApp();
    void openPreviewScreen();
    bool localFileExists() const;

    std::shared_ptr<ATBaseRequest> reqTask_;
    std::shared_ptr<ATMessageItem> item_;
    std::shared_ptr<UIDocumentInteractionController> interaction_;
    std::shared_ptr<ATFileInfoView> fileInfoView_;
    std::shared_ptr<UILabel> indicatorLabel_, remindLabel_;
    std::shared_ptr<UIButton> reviewBtn_;
    std::shared_ptr<ATFileToolBarView> toolView_;
    std::shared_ptr<UIScrollView> guideScroll_;
    std::shared_ptr<ATNotSupportGuideView> guideView_;
    std::string finalString_, mFilePath_, mTempPath_;
    Layout layout_ = Layout::notSupported;
    bool previewMode_ = false;
};

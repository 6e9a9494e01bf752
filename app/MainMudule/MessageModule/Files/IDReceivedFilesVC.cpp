// The received-file page.
#include "MainMudule/MessageModule/Files/IDReceivedFilesVC.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATNetwork.h"
#include "MainMudule/MessageModule/Cells/ATFileTypeHelper.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "MainMudule/MessageModule/Files/ATDocument.h"
#include "MainMudule/MessageModule/Files/ATFileInfoView.h"
#include "MainMudule/MessageModule/Files/ATFileToolBarView.h"
#include "MainMudule/MessageModule/Files/IDScanFileVC.h"
#include "Shared/ATNotSupportGuideView.h"
#include "Shared/NSString+Hash.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Shows a received file's details and lets the member download it, preview it or open it in
// another app. viewDidLoad looks for a local copy and picks one of three layouts by the file's
// extension. Download and preview share a single request: reqTask_ is set while it runs, and
// previewMode_ tells which of the two started it. startDownload fetches into a temporary path, and
// downloadFinished moves the result to its final place, records that path and updates the bar.
// Clearing reqTask_ is what makes late progress and completion calls harmless.
constexpr double kSide = 15, kBarHeight = 50, kGuideHeight = 560;

UIColor linkBlue() {
    return UIColor::colorWithRed(24 / 255.0, 180 / 255.0, 237 / 255.0, 1);
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of a Chinese name can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isFetchable(const std::string& url) {
    const std::string l = lower(url);
    return (l.rfind("http://", 0) == 0 && l.size() > 7) || (l.rfind("https://", 0) == 0 && l.size() > 8);
}

// A folder at the path does not count as a file, and neither does an empty path or one that cannot
// be read by stat.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

const std::vector<std::string>& IDReceivedFilesVC::previewExtensions() {
    static const std::vector<std::string> extensions = [] {
        const std::string text = ".doc/.docx/.xml/.xls/.xlsx/.ppt/.pptx/.pdf/.log/.txt/.jpg/.png/.jpeg/.bmp/.ico/.gif/"
                                 ".mp3/.mp4/.csv/.pages/.key/.mov/.swf/.wav";
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('/', start);
            if (end == std::string::npos)
                end = text.size();
            // For ".doc/.docx", start is 0 and end is 4, so substr(1, 3) gives "doc" and the next
            // round starts at 5. Each entry must therefore begin with a dot.
            out.push_back(text.substr(start + 1, end - start - 1)); // without the dot
            start = end + 1;
        }
        return out;
    }();
    return extensions;
}

// Takes what follows the last dot: "a.tar.gz" gives "gz" and "report." gives an empty piece. A
// name without a dot comes back whole.
std::string IDReceivedFilesVC::extensionPiece(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The list is in lower case, so the piece is lowered before the search: "Plan.PDF" matches "pdf".
bool IDReceivedFilesVC::isPreviewable(const std::string& name) {
    const std::string piece = lower(extensionPiece(name));
    if (piece.empty())
        return false;
    const auto& list = previewExtensions();
    return std::find(list.begin(), list.end(), piece) != list.end();
}

IDReceivedFilesVC::Layout IDReceivedFilesVC::layoutForName(const std::string& name) {
    if (isPreviewable(name))
        return Layout::previewable;
    const std::string piece = extensionPiece(name);
    return piece == "rar" || piece == "zip" ? Layout::archiveGuide : Layout::notSupported;
}

// Returns the message to show when a download cannot start, or nothing when it can. Both callers
// ask before they change the screen. The bare name is checked because startDownload uses it as the
// last part of the temporary path.
std::optional<std::string> IDReceivedFilesVC::downloadRefusal() const {
    if (!item_ || !isFetchable(item_->fileurl))
        return std::string("文件地址无效");
    if (ATFileManagerHelper::bareFileName(item_->filename).empty())
        return std::string("文件名无效");
    return std::nullopt;
}

// The interaction controller and the request may still be held elsewhere, so the page detaches
// from the first and stops the second.
IDReceivedFilesVC::~IDReceivedFilesVC() {
    if (interaction_)
        interaction_->delegate.reset();
    if (reqTask_)
        reqTask_->stop();
}

bool IDReceivedFilesVC::localFileExists() const {
    return isRegularFile(mFilePath_);
}

// --- loading --------------------------------------------------------------------------------------------------------

void IDReceivedFilesVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("文件预览");
    // The rest of the page uses item_ without null checks, so a missing message is replaced by an
    // empty one.
    if (!item_)
        item_ = std::make_shared<ATMessageItem>();
    // A stored path that is literally the text "(null)" counts as no path.
    mFilePath_ = item_->storedFilepath() == "(null)" ? std::string() : item_->filepath();
    if (mFilePath_.empty()) {
        // A copy fetched earlier for the same address and name is found here even if the message
        // holds no path. The page then uses it through mFilePath_, while the message itself is
        // left unchanged.
        std::string final = ATFileManagerHelper::filePathOfCurrentUserWithFileurl(item_->fileurl, item_->filename);
        if (isRegularFile(final)) {
            finalString_ = final;
            mFilePath_ = final;
        }
    }
    const std::string sizeText = item_->filesize <= 0
                                     ? std::string("未知大小")
                                     : IDTableViewCellUtility::translateDisplayFileSize(item_->filesize);
    fileInfoView_ = std::make_shared<ATFileInfoView>();
    fileInfoView_->configIconName(ATFileTypeHelper::matchImageWithName(item_->filename), item_->filename, sizeText);

    toolView_ = ATFileToolBarView::create(CGRectZero);
    toolView_->setBarStatus(localFileExists() ? 3 : 0);
    auto weak = weakSelf(this);
    toolView_->setOperationHandle([weak](long code) {
        if (auto self = weak.lock())
            self->operationHandle(code);
    });
    view()->addSubview(toolView_);

    // The layout decides which views exist: guideScroll_ and guideView_ are made for archiveGuide
    // alone. The preview button and the labels are made on demand, which is why later code checks
    // them for null.
    layout_ = layoutForName(item_->filename);
    if (layout_ == Layout::archiveGuide) {
        guideScroll_ = std::make_shared<UIScrollView>(CGRectZero);
        view()->addSubview(guideScroll_);
        guideScroll_->addSubview(fileInfoView_);
        guideView_ = ATNotSupportGuideView::create();
        guideView_->setJumpAppsoreHandle([](long tag) {
            UIApplication::sharedApplication().openURL(tag == 0 ? kFileManagerAppStoreURL : kUnzipAppStoreURL);
        });
        guideScroll_->addSubview(guideView_);
    } else {
        view()->addSubview(fileInfoView_);
        if (layout_ == Layout::previewable) {
            makeReviewBtn()->setHidden(false);
        } else {
            makeIndicatorLabel()->setText("文件暂不支持在线预览，请下载后再用其他应用打开。");
            indicatorLabel_->setHidden(false);
        }
    }
}

void IDReceivedFilesVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    placeContent();
}

void IDReceivedFilesVC::placeContent() {
    const CGRect b = view()->bounds();
    const UIEdgeInsets safe = view()->safeAreaInsets();
    const double safeBottom = b.size.height - safe.bottom;
    // The bar reaches down to the screen's edge: with height 812 and a bottom inset of 34 its top
    // is at 728 and its height is 84, of which the upper 50 hold the controls.
    toolView_->setFrame(CGRectMake(safe.left, safeBottom - kBarHeight, b.size.width - safe.left - safe.right,
                                   b.size.height - (safeBottom - kBarHeight)));
    const double width = b.size.width - 2 * kSide;
    const double infoHeight = fileInfoView_->preferredHeightForWidth(width);
    if (layout_ == Layout::archiveGuide) {
        guideScroll_->setFrame(CGRectMake(0, 0, b.size.width, safeBottom - 55));
        fileInfoView_->setFrame(CGRectMake(0, 20, b.size.width, fileInfoView_->preferredHeightForWidth(b.size.width)));
        const double guideTop = fileInfoView_->frame().origin.y + fileInfoView_->frame().size.height + 15;
        const double guideHeight = kGuideHeight;
        guideView_->setFrame(CGRectMake(0, guideTop, b.size.width, guideHeight));
        // With an info height of 100 the guide starts at 20 + 100 + 15 = 135, and the content is
        // 135 + 560 + 15 = 710 high, so a shorter screen scrolls.
        guideScroll_->setContentSize(CGSizeMake(b.size.width, guideTop + guideHeight + 15));
        return;
    }
    // The file details end at the middle of the screen, and the button or labels hang below it.
    // The frames of views not made yet are skipped.
    const double infoBottom = b.size.height / 2;
    fileInfoView_->setFrame(CGRectMake(kSide, infoBottom - infoHeight, width, infoHeight));
    if (reviewBtn_)
        reviewBtn_->setFrame(CGRectMake(kSide, infoBottom + 10, width, 40));
    if (indicatorLabel_) {
        CGSize fit = indicatorLabel_->sizeThatFits(CGSizeMake(width, 10000));
        indicatorLabel_->setFrame(CGRectMake(kSide, infoBottom + 20, width, std::max(15.0, fit.height)));
    }
    if (remindLabel_) {
        CGSize fit = remindLabel_->sizeThatFits(CGSizeMake(width, 10000));
        remindLabel_->setFrame(CGRectMake(kSide, infoBottom + 50, width, std::max(20.0, fit.height)));
    }
}

// Makes the button on first use and returns the same one afterwards. It starts hidden and without
// a frame; the layout pass asked for at the end lets placeContent position it. The two label
// makers below work the same way.
std::shared_ptr<UIButton> IDReceivedFilesVC::makeReviewBtn() {
    if (reviewBtn_)
        return reviewBtn_;
    reviewBtn_ = UIButton::buttonWithType(UIButtonType::custom);
    reviewBtn_->setTitle(std::string("在线预览"), UIControlStateNormal);
    reviewBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    reviewBtn_->setBackgroundColor(linkBlue());
    reviewBtn_->layer().setCornerRadius(4);
    reviewBtn_->setHidden(true);
    auto weak = weakSelf(this);
    reviewBtn_->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->previewAction();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(reviewBtn_);
    view()->setNeedsLayout();
    return reviewBtn_;
}

std::shared_ptr<UILabel> IDReceivedFilesVC::makeIndicatorLabel() {
    if (indicatorLabel_)
        return indicatorLabel_;
    indicatorLabel_ = std::make_shared<UILabel>(CGRectZero);
    indicatorLabel_->setTextColor(UIColor::grayColor());
    indicatorLabel_->setFont(UIFont::systemFontOfSize(12));
    indicatorLabel_->setTextAlignment(NSTextAlignment::center);
    indicatorLabel_->setNumberOfLines(0);
    indicatorLabel_->setHidden(true);
    view()->addSubview(indicatorLabel_);
    view()->setNeedsLayout();
    return indicatorLabel_;
}

std::shared_ptr<UILabel> IDReceivedFilesVC::makeRemindLabel() {
    if (remindLabel_)
        return remindLabel_;
    remindLabel_ = std::make_shared<UILabel>(CGRectZero);
    const std::string text = "你也可取消预览，并下载原文件查看";
    NSAttributes plain;
    plain.font = UIFont::systemFontOfSize(16);
    plain.foregroundColor = UIColor::grayColor();
    NSAttributedString styled(text, plain);
    // Copied from the plain attributes because setAttributes replaces the whole set for the range;
    // a fresh set would lose the font.
    NSAttributes link = plain;
    link.foregroundColor = linkBlue();
    // "取消预览" is UTF-16 units 3 to 7 of the text.
    styled.setAttributes(link, NSMakeRange(3, 4));
    remindLabel_->setAttributedText(styled);
    remindLabel_->setTextAlignment(NSTextAlignment::center);
    remindLabel_->setNumberOfLines(0);
    // Labels ignore touches by default, so the tap would not arrive without this. The recogniser
    // covers the whole label, not just the coloured words.
    remindLabel_->setUserInteractionEnabled(true);
    auto weak = weakSelf(this);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->stopAction();
    });
    remindLabel_->addGestureRecognizer(tap);
    remindLabel_->setHidden(true);
    view()->addSubview(remindLabel_);
    view()->setNeedsLayout();
    return remindLabel_;
}

// --- actions --------------------------------------------------------------------------------------------------------

void IDReceivedFilesVC::operationHandle(long code) {
    switch (code) {
        case 0:
            // The check comes before the state change, so a refused download leaves the bar as it
            // was.
            if (auto refusal = downloadRefusal()) {
                at_showError(view(), *refusal, 1.5);
                return;
            }
            toolView_->setBarStatus(1);
            startDownload(false);
            break;
        case 1:
            // Setting state 2 first means the check for state 1 at the end of stopAction finds
            // nothing left to do.
            toolView_->setBarStatus(2);
            stopAction();
            break;
        case 2:
            toolView_->setBarStatus(3);
            openInOtherApp();
            break;
        default:
            break;
    }
}

// A local copy opens at once; otherwise the file is downloaded in preview mode and opened by
// downloadFinished.
void IDReceivedFilesVC::previewAction() {
    if (localFileExists()) {
        openPreviewScreen();
        return;
    }
    if (auto refusal = downloadRefusal()) {
        at_showError(view(), *refusal, 1.5);
        return;
    }
    startDownload(true);
}

// Ends the running request, if there is one, and brings the controls back. It serves the bar's
// close button, the tap on the cancel text and leaving the page.
void IDReceivedFilesVC::stopAction() {
    if (isPreviewable(item_->filename)) {
        if (indicatorLabel_)
            indicatorLabel_->setHidden(true);
        if (remindLabel_)
            remindLabel_->setHidden(true);
        makeReviewBtn()->setHidden(false);
        reviewBtn_->setEnabled(true);
    }
    toolView_->setOperateEnable(true);
    // reqTask_ is emptied before stop is called, so a callback arriving during or after the stop
    // sees no request and returns.
    auto request = std::move(reqTask_);
    reqTask_.reset();
    // A stopped request reports nothing: the page is in its stopped state from here on.
    if (request)
        request->stop();
    // Covers a stop that did not come from the close button, such as leaving the page.
    // previewMode_ is read here, so it must be cleared afterwards; a cancelled preview leaves the
    // bar's state alone.
    if (!previewMode_ && toolView_->barStatus() == 1)
        toolView_->setBarStatus(2);
    previewMode_ = false;
}

void IDReceivedFilesVC::startDownload(bool preview) {
    // One request at a time: a second start would overwrite reqTask_ and the paths the first one
    // still needs.
    if (reqTask_)
        return;
    previewMode_ = preview;
    if (preview) {
        makeReviewBtn()->setHidden(true);
        makeIndicatorLabel()->setText("在线预览加载中");
        indicatorLabel_->setHidden(false);
        makeRemindLabel()->setHidden(false);
        // Each mode disables the other's controls while it runs: a preview locks the bar's
        // buttons, and a download locks the preview button.
        toolView_->setOperateEnable(false);
    } else if (reviewBtn_) {
        reviewBtn_->setEnabled(false);
    }
    finalString_ = ATFileManagerHelper::filePathOfCurrentUserWithFileurl(item_->fileurl, item_->filename);
    // The temporary folder is derived from the address, so files of the same name from different
    // addresses are kept apart.
    const std::string folder = ATFileManagerHelper::pathForTemporaryDirectoryWithPath(Hash(item_->fileurl), true);
    mTempPath_ = folder + "/" + ATFileManagerHelper::bareFileName(item_->filename);
    std::weak_ptr<IDReceivedFilesVC> weak = weakSelf(this);
    // The completion handler holds the page strongly, so the page stays alive to store the file;
    // the progress handler holds it weakly, since a missed update does no harm.
    auto keep = strongSelf(this);
    reqTask_ = ATNetwork::reqForDownloadWithUrl(
        item_->fileurl, mTempPath_,
        [weak](const ATHttpProgress& progress) {
            // The two counts are copied out so that the block queued for the main thread does not
            // depend on the progress object.
            const std::int64_t c = progress.completedUnitCount, t = progress.totalUnitCount;
            dispatch_async(dispatch_get_main_queue(), [weak, c, t] {
                if (auto self = weak.lock())
                    self->downloadProgress(c, t);
            });
        },
        [keep](bool ok, const std::optional<std::vector<std::uint8_t>>&, const std::optional<ATNetworkError>& error) {
            keep->downloadFinished(ok, error ? error->code : 0, error ? error->domain : std::string());
        },
        std::int64_t(ATDocument::kMaxBytes));
}

void IDReceivedFilesVC::downloadProgress(std::int64_t completed, std::int64_t total) {
    // Updates already queued on the main thread can arrive after a stop or a finish, and are
    // dropped here.
    if (!reqTask_)
        return;
    // An unknown total gives 0 instead of a division by zero; 3 of 12 bytes gives 0.25, shown as
    // 25%.
    const double fraction = total > 0 ? double(completed) / double(total) : 0;
    if (previewMode_) {
        char text[96];
        std::snprintf(text, sizeof text, "在线预览加载中...(%.0f%s)", fraction * 100, "%");
        indicatorLabel_->setText(text);
        view()->setNeedsLayout();
    } else {
        const std::string sizes = "下载中...(" + IDTableViewCellUtility::translateDisplayFileSize(completed) + " / " +
                                  IDTableViewCellUtility::translateDisplayFileSize(total) + ")";
        toolView_->configProgress(fraction, sizes);
    }
}

// Undoes what startDownload disabled or showed. It reads previewMode_, so downloadFinished calls
// it before clearing that flag.
void IDReceivedFilesVC::endRequestUI() {
    if (reviewBtn_)
        reviewBtn_->setEnabled(true);
    toolView_->setOperateEnable(true);
    if (previewMode_) {
        if (indicatorLabel_)
            indicatorLabel_->setHidden(true);
        if (remindLabel_)
            remindLabel_->setHidden(true);
    }
}

bool IDReceivedFilesVC::storeDownloadedFile() {
    if (finalString_.empty())
        return false;
    // A file already at the final path stays and the new copy is left where it is; anything else in the way (a
    // folder, say) makes the move fail.
    if (!isRegularFile(finalString_)) {
        if (auto moved = NSFileManager::defaultManager().moveItemAtPath(mTempPath_, finalString_); !moved.ok()) {
            LOG_WARN("received file: the download cannot be moved into place");
            return false;
        }
    }
    // Looks at the disk again, so success means a regular file is really at the final path.
    return isRegularFile(finalString_);
}

void IDReceivedFilesVC::downloadFinished(bool ok, long errorCode, const std::string& errorDomain) {
    if (!reqTask_)
        return; // stopped meanwhile
    reqTask_.reset();
    // Kept in a local because previewMode_ is cleared below, while the rest of the method still
    // needs to know how the request began.
    const bool preview = previewMode_;
    endRequestUI();
    previewMode_ = false;
    if (ok && storeDownloadedFile()) {
        // The paths are set before the notification and the preview, so both find the file in
        // place. If the stored message cannot be updated, the page still goes on with the new
        // file.
        item_->setFilepath(finalString_);
        mFilePath_ = finalString_;
        if (!ATMessageDBHelper::updateAudioMessageFilepath(finalString_, 0, item_->guid))
            LOG_WARN("received file: the stored message keeps its old path");
        toolView_->setBarStatus(3);
        NSNotificationCenter::defaultCenter().postNotificationName(kFinishDownloadNotification);
        if (preview)
            openPreviewScreen();
        return;
    }
    if (!preview)
        toolView_->setBarStatus(2);
    else if (reviewBtn_)
        reviewBtn_->setHidden(true);
    if (ok) {
        at_showError(view(), std::string("文件保存失败"), 1.5);
        return;
    }
    // Failures split three ways: a finished download that could not be stored was handled above,
    // an HTTP status error is handled here, and anything else gets the network message at the end.
    if (errorDomain == ATHttpStatusErrorDomain) {
        // The server refused the file (404, 500, ...): nothing of its answer is kept, and the member is told.
        (void)NSFileManager::defaultManager().removeItemAtPath(mTempPath_);
        at_showError(view(), std::string("文件下载失败"), 1.5);
        return;
    }
    (void)errorCode;
    at_showError(view(), std::string("请检查你的网络"), 1.5);
}

void IDReceivedFilesVC::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    // Opening the preview also makes this page disappear, but downloadFinished has cleared
    // reqTask_ by then, so nothing is stopped.
    if (reqTask_)
        stopAction();
}

void IDReceivedFilesVC::openInOtherApp() {
    const std::string url = fileURLWithPath(mFilePath_);
    // The controller is kept in a member and reused, with the address set again each time because
    // mFilePath_ may have changed since.
    if (!interaction_) {
        interaction_ = UIDocumentInteractionController::interactionControllerWithURL(url);
        interaction_->delegate = std::static_pointer_cast<UIDocumentInteractionControllerDelegate>(strongSelf(this));
    } else {
        interaction_->setURL(url);
    }
    if (!interaction_->presentOpenInMenuFromRect(view()->bounds(), *view(), true))
        at_showError(view(), std::string("此应用无法打开该文件"), 1.5);
}

void IDReceivedFilesVC::openPreviewScreen() {
    auto* nav = navigationController();
    // Without a navigation controller there is nowhere to push the preview, so the call does
    // nothing.
    if (!nav)
        return;
    auto scan = IDScanFileVC::initWithMessageModel(item_);
    // The path is passed on separately because the message may not hold it: viewDidLoad can find a
    // local copy without writing its path to item_.
    scan->setFilepath(mFilePath_);
    nav->pushViewController(scan, true);
}

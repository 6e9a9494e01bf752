// The file preview screen.
#include "MainMudule/MessageModule/Files/IDScanFileVC.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/NSString+Hash.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Log.h"
#include "foundation/NSFileManager.h"
#include "foundation/TextEncoding.h"
#include "foundation/Utf16.h"
#include "media/photos/PHPhotoLibrary.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The conversion holds the whole file and its UTF-16 form in memory at once, so a text above 32 *
// 1,048,576 = 33,554,432 bytes goes to the preview unconverted.
constexpr std::uint64_t kMaxTextBytes = 32ull << 20;

// The length test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix. Case counts.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::shared_ptr<IDScanFileVC> IDScanFileVC::initWithMessageModel(const std::shared_ptr<ATMessageItem>& message) {
    auto screen = std::make_shared<IDScanFileVC>();
    screen->messageItem_ = message;
    return screen;
}

// previewVC_ is null when the view never loaded or the file was unreadable. Otherwise the link is
// cut here, so that a preview outliving this page cannot call back into it.
IDScanFileVC::~IDScanFileVC() {
    if (previewVC_)
        previewVC_->clearDataSourceAndDelegate();
}

bool IDScanFileVC::isReadableFile(const std::string& path) {
    if (path.empty())
        return false;
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe without a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    // fstat asks about the descriptor already open, so the answer concerns the very file that was
    // opened. A directory can be opened read-only too, and S_ISREG turns it away.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool IDScanFileVC::isTextPath(const std::string& path) {
    return endsWith(path, ".txt") || endsWith(path, ".TXT");
}

bool IDScanFileVC::isPicturePath(const std::string& path) {
    for (const char* e : {".jpg", ".JPG", ".jpeg", ".JPEG", ".PNG", ".png"})
        if (endsWith(path, e))
            return true;
    return false;
}

std::optional<std::vector<std::uint8_t>> IDScanFileVC::utf16TextOf(const std::vector<std::uint8_t>& bytes) {
    // UTF-8 has to be tried first because its bytes often decode as GB 18030 as well: the six
    // bytes of "中文" would come out as three wrong characters.
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // The scan for UTF-8 stops at the first byte that cannot be UTF-8, so GB 18030 text costs little here.
    if (Utf16::isValidUtf8(std::string_view(data, bytes.size())))
        if (auto text = TextEncoding::toUtf16LittleEndianWithBomStrict(data, bytes.size(), "UTF-8"))
            return text;
    return TextEncoding::toUtf16LittleEndianWithBomStrict(data, bytes.size(), "GB18030");
}

void IDScanFileVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(messageItem_ ? messageItem_->filename : std::string());
    view()->setBackgroundColor(UIColor::whiteColor());
    // The path must be set before the view loads, since this check and the choice of the save
    // button run once, here. For an unreadable file neither preview nor button is created, hence
    // the null tests elsewhere.
    if (!isReadableFile(filepath_)) {
        showMissingNotice();
        return;
    }
    const CGRect screen = UIScreen::mainScreen().bounds();
    const bool inset = ATHasHomeIndicatorInset();
    // An 812-point screen with the inset gives 812 - 88 - 34 = 690; a 667-point one without it
    // gives 667 - 64 = 603.
    const double height = screen.size.height - (inset ? 88 : 64) - (inset ? 34 : 0);
    previewVC_ = std::make_shared<QLPreviewController>();
    previewVC_->setDataSource(std::static_pointer_cast<QLPreviewControllerDataSource>(strongSelf(this)));
    addChildViewController(previewVC_);
    previewVC_->view()->setFrame(CGRectMake(0, 0, screen.size.width, height));
    previewVC_->view()->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(previewVC_->view());
    previewVC_->didMoveToParentViewController(this);

    if (isPicturePath(filepath_)) {
        saveBtn_ = UIButton::buttonWithType(UIButtonType::custom);
        saveBtn_->setImage(UIImage::imageNamed("btn_file_review_download_normal"), UIControlStateNormal);
        // The page owns the button and the button owns this action, so a strong capture would keep
        // the page alive for good.
        auto weak = weakSelf(this);
        saveBtn_->addAction(
            [weak](UIControl&) {
                if (auto self = weak.lock())
                    self->saveImage();
            },
            UIControlEventTouchUpInside);
        // Added after the preview's view, so the button lies above it.
        view()->addSubview(saveBtn_);
    }
}

// Returns the converted copy's path, or the original path whenever a step fails. Failures are not
// remembered: textCopy_ stays empty and the next request tries again.
std::string IDScanFileVC::textPreviewPath() {
    if (!textCopy_.empty())
        return textCopy_;
    auto& fm = NSFileManager::defaultManager();
    auto size = fm.fileSizeAtPath(filepath_);
    if (!size.ok() || size.value() > kMaxTextBytes)
        return filepath_;
    auto bytes = fm.contentsAtPath(filepath_);
    if (!bytes.ok())
        return filepath_;
    auto utf16 = utf16TextOf(bytes.value());
    if (!utf16)
        return filepath_;
    // The name comes from the source path, so opening the same file again replaces its earlier
    // copy instead of adding another.
    const std::string copy = ATFileManagerHelper::tmpDirectoryPathOfCurrentUser() + "/" + Hash(filepath_) + ".txt";
    if (!fm.writeAtomically(copy, *utf16).ok()) {
        LOG_WARN("file preview: the UTF-16 copy cannot be written");
        return filepath_;
    }
    textCopy_ = copy;
    return textCopy_;
}

std::string IDScanFileVC::previewItemAtIndex(QLPreviewController&, long) {
    return fileURLWithPath(isTextPath(filepath_) ? textPreviewPath() : filepath_);
}

void IDScanFileVC::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    if (saveBtn_) {
        const CGRect b = view()->bounds();
        // The 49-point button stays 5 points from the right edge and from the safe area's bottom:
        // on a 375-point width its x is 375 - 5 - 49 = 321.
        const double bottom = b.size.height - view()->safeAreaInsets().bottom;
        saveBtn_->setFrame(CGRectMake(b.size.width - 5 - 49, bottom - 5 - 49, 49, 49));
    }
}

void IDScanFileVC::saveImage() {
    at_showActivityMessage(view(), std::string("保存中"));
    auto bytes = NSFileManager::defaultManager().contentsAtPath(filepath_);
    // Stays empty both when the file cannot be read and when the library does not take the
    // picture, so both end in the same error.
    std::optional<std::string> saved;
    if (bytes.ok())
        saved = PHPhotoLibrary::sharedPhotoLibrary().addAsset(lastComponent(filepath_), bytes.value());
    if (!saved) {
        at_showError(view(), std::string("保存失败"), 1);
        return;
    }
    at_showSuccess(view(), std::string("保存成功"), 1);
    // Hidden only after a success, so a failed save can be tried again.
    if (saveBtn_)
        saveBtn_->setHidden(true);
}

void IDScanFileVC::showMissingNotice() {
    const CGRect b = view()->bounds();
    notice_ = UIView::create(b);
    notice_->setBackgroundColor(UIColor::whiteColor());
    // Icon and label are centred at cx - 80 and cx + 50. With a width of 375 the icon spans 97.5
    // to 117.5 and the label starts at 142.5.
    const double cx = b.size.width / 2, cy = b.size.height / 2 - 80;
    auto icon = std::make_shared<UIImageView>(CGRectMake(cx - 80 - 10, cy - 10, 20, 20));
    icon->setImage(UIImage::imageNamed("icon_common_warnning_tip_normal"));
    notice_->addSubview(icon);
    auto label = std::make_shared<UILabel>(CGRectMake(cx + 50 - 95, cy - 10, 190, 20));
    label->setText("文件已删除或已损坏");
    label->setFont(UIFont::boldSystemFontOfSize(15));
    label->setTextColor(UIColor::grayColor());
    notice_->addSubview(label);
    view()->addSubview(notice_);
}

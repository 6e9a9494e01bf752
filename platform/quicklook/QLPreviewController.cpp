// The preview screen: the item, its kind and its content view.
#include "quicklook/QLPreviewController.h"

#include "foundation/NSFileManager.h"
#include "media/audio/AVAudioPlayer.h"
#include "quicklook/PDFDocument.h"
#include "quicklook/QLImageLoader.h"
#include "quicklook/QLPreviewViews.h"
#include "quicklook/QLVideoPreviewAdapter.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"
#include "uikit/drawing/UIColor.h"

namespace {

// Turns the data source's current item into one view filling the screen. A new index, a reload or
// the first load of the view all end in showCurrentItem, which drops the old content, asks the
// source, and has makeContentView sniff the file and build a matching view. A file that can't be
// read or decoded becomes a message view instead of a failure for the caller. Shown path, kind,
// error flag and content view change together there, so they describe the same item.
constexpr std::uint64_t kMaxTextFileBytes = 32ull << 20;

// Gives the name shown in messages: "/tmp/a.txt" gives "a.txt", a path without a slash comes back
// whole, and one ending in a slash gives an empty name.
std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<UIView> message(CGRect frame, const std::string& title, const std::string& detail) {
    return std::make_shared<QLMessagePreviewView>(frame, title, detail);
}

} // namespace

std::string QLPreviewController::pathOfItem(const std::string& item) {
    return pathOfFileURL(item);
}

// Every path returns a view, never null, and showCurrentItem relies on that when it adds the
// result. `kind` stays as sniffed even when decoding fails afterwards, so a broken PDF reports pdf
// with `error` true.
std::shared_ptr<UIView> QLPreviewController::makeContentView(const std::string& path, CGRect frame, QLContentKind& kind,
                                                             bool& error) {
    const QLSniffResult sniffed = QLContentSniffer::sniff(path);
    kind = sniffed.kind;
    error = false;
    const std::string name = lastComponent(path);
    auto damaged = [&] {
        error = true;
        return message(frame, kDamagedTitle, name);
    };
    switch (sniffed.kind) {
        case QLContentKind::pdf: {
            auto document = PDFDocument::openFile(path);
            if (!document)
                return damaged();
            return std::make_shared<QLPDFPreviewView>(frame, std::move(document.value()));
        }
        case QLContentKind::text: {
            auto& fm = NSFileManager::defaultManager();
            // The size is asked for before the contents, so an oversized text file is refused
            // without being read into memory. A file of exactly 32 MiB (33,554,432 bytes) still
            // passes.
            auto size = fm.fileSizeAtPath(path);
            if (!size.ok() || size.value() > kMaxTextFileBytes)
                return damaged();
            auto bytes = fm.contentsAtPath(path);
            if (!bytes.ok())
                return damaged();
            return std::make_shared<QLTextPreviewView>(frame, bytes.value());
        }
        case QLContentKind::image: {
            auto image = QLImageLoader::loadFile(path);
            if (!image)
                return damaged();
            return std::make_shared<QLImagePreviewView>(frame, image);
        }
        case QLContentKind::audio: {
            auto player = AVAudioPlayer::initWithContentsOfURL(path);
            if (!player.ok())
                return damaged();
            return std::make_shared<QLAudioPreviewView>(frame, player.value(), name);
        }
        case QLContentKind::video: {
            // The adapter must be owned by a shared pointer before loadFile, which gives up
            // without one. Opening finishes later, so a video that fails shows its own text while
            // `error` stays false.
            auto adapter = std::make_shared<QLVideoPreviewAdapter>(frame);
            adapter->loadFile(path);
            return adapter;
        }
        case QLContentKind::unsupported:
            // With the label "X" and the file "a.bin" the detail line reads "X · a.bin". This is a
            // normal outcome, so `error` stays false.
            return message(frame, kCannotPreviewTitle,
                           sniffed.kindLabel.empty() ? name : sniffed.kindLabel + " · " + name);
        case QLContentKind::missing:
            break;
    }
    // Reached for a missing file: the kind is missing and the error flag is set, unlike the empty
    // state in showCurrentItem, where the flag is false.
    error = true;
    return message(frame, kDamagedTitle, name);
}

void QLPreviewController::clearDataSourceAndDelegate() {
    dataSource_.reset();
    delegate_.reset();
}

void QLPreviewController::setCurrentPreviewItemIndex(long index) {
    // The index is kept unchecked, since the source may not be set yet; showCurrentItem checks it
    // against the count. Before the view is loaded nothing else happens, and viewDidLoad shows the
    // item.
    index_ = index;
    if (isViewLoaded())
        showCurrentItem();
}

void QLPreviewController::reloadData() {
    if (isViewLoaded())
        showCurrentItem();
}

void QLPreviewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    showCurrentItem();
}

void QLPreviewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    if (content_)
        content_->setFrame(view()->bounds());
}

void QLPreviewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    if (auto video = std::dynamic_pointer_cast<QLVideoPreviewAdapter>(content_))
        video->pause();
}

// A video's player stops with its view, even while someone else still holds the view.
void QLPreviewController::removeContent() {
    if (!content_)
        return;
    // Stopping comes before the release because another holder of the view would otherwise keep
    // its player running.
    if (auto video = std::dynamic_pointer_cast<QLVideoPreviewAdapter>(content_))
        video->stop();
    content_->removeFromSuperview();
    content_.reset();
}

void QLPreviewController::showCurrentItem() {
    // The old content goes first, so an early return below leaves a blank screen rather than the
    // previous file.
    removeContent();
    shownPath_.clear();
    auto source = dataSource_.lock();
    long count = source ? source->numberOfPreviewItemsInPreviewController(*this) : 0;
    // With three items the indexes 0 to 2 pass. No source, an empty source or an index out of
    // range is the empty state, not an error.
    if (!source || index_ < 0 || index_ >= count) {
        shownKind_ = QLContentKind::missing;
        error_ = false;
        return;
    }
    shownPath_ = pathOfItem(source->previewItemAtIndex(*this, index_));
    content_ = makeContentView(shownPath_, view()->bounds(), shownKind_, error_);
    view()->addSubview(content_);
}

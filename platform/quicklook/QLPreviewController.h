// QLPreviewController: the platform's preview screen for one local file at a time. It asks its data source for the
// item, sniffs what the file holds (QLContentSniffer) and shows it: PDF pages (poppler into Cairo), text (UTF-16
// with a byte-order mark, UTF-8 or GB 18030), pictures (the image codec, HEIC through libheif), sound (the audio
// player) or video (QLVideoPreviewAdapter, playing through the video layer; paused when the
// screen disappears, released with its item). Office, Pages, Keynote, Flash and other kinds get the "cannot
// preview" state; a file that is damaged or unreadable gets the error state. Nothing is ever handed to another
// program.
//
// Items are file addresses ("file:///...") or plain absolute paths. The data source and the delegate are weak.
// Main thread only.
#pragma once

#include "quicklook/QLContentSniffer.h"
#include "uikit/controllers/UIViewController.h"

#include <memory>
#include <string>

class QLPreviewController;

class QLPreviewControllerDataSource {
public:
    virtual ~QLPreviewControllerDataSource() = default;
    virtual long numberOfPreviewItemsInPreviewController(QLPreviewController& controller) = 0;
    virtual std::string previewItemAtIndex(QLPreviewController& controller, long index) = 0;
};

class QLPreviewControllerDelegate {
public:
    virtual ~QLPreviewControllerDelegate() = default;
    virtual void previewControllerWillDismiss(QLPreviewController&) {}
};

class QLPreviewController : public UIViewController {
public:
    static constexpr const char* kCannotPreviewTitle = "无法预览此文件";
    static constexpr const char* kDamagedTitle = "文件已损坏，无法预览";

    const char* className() const override { return "QLPreviewController"; }
    void setDataSource(const std::shared_ptr<QLPreviewControllerDataSource>& source) { dataSource_ = source; }
    std::shared_ptr<QLPreviewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(const std::shared_ptr<QLPreviewControllerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<QLPreviewControllerDelegate> delegate() const { return delegate_.lock(); }
    void clearDataSourceAndDelegate();

    long currentPreviewItemIndex() const { return index_; }
    void setCurrentPreviewItemIndex(long index);
    // Asks the data source again and shows the current item.
    void reloadData();

    // What is shown: the kind the file was read as (the error state reads as missing), the item's path, the view.
    QLContentKind shownKind() const { return shownKind_; }
    bool isShowingError() const { return error_; }
    const std::string& shownPath() const { return shownPath_; }
    std::shared_ptr<UIView> contentView() const { return content_; }

    // A plain path from an item: "file://" addresses are decoded, other texts are taken as paths.
    static std::string pathOfItem(const std::string& item);
    // The content view for a file, sized to `frame`; `kind` and `error` say what came of it.
    static std::shared_ptr<UIView> makeContentView(const std::string& path, CGRect frame, QLContentKind& kind,
                                                   bool& error);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

private:
    void showCurrentItem();
    void removeContent();
    std::weak_ptr<QLPreviewControllerDataSource> dataSource_;
    std::weak_ptr<QLPreviewControllerDelegate> delegate_;
    long index_ = 0;
    std::shared_ptr<UIView> content_;
    QLContentKind shownKind_ = QLContentKind::missing;
    bool error_ = false;
    std::string shownPath_;
};

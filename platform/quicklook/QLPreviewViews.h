// The views QLPreviewController shows, one per kind of content. Each is made for one file and reads it when made
// (the video adapter reads on a background queue). Main thread only.
#pragma once

#include "quicklook/PDFDocument.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITextView.h"
#include "uikit/views/UIScrollView.h"

#include <memory>
#include <string>
#include <vector>

class AVAudioPlayer;

// Pages one under the other at the view's width; a page is drawn when it first comes into sight. A page that cannot
// be drawn within the document's bounds shows kPageFailedText on grey instead, and is not tried again.
class QLPDFPreviewView : public UIScrollView {
public:
    static constexpr const char* kPageFailedText = "此页无法显示";

    QLPDFPreviewView(CGRect frame, std::unique_ptr<PDFDocument> document);
    const char* className() const override { return "QLPDFPreviewView"; }
    int pageCount() const { return document_->pageCount(); }
    // How many pages have been drawn so far.
    int renderedPageCount() const;
    // How many pages failed to draw so far.
    int failedPageCount() const;
    const std::vector<std::shared_ptr<UIImageView>>& pageViews() const { return pages_; }
    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    void placePages();
    void drawVisiblePages();
    std::unique_ptr<PDFDocument> document_;
    void showFailure(int index);
    std::vector<std::shared_ptr<UIImageView>> pages_;
    std::vector<std::shared_ptr<UILabel>> failureLabels_; // null for a page not failed

    double placedWidth_ = -1;
};

// Text in a read-only text view. Bytes with a UTF-16 byte-order mark are read as UTF-16, then UTF-8 is tried, then
// GB 18030; bytes that are none of these are shown as they are (each broken sequence as U+FFFD). At most
// kMaxShownBytes of the file are shown.
class QLTextPreviewView : public UITextView {
public:
    static constexpr std::size_t kMaxShownBytes = 512 * 1024;
    QLTextPreviewView(CGRect frame, const std::vector<std::uint8_t>& bytes);
    const char* className() const override { return "QLTextPreviewView"; }
    // The UTF-8 text of the bytes by the rule above.
    static std::string decodeForDisplay(const std::vector<std::uint8_t>& bytes);
    const std::string& shownText() const { return shown_; }

private:
    std::string shown_;
};

// A picture fitted into the view.
class QLImagePreviewView : public UIImageView {
public:
    QLImagePreviewView(CGRect frame, UIImagePtr image);
    const char* className() const override { return "QLImagePreviewView"; }
};

// A sound: its name, its length and a play / pause button over the audio player.
class QLAudioPreviewView : public UIView {
public:
    QLAudioPreviewView(CGRect frame, std::shared_ptr<AVAudioPlayer> player, const std::string& name);
    ~QLAudioPreviewView() override;
    const char* className() const override { return "QLAudioPreviewView"; }
    const std::shared_ptr<UIButton>& playButton() const { return play_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return duration_; }
    bool isPlaying() const;
    void togglePlay();
    void layoutSubviews() override;

private:
    std::shared_ptr<AVAudioPlayer> player_;
    std::shared_ptr<UILabel> name_, duration_;
    std::shared_ptr<UIButton> play_;
};

// A title with a line under it: the "cannot preview" state and the error state.
class QLMessagePreviewView : public UIView {
public:
    QLMessagePreviewView(CGRect frame, const std::string& title, const std::string& detail);
    const char* className() const override { return "QLMessagePreviewView"; }
    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    const std::shared_ptr<UILabel>& detailLabel() const { return detail_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> title_, detail_;
};

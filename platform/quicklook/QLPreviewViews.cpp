// The content views of the preview.
#include "quicklook/QLPreviewViews.h"

#include "foundation/TextEncoding.h"
#include "foundation/Utf16.h"
#include "media/audio/AVAudioPlayer.h"
#include "uikit/drawing/CGContext.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIGraphics.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/UIFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Builds the views for a file's content and for messages. The PDF view lays its pages out by size
// alone and draws a page when layout finds it in sight; scrolling asks for layout again, so
// drawing follows the scroll position. A page's image or failure label doubles as the record that
// it has been dealt with. The text view settles the encoding once, at construction, while the
// sound view passes taps to its player and reads the state back for the button title.
constexpr double kPageGap = 8;

// Rounds to whole seconds before splitting, so 59.6 gives "01:00" and not "00:60". There is no
// hour field: 3725 seconds give "62:05". Negative lengths count as zero.
std::string durationText(double seconds) {
    long total = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

// A sheet of paper with a folded corner: the mark of the message states.
UIImagePtr documentMark() {
    const double w = 56, h = 72, fold = 16;
    // The context is not opaque, so the corner cut off by the fold stays transparent.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), false, 0);
    if (auto* ctx = UIGraphicsGetCurrentContext()) {
        ctx->setFillColor(UIColor::colorWithWhite(0.88, 1));
        // The outline runs from (40, 0) to (56, 16) at the top right, leaving out the corner that
        // the darker triangle below then folds inwards.
        ctx->moveToPoint(0, 0);
        ctx->addLineToPoint(w - fold, 0);
        ctx->addLineToPoint(w, fold);
        ctx->addLineToPoint(w, h);
        ctx->addLineToPoint(0, h);
        ctx->closePath();
        ctx->fillPath();
        ctx->setFillColor(UIColor::colorWithWhite(0.72, 1));
        ctx->moveToPoint(w - fold, 0);
        ctx->addLineToPoint(w - fold, fold);
        ctx->addLineToPoint(w, fold);
        ctx->closePath();
        ctx->fillPath();
    }
    // The image has to be taken while the context is still current, before it is ended.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

// --- PDF ------------------------------------------------------------------------------------------------------------

QLPDFPreviewView::QLPDFPreviewView(CGRect frame, std::unique_ptr<PDFDocument> document)
    : UIScrollView(frame), document_(std::move(document)) {
    setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    for (int i = 0; i < document_->pageCount(); ++i) {
        auto page = std::make_shared<UIImageView>(CGRectZero);
        page->setBackgroundColor(UIColor::whiteColor());
        pages_.push_back(page);
        addSubview(page);
    }
    // Must come before placePages, which reads one entry per page. The new entries are null,
    // meaning that no page has failed.
    failureLabels_.resize(pages_.size());
    placePages();
    drawVisiblePages();
}

int QLPDFPreviewView::renderedPageCount() const {
    int n = 0;
    for (const auto& p : pages_)
        n += p->image() ? 1 : 0;
    return n;
}

int QLPDFPreviewView::failedPageCount() const {
    // Counts the entries that are not null: 10 pages with 8 null labels give 2 failed pages.
    return int(pages_.size()) - int(std::count(failureLabels_.begin(), failureLabels_.end(), nullptr));
}

// The page needs its frame already, as the label copies its size. Storing the label is what keeps
// drawVisiblePages from trying the page again, and placePages resizes it later.
void QLPDFPreviewView::showFailure(int index) {
    auto& page = pages_[index];
    page->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, page->frame().size.width, page->frame().size.height));
    label->setText(kPageFailedText);
    label->setTextAlignment(NSTextAlignment::center);
    label->setTextColor(UIColor::colorWithWhite(0.35, 1));
    page->addSubview(label);
    failureLabels_[index] = label;
}

void QLPDFPreviewView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // Scrolling also leads here, so the pages are placed again only when the width has changed.
    // The initial placedWidth_ of -1 matches no real width.
    if (bounds().size.width != placedWidth_)
        placePages();
    drawVisiblePages();
}

// Stacks the pages from their declared sizes, without rendering. At a width of 320 a page is 304
// wide; one of 595 by 842 points becomes about 430.2 high, and the next starts at 8 + 430.2 + 8 =
// 446.2.
void QLPDFPreviewView::placePages() {
    const double width = bounds().size.width;
    placedWidth_ = width;
    double y = kPageGap;
    for (int i = 0; i < int(pages_.size()); ++i) {
        CGSize size = document_->pageSize(i);
        double pageWidth = width - 2 * kPageGap;
        // A page without a usable width gets a square frame, which avoids a division by zero.
        double height = size.width > 0 ? pageWidth * size.height / size.width : pageWidth;
        pages_[i]->setFrame(CGRectMake(kPageGap, y, pageWidth, height));
        if (failureLabels_[i])
            failureLabels_[i]->setFrame(CGRectMake(0, 0, pageWidth, height));
        y += height + kPageGap;
    }
    setContentSize(CGSizeMake(width, y));
}

void QLPDFPreviewView::drawVisiblePages() {
    // A scroll view's bounds start at its content offset, so they can be compared directly with
    // the page frames.
    CGRect visible = bounds();
    const double screenScale = UIScreen::mainScreen().scale();
    for (int i = 0; i < int(pages_.size()); ++i) {
        auto& page = pages_[i];
        if (page->image() || failureLabels_[i] || !CGRectIntersectsRect(page->frame(), visible))
            continue;
        CGSize size = document_->pageSize(i);
        // Written as a negation so that a NaN width is skipped too, before it is used as a
        // divisor.
        if (!(size.width > 0))
            continue;
        // Bitmap pixels per PDF point: a 595-point page shown 304 wide on a screen of scale 2 is
        // rendered at 304 / 595 * 2, about 1.02, giving some 608 pixels.
        double scale = page->frame().size.width / size.width * screenScale;
        if (auto bitmap = document_->renderPage(i, scale))
            page->setImage(UIImage::imageWithCGImage(bitmap, screenScale));
        else
            showFailure(i);
    }
}

// --- text -----------------------------------------------------------------------------------------------------------

std::string QLTextPreviewView::decodeForDisplay(const std::vector<std::uint8_t>& bytes) {
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // FF FE means little-endian and FE FF big-endian. The two mark bytes are left out of the text.
    // If strict decoding fails, the whole input, mark included, goes on to the tests below.
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const char* charset = bytes[0] == 0xFF ? "UTF-16LE" : "UTF-16BE";
        if (auto text = TextEncoding::toUtf16Strict(data + 2, bytes.size() - 2, charset))
            return Utf16::toUtf8(*text);
    }
    std::string_view view(data, bytes.size());
    // UTF-8 has to be tried before GB 18030, because many valid UTF-8 sequences also decode as GB
    // 18030 and would come out as the wrong characters.
    if (Utf16::isValidUtf8(view))
        return std::string(view);
    if (auto text = TextEncoding::toUtf16Strict(data, bytes.size(), "GB18030"))
        return Utf16::toUtf8(*text);
    // The last resort is lenient, so there is something to show even when no encoding fits.
    return TextEncoding::toUtf8(bytes, "UTF-8");
}

QLTextPreviewView::QLTextPreviewView(CGRect frame, const std::vector<std::uint8_t>& bytes) : UITextView(frame) {
    editable = false;
    shown_ = decodeForDisplay(bytes);
    // The limit counts decoded UTF-8, not file bytes: a common Chinese character takes two bytes
    // in a UTF-16 file but three here.
    if (shown_.size() > kMaxShownBytes) {
        // Cut on a character boundary.
        std::size_t cut = kMaxShownBytes;
        // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at
        // 524287, the byte at 524288 is a continuation, so the cut moves back to 524287 and the
        // whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(shown_[cut]) & 0xC0) == 0x80)
            --cut;
        shown_.resize(cut);
    }
    setFont(UIFont::systemFontOfSize(15));
    setTextColor(UIColor::blackColor());
    setBackgroundColor(UIColor::whiteColor());
    setText(shown_);
}

// --- pictures -------------------------------------------------------------------------------------------------------

QLImagePreviewView::QLImagePreviewView(CGRect frame, UIImagePtr image) : UIImageView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    // Keeps the picture's proportions; the white background fills whatever it leaves free.
    setContentMode(UIViewContentMode::scaleAspectFit);
    setImage(std::move(image));
}

// --- sound ----------------------------------------------------------------------------------------------------------

QLAudioPreviewView::QLAudioPreviewView(CGRect frame, std::shared_ptr<AVAudioPlayer> player, const std::string& name)
    : UIView(frame), player_(std::move(player)) {
    setBackgroundColor(UIColor::whiteColor());
    name_ = std::make_shared<UILabel>(CGRectZero);
    name_->setText(name);
    name_->setFont(UIFont::systemFontOfSize(16));
    name_->setTextAlignment(NSTextAlignment::center);
    name_->setNumberOfLines(0);
    addSubview(name_);
    duration_ = std::make_shared<UILabel>(CGRectZero);
    duration_->setText(durationText(player_->duration()));
    duration_->setFont(UIFont::systemFontOfSize(14));
    duration_->setTextColor(UIColor::grayColor());
    duration_->setTextAlignment(NSTextAlignment::center);
    addSubview(duration_);
    play_ = UIButton::buttonWithType(UIButtonType::system);
    play_->setTitle(std::string("播放"), UIControlStateNormal);
    // Captures the plain pointer: a shared one would form a cycle from view to button to action
    // and back, and the destructor would not run.
    play_->addAction([this](UIControl&) { togglePlay(); }, UIControlEventTouchUpInside);
    addSubview(play_);
}

QLAudioPreviewView::~QLAudioPreviewView() {
    // The player is shared, so letting go of the pointer alone might leave the sound playing.
    player_->stop();
}

bool QLAudioPreviewView::isPlaying() const {
    return player_->isPlaying();
}

void QLAudioPreviewView::togglePlay() {
    if (player_->isPlaying())
        player_->pause();
    else
        (void)player_->play();
    // The title is read from the player after the call, so a play that didn't start still offers
    // "播放".
    play_->setTitle(std::string(player_->isPlaying() ? "暂停" : "播放"), UIControlStateNormal);
}

void QLAudioPreviewView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    // The rows are set around the middle. In a view 600 high the name takes 230 to 274, the length
    // 280 to 300 and the button 312 to 356.
    double mid = b.size.height / 2;
    name_->setFrame(CGRectMake(20, mid - 70, b.size.width - 40, 44));
    duration_->setFrame(CGRectMake(20, mid - 20, b.size.width - 40, 20));
    play_->setFrame(CGRectMake(b.size.width / 2 - 50, mid + 12, 100, 44));
}

// --- messages -------------------------------------------------------------------------------------------------------

QLMessagePreviewView::QLMessagePreviewView(CGRect frame, const std::string& title, const std::string& detail)
    : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    icon_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 56, 72));
    icon_->setImage(documentMark());
    addSubview(icon_);
    title_ = std::make_shared<UILabel>(CGRectZero);
    title_->setText(title);
    title_->setFont(UIFont::boldSystemFontOfSize(17));
    title_->setTextAlignment(NSTextAlignment::center);
    addSubview(title_);
    detail_ = std::make_shared<UILabel>(CGRectZero);
    detail_->setText(detail);
    detail_->setFont(UIFont::systemFontOfSize(14));
    detail_->setTextColor(UIColor::grayColor());
    detail_->setTextAlignment(NSTextAlignment::center);
    // Zero lines means no limit, so a long file name can wrap within the 60 points layoutSubviews
    // gives it.
    detail_->setNumberOfLines(0);
    addSubview(detail_);
}

void QLMessagePreviewView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    // From the middle, the icon spans -120 to -48, the title -32 to -8 and the detail 0 to 60, so
    // the group sits somewhat high.
    double mid = b.size.height / 2;
    icon_->setFrame(CGRectMake((b.size.width - 56) / 2, mid - 120, 56, 72));
    title_->setFrame(CGRectMake(20, mid - 32, b.size.width - 40, 24));
    detail_->setFrame(CGRectMake(20, mid, b.size.width - 40, 60));
}

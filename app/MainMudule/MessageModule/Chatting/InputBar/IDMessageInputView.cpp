// Input bar: view tree, button taps, the text filter and the editing rules.
#include "MainMudule/MessageModule/Chatting/InputBar/IDMessageInputView.h"

#include "Classes/Model/ATFaceText.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/ComposedCharacters.h"
#include "foundation/NSRegularExpression.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "uikit/controls/UIMenuController.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/text/TextLayout.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kMoreWidth = 40, kMoreHeight = 51, kButtonSide = 40, kSmallButton = 29;

bool listed(const std::vector<std::string>& faces, const std::string& token) {
    return std::find(faces.begin(), faces.end(), token) != faces.end();
}

// Works on its own copy and gives the whole length one font, since strings inserted by the bar
// carry none. Other attributes stay.
NSAttributedString withFont15(NSAttributedString text) {
    NSAttributes a;
    a.font = UIFont::systemFontOfSize(15);
    text.addAttributes(a, {0, text.length()});
    return text;
}

} // namespace

// The face list is loaded once and tells a real face token from ordinary bracketed text when
// deleting and cutting.
IDMessageInputView::IDMessageInputView(CGRect frame) : UIView(frame) {
    emojiFetchList_ = IDEmojiDataManager::faceTokensFromBundle();
}

// The text view is shared and may outlive the bar, so its delegate is cleared; it is null if the
// bar wasn't made by create(). The delayed label hiding, registered under this pointer, is
// cancelled too.
IDMessageInputView::~IDMessageInputView() {
    if (inputTextView_)
        inputTextView_->setDelegate(nullptr);
    RunLoop::main().cancelPerforms(static_cast<const void*>(this));
}

// The text view and reply label are made here, before the rest of the tree, so they can be used
// while the bar has no superview. Setting the delegate needs the shared_ptr, which rules out the
// constructor.
std::shared_ptr<IDMessageInputView> IDMessageInputView::create(CGRect frame) {
    auto bar = std::make_shared<IDMessageInputView>(frame);
    bar->inputTextView_ = IDAttributedTextView::create();
    bar->inputTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(bar));
    bar->replyMessageLabel_ = std::make_shared<IDReplayMessageLabel>();
    return bar;
}

// May be called before the line exists: the flag is kept and buildViews() reads it.
void IDMessageInputView::setAllowsTopLineView(bool allows) {
    allowsTopLineView_ = allows;
    if (auto line = topLineView_.lock())
        line->setHidden(!allows);
}

// ---- view tree ----

void IDMessageInputView::willMoveToSuperview(UIView* newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    // The tree is built once, on the first move into a superview; built_ stops a later move from
    // adding everything twice. The allowsSendVoice and allowsSendFace switches are read at that
    // moment, so they must be set before.
    if (newSuperview && !built_)
        buildViews();
}

// An empty image name leaves that state without a picture. The pressed picture also serves the
// disabled state. Each button made here reports its tag to messageStyleButtonClicked(), through a
// weak reference because the bar owns the button as a subview.
std::shared_ptr<UIButton> IDMessageInputView::makeButton(long tag, const std::string& normal, const std::string& high) {
    auto b = std::make_shared<UIButton>();
    b->setTag(tag);
    if (!normal.empty())
        b->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    if (!high.empty()) {
        b->setImage(UIImage::imageNamed(high), UIControlStateHighlighted);
        b->setImage(UIImage::imageNamed(high), UIControlStateDisabled);
    }
    std::weak_ptr<IDMessageInputView> weak = std::static_pointer_cast<IDMessageInputView>(shared_from_this());
    b->addAction(
        [weak, tag](UIControl&) {
            if (auto self = weak.lock())
                self->messageStyleButtonClicked(tag);
        },
        UIControlEventTouchUpInside);
    addSubview(b);
    return b;
}

void IDMessageInputView::buildViews() {
    built_ = true;
    setBackgroundColor(UIColor_chatBackgroundColor());

    auto line = UIView::create();
    line->setBackgroundColor(*UIColor_colorWithHexString("D8D8D8"));
    line->setHidden(!allowsTopLineView_);
    addSubview(line);
    topLineView_ = line;

    auto strip = ATInputMenuView::create();
    strip->setBackgroundColor(UIColor_chatBackgroundColor());
    strip->setHidden(true);
    addSubview(strip);
    topMenuView_ = strip;

    // Made even when multimedia is not allowed. It then gets a width of 0, but layoutSubviews()
    // still needs its frame to place the other buttons.
    moreBtn_ = makeButton(kTagMore, "icon_chatting_input_more_normal", "icon_chatting_input_more_high");
    auto gift = UIImageView::create();
    gift->setImage(UIImage::imageNamed("icon_chatting_input_more_gift"));
    gift->setHidden(true);
    moreBtn_.lock()->addSubview(gift);
    giftView_ = gift;
    // A button that isn't allowed is never made. Its weak pointer stays empty, and
    // containerFrame() gives its room to the text.
    if (allowsSendVoice)
        audioBtn_ = makeButton(kTagVoice, "icon_chatting_input_voice_normal", "icon_chatting_input_voice_high");
    if (allowsSendFace)
        faceBtn_ = makeButton(kTagFace, "icon_chatting_input_face_normal", "icon_chatting_input_face_high");

    auto container = UIView::create();
    container->setBackgroundColor(UIColor::clearColor());
    addSubview(container);
    textViewContainer_ = container;
    auto background = UIImageView::create();
    background->setImage(UIImage::imageNamed("bg_chat_input_container"));
    background->setUserInteractionEnabled(true);
    container->addSubview(background);
    containerBackground_ = background;

    container->addSubview(replyMessageLabel_);
    std::weak_ptr<IDMessageInputView> weak = std::static_pointer_cast<IDMessageInputView>(shared_from_this());
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addAction([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock())
                d->didRecognizedTapReplyMesssageAct();
    });
    replyMessageLabel_->addGestureRecognizer(tap);

    inputTextView_->setFont(UIFont::systemFontOfSize(15));
    inputTextView_->setBackgroundColor(UIColor::clearColor());
    inputTextView_->setContentInset(UIEdgeInsetsMake(3, 0, 0, 0));
    container->addSubview(inputTextView_);

    // Both buttons start hidden: the first appears from three lines of text on or in full-screen
    // input, the second only in full-screen input.
    if (allowsSendFace || allowsSendMultiMedia) {
        auto full = makeButton(kTagFullScreen, "icon_inputibox_fullscreen", "");
        full->setHidden(true);
        fullScreenBtn_ = full;
        auto feed = makeButton(kTagLineFeed, "", "");
        feed->setHidden(true);
        lineFeedBtn_ = feed;
        auto icon = UIImageView::create();
        icon->setImage(UIImage::imageNamed("icon_inputibox_linefeed"));
        // The icon and the label only decorate the button; with their interaction off, a tap on
        // them reaches the button beneath.
        icon->setUserInteractionEnabled(false);
        feed->addSubview(icon);
        lineFeedIcon_ = icon;
        auto label = UILabel::create();
        label->setText("换行");
        label->setFont(UIFont::systemFontOfSize(11));
        label->setTextColor(UIColor_textBlackColor());
        label->setUserInteractionEnabled(false);
        feed->addSubview(label);
        lineFeedLabel_ = label;
    }
    setNeedsLayout();
}

// The text box gets what the buttons leave. At a width of 375 with all three buttons, the plus
// button starts at 331, the container's left edge is 4 + 40 + 4 = 48 and its right edge 331 - 40 -
// 4 = 287, so it is 239 wide. A visible strip moves the top down by 40.
CGRect IDMessageInputView::containerFrame() const {
    const CGRect b = bounds();
    const double moreWidth = allowsSendMultiMedia ? kMoreWidth : 0;
    const double moreLeft = b.size.width - 4 - moreWidth;
    const double top = topMenuDisplay_ ? 40 : 0;
    const double left = audioBtn_.lock() ? 4 + kButtonSide + 4 : 8;
    double right;
    if (faceBtn_.lock())
        right = moreLeft - kButtonSide - 4;
    else if (audioBtn_.lock())
        right = moreLeft - 4;
    else
        right = allowsSendMultiMedia ? moreLeft : moreLeft - 8;
    return CGRectMake(left, top, std::max(0.0, right - left), std::max(0.0, b.size.height - top));
}

void IDMessageInputView::layoutSubviews() {
    UIView::layoutSubviews();
    // Before buildViews() the weak pointers used below without a check are empty.
    if (!built_)
        return;
    const CGRect b = bounds();
    if (auto line = topLineView_.lock())
        line->setFrame(CGRectMake(0, 0, b.size.width, 0.5));
    if (auto strip = topMenuView_.lock())
        strip->setFrame(CGRectMake(0, 0, b.size.width, 40));
    auto more = moreBtn_.lock();
    const double moreWidth = allowsSendMultiMedia ? kMoreWidth : 0;
    // Tied to the bottom edge, so the buttons stay in place while the bar grows upward with its
    // text.
    more->setFrame(CGRectMake(b.size.width - 4 - moreWidth, b.size.height - kMoreHeight, moreWidth, kMoreHeight));
    if (auto gift = giftView_.lock())
        gift->setFrame(CGRectMake(moreWidth - 3 - 16, 7, 16, 16));
    // The voice and face buttons are centred on the plus button, not on the bar, and so follow it
    // down.
    const double centreY = CGRectGetMidY(more->frame());
    if (auto voice = audioBtn_.lock())
        voice->setFrame(CGRectMake(4, centreY - kButtonSide / 2, kButtonSide, kButtonSide));
    auto face = faceBtn_.lock();
    if (face)
        face->setFrame(
            CGRectMake(more->frame().origin.x - kButtonSide, centreY - kButtonSide / 2, kButtonSide, kButtonSide));

    const CGRect c = containerFrame();
    auto container = textViewContainer_.lock();
    container->setFrame(c);
    if (auto bg = containerBackground_.lock())
        bg->setFrame(CGRectMake(0, 6, c.size.width, std::max(0.0, c.size.height - 12)));
    const double replyTop = isReplyMessageState_ ? 12 : 6;
    const double replyHeight = isReplyMessageState_ ? 28 : 0;
    replyMessageLabel_->setFrame(CGRectMake(8, replyTop, std::max(0.0, c.size.width - 16), replyHeight));
    // With the reply row open the text starts at 12 + 28 + 1 = 41, otherwise at 6 + 0 + 1 = 7. The
    // difference of 34 is what configComposeApplyMessageState() adds to the height, so the two
    // must change together.
    const double textTop = replyTop + replyHeight + 1;
    inputTextView_->setFrame(
        CGRectMake(6, textTop, std::max(0.0, c.size.width - 12), std::max(0.0, c.size.height - 6 - textTop)));

    if (auto full = fullScreenBtn_.lock()) {
        // The full-screen button sits 6 points above the face button, or above the plus button if
        // there is no face button, and the line-feed button 6 points above that. In a bar 51 high
        // the face button is at y 5.5 and the full-screen button at -29.5, above the bar's own
        // bounds.
        const auto anchor = face ? face : more;
        const CGRect a = anchor->frame();
        full->setFrame(
            CGRectMake(CGRectGetMidX(a) - kSmallButton / 2, a.origin.y - 6 - kSmallButton, kSmallButton, kSmallButton));
        if (auto feed = lineFeedBtn_.lock()) {
            const CGRect f = full->frame();
            feed->setFrame(
                CGRectMake(f.origin.x, f.origin.y - 6 - kSmallButton, b.size.width - f.origin.x, kSmallButton));
            if (auto icon = lineFeedIcon_.lock())
                icon->setFrame(CGRectMake(0, 0, kSmallButton, kSmallButton));
            if (auto label = lineFeedLabel_.lock()) {
                const CGSize s = label->intrinsicContentSize();
                label->setFrame(CGRectMake(kSmallButton, (kSmallButton - s.height) / 2, s.width, s.height));
            }
        }
    }
}

// ---- buttons ----

void IDMessageInputView::messageStyleButtonClicked(long tag) {
    // Voice, face and plus exclude each other: a tap flips its own button and clears the other
    // two. The delegate is told the new state afterwards, so it finds the buttons already up to
    // date.
    auto voice = audioBtn_.lock(), face = faceBtn_.lock(), more = moreBtn_.lock();
    auto d = delegate.lock();
    auto toggle = [](const std::shared_ptr<UIButton>& b) {
        b->setSelected(!b->isSelected());
        return b->isSelected();
    };
    auto deselect = [](const std::shared_ptr<UIButton>& b) {
        if (b)
            b->setSelected(false);
    };
    switch (tag) {
        case kTagVoice: {
            if (!voice)
                return;
            const bool on = toggle(voice);
            deselect(face);
            deselect(more);
            // Leaving full-screen input sends its own delegate call, which therefore arrives
            // before didSendVoiceAction(). The plus button does the same; the face button leaves
            // full-screen input on.
            resetFullScreenInputStatus();
            if (d)
                d->didSendVoiceAction(on);
            break;
        }
        case kTagFace: {
            if (!face)
                return;
            const bool on = toggle(face);
            deselect(voice);
            deselect(more);
            if (d) {
                d->didRecentEmotionViewShow(on);
                d->didSendFaceAction(on);
            }
            break;
        }
        case kTagMore: {
            const bool on = toggle(more);
            deselect(face);
            deselect(voice);
            resetFullScreenInputStatus();
            if (d)
                d->didSelectedMultipleMediaAction(on);
            break;
        }
        case kTagFullScreen:
            operationFullScreenItem();
            break;
        case kTagLineFeed:
            operationLineFeed();
            break;
        default:
            break;
    }
}

// Buttons that were never made are skipped.
void IDMessageInputView::resetAllButtonSelectStates() {
    for (const auto& b : {audioBtn_.lock(), faceBtn_.lock(), moreBtn_.lock()})
        if (b)
            b->setSelected(false);
}

void IDMessageInputView::resetFullScreenInputStatus() {
    // operationFullScreenItem() is a toggle, so without this check a reset would switch
    // full-screen input on.
    if (fullScreenInput_)
        operationFullScreenItem();
}

void IDMessageInputView::resetInputViewUserInteractionEnabled(bool enabled) {
    inputTextView_->setUserInteractionEnabled(enabled);
    if (auto c = textViewContainer_.lock())
        c->setUserInteractionEnabled(enabled);
    // Disabling also changes the look, as makeButton() sets a picture for the disabled state.
    for (const auto& b : {audioBtn_.lock(), moreBtn_.lock(), faceBtn_.lock()})
        if (b)
            b->setEnabled(enabled);
}

// ---- reply row and strip ----

void IDMessageInputView::configComposeApplyMessageState(bool open, double height) {
    // Asking for the state already shown only lays out again. Otherwise a second opening would add
    // the 34 points twice.
    if (open == isReplyMessageState_) {
        setNeedsLayout();
        return;
    }
    isReplyMessageState_ = open;
    // `height` is the height before the change: opening at 51 requires 85, and closing at 85 goes
    // back to 51.
    heightRequirement_ = open ? height + 34 : height - 34;
    setNeedsLayout();
    layoutIfNeeded();
}

// An empty list hides the strip without touching its old chips. topMenuDisplay_ is also what makes
// containerFrame() leave 40 points at the top, so it is set before the layout.
void IDMessageInputView::configInputTopMenuList(const std::vector<ATInputMenuItem>& list) {
    if (auto gift = giftView_.lock())
        gift->setHidden(true);
    auto strip = topMenuView_.lock();
    topMenuDisplay_ = !list.empty();
    if (strip) {
        strip->setHidden(!topMenuDisplay_);
        if (topMenuDisplay_)
            strip->configDataList(list);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

// ---- full-screen input and line feed ----

void IDMessageInputView::operationFullScreenItem() {
    // The flag flips first and the branches below act on the new state. The delegate is told last,
    // when the buttons already match it.
    fullScreenInput_ = !fullScreenInput_;
    auto full = fullScreenBtn_.lock();
    auto feed = lineFeedBtn_.lock();
    auto remind = lineFeedLabel_.lock();
    if (!fullScreenInput_) {
        if (allowsTopLineView_)
            if (auto line = topLineView_.lock())
                line->setHidden(false);
        if (full) {
            full->setImage(UIImage::imageNamed("icon_inputibox_fullscreen"), UIControlStateNormal);
            // Back in the normal size the button stays only for three lines or more, the threshold
            // textViewDidChange() uses as well.
            if (numberOfLinesForTextView(*inputTextView_) < 3)
                full->setHidden(true);
        }
        if (feed && !feed->isHidden()) {
            feed->setHidden(true);
            // Without the cancel, a timer from this round could hide the label too early after
            // full-screen input is opened again.
            RunLoop::main().cancelPerforms(static_cast<const void*>(this));
        }
    } else {
        if (full) {
            full->setImage(UIImage::imageNamed("icon_inputibox_exit_fullscreen"), UIControlStateNormal);
            full->setHidden(false);
        }
        if (feed && feed->isHidden()) {
            feed->setHidden(false);
            if (remind)
                remind->setHidden(false);
            // Only the words go away after the delay; the button and its icon stay usable.
            RunLoop::main().performAfter<IDMessageInputView>(
                std::static_pointer_cast<IDMessageInputView>(shared_from_this()), kLineFeedRemindSeconds,
                [](IDMessageInputView& bar) { bar.hideLineFeedRemindLabel(); });
        }
    }
    if (auto d = delegate.lock())
        d->inputTextViewDidFullScreenInputChanged(fullScreenInput_);
}

void IDMessageInputView::hideLineFeedRemindLabel() {
    if (auto remind = lineFeedLabel_.lock())
        remind->setHidden(true);
}

// The return key sends the message, so a line feed has to be put in here. The text is replaced as
// a whole, and textViewDidChange() is then called directly so that the length limit, the
// full-screen button and the delegate follow as they do after typing.
void IDMessageInputView::operationLineFeed() {
    const std::size_t at = inputTextView_->selectedRange().location;
    NSAttributedString copy = inputTextView_->attributedText();
    copy.insertAttributedString(NSAttributedString("\n"), std::min(at, copy.length()));
    putBackText(copy);
    // The caret can move only now: after a feed at the end of a text of 5 units, position 6 exists
    // only in the new text.
    inputTextView_->setSelectedRange({at + 1, 0});
    textViewDidChange(*inputTextView_);
}

// Counts lines as laid out at the box's inner width with no height limit, so wrapped lines count
// as well as typed line feeds. An empty text has 0 lines.
std::size_t IDMessageInputView::numberOfLinesForTextView(const UITextView& textView) const {
    const NSAttributedString text = textView.attributedText();
    if (text.length() == 0)
        return 0;
    const double inner = std::max(1.0, textView.bounds().size.width - textView.textContainerInset.left -
                                           textView.textContainerInset.right);
    TextLayoutOptions options;
    options.size = CGSizeMake(inner, CGFLOAT_MAX_VALUE);
    options.defaultFont = textView.font();
    std::size_t lines = TextLayout::make(text, options).lines().size();
    // A text ending in a line feed has its caret on a further, empty line.
    if (text.utf16().back() == u'\n')
        ++lines;
    return lines;
}

void IDMessageInputView::setFullScreenButtonShown(bool shown) {
    if (auto full = fullScreenBtn_.lock())
        full->setHidden(!shown);
}

// ---- editing rules ----

void IDMessageInputView::putBackText(const NSAttributedString& text) {
    // Shared last step of the edits that rebuild the attributed text. The font is set on the text
    // and on the view; a caller that needs a certain caret position sets it afterwards.
    inputTextView_->setAttributedText(withFont15(text));
    inputTextView_->setFont(UIFont::systemFontOfSize(15));
}

std::size_t IDMessageInputView::trailingFaceTokenLength(const std::string& text,
                                                        const std::vector<std::string>& faces) {
    // Comparing the last byte is enough: "]" is ASCII and can't be part of a longer UTF-8
    // sequence.
    if (text.empty() || text.back() != ']')
        return 0;
    const auto matches = ATFaceText::tokenPattern().matchesInString(text);
    if (matches.empty())
        return 0;
    const NSRange last = matches.back().range();
    // The last match must reach the very end of the text and be a listed face. With "[smile]"
    // listed, "ok[smile]" gives 7 and "ok[other]" gives 0. Lengths are UTF-16 units, as in the
    // text view's ranges.
    if (NSMaxRange(last) != Utf16::length(text))
        return 0;
    return listed(faces, Utf16::substring(text, last)) ? last.length : 0;
}

// Returns how many UTF-16 units to keep. A text within the limit returns its own length, which the
// caller takes as nothing to cut. The cut only ever moves back, so the result can't exceed the
// limit.
std::size_t IDMessageInputView::limitCut(const std::string& text, std::size_t limit,
                                         const std::vector<std::string>& faces) {
    const std::size_t length = Utf16::length(text);
    if (length <= limit)
        return length;
    std::size_t cut = limit;
    // A composed character (a pair, a joined emoji) at the cut goes whole.
    const NSRange composed = Utf16::rangeOfComposedCharacterSequenceAtIndex(text, cut);
    // `cut` is the first unit dropped. With a limit of 10 and a pair at 9 and 10, the cut moves to
    // 9; a character that starts exactly at 10 changes nothing.
    if (composed.location < cut)
        cut = composed.location;
    // So does a listed face token that spans it.
    for (const auto& m : ATFaceText::tokenPattern().matchesInString(text)) {
        const NSRange r = m.range();
        // Matches come in text order, so no later one can span the cut.
        if (r.location >= cut)
            break;
        // With a cut at 10, a listed face covering 6 to 13 is dropped whole and the cut becomes 6.
        // Bracketed text that isn't a face may be split.
        if (NSMaxRange(r) > cut && listed(faces, Utf16::substring(text, r)))
            cut = r.location;
    }
    return cut;
}

void IDMessageInputView::applyLengthLimit() {
    if (inputTextView_->markedTextRange())
        return; // a composition is cut once it has landed
    const std::string plain = inputTextView_->UITextView::text();
    // Spares short texts the token search. A text of exactly the limit passes on, and limitCut()
    // then returns its full length.
    if (Utf16::length(plain) < kMaximumLength)
        return;
    const std::size_t cut = limitCut(plain, kMaximumLength, emojiFetchList_);
    if (cut == Utf16::length(plain))
        return;
    // The cut is found in the plain text but made in the attributed one, which keeps its
    // attributes. This relies on both having the same UTF-16 length.
    putBackText(inputTextView_->attributedText().attributedSubstringFromRange({0, cut}));
}

// Returns whether the platform should still do the deletion. False means a whole face token has
// already been removed here, and a further deletion would take one more character.
bool IDMessageInputView::deleteEmoji() {
    const std::string plain = inputTextView_->UITextView::text();
    NSRange selection = inputTextView_->selectedRange();
    const std::size_t length = Utf16::length(plain);
    // A missing selection is treated as a caret at the end of the text.
    if (selection.location == NSNotFound)
        selection.location = length;
    // Only a bare caret at the very end removes a face as one piece; a selection or a caret
    // further up is left to the platform.
    if (selection.length != 0 || selection.location != length)
        return true;
    const std::size_t token = trailingFaceTokenLength(plain, emojiFetchList_);
    if (token == 0)
        return true;
    NSAttributedString copy = inputTextView_->attributedText();
    // For "ok[smile]" the length is 9 and the token 7, so the range {2, 7} goes and "ok" stays.
    copy.deleteCharactersInRange({length - token, token});
    putBackText(copy);
    return false;
}

// Deletes from the end of the text wherever the caret was, and does the whole edit itself instead
// of leaving part of it to the platform.
void IDMessageInputView::deleteLastText() {
    const std::string plain = inputTextView_->UITextView::text();
    const std::size_t length = Utf16::length(plain);
    NSAttributedString copy = inputTextView_->attributedText();
    inputTextView_->setSelectedRange({length, 0});
    if (!plain.empty() && plain.back() == ']') {
        if (const std::size_t token = trailingFaceTokenLength(plain, emojiFetchList_)) {
            copy.deleteCharactersInRange({length - token, token});
            putBackText(copy);
        }
        return;
    }
    // Must come before length - 1 below, which would wrap around for an empty text.
    if (plain.empty())
        return;
    // Takes the whole composed character, so an emoji of two UTF-16 units isn't cut in half.
    copy.deleteCharactersInRange(Utf16::rangeOfComposedCharacterSequenceAtIndex(plain, length - 1));
    putBackText(copy);
}

// With isEmoji the text goes in as given; otherwise it is put in brackets, "smile" becoming
// "[smile]", the form the deletion rules look for.
void IDMessageInputView::appenEmoji(const std::string& text, bool isEmoji) {
    const std::string inserted = isEmoji ? text : "[" + text + "]";
    std::size_t at = inputTextView_->selectedRange().location;
    // A composition in progress lands as typed; the face goes after it.
    if (auto marked = inputTextView_->markedTextRange()) {
        // The end of the marked text is read before unmarkText() drops the mark, and the text is
        // copied only after that, so the copy holds the finished composition.
        at = NSMaxRange(*marked);
        inputTextView_->unmarkText();
    }
    NSAttributedString copy = inputTextView_->attributedText();
    // A missing selection gives a huge location, which this turns into the end of the text.
    at = std::min(at, copy.length());
    copy.insertAttributedString(NSAttributedString(inserted), at);
    putBackText(copy);
    // The caret goes behind the inserted face, counted in UTF-16 units: from 2, "[smile]" moves it
    // to 9.
    inputTextView_->setSelectedRange({at + Utf16::length(inserted), 0});
}

// ---- edit menu ----

bool IDMessageInputView::canPerformAction(const std::string& action) const {
    // Copy here means the whole text, so it needs some text but no selection, unlike in
    // IDAttributedTextView.
    if (action == "copy:")
        return !inputTextView_->UITextView::text().empty();
    if (action == "paste:") {
        auto s = UIPasteboard::generalPasteboard().string();
        return s && !s->empty();
    }
    return action == "operationLineFeed:" || action == "operationFullScreenItem:";
}

bool IDMessageInputView::performAction(const std::string& action) {
    // Checked again at the moment of the tap, since the text or the pasteboard may have changed
    // after the menu was shown.
    if (!canPerformAction(action))
        return false;
    if (action == "copy:")
        copy();
    else if (action == "paste:")
        paste();
    else if (action == "operationLineFeed:")
        operationLineFeed();
    else if (action == "operationFullScreenItem:")
        operationFullScreenItem();
    return true;
}

void IDMessageInputView::copy() {
    const std::string plain = inputTextView_->attributedText().string();
    if (!plain.empty())
        UIPasteboard::generalPasteboard().setString(plain);
}

void IDMessageInputView::paste() {
    auto s = UIPasteboard::generalPasteboard().string();
    if (!s || s->empty())
        return;
    const std::string plain = inputTextView_->UITextView::text();
    // Pasted text is added at the end, wherever the caret is, and the length limit is applied
    // right after.
    inputTextView_->setText(plain.empty() ? *s : plain + *s);
    applyLengthLimit();
}

// ---- text view delegate ----

std::optional<bool> IDMessageInputView::textViewShouldBeginEditing(UITextView& tv) {
    UIMenuController::sharedMenuController().menuItems.clear();
    if (auto d = delegate.lock())
        d->inputTextViewWillBeginEditing(tv);
    // Comes after the delegate call, so the delegate can still see which panel button was selected
    // when typing starts.
    resetAllButtonSelectStates();
    return true;
}

void IDMessageInputView::textViewDidBeginEditing(UITextView& tv) {
    if (auto d = delegate.lock())
        d->inputTextViewDidBeginEditing(tv);
}

void IDMessageInputView::textViewDidEndEditing(UITextView&) {
    inputTextView_->resignFirstResponder();
    applyLengthLimit(); // a composition left standing may have passed the limit
}

std::optional<bool> IDMessageInputView::shouldChangeTextInRange(UITextView& tv, NSRange,
                                                                const std::string& replacement) {
    auto d = delegate.lock();
    if (replacement == "\n") {
        // The text is copied before full-screen input closes and the delegate runs, so the message
        // sent is the one that stood there at the key press. The line feed itself is refused
        // either way, even in an empty box.
        const NSAttributedString text = tv.attributedText();
        if (text.length() > 0) {
            resetFullScreenInputStatus();
            if (d)
                d->didSendTextAction(text);
        }
        return false;
    }
    if (!replacement.empty()) {
        // The delegate hears about the "@", and the character is still typed.
        if (replacement == "@" && d)
            d->didSendATTextViewAction();
        return true;
    }
    // Read before deleteEmoji(), which may empty the box. Otherwise the backspace that removes the
    // last face would also close the reply row; only a backspace in an already empty box does
    // that.
    const bool wasEmpty = tv.UITextView::text().empty();
    const bool platformDeletes = deleteEmoji();
    if (wasEmpty && isReplyMessageState_ && d)
        d->didTextViewRemoveReplyMessageState();
    return platformDeletes;
}

void IDMessageInputView::textViewDidChange(UITextView& tv) {
    // This call is for non-empty text only and comes before the length limit. The one at the end
    // also reports an empty text and sees the result after the cut.
    if (auto d = delegate.lock(); d && !tv.UITextView::text().empty())
        d->didContentConstantlyChange(tv);
    if (tv.attributedText().length() > 0) {
        applyLengthLimit();
        // Without focus, as when a face panel is open, the box is scrolled to its end here: with
        // height 60 and content 100 an offset of 0 becomes 40.
        if (!tv.isFirstResponder()) {
            const double height = tv.frame().size.height, content = tv.contentSize().height;
            if (tv.contentOffset().y + height < content)
                tv.setContentOffset(CGPointMake(0, content - height), false);
        }
    }
    // In full-screen input the button is the way out, so it isn't hidden however short the text
    // gets.
    if (!fullScreenInput_)
        setFullScreenButtonShown(numberOfLinesForTextView(tv) >= 3);
    if (auto d = delegate.lock())
        d->inputTextViewContentDidChange(tv);
}

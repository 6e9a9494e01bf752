// The reminder banner for a message of another chat: shown at the top of the conversation, hidden 5 s later.
#include "MainMudule/MessageModule/Chatting/IDMT_ScrollViewController.h"

#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"

namespace {
constexpr double kBannerHeight = 44;
constexpr double kSlideSeconds = 0.5;
constexpr double kShownSeconds = 5;

void placeBanner(UIView& banner, double top) {
    CGRect f = banner.frame();
    f.origin.y = top;
    banner.setFrame(f);
}
} // namespace

void IDMT_ScrollViewController::showChatReminderView(const NSAttributedString& text) {
    auto banner = mChatReminderView();
    banner->setHidden(false);
    view()->bringSubviewToFront(banner);
    // A newer show or hide makes every earlier completion and automatic hide a no-op.
    const std::uint64_t generation = ++chatReminderGeneration_;
    mChatReminderLabel_->setAttributedText(text);
    mChatReminderLabel_->setFont(UIFont::systemFontOfSize(14));
    // Starting at y = -44, the banner's own height above the top edge, lets the slide end at 0. A
    // show during an earlier slide restarts from there too.
    placeBanner(*banner, -kBannerHeight);
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        kSlideSeconds, [&] { placeBanner(*banner, 0); },
        [weak, generation](bool) {
            auto self = weak.lock();
            if (!self || self->chatReminderGeneration_ != generation)
                return;
            // The five seconds count from the end of the 0.5 s slide, so an undisturbed banner
            // starts to leave about 5.5 s after the call. A second show in between raises the
            // generation, and the wait starts over for the new text.
            RunLoop::main().postAfter(kShownSeconds, [weak, generation] {
                if (auto s = weak.lock(); s && s->chatReminderGeneration_ == generation)
                    s->hideChatReminderView();
            });
        });
}

void IDMT_ScrollViewController::hideChatReminderView() {
    if (!mChatReminderView_)
        return;
    auto banner = mChatReminderView_;
    const std::uint64_t generation = ++chatReminderGeneration_;
    auto weak = weakSelf(this);
    UIView::animateWithDuration(
        kSlideSeconds, [&] { placeBanner(*banner, -kBannerHeight); },
        [weak, generation](bool) {
            auto self = weak.lock();
            // A show that comes during the slide-out has raised the generation, so this older
            // completion leaves the banner visible.
            if (self && self->chatReminderGeneration_ == generation && self->mChatReminderView_)
                self->mChatReminderView_->setHidden(true);
        });
}

void IDMT_ScrollViewController::hideChatReminderViewDirect() {
    if (!mChatReminderView_)
        return;
    // Without this step a slide-in still running would finish, start its wait and later animate a
    // banner that is already hidden.
    ++chatReminderGeneration_;
    placeBanner(*mChatReminderView_, -kBannerHeight);
    mChatReminderView_->setHidden(true);
}

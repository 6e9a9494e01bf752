// The to-text hint on voice rows.
#include "MainMudule/MessageModule/Chatting/IDMT_TableViewController.h"

#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"

namespace {
// Keeps the to-text hint on at most one voice row, remembered through topAudioCell. Scrolling
// schedules a delayed pass, and that pass walks the visible cells and moves the hint to the first
// one that qualifies.
constexpr double kHintDelay = 0.15;
}

void IDMT_TableViewController::calcuteCurrentUnReadTopAudioCell() {
    auto hideOld = [this] {
        if (auto old = topAudioCell().lock())
            old->hideTranslateStatusView();
        setTopAudioCell({});
    };
    auto viewDelegate = mt_ScrollVCViewDelegate();
    const bool translating = viewDelegate && viewDelegate->isTranslating().value_or(false);
    // A running conversion or a current cell takes the hint away altogether.
    if (!messageTableView() || messageTableView()->visibleCells().empty() || translating || currentCell().lock()) {
        hideOld();
        return;
    }
    const CGRect visible = messageTableView()->bounds();
    for (const auto& cell : messageTableView()->visibleCells()) {
        auto voice = std::dynamic_pointer_cast<IDMessageOfVoiceCell>(cell);
        if (!voice || !voice->message)
            continue;
        const auto& m = *voice->message;
        if (m.categoryType() != 0 || m.msgType != ATMessageItem::kTypeVoice || m.isMyMsg || m.isRead)
            continue;
        auto path = messageTableView()->indexPathForCell(*voice);
        // A row cut off by the table's edge is passed over, so the hint can go to a lower row that
        // is wholly visible.
        if (!path || !CGRectContainsRect(visible, messageTableView()->rectForRowAtIndexPath(*path)))
            continue;
        auto old = topAudioCell().lock();
        // Compared by guid, so a repeated pass over the same message neither hides nor shows the
        // hint again.
        if (!old || !old->message || old->message->guid != m.guid) {
            if (old)
                old->hideTranslateStatusView();
            voice->showTranslateStatusView();
            setTopAudioCell(voice);
        }
        return;
    }
}

void IDMT_TableViewController::scheduleUnReadTopAudioCell() {
    // Each call outdates the earlier ones: after three quick calls the callbacks holding 1 and 2
    // find the counter at 3 and do nothing, and only the third recalculates.
    const std::uint64_t generation = ++unReadTopAudioCellGeneration_;
    auto weak = weakSelf(this);
    RunLoop::main().performAfter(weak, kHintDelay, [weak, generation] {
        if (auto self = weak.lock(); self && self->unReadTopAudioCellGeneration_ == generation)
            self->calcuteCurrentUnReadTopAudioCell();
    });
}

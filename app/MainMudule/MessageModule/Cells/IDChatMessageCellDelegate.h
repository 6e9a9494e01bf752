// IDChatMessageCellDelegate: what a message row reports about its gestures. A row calls an operation only when its
// gesture delegate is set; the defaults do nothing, so a receiver implements only what it needs.
#pragma once

#include "uikit/controls/NSIndexPath.h"
#include "uikit/drawing/CGGeometry.h"

#include <cstdint>
#include <memory>

struct ATMessageItem;
class IDBaseMessageCell;
using ATMessageItemPtr = std::shared_ptr<ATMessageItem>;

class IDChatMessageCellDelegate {
public:
    virtual ~IDChatMessageCellDelegate() = default;
    virtual void messageCellDidClickAvatorView(bool /*isMyMessage*/, std::int64_t /*chatType*/,
                                               const ATMessageItemPtr&) {}
    virtual void messageCellDidLongPressAvatorView(const ATMessageItemPtr&, std::int64_t /*chatType*/) {}
    virtual void messageCellDidSingleTap(const ATMessageItemPtr&, IDBaseMessageCell&) {}
    virtual void messageCellDidSingleTapApplyMessage(const ATMessageItemPtr&) {}
    virtual void messageCellDidDoubleTap(const ATMessageItemPtr&, bool /*isTranslate*/) {}
    virtual void messageCellDidClickTranslateAudioMessage(const ATMessageItemPtr&, NSIndexPath) {}
    virtual void messageCellDidLongPress(IDBaseMessageCell&, NSIndexPath, CGRect /*bubble in the content view*/) {}
    virtual void messageCellDidClickResendBtn(const ATMessageItemPtr&) {}
    virtual void messageCellDidClicCancelBtn(const ATMessageItemPtr&) {}
    virtual void messageCellDidRetryTranslate(const ATMessageItemPtr&, NSIndexPath) {}
};

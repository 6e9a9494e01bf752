// The side chat list's delayed refresh and a changed contact's nickname.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"

namespace {
constexpr double kChatlistRefreshDelay = 0.3;
} // namespace

void IDMT_BaseChatController::delayInitChatlistData() {
    auto weak = weakSelf(this);
    if (!RunLoop::isMainThread()) {
        RunLoop::main().post([weak] {
            if (auto self = weak.lock())
                self->delayInitChatlistData();
        });
        return;
    }
    if (isDelayInitChatlistData_)
        return;
    isDelayInitChatlistData_ = true;
    RunLoop::main().postAfter(kChatlistRefreshDelay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // The refresh has run even when the side list is off, so a later one can be asked for.
        self->isDelayInitChatlistData_ = false;
        self->initChatlistData();
    });
}

void IDMT_BaseChatController::receivedUserInfoUpdateNoti(const std::shared_ptr<ATContactItem>& contact) {
    if (!contact || !chatUser() || contact->groupId != chatUser()->groupId)
        return;
    chatUser()->setNickname(contact->nickname());
    didMessageUnReadCountChanged();
}

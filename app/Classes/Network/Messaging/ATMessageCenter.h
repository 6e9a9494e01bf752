// ATMessageCenter: how the app shell drives the messaging core at the IM channel's events, in the order the core
// needs, and the receiver of the IM channel's callbacks for it.
//
// imClientDidOk (main thread): the parser to "2", the read-receipt replay, the sync. The login notification that
// follows sets the parser live (install() observes it). imClientDidTimeout (library thread): the parser to "0".
// Packets go to the parser unchanged. accountDidSignOut (main thread): the parser to "0", the sync in flight ended,
// the send, upload, read-receipt and voice queues emptied. accountDidSignIn: messages an ended process left sending
// are marked failed.
#pragma once

#include "Classes/Network/ATIMClientCallbackDelegate.h"

#include <memory>

class ATMessageCenter : public ATIMClientCallbackDelegate {
public:
    static std::shared_ptr<ATMessageCenter> shared();

    // Observes "ATUserDidUDPLoginSuccessNotification" (parser live) and the two sign-out notifications. Once.
    void install();

    void imClientDidOk() override;
    void imClientDidTimeout() override;
    void imClientDidReceiveMessage(const std::string& packet) override;

    static void accountDidSignIn();
    static void accountDidSignOut();

private:
    ATMessageCenter() = default;
    bool installed_ = false;
};

// ATMessageCenter: the one way the app drives the messaging core at the IM channel's events and at a member's
// sign-in and sign-out, in the order the core needs. The composition root (app/AppEntry) installs it: the
// application delegate hands it the IM channel's callbacks, and the account manager's steps call
// accountDidSignIn / accountDidSignOut.
//
// imClientDidOk (main thread): the parser to "2", the read-receipt replay, the sync. The login notification that
// follows sets the parser live (install() observes it). imClientDidTimeout (library thread): the parser to "0".
// Packets go to the parser unchanged. accountDidSignOut (main thread): the parser to "0", the sync in flight ended,
// the send, upload, read-receipt and voice queues emptied, so nothing of the member who left is sent under the next.
// accountDidSignIn (main thread): messages an ended process left sending (status 2 or 3) are marked failed.
#pragma once

#include "Classes/Network/ATIMClientCallbackDelegate.h"

#include <memory>

class ATMessageCenter : public ATIMClientCallbackDelegate {
public:
    static std::shared_ptr<ATMessageCenter> shared();

    // Observes "ATUserDidUDPLoginSuccessNotification" (parser live). Once.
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

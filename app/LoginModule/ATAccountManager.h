// ATAccountManager: the one current account of the running app. Restores the signed-in account at start, installs
// the account of a sign-in, refreshes it from the server and signs it out locally.
//
// All operations are class-level over one instance made on first use. Writers (configLoginAccount, exitAccount,
// setupAccountInfo, the refresh) run on the main thread; currentAccount may be read from any thread: the slot is
// swapped under a mutex and a reader keeps its own shared reference, valid after the slot changes.
//
// Every local sign-out also drops what identifies the member to the service (the channel's uid and cookie and the
// cached web user agent) and the member's stored token, so a later member never carries the previous one's token
// and the next start restores nobody with it; the stored token of a member goes with each account write (the table
// helper replaces or removes its keychain item).
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

struct ATAccount;
struct ATAccountSellerItem;

inline constexpr const char* ATUserDidLoginSuccessNotification = "ATUserDidLoginSuccessNotification";

// The steps the rest of the app takes when a member arrives or leaves; the composition root (app/AppEntry) installs
// them. didSignIn runs after a stored sign-in was restored or a new one installed (the member's database is then
// reachable); willSignOut runs inside every local sign-out while the leaving member's database is still open.
// Empty: nothing more happens. Main thread.
struct ATAccountSteps {
    std::function<void()> didSignIn;
    std::function<void()> willSignOut;
    static ATAccountSteps& shared();
};

class ATAccountManager {
public:
    // Restores the row marked as signed in; true when one was found (it becomes the current account).
    static bool configLoginAccount();
    // Local sign-out: the row is marked signed out and its token removed, the parser stops, the sign-out steps run,
    // the per-user database closes, the slots empty and the service identity (uid, cookie, the request user agent's session, the web user agent cache)
    // is cleared.
    static void exitAccount();
    // Installs the account of a sign-in answer's data. True when an account with a uid above 0 was read and
    // installed; otherwise nothing is installed and the current account is left as it was.
    static bool setupAccountInfo(const nlohmann::json& data);
    static std::shared_ptr<ATAccount> currentAccount();
    static std::shared_ptr<ATAccountSellerItem> currentAccountSeller();
    // Refreshes the current account with "qly.member.getUserInfo"; the completion (optional) gets true when the
    // refresh was applied or the answer held no readable record, false otherwise.
    static void reqCurrentUserInfoComplicationBlock(std::function<void(bool)> completion);

    // True when somebody is signed in (uid above 0).
    static bool isSignedIn();
};

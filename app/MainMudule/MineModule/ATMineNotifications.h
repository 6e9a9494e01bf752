// The broadcast notifications of the wallet and the real-name flow, all posted with no object on the main thread.
#pragma once

// After a payout account was bound: the withdrawal page, the bound-account page and the profile page show it.
inline constexpr const char* ATPageRefreshOfBindAliNoti = "ATPageRefreshOfBindAliNoti";
// After a withdrawal was accepted: the mine tab refreshes the account.
inline constexpr const char* ATPageRefreshOfWithdrawFinishNoti = "ATPageRefreshOfWithdrawFinishNoti";
// After a real-name submission stored its waiting state: the mine tab reloads its header and card.
inline constexpr const char* ATPageRefreshOfAuthStatusChangeNoti = "ATPageRefreshOfAuthStatusChangeNoti";

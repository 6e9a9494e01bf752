// ATIMClientManager: signs the member in to the service's push channel and turns its reports into callbacks and
// notifications.
//
// One process-wide instance (`shared`), created on first use and kept for the process. loginWithUid and logout run
// on the main thread. The library reports on its own thread; states 0, 2, 3, 6, 7 and the other-device report hop
// to the main queue (in report order), while state 1, incoming packets and log lines reach the receiver on the
// library's thread. The manager keeps no connection state and holds no lock.
//
// States and their effects:
//   0  imClientDidOk, then "ATUserDidUDPLoginSuccessNotification", then "ATIMClientNetworkEnableNotification"
//   1  imClientDidTimeout at once, on the library's thread
//   2  "ATUserDidExistForReqErrorNotification"
//   3  uid, cookie and web user agent cache cleared, imClientDidLoginOut, then "ATUserDidUDPExistSuccessNotification"
//   6  "ATUserDidExistForReqErrorNotification" with the object text "版本过低，请升级后登陆"
//   7  "ATUserDidUDPExistFailNotification"
//   others: only the log line every state gets first
#pragma once

#include "Classes/Network/ATIMClientCallbackDelegate.h"
#include "kits/imclient/IMClient.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

inline constexpr const char* ATUserDidUDPLoginSuccessNotification = "ATUserDidUDPLoginSuccessNotification";
inline constexpr const char* ATIMClientNetworkEnableNotification = "ATIMClientNetworkEnableNotification";
inline constexpr const char* ATUserDidExistForReqErrorNotification = "ATUserDidExistForReqErrorNotification";
inline constexpr const char* ATUserDidUDPExistSuccessNotification = "ATUserDidUDPExistSuccessNotification";
inline constexpr const char* ATUserDidUDPExistFailNotification = "ATUserDidUDPExistFailNotification";

class ATIMClientManager : public IMClientDelegate, public std::enable_shared_from_this<ATIMClientManager> {
public:
    static std::shared_ptr<ATIMClientManager> shared();
    // A manager of its own over `client` (tests); `shared` uses the process-wide connection.
    static std::shared_ptr<ATIMClientManager> create(std::unique_ptr<IMClient> client);

    // Sets uid, cookie and request user agent on the service client, then signs in with the login text.
    void loginWithUid(std::int64_t uid, const std::optional<std::string>& sessionId);
    // Asks the library to sign out. Uid, cookie and the web user agent cache are cleared only when it confirms
    // (state 3); a refusal (state 7) or no answer leaves them as they are.
    void logout();
    void networkChange();

    void setCallbackDelegate(std::weak_ptr<ATIMClientCallbackDelegate> delegate);
    std::shared_ptr<ATIMClientCallbackDelegate> callbackDelegate() const;

    // The IM login text: indented JSON with "uid", "deviceid" (when one could be made), "token" (when there is a
    // session), "push" ({"token" when a push token is kept, "type": "apns"}) and "projectid" ("18" for app type 3,
    // "19" for 4).
    static std::string loginText(std::int64_t uid, const std::optional<std::string>& sessionId);

    // IMClientDelegate, on the library's thread.
    void onNetStat(unsigned state) override;
    void onMessage(const std::string& packet) override;
    void onOtherLogin(const std::string& info) override;

private:
    explicit ATIMClientManager(std::unique_ptr<IMClient> client);
    static void clearServiceIdentity();
    void start();
    void outputLog(const std::string& line);

    std::unique_ptr<IMClient> imClient_;
    mutable std::mutex delegateMutex_;
    std::weak_ptr<ATIMClientCallbackDelegate> callbackDelegate_;
};

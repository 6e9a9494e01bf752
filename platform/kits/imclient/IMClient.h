// IMClient: signs in to the service's push channel and reports its states and pushed packets.
//
// Thread contract: operations may be called from any thread and return at once; outcomes arrive later through the
// delegate, on the library's I/O thread. The delegate is held weakly. The log sink is process-wide and runs on
// whichever thread writes the line.
// While signed in, the client signs in again by itself after a dropped connection (reporting state 1 first and the
// service's state 0 once it is back); states 2, 3 and 6 and the other-device report end that.
#pragma once

#include "kits/imclient/IMClientDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace imclient {
class ServiceLink;
}

class IMClient {
public:
    using LogSink = std::function<void(unsigned level, const std::string& line)>;

    // Every log line of the library goes to `sink` (replacing the previous one; an empty sink silences them).
    static void setLogSink(LogSink sink);

    IMClient(); // on the process-wide connection
    explicit IMClient(std::shared_ptr<imclient::ServiceLink> link);
    ~IMClient();
    IMClient(const IMClient&) = delete;
    IMClient& operator=(const IMClient&) = delete;

    void setDelegate(std::weak_ptr<IMClientDelegate> delegate);

    // Signs in with the IM login JSON text; the outcome arrives as onNetStat (0 on success).
    void login(const std::string& loginText);
    // Signs out; the outcome arrives as onNetStat 3, or 7 when the service could not be told.
    void logout();

    void enterBackground();
    void enterForeground(); // also checks the connection
    void networkChange();   // checks the connection and reconnects a dropped session without waiting

    class Listener;

private:
    std::shared_ptr<imclient::ServiceLink> link_;
    std::shared_ptr<Listener> listener_;
};

// ATIMClientCallbackDelegate: the one receiver of the IM channel's reports (the application delegate).
//
// Held weakly by ATIMClientManager; each operation is called only while the receiver lives. Threads:
// imClientDidTimeout and imClientDidReceiveMessage on the library's thread (so they must be safe off the main
// thread); imClientDidOutputLog (a line from another thread is posted there), imClientDidLoginOut and imClientDidOk on
// the main thread.
#pragma once

#include <string>

class ATIMClientCallbackDelegate {
public:
    virtual ~ATIMClientCallbackDelegate() = default;

    virtual void imClientDidOutputLog(const std::string& line) { (void)line; }
    virtual void imClientDidLoginOut() {}
    virtual void imClientDidTimeout() {}
    virtual void imClientDidOk() {}
    virtual void imClientDidReceiveMessage(const std::string& packet) { (void)packet; }
};

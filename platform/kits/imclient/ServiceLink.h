// ServiceLink: the one TCP connection to the service that requests, answers and the IM channel share.
//
// Thread contract: every public operation may be called from any thread and returns at once; the work runs on the
// link's own I/O thread (standalone Asio). Every listener is called on that thread, and so is every request handler
// except the one exception below. The I/O thread owns the socket, the queues and the timers, with that exception: a
// request made on the main thread is written to the socket by the main thread itself, at its loop's next turn, while
// the I/O thread leaves the socket to it (the "gate": open only while the connection is up, its identity sent and
// this thread has nothing of its own to write). The gate, and the requests handed over by callers and not yet taken
// in by the I/O thread, sit behind one mutex; a write from the main thread holds it for the one non-blocking send,
// and the I/O thread closes the gate under it before it writes or closes the socket, so frames of the two threads
// never interleave. What the main thread cannot write at once (the gate closed, a full socket, part of a frame) the
// I/O thread writes. The thread sleeps in the reactor whenever nothing is ready; it never polls for work.
//
// Reading on the main thread: once the main thread has written a request, the I/O thread hands it the socket when
// nothing of its own is on its way (the socket leaves the reactor, and the main run loop watches its descriptor
// through RunLoopSources). The main loop then reads the socket in the same wake as the answer arrives and calls the
// handlers of its own requests' answers on the main thread. Every other frame it reads (pushed packets, states,
// pongs, answers to other threads' requests) goes to the I/O thread, in the order read, so listeners keep their
// thread. The I/O thread takes the socket back (with the frame reader and its partial bytes, under the same mutex)
// before it writes or closes it, when the main thread has had nothing on the wire for a tick, when the main loop
// left data unread for a tick, and when the main thread saw the stream end or fail. So a handler of a request made
// on the main thread runs on the main thread or on the I/O thread; one made elsewhere always on the I/O thread.
//
// Lifetime: a link lives while someone holds it (ReqClient and IMClient hold theirs; `shared()` lives for the
// process). Destroying it fails every request still pending with transport code 2 and stops the thread.
//
// Connection states (all transitions on the I/O thread):
//   Idle -> Connecting      connectNow(): something must be sent (request, IM login or logout, keep-alive) or an IM
//                           reconnect falls due
//   Connecting -> Connected onConnected(): the identity frame, then the IM login when one is wanted, then every
//                           queued frame
//   Connecting -> Idle      onConnectFailed(): queued requests fail with code 2, a pending logout reports 7, a wanted
//                           IM session reports state 1 once and retries after a growing delay
//   Connected -> Idle       closeConnection(): read error, end of stream, oversized frame, unanswered ping, IM
//                           login time-out, or a new service address; requests already sent fail with code 2, queued
//                           ones and a sign-out wait for the next connection, a wanted IM session reports state 1
//                           once and reconnects at once
//
// Request outcomes, each delivered exactly once unless the request was cancelled: the service's answer (transport
// code and body), code 1 for a frame the link refuses to send (larger than the frame limit), code 2 when the
// connection failed or dropped before an answer, code 3 when no answer came within the request time-out.
//
// Time: deadlines are read from the process clock (foundation's Clock), checked every few milliseconds, so a test
// that installs a manual clock moves time-outs by advancing it.
#pragma once

#include "kits/imclient/ServiceSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace imclient {

// Transport codes of request outcomes.
inline constexpr std::uint32_t kTransportOk = 0;
inline constexpr std::uint32_t kTransportParameterError = 1;
inline constexpr std::uint32_t kTransportConnectionFailed = 2;
inline constexpr std::uint32_t kTransportTimeout = 3;

// IM connection states the link itself reports (the service reports the others).
inline constexpr unsigned kIMStateSignedIn = 0;
inline constexpr unsigned kIMStateTimeout = 1;
inline constexpr unsigned kIMStateSignedOut = 3;
inline constexpr unsigned kIMStateSignOutFailed = 7;

// Receives the IM channel's events, on the I/O thread.
class IMLinkListener {
public:
    virtual ~IMLinkListener() = default;
    virtual void linkState(unsigned state) = 0;
    virtual void linkMessage(const std::string& packet) = 0;
    virtual void linkOtherLogin() = 0;
};

class ServiceLink {
public:
    // The body is the handler's own, to move on.
    using ResponseHandler = std::function<void(std::uint32_t transportCode, std::string body)>;

    // The connection that ReqClient and IMClient use by default; its address and time-outs come from ConfigApi.
    static std::shared_ptr<ServiceLink> shared();

    // A connection of its own to `endpoint` (host and port of `settings`), or to ConfigApi's address when
    // `followConfig` is true. For tests and benchmarks.
    static std::shared_ptr<ServiceLink> create(const ServiceSettings& settings, bool followConfig = false);

    ~ServiceLink();
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    // Sends one request; `handler` receives its outcome on the I/O thread, or on the main thread for a request made
    // there whose answer the main loop read (see the thread contract). Returns a ticket for cancel(). The frame
    // is encoded on the calling thread. On the main thread, with the gate open, it is written by the main loop at
    // its next turn (a loop that does not run leaves it to the I/O thread, within a deadline tick); otherwise it is
    // handed to the I/O thread in one post, whose write waits until the work already posted behind it has run.
    // Either way a cancel made right after this call keeps the request off the wire.
    std::uint64_t request(std::string cmd, std::string data, ResponseHandler handler);

    // Drops the request: its handler is never called. Unknown or finished tickets are ignored.
    void cancel(std::uint64_t ticket);

    // Pings the service now, connecting first when idle.
    void keepAlive();

    // IM channel. Listeners are held weakly and called for every IM event.
    void addIMListener(std::weak_ptr<IMLinkListener> listener);
    void imLogin(std::string loginText);
    void imLogout();
    void enterBackground();
    void enterForeground();
    void networkChange();

    // True when the calling thread is this link's I/O thread.
    bool isIOThread() const;

    struct Core;

private:
    explicit ServiceLink(std::shared_ptr<Core> core);

    // For the tests of the main thread's reading, whose checks of the handlers' thread hold only while the main loop
    // turns in time: while `suspended`, the I/O thread's tick hands nothing over from the main thread, as if its loop
    // turned within every tick. It writes none of the main thread's unwritten requests (they wait for the loop's
    // next turn) and takes the socket back neither from a main thread with nothing on the wire nor from a loop that
    // left it unread. Every other hand-back (this thread's own writes, a close, the end of the stream, a request's
    // time-out) is unchanged. Any thread. Reached through ServiceLinkTestAccess, which only the kit's tests define.
    friend class ServiceLinkTestAccess;
    void suspendTickHandBacks(bool suspended);

    std::shared_ptr<Core> core_;
    std::thread thread_;
};

} // namespace imclient

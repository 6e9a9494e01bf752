// ServiceLink: one framed TCP connection on an I/O thread of its own, with time-outs, reconnects and keep-alive.
#include "kits/imclient/ServiceLink.h"

#include "kits/imclient/ConfigApi.h"
#include "kits/imclient/KitLog.h"
#include "kits/imclient/ServiceFrame.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/ExternalWork.h"
#include "foundation/RunLoop.h"
#include "foundation/RunLoopSources.h"

#include <asio.hpp>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace imclient {

namespace {

// How often deadlines are checked. Small against every time-out, and cheap: one timer wake-up.
constexpr auto kTickInterval = std::chrono::milliseconds(10);

// The process clock, so that a test's manual clock drives every time-out here.
double clockNow() {
    return Clock::monotonicNow();
}

} // namespace

struct ServiceLink::Core {
    enum class State { Idle, Connecting, Connected };

    struct Pending {
        std::string frame; // the encoded request frame, kept until it is handed to the write queue
        ResponseHandler handler;
        double deadline = 0;
        bool sent = false; // handed to the write queue of the open connection
    };

    // A frame waiting to be written; `ticket` names the request it carries (0 for the link's own frames).
    struct Outgoing {
        std::string frame;
        std::uint64_t ticket = 0;
    };

    // A request handed over by a caller's thread and not yet taken in by the I/O thread (`adoptHanded`).
    struct Handed {
        std::uint64_t ticket = 0;
        std::string frame; // what is still to be written: all of it, or the rest after a short direct write
        ResponseHandler handler;
        double handedAt = 0;
        bool started = false;    // written to the socket by the main thread, wholly or (frame not empty) in part
        bool cancelled = false;  // cancelled after its first bytes went out: the rest is written, then a cancel
        std::uint64_t epoch = 0; // the connection it was written to, when started
        ExternalWork handOver;   // outstanding until the I/O thread has taken it in
    };

    // The open socket as the main thread may write to it: only while the I/O thread has nothing of its own to
    // write, so frames from the two threads never interleave. `fd` is -1 while closed.
    struct Gate {
        int fd = -1;
        std::uint64_t epoch = 0;    // the connection's epoch
        std::uint64_t identity = 0; // the identity generation already sent on the connection
        std::uint64_t server = 0;   // the service address generation the connection was opened for
        std::size_t maxFrameBytes = 0;
    };

    // A frame the main thread read while it held the socket and left to the I/O thread (everything but the answers
    // to its own requests), in the order read. `oversized` marks the end of a stream the reader refused.
    struct Forwarded {
        std::string type;
        nlohmann::json payload;
        std::uint64_t epoch = 0;
        bool oversized = false;
    };

    // What withdraw() did with a cancelled ticket.
    enum class Withdrawal { NotHanded, Dropped, Marked };

    Core(const ServiceSettings& s, bool follow)
        : work(asio::make_work_guard(io)), tick(io), resolver(io), settings(s), followConfig(follow),
          reader(s.maxFrameBytes) {
        if (followConfig) {
            serverGeneration = ConfigApi::serverGeneration();
            settings = ConfigApi::settings();
            reader = FrameReader(settings.maxFrameBytes);
        }
    }

    // --- called through asio::post from the public operations -------------------------------------------------

    // `frame` is the request already encoded by the caller (empty for an empty method name), handed over at
    // `handedAt`; its time-out counts from then.
    void request(std::uint64_t ticket, std::string frame, ResponseHandler handler, double handedAt) {
        if (stopped) {
            handler(kTransportConnectionFailed, {});
            return;
        }
        if (frame.empty()) {
            handler(kTransportParameterError, {});
            return;
        }
        if (frame.size() - kFrameHeaderBytes > settings.maxFrameBytes) {
            kitLog(kLogError, "request refused: frame of " + std::to_string(frame.size()) + " bytes over the limit");
            handler(kTransportParameterError, {});
            return;
        }
        Pending& p = pending[ticket];
        p.frame = std::move(frame);
        p.handler = std::move(handler);
        p.deadline = handedAt + settings.requestTimeout;
        if (state == State::Connected)
            sendPending(ticket, p);
        else
            connectNow();
    }

    // A request whose frame still waits in the write queue is taken out of it: the service never sees it. One
    // already on the wire gets a cancel frame.
    void cancel(std::uint64_t ticket) {
        auto it = pending.find(ticket);
        if (it == pending.end())
            return;
        bool sent = it->second.sent;
        pending.erase(it);
        if (!sent || state != State::Connected)
            return;
        auto queued = std::find_if(writeQueue.begin() + (writing ? 1 : 0), writeQueue.end(),
                                   [ticket](const Outgoing& o) { return o.ticket == ticket; });
        if (queued != writeQueue.end())
            writeQueue.erase(queued);
        else
            sendFrame({{"type", "cancel"}, {"id", ticket}});
    }

    // --- hand-over between callers' threads and the I/O thread (under handMutex) ---------------------------------

    // Caller's thread. Keeps the request for the I/O thread. True when the main loop writes it at its next turn (the
    // caller is the main thread and the gate is open); false when the I/O thread must be woken to take it in.
    bool handOver(std::uint64_t ticket, std::string frame, ResponseHandler handler, const std::weak_ptr<Core>& self) {
        const bool onMain = RunLoop::isMainThread();
        const double now = clockNow();
        std::lock_guard lock(handMutex);
        const bool direct = onMain && gate.fd >= 0 && fitsGateLocked(frame);
        handed.push_back({ticket, std::move(frame), std::move(handler), now, false, false, 0, ExternalWork()});
        if (!direct)
            return false;
        if (!callerFlushPosted) {
            callerFlushPosted = true;
            // Posted, not written here: a cancel made right after the call, in the same turn, still finds the frame
            // unwritten and keeps it off the wire.
            RunLoop::main().post([self] {
                if (auto core = self.lock())
                    core->flushHanded();
            });
        }
        return true;
    }

    bool fitsGateLocked(const std::string& frame) const {
        QUILLORY_ASSERT_HELD(handMutex);
        return !frame.empty() && frame.size() - kFrameHeaderBytes <= gate.maxFrameBytes;
    }

    // Main thread, at its loop's turn after the hand-over: writes the handed frames straight to the socket while
    // the gate is open. What cannot be written now (the gate closed, a new identity or address, a full socket, an
    // error) is left to the I/O thread, which is woken for it.
    void flushHanded() {
        QUILLORY_ASSERT_MAIN_THREAD();
        // Read before the lock: ConfigApi's mutex is never taken under handMutex.
        const std::uint64_t identity = ConfigApi::identityGeneration();
        const std::uint64_t server = followConfig ? ConfigApi::serverGeneration() : 0;
        std::lock_guard lock(handMutex);
        callerFlushPosted = false;
        if (gate.fd >= 0 && (identity != gate.identity || server != gate.server))
            gate.fd = -1; // the I/O thread sends the new identity or reconnects first
        for (Handed& h : handed) {
            if (h.started)
                continue;
            if (gate.fd < 0 || !fitsGateLocked(h.frame) || !writeDirectLocked(h)) {
                wakeIOThread();
                return;
            }
        }
    }

    // Writes `h` without waiting. False when nothing or only part of it went out: the gate is then closed, and the
    // rest (the whole frame when nothing went out) waits for the I/O thread.
    bool writeDirectLocked(Handed& h) {
        QUILLORY_ASSERT_HELD(handMutex);
        ssize_t n = -1;
        do {
            n = ::send(gate.fd, h.frame.data(), h.frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            gate.fd = -1; // a full socket or an error: the I/O thread writes it, or sees the error on its socket
            return false;
        }
        h.started = true;
        h.epoch = gate.epoch;
        h.frame.erase(0, static_cast<std::size_t>(n));
        if (h.frame.empty()) {
            std::string().swap(h.frame);
            h.handOver.end(); // on the wire, as a pending request is: it waits for its answer unmarked
            mainBusy = true;
            if (!mainReads && !offerPosted) {
                // The answer is on its way: ask the I/O thread for the socket, so the main loop reads it itself.
                offerPosted = true;
                asio::post(io, [this] {
                    offerSocket();
                    settle();
                });
            }
            return true;
        }
        gate.fd = -1; // the rest goes before anything else on the wire, written by the I/O thread
        return false;
    }

    void wakeIOThread() {
        asio::post(io, [this] {
            adoptHanded();
            settle();
        });
    }

    // Caller's thread, on cancel(). A request not yet written is dropped here and never reaches the I/O thread.
    Withdrawal withdraw(std::uint64_t ticket) {
        ResponseHandler dropped; // destroyed outside the lock
        std::lock_guard lock(handMutex);
        auto it = std::find_if(handed.begin(), handed.end(), [ticket](const Handed& h) { return h.ticket == ticket; });
        if (it == handed.end())
            return Withdrawal::NotHanded;
        if (!it->started) {
            dropped = std::move(it->handler);
            handed.erase(it);
            return Withdrawal::Dropped;
        }
        dropped = std::move(it->handler);
        it->cancelled = true;
        return Withdrawal::Marked;
    }

    // Who calls adoptHanded: the tick, which also takes in what the main loop left unwritten, or anything else.
    enum class Adoption { Posted, AtTick };

    // I/O thread. Takes every handed request in: unwritten ones as if their post had just run, written ones as
    // pending requests already on the wire. Runs before anything reads `pending` or writes to the socket.
    //
    // While the main thread holds the socket, its requests on the wire stay with it (it reads their answers) until
    // their time-out falls due; everything else is taken in, except at a tick while tests suspend its hand-backs:
    // unwritten requests then stay for the main loop's turn, or for the post that wakes this thread for them.
    void adoptHanded(Adoption adoption = Adoption::Posted) {
        QUILLORY_ASSERT_THREAD(isIOThread());
        std::deque<Handed> taken;
        {
            std::lock_guard lock(handMutex);
            if (handed.empty())
                return;
            const double now = clockNow();
            const bool leaveUnwritten = adoption == Adoption::AtTick && tickHandBacksSuspended.load();
            std::deque<Handed> kept;
            for (Handed& h : handed) {
                const bool mainReadsIt =
                    ioReleased && keptByMainLocked(h) && h.handedAt + settings.requestTimeout > now;
                if (mainReadsIt || (leaveUnwritten && !h.started))
                    kept.push_back(std::move(h));
                else
                    taken.push_back(std::move(h));
            }
            handed.swap(kept);
            if (taken.empty())
                return;
        }
        for (Handed& h : taken) {
            if (!h.started)
                request(h.ticket, std::move(h.frame), std::move(h.handler), h.handedAt);
            else
                adoptWritten(h);
        }
    }

    void adoptWritten(Handed& h) {
        if (h.epoch != epoch || state != State::Connected) {
            // Its connection closed before this thread took it in: it fails like the requests written there.
            if (!h.cancelled)
                h.handler(kTransportConnectionFailed, {});
            return;
        }
        if (!h.frame.empty()) {
            // The rest of a short direct write. The gate closed right after it, and this thread takes it in before
            // it starts any write of its own (scheduleWrite), so nothing is on its way ahead of it.
            assert(!writing && "the rest of a direct write must go out first");
            writeQueue.push_front({std::move(h.frame), h.ticket});
            scheduleWrite();
        }
        if (h.cancelled) {
            sendFrame({{"type", "cancel"}, {"id", h.ticket}});
            return;
        }
        Pending& p = pending[h.ticket];
        p.handler = std::move(h.handler);
        p.deadline = h.handedAt + settings.requestTimeout;
        p.sent = true;
    }

    void closeGate() {
        std::lock_guard lock(handMutex);
        gate.fd = -1;
    }

    // I/O thread, after every handler: opens the gate while the connection is up and this thread has nothing to
    // write, closes it otherwise.
    void updateGate() {
        const bool open = !stopped && state == State::Connected && identitySent && !writing && !flushPosted &&
                          writeQueue.empty() && socket;
        std::lock_guard lock(handMutex);
        if (!open) {
            gate.fd = -1;
            return;
        }
        // Not while a handed request waits to be taken in: it may be the rest of a short write. Requests wholly
        // written, waiting for the main thread to read their answers, do not count.
        if (gate.fd >= 0 ||
            std::any_of(handed.begin(), handed.end(), [](const Handed& h) { return !h.started || !h.frame.empty(); }))
            return;
        gate.fd = ioReleased ? releasedFd : socket->native_handle();
        gate.epoch = epoch;
        gate.identity = *identitySent;
        gate.server = followConfig ? serverGeneration : 0;
        gate.maxFrameBytes = settings.maxFrameBytes;
    }

    void settle() {
        updateMark();
        updateGate();
    }

    bool isIOThread() const { return ioThread.load() == std::this_thread::get_id(); }

    void keepAlive() {
        if (state == State::Connected) {
            sendPing();
        } else {
            pingOnConnect = true;
            connectNow();
        }
    }

    void imLogin(std::string text) {
        imWanted = true;
        loginText = std::move(text);
        downReported = false;
        reconnectAt.reset();
        backoff = 0;
        if (state == State::Connected)
            sendLogin();
        else
            connectNow();
    }

    void imLogout() {
        imWanted = false;
        loginAwaiting = false;
        reconnectAt.reset();
        logoutPending = true;
        logoutSent = false;
        logoutDeadline = clockNow() + settings.logoutTimeout;
        if (state == State::Connected)
            sendLogout();
        else
            connectNow();
    }

    void hint(const char* type) {
        if (state == State::Connected)
            sendFrame({{"type", type}});
    }

    void networkChange() {
        backoff = 0;
        if (state == State::Connected)
            sendPing();
        else if (imWanted)
            connectNow();
    }

    void addListener(std::weak_ptr<IMLinkListener> listener) { listeners.push_back(std::move(listener)); }

    // --- connection ---------------------------------------------------------------------------------------------

    void refreshServer() {
        if (!followConfig)
            return;
        std::uint64_t generation = ConfigApi::serverGeneration();
        if (generation == serverGeneration)
            return;
        serverGeneration = generation;
        settings = ConfigApi::settings();
        if (state != State::Idle)
            closeConnection("the service address changed", true);
    }

    void connectNow() {
        if (stopped || state != State::Idle)
            return;
        refreshServer();
        state = State::Connecting;
        reconnectAt.reset();
        ++epoch;
        connectDeadline = clockNow() + settings.connectTimeout;
        socket.emplace(io);
        kitLog(kLogInfo, "connecting to " + settings.host + ":" + std::to_string(settings.port));
        resolver.async_resolve(
            settings.host, std::to_string(settings.port),
            [this, e = epoch](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
                if (e != epoch || stopped)
                    return;
                if (ec) {
                    onConnectFailed("cannot resolve the service address: " + ec.message());
                    settle();
                    return;
                }
                asio::async_connect(*socket, results,
                                    [this, e](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                                        if (e != epoch || stopped)
                                            return;
                                        if (ec2)
                                            onConnectFailed("cannot connect: " + ec2.message());
                                        else
                                            onConnected();
                                        settle();
                                    });
            });
    }

    void onConnected() {
        state = State::Connected;
        backoff = 0;
        reconnectAt.reset();
        lastHeard = clockNow();
        pingSentAt.reset();
        identitySent.reset();
        reader = FrameReader(settings.maxFrameBytes);
        asio::error_code ignored;
        socket->set_option(asio::ip::tcp::no_delay(true), ignored);
        kitLog(kLogInfo, "connected");
        startRead();
        if (pingOnConnect) {
            pingOnConnect = false;
            sendPing();
        }
        if (imWanted)
            sendLogin();
        for (auto& [ticket, p] : pending) {
            if (!p.sent)
                sendPending(ticket, p);
        }
        if (logoutPending && !logoutSent)
            sendLogout();
    }

    void onConnectFailed(const std::string& why) {
        kitLog(kLogError, why);
        dropSocket();
        // Requests that were waiting for this connection cannot be sent: fail them now rather than at their time-out.
        auto failed = takePending([](const Pending&) { return true; });
        bool logoutFailed = std::exchange(logoutPending, false);
        // Every change is made before anyone hears of it: a listener may move the clock or call in again at once.
        if (imWanted)
            scheduleReconnect(false);
        fail(failed);
        if (logoutFailed)
            emitState(kIMStateSignOutFailed);
        if (imWanted)
            reportDown();
    }

    // Closes an open or opening connection. Requests already written fail (the service may or may not have acted
    // on them, so they are never sent twice); requests not yet written, and a sign-out, wait for the next
    // connection.
    void closeConnection(const std::string& why, bool reconnectAtOnce) {
        if (state == State::Idle)
            return;
        drainForwarded(); // frames the main thread read before the close are heard first
        if (state == State::Idle)
            return;
        kitLog(kLogError, "connection closed: " + why);
        dropSocket();
        auto failed = takePending([](const Pending& p) { return p.sent; });
        if (imWanted)
            scheduleReconnect(reconnectAtOnce);
        fail(failed);
        if (imWanted)
            reportDown();
        // Requests handed over meanwhile: those the main thread wrote to the closed connection fail too, the others
        // wait for the next one.
        adoptHanded();
        pump();
    }

    void dropSocket() {
        closeGate(); // before the socket closes: no caller writes to a closed (or reused) descriptor
        takeSocketBack(false);
        ++epoch; // every callback of the old socket sees a stale epoch and returns
        state = State::Idle;
        if (socket) {
            asio::error_code ignored;
            socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket->close(ignored);
            socket.reset();
        }
        resolver.cancel();
        writeQueue.clear();
        writing = false;
        reading = false;
        releaseWanted = false;
        flushPosted = false;
        loginAwaiting = false;
        logoutSent = false;
        pingSentAt.reset();
        identitySent.reset();
        reader.reset();
    }

    void scheduleReconnect(bool atOnce) {
        if (atOnce) {
            reconnectAt = clockNow();
            return;
        }
        backoff = backoff == 0 ? settings.reconnectMinDelay : std::min(backoff * 2, settings.reconnectMaxDelay);
        reconnectAt = clockNow() + backoff;
    }

    void reportDown() {
        if (downReported)
            return;
        downReported = true;
        emitState(kIMStateTimeout);
    }

    // Opens a connection when something is waiting for one.
    void pump() {
        if (stopped || state != State::Idle)
            return;
        bool unsent = std::any_of(pending.begin(), pending.end(), [](const auto& kv) { return !kv.second.sent; });
        bool reconnectDue = imWanted && reconnectAt && *reconnectAt <= clockNow();
        if (unsent || logoutPending || reconnectDue)
            connectNow();
    }

    // --- writing ------------------------------------------------------------------------------------------------

    void sendFrame(const nlohmann::json& payload) { sendEncoded(encodeFrame(payload)); }

    // Queues the frame and writes the queue once the handlers already posted to this loop have run, so that a
    // cancel posted right behind its request still finds the frame unwritten.
    void sendEncoded(std::string frame, std::uint64_t ticket = 0) {
        if (state != State::Connected)
            return;
        takeSocketBack(true); // this thread writes now: the socket comes back to its reactor first
        closeGate();          // and the main thread leaves it alone until the queue is written
        ConfigIdentity id = ConfigApi::identity();
        if (!identitySent || *identitySent != id.generation) {
            identitySent = id.generation;
            nlohmann::json identity = {{"type", "identity"},
                                       {"project", id.project},
                                       {"env", id.env},
                                       {"ua", id.userAgent},
                                       {"cookie", id.cookie ? nlohmann::json(*id.cookie) : nlohmann::json(nullptr)},
                                       {"uid", id.uid}};
            writeQueue.push_back({encodeFrame(identity), 0});
            // The cookie carries the session token: the line shows a masked form only.
            kitLog(kLogDebug, "identity: uid " + std::to_string(id.uid) + ", cookie " +
                                  (id.cookie ? maskSecret(*id.cookie) : std::string("none")));
        }
        writeQueue.push_back({std::move(frame), ticket});
        scheduleWrite();
    }

    void scheduleWrite() {
        if (writing || flushPosted)
            return;
        flushPosted = true;
        asio::post(io, [this, e = epoch] {
            if (e != epoch || stopped)
                return;
            flushPosted = false;
            adoptHanded(); // the rest of a short direct write goes first
            if (!writing && !writeQueue.empty())
                writeNext();
            settle();
        });
    }

    void writeNext() {
        takeSocketBack(true); // the rest of a short direct write may come while the main thread reads the socket
        writing = true;
        asio::async_write(*socket, asio::buffer(writeQueue.front().frame),
                          [this, e = epoch](const asio::error_code& ec, std::size_t) {
                              if (e != epoch || stopped)
                                  return;
                              if (ec) {
                                  closeConnection("write failed: " + ec.message(), true);
                                  settle();
                                  return;
                              }
                              writeQueue.pop_front();
                              if (writeQueue.empty())
                                  writing = false;
                              else
                                  writeNext();
                              settle();
                          });
    }

    void sendPending(std::uint64_t ticket, Pending& p) {
        p.sent = true;
        // The frame is written once; keep no copy of the parameters after that.
        sendEncoded(std::move(p.frame), ticket);
        p.frame.clear();
    }

    void sendLogin() {
        sendFrame({{"type", "login"}, {"data", loginText}});
        loginAwaiting = true;
        loginDeadline = clockNow() + settings.loginTimeout;
    }

    void sendLogout() {
        sendFrame({{"type", "logout"}});
        logoutSent = true;
    }

    void sendPing() {
        pingSentAt = clockNow();
        sendFrame({{"type", "ping"}, {"seq", ++pingSeq}});
    }

    // --- the socket on the main thread --------------------------------------------------------------------------
    //
    // While the main thread has requests of its own on the wire, the socket leaves this thread's reactor and the
    // main run loop watches it (RunLoopSources): the main thread reads it, calls the handlers of its own requests'
    // answers itself and leaves every other frame to this thread (`forwarded`), which handles them in the order read.
    // This thread takes the socket back before it writes or closes it, when the main thread has had nothing on the
    // wire for a whole tick, when the main loop left data unread for a tick, and when the main thread saw the stream
    // end. The frame reader goes with the socket: partial bytes read by one thread are completed by the other.

    // A handed request the main thread wrote wholly on the connection it reads, still waiting for its answer.
    bool keptByMainLocked(const Handed& h) const {
        QUILLORY_ASSERT_HELD(handMutex);
        return h.started && h.frame.empty() && !h.cancelled && h.epoch == mainEpoch;
    }

    // I/O thread: nothing of this thread's own is on its way to or from the socket.
    bool canRelease() const {
        return !stopped && !ioReleased && state == State::Connected && socket && socket->is_open() && identitySent &&
               !writing && !flushPosted && writeQueue.empty() &&
               std::none_of(pending.begin(), pending.end(), [](const auto& kv) { return kv.second.sent; });
    }

    // I/O thread, posted by the main thread's first direct write. The pending read is cancelled; its completion hands
    // the socket over once nothing else holds it.
    void offerSocket() {
        {
            std::lock_guard lock(handMutex);
            offerPosted = false;
        }
        if (!canRelease())
            return;
        releaseWanted = true;
        if (reading) {
            asio::error_code ignored;
            socket->cancel(ignored);
            return;
        }
        readOnOrRelease();
    }

    // I/O thread, with no operation of the socket outstanding. False when the socket stays here.
    bool releaseToMain() {
        asio::error_code ec;
        const asio::ip::tcp protocol = socket->local_endpoint(ec).protocol();
        if (ec)
            return false;
        const int fd = socket->release(ec);
        if (ec || fd < 0) {
            kitLog(kLogError, "socket kept on the I/O thread: " + ec.message());
            return false;
        }
        releasedProtocol = protocol;
        releasedFd = fd;
        ioReleased = true;
        std::lock_guard lock(handMutex);
        mainReads = true;
        mainStopped = false;
        mainUnread = false;
        mainFd = fd;
        mainEpoch = epoch;
        if (gate.fd >= 0)
            gate.fd = fd;
        // Added under the lock: the main thread's first read waits until the source is recorded.
        mainSource = RunLoopSources::addReadSource(RunLoop::main(), fd, [weak = self] {
            if (auto core = weak.lock())
                core->readOnMain();
        });
        if (mainSource == 0) {
            mainStopped = true; // the main loop cannot watch it: taken back at once
            asio::post(io, [this] {
                afterMainRead();
                settle();
            });
        }
        return true;
    }

    // I/O thread. Back into the reactor; `readOn` starts reading it here again (false when it is about to close).
    void takeSocketBack(bool readOn) {
        if (!ioReleased)
            return;
        ioReleased = false;
        RunLoopSources::Id source = 0;
        {
            std::lock_guard lock(handMutex);
            mainReads = false;
            mainFd = -1;
            source = std::exchange(mainSource, 0);
        }
        if (source != 0)
            RunLoopSources::removeSource(RunLoop::main(), source);
        const int fd = std::exchange(releasedFd, -1);
        asio::error_code ec;
        socket->assign(releasedProtocol, fd, ec);
        if (ec) {
            // The socket stays closed: the next read or write fails and the connection closes as after any error.
            kitLog(kLogError, "socket not taken back: " + ec.message());
            ::close(fd);
        }
        if (readOn && !reading)
            startRead();
    }

    // Main thread, whenever the socket is readable: reads what is there, answers its own requests and forwards the
    // rest to the I/O thread.
    void readOnMain() {
        QUILLORY_ASSERT_MAIN_THREAD();
        std::vector<std::pair<ResponseHandler, nlohmann::json>> mine;
        bool postIO = false;
        {
            std::lock_guard lock(handMutex);
            if (!mainReads || mainStopped)
                return;
            mainUnread = false;
            const bool ended = readAvailableLocked();
            bool refused = false;
            const std::size_t forwardedBefore = forwarded.size();
            for (;;) {
                FrameReader::Result r = reader.next();
                if (r.status == FrameReader::Status::NeedMore)
                    break;
                if (r.status == FrameReader::Status::Oversized) {
                    forwarded.push_back({{}, {}, mainEpoch, true});
                    refused = true;
                    break;
                }
                if (r.status == FrameReader::Status::Malformed) {
                    kitLog(kLogError, "malformed frame ignored");
                    continue;
                }
                if (r.type == "resp" && takeMineLocked(r.payload, mine))
                    continue;
                forwarded.push_back({std::move(r.type), std::move(r.payload), mainEpoch, false});
            }
            if (ended || refused) {
                mainStopped = true; // this thread reads no more; the I/O thread takes the socket back
                RunLoopSources::removeSource(RunLoop::main(), std::exchange(mainSource, 0));
            }
            if ((ended || refused || forwarded.size() != forwardedBefore) && !forwardPosted) {
                forwardPosted = true;
                postIO = true;
            }
        }
        if (postIO)
            asio::post(io, [this] {
                afterMainRead();
                settle();
            });
        for (auto& [handler, payload] : mine) {
            if (handler)
                deliverAnswer(handler, payload);
        }
    }

    // Main thread: feeds the reader everything readable now. True when the stream ended or failed.
    bool readAvailableLocked() {
        QUILLORY_ASSERT_HELD(handMutex);
        bool heard = false;
        bool ended = false;
        for (;;) {
            const ssize_t n = ::recv(mainFd, mainBuffer.data(), mainBuffer.size(), MSG_DONTWAIT);
            if (n > 0) {
                heard = true;
                reader.feed(mainBuffer.data(), static_cast<std::size_t>(n));
                if (static_cast<std::size_t>(n) < mainBuffer.size())
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        if (heard)
            heardOnMain = clockNow();
        return ended;
    }

    // Main thread: takes the handler of the main thread's own request that `payload` answers. False when the answer
    // belongs to the I/O thread. The handler taken is empty for a request cancelled meanwhile.
    bool takeMineLocked(nlohmann::json& payload, std::vector<std::pair<ResponseHandler, nlohmann::json>>& mine) {
        QUILLORY_ASSERT_HELD(handMutex);
        auto id = payload.find("id");
        if (id == payload.end() || !id->is_number_unsigned())
            return false;
        const std::uint64_t ticket = id->get<std::uint64_t>();
        auto it = std::find_if(handed.begin(), handed.end(), [&](const Handed& h) {
            return h.ticket == ticket && h.started && h.frame.empty() && h.epoch == mainEpoch;
        });
        if (it == handed.end())
            return false;
        mine.emplace_back(it->cancelled ? ResponseHandler() : std::move(it->handler), std::move(payload));
        handed.erase(it);
        return true;
    }

    // I/O thread, posted by the main thread's read: the frames it left here, then the socket back when the main
    // thread stopped reading it.
    void afterMainRead() {
        bool stoppedThere = false;
        {
            std::lock_guard lock(handMutex);
            forwardPosted = false;
            stoppedThere = mainReads && mainStopped;
        }
        drainForwarded();
        if (stoppedThere && ioReleased)
            takeSocketBack(true); // this thread's read now sees the end of the stream, or the error
    }

    // I/O thread: handles the frames the main thread read, in order. Frames of a connection closed since are dropped.
    void drainForwarded() {
        if (draining)
            return;
        draining = true;
        for (;;) {
            Forwarded f;
            {
                std::lock_guard lock(handMutex);
                if (forwarded.empty())
                    break;
                f = std::move(forwarded.front());
                forwarded.pop_front();
            }
            if (f.epoch != epoch || state != State::Connected || stopped)
                continue;
            lastHeard = clockNow();
            pingSentAt.reset();
            if (f.oversized) {
                draining = false;
                closeConnection("a frame over the size limit", true);
                draining = true;
                continue;
            }
            adoptHanded();
            handleFrame(f.type, f.payload);
        }
        draining = false;
    }

    // I/O thread, every tick while the main thread holds the socket: what it heard counts for the keep-alive, and
    // the socket comes back when the main thread has been idle for a tick or its loop left data unread for one.
    void checkMainReader() {
        if (!ioReleased)
            return;
        bool takeBack = false;
        {
            std::lock_guard lock(handMutex);
            if (heardOnMain > lastHeard) {
                if (pingSentAt && heardOnMain >= *pingSentAt)
                    pingSentAt.reset();
                lastHeard = heardOnMain;
            }
            const bool outstanding =
                std::any_of(handed.begin(), handed.end(), [this](const Handed& h) { return keptByMainLocked(h); });
            takeBack = !outstanding && !mainBusy;
            mainBusy = false;
            if (!mainStopped) {
                pollfd p{mainFd, POLLIN, 0};
                if (::poll(&p, 1, 0) > 0) {
                    takeBack = takeBack || mainUnread;
                    mainUnread = true;
                } else {
                    mainUnread = false;
                }
            }
        }
        if (takeBack && !tickHandBacksSuspended.load())
            takeSocketBack(true);
    }

    // --- reading ------------------------------------------------------------------------------------------------

    void startRead() {
        reading = true;
        socket->async_read_some(asio::buffer(readBuffer), [this, e = epoch](const asio::error_code& ec, std::size_t n) {
            onRead(e, ec, n);
            settle();
        });
    }

    // Reads on, or hands the socket to the main thread when it asked for it and nothing else holds the socket here.
    void readOnOrRelease() {
        if (std::exchange(releaseWanted, false) && canRelease() && releaseToMain())
            return;
        startRead();
    }

    void onRead(std::uint64_t e, const asio::error_code& ec, std::size_t n) {
        {
            if (e != epoch || stopped)
                return;
            reading = false;
            if (ec == asio::error::operation_aborted) {
                readOnOrRelease(); // cancelled so that the socket can leave the reactor
                return;
            }
            if (ec) {
                closeConnection(ec == asio::error::eof ? "closed by the service" : "read failed: " + ec.message(),
                                true);
                return;
            }
            drainForwarded(); // frames the main thread read before it gave the socket back come first
            if (e != epoch || stopped)
                return;
            lastHeard = clockNow();
            pingSentAt.reset();
            adoptHanded(); // an answer to a request the main thread wrote finds it pending
            reader.feed(readBuffer.data(), n);
            for (;;) {
                FrameReader::Result r = reader.next();
                if (r.status == FrameReader::Status::NeedMore)
                    break;
                if (r.status == FrameReader::Status::Oversized) {
                    closeConnection("a frame over the size limit", true);
                    return;
                }
                if (r.status == FrameReader::Status::Malformed) {
                    kitLog(kLogError, "malformed frame ignored");
                    continue;
                }
                handleFrame(r.type, r.payload);
                if (e != epoch || stopped)
                    return;
            }
            readOnOrRelease();
        }
    }

    // `payload` is the frame's own object: texts are moved out of it.
    void handleFrame(const std::string& type, nlohmann::json& payload) {
        if (type == "resp")
            handleAnswer(payload);
        else if (type == "state")
            handleStateFrame(payload);
        else if (type == "msg")
            handleMessage(payload);
        else if (type == "other_login") {
            imWanted = false;
            loginAwaiting = false;
            emit([](IMLinkListener& l) { l.linkOtherLogin(); });
        } else if (type != "pong")
            kitLog(kLogDebug, "frame of unknown type ignored: " + type);
    }

    void handleAnswer(nlohmann::json& payload) {
        auto id = payload.find("id");
        if (id == payload.end() || !id->is_number_unsigned()) {
            kitLog(kLogError, "answer without a request id ignored");
            return;
        }
        auto it = pending.find(id->get<std::uint64_t>());
        if (it == pending.end()) {
            kitLog(kLogDebug, "answer for an unknown or cancelled request ignored");
            return;
        }
        ResponseHandler handler = std::move(it->second.handler);
        pending.erase(it);
        deliverAnswer(handler, payload);
    }

    // Calls `handler` with the answer frame's transport code and body (moved out of `payload`).
    static void deliverAnswer(const ResponseHandler& handler, nlohmann::json& payload) {
        std::uint32_t code = kTransportOk;
        if (auto c = payload.find("code"); c != payload.end()) {
            if (c->is_number_unsigned() && c->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
                code = static_cast<std::uint32_t>(c->get<std::uint64_t>());
            else
                code = kTransportConnectionFailed; // an answer of the wrong shape is a transport failure
        }
        std::string body;
        if (auto d = payload.find("data"); d != payload.end() && !d->is_null())
            body = d->is_string() ? std::move(d->get_ref<std::string&>())
                                  : d->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        handler(code, std::move(body));
    }

    void handleStateFrame(const nlohmann::json& payload) {
        auto s = payload.find("state");
        if (s == payload.end() || !s->is_number_unsigned() ||
            s->get<std::uint64_t>() > std::numeric_limits<unsigned>::max()) {
            kitLog(kLogError, "state frame of the wrong shape ignored");
            return;
        }
        auto value = static_cast<unsigned>(s->get<std::uint64_t>());
        switch (value) {
            case 0:
                loginAwaiting = false;
                downReported = false;
                break;
            case 2:
            case 6:
                // The service ended the session: do not sign in again on the next connection.
                imWanted = false;
                loginAwaiting = false;
                break;
            case 3:
                imWanted = false;
                loginAwaiting = false;
                logoutPending = false;
                break;
            case 7:
                logoutPending = false;
                break;
            default:
                break;
        }
        emitState(value);
    }

    void handleMessage(nlohmann::json& payload) {
        auto d = payload.find("data");
        if (d == payload.end() || d->is_null()) {
            kitLog(kLogError, "pushed packet without data ignored");
            return;
        }
        std::string packet = d->is_string() ? std::move(d->get_ref<std::string&>())
                                            : d->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        emit([&packet](IMLinkListener& l) { l.linkMessage(packet); });
    }

    // --- events -------------------------------------------------------------------------------------------------

    template <typename Call>
    void emit(Call call) {
        std::vector<std::shared_ptr<IMLinkListener>> alive;
        std::erase_if(listeners, [](const auto& w) { return w.expired(); });
        for (auto& w : listeners) {
            if (auto l = w.lock())
                alive.push_back(std::move(l));
        }
        for (auto& l : alive)
            call(*l);
    }

    void emitState(unsigned value) {
        emit([value](IMLinkListener& l) { l.linkState(value); });
    }

    template <typename Which>
    std::vector<ResponseHandler> takePending(Which which) {
        std::vector<ResponseHandler> taken;
        for (auto it = pending.begin(); it != pending.end();) {
            if (which(it->second)) {
                taken.push_back(std::move(it->second.handler));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    static void fail(std::vector<ResponseHandler>& handlers) {
        for (auto& h : handlers)
            h(kTransportConnectionFailed, {});
    }

    // --- timers -------------------------------------------------------------------------------------------------

    void startTick() {
        tick.expires_after(kTickInterval);
        tick.async_wait([this](const asio::error_code& ec) {
            if (ec || stopped)
                return;
            onTick();
            settle();
            startTick();
        });
    }

    void onTick() {
        refreshServer();
        checkMainReader();
        // Requests the main thread handed over and left unwritten (its loop is busy or not running) are written
        // from here.
        adoptHanded(Adoption::AtTick);
        double now = clockNow();
        if (state == State::Connecting && now >= connectDeadline) {
            onConnectFailed("connecting timed out");
            now = clockNow();
        }

        std::vector<ResponseHandler> expired;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.deadline <= now) {
                if (it->second.sent && state == State::Connected)
                    sendFrame({{"type", "cancel"}, {"id", it->first}});
                expired.push_back(std::move(it->second.handler));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& h : expired)
            h(kTransportTimeout, {});

        if (logoutPending && now >= logoutDeadline) {
            logoutPending = false;
            emitState(kIMStateSignOutFailed);
        }
        if (state == State::Connected && loginAwaiting && now >= loginDeadline) {
            kitLog(kLogError, "IM login unanswered");
            closeConnection("IM login timed out", false);
        }
        if (state == State::Connected) {
            if (pingSentAt && now - *pingSentAt >= settings.keepAliveTimeout)
                closeConnection("keep-alive unanswered", true);
            else if (!pingSentAt && now - lastHeard >= settings.keepAliveInterval)
                sendPing();
        }
        pump();
    }

    // While a sign-in or sign-out is on its way, the process counts it as outstanding outside work, so a test that
    // waits on the main loop under a manual clock waits for the answer instead of jumping time ahead.
    void updateMark() {
        bool want =
            !stopped && (loginAwaiting || logoutPending || (imWanted && state != State::Connected && !downReported));
        if (want == mark.has_value())
            return;
        if (want)
            mark.emplace();
        else
            mark.reset();
    }

    // The I/O thread's loop: runs handlers until the context stops, sleeping in the reactor whenever nothing is
    // ready (callers' work wakes it; it never polls for work).
    void run() {
        ioThread = std::this_thread::get_id();
        io.run();
    }

    void shutdown() {
        stopped = true;
        dropSocket();
        tick.cancel();
        adoptHanded(); // every request handed over fails now
        auto failed = takePending([](const Pending&) { return true; });
        fail(failed);
        updateMark();
        work.reset();
    }

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    asio::steady_timer tick;
    asio::ip::tcp::resolver resolver;
    std::optional<asio::ip::tcp::socket> socket;
    ServiceSettings settings;
    bool followConfig = false;
    std::uint64_t serverGeneration = 0;

    State state = State::Idle;
    std::uint64_t epoch = 0;
    bool stopped = false;
    FrameReader reader;
    std::array<char, 16 * 1024> readBuffer{};
    std::deque<Outgoing> writeQueue; // while `writing`, the front is on its way to the socket
    bool writing = false;
    bool flushPosted = false; // a write of the queue is posted to this loop
    std::optional<std::uint64_t> identitySent;
    std::atomic<std::uint64_t> nextTicket{1};
    std::map<std::uint64_t, Pending> pending;
    std::atomic<std::thread::id> ioThread{};

    // Shared with callers' threads, under handMutex only.
    mutable HeldMutex<std::mutex> handMutex;
    std::deque<Handed> handed; // in the order of the hand-overs
    Gate gate;
    bool callerFlushPosted = false; // a flushHanded is posted to the main loop
    bool offerPosted = false;       // the main thread asked for the socket (offerSocket is posted)
    bool mainBusy = false;          // the main thread wrote a request since the last tick
    bool mainReads = false;         // the main thread holds the socket (its loop watches `mainFd`)
    bool mainStopped = false;       // it saw the stream end, fail or carry an oversized frame, and reads no more
    bool mainUnread = false;        // the last tick found the socket readable; the main thread's read clears it
    bool forwardPosted = false;     // afterMainRead is posted
    int mainFd = -1;
    std::uint64_t mainEpoch = 0;              // the connection the main thread reads
    RunLoopSources::Id mainSource = 0;        // the main loop's source for `mainFd`
    double heardOnMain = 0;                   // when the main thread last read anything
    std::deque<Forwarded> forwarded;          // read by the main thread, for the I/O thread
    std::array<char, 16 * 1024> mainBuffer{}; // the main thread's read buffer
    // `reader` also belongs to whichever thread holds the socket: to the main thread, under this mutex, while
    // `mainReads` holds.

    // Tests only (ServiceLink::suspendTickHandBacks): the tick neither writes the main thread's unwritten requests
    // nor takes the socket back from it.
    std::atomic<bool> tickHandBacksSuspended{false};

    // The socket as released to the main thread (I/O thread only).
    bool ioReleased = false;
    int releasedFd = -1;
    asio::ip::tcp releasedProtocol = asio::ip::tcp::v4();
    bool reading = false;       // a read of the socket is outstanding in the reactor
    bool releaseWanted = false; // hand the socket over when the outstanding read completes
    bool draining = false;      // drainForwarded is running
    std::weak_ptr<Core> self;

    std::vector<std::weak_ptr<IMLinkListener>> listeners;
    bool imWanted = false;
    std::string loginText;
    bool loginAwaiting = false;
    double loginDeadline = 0;
    bool downReported = false;
    std::optional<ExternalWork> mark; // held while a sign-in or sign-out is on its way
    bool logoutPending = false;
    bool logoutSent = false;
    double logoutDeadline = 0;

    double lastHeard = 0;
    std::optional<double> pingSentAt;
    std::uint64_t pingSeq = 0;
    bool pingOnConnect = false;
    double connectDeadline = 0;
    std::optional<double> reconnectAt;
    double backoff = 0;
};

std::shared_ptr<ServiceLink> ServiceLink::shared() {
    static std::shared_ptr<ServiceLink> link = create(ConfigApi::settings(), true);
    return link;
}

std::shared_ptr<ServiceLink> ServiceLink::create(const ServiceSettings& settings, bool followConfig) {
    auto core = std::make_shared<Core>(settings, followConfig);
    core->self = core;
    return std::shared_ptr<ServiceLink>(new ServiceLink(std::move(core)));
}

ServiceLink::ServiceLink(std::shared_ptr<Core> core) : core_(std::move(core)) {
    core_->startTick();
    // The thread owns a reference, so the core outlives the last handler even when the handle goes first.
    thread_ = std::thread([core = core_] {
        for (;;) {
            try {
                core->run();
                return;
            } catch (const std::exception& e) {
                kitLog(kLogError, std::string("I/O thread caught: ") + e.what());
            } catch (...) {
                kitLog(kLogError, "I/O thread caught an unknown exception");
            }
        }
    });
}

ServiceLink::~ServiceLink() {
    asio::post(core_->io, [core = core_.get()] { core->shutdown(); });
    core_.reset();
    // The last owner may drop the link from one of its own callbacks; the thread then ends by itself.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

namespace {

// Runs `work` on the link's thread. The caller's hand-over counts as outstanding outside work until it has run, so
// that a sign-in made just before a test waits on the main loop is never missed.
template <typename Work>
void postWork(ServiceLink::Core* core, Work work) {
    asio::post(core->io, [core, work = std::move(work), handOver = ExternalWork()]() mutable {
        core->refreshServer(); // a new address applies to this very frame, not only from the next tick
        work(*core);
        core->settle();
        handOver.end();
    });
}

} // namespace

std::uint64_t ServiceLink::request(std::string cmd, std::string data, ResponseHandler handler) {
    std::uint64_t ticket = core_->nextTicket.fetch_add(1);
    // The frame is written here, on the caller's thread, so the I/O thread only queues and writes it.
    std::string frame = cmd.empty() ? std::string() : encodeRequestFrame(ticket, cmd, data);
    if (!core_->handOver(ticket, std::move(frame), std::move(handler), core_))
        postWork(core_.get(), [](Core& core) { core.adoptHanded(); });
    return ticket;
}

void ServiceLink::cancel(std::uint64_t ticket) {
    switch (core_->withdraw(ticket)) {
        case Core::Withdrawal::Dropped:
            return; // never written, and the I/O thread never heard of it
        case Core::Withdrawal::Marked:
            postWork(core_.get(), [](Core& core) { core.adoptHanded(); });
            return;
        case Core::Withdrawal::NotHanded:
            postWork(core_.get(), [ticket](Core& core) { core.cancel(ticket); });
            return;
    }
}

void ServiceLink::keepAlive() {
    postWork(core_.get(), [](Core& core) { core.keepAlive(); });
}

void ServiceLink::addIMListener(std::weak_ptr<IMLinkListener> listener) {
    postWork(core_.get(), [l = std::move(listener)](Core& core) mutable { core.addListener(std::move(l)); });
}

void ServiceLink::imLogin(std::string loginText) {
    postWork(core_.get(), [t = std::move(loginText)](Core& core) mutable { core.imLogin(std::move(t)); });
}

void ServiceLink::imLogout() {
    postWork(core_.get(), [](Core& core) { core.imLogout(); });
}

void ServiceLink::enterBackground() {
    postWork(core_.get(), [](Core& core) { core.hint("background"); });
}

void ServiceLink::enterForeground() {
    postWork(core_.get(), [](Core& core) {
        core.hint("foreground");
        core.keepAlive();
    });
}

void ServiceLink::networkChange() {
    postWork(core_.get(), [](Core& core) { core.networkChange(); });
}

void ServiceLink::suspendTickHandBacks(bool suspended) {
    core_->tickHandBacksSuspended = suspended;
}

bool ServiceLink::isIOThread() const {
    return std::this_thread::get_id() == thread_.get_id();
}

} // namespace imclient

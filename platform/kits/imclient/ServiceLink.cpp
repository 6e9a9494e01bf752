// ServiceLink: one framed TCP connection on an I/O thread of its own, with time-outs, reconnects and keep-alive.
#include "kits/imclient/ServiceLink.h"

#include "kits/imclient/ConfigApi.h"
#include "kits/imclient/KitLog.h"
#include "kits/imclient/ServiceFrame.h"

#include "foundation/Clock.h"
#include "foundation/ExternalWork.h"
#include "foundation/RunLoop.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <map>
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

    // `frame` is the request already encoded by the caller (empty for an empty method name).
    void request(std::uint64_t ticket, std::string frame, ResponseHandler handler) {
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
        p.deadline = clockNow() + settings.requestTimeout;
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
                    updateMark();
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
                                        updateMark();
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
        kitLog(kLogError, "connection closed: " + why);
        dropSocket();
        auto failed = takePending([](const Pending& p) { return p.sent; });
        if (imWanted)
            scheduleReconnect(reconnectAtOnce);
        fail(failed);
        if (imWanted)
            reportDown();
        pump();
    }

    void dropSocket() {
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
        if (writing || flushPosted)
            return;
        flushPosted = true;
        asio::post(io, [this, e = epoch] {
            if (e != epoch || stopped)
                return;
            flushPosted = false;
            if (!writing && !writeQueue.empty())
                writeNext();
        });
    }

    void writeNext() {
        writing = true;
        asio::async_write(*socket, asio::buffer(writeQueue.front().frame),
                          [this, e = epoch](const asio::error_code& ec, std::size_t) {
                              if (e != epoch || stopped)
                                  return;
                              if (ec) {
                                  closeConnection("write failed: " + ec.message(), true);
                                  updateMark();
                                  return;
                              }
                              writeQueue.pop_front();
                              if (writeQueue.empty())
                                  writing = false;
                              else
                                  writeNext();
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

    // --- reading ------------------------------------------------------------------------------------------------

    void startRead() {
        socket->async_read_some(asio::buffer(readBuffer), [this, e = epoch](const asio::error_code& ec, std::size_t n) {
            onRead(e, ec, n);
            updateMark();
        });
    }

    void onRead(std::uint64_t e, const asio::error_code& ec, std::size_t n) {
        {
            if (e != epoch || stopped)
                return;
            if (ec) {
                closeConnection(ec == asio::error::eof ? "closed by the service" : "read failed: " + ec.message(),
                                true);
                return;
            }
            lastHeard = clockNow();
            pingSentAt.reset();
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
            startRead();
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
        ResponseHandler handler = std::move(it->second.handler);
        pending.erase(it);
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
            updateMark();
            startTick();
        });
    }

    void onTick() {
        refreshServer();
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
    void run() { io.run(); }

    void shutdown() {
        stopped = true;
        dropSocket();
        tick.cancel();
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
    return std::shared_ptr<ServiceLink>(new ServiceLink(std::make_shared<Core>(settings, followConfig)));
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
        core->updateMark();
        handOver.end();
    });
}

} // namespace

std::uint64_t ServiceLink::request(std::string cmd, std::string data, ResponseHandler handler) {
    std::uint64_t ticket = core_->nextTicket.fetch_add(1);
    // The frame is written here, on the caller's thread, so the I/O thread only queues and writes it.
    std::string frame = cmd.empty() ? std::string() : encodeRequestFrame(ticket, cmd, data);
    postWork(core_.get(), [ticket, frame = std::move(frame), handler = std::move(handler)](Core& core) mutable {
        core.request(ticket, std::move(frame), std::move(handler));
    });
    return ticket;
}

void ServiceLink::cancel(std::uint64_t ticket) {
    postWork(core_.get(), [ticket](Core& core) { core.cancel(ticket); });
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

bool ServiceLink::isIOThread() const {
    return std::this_thread::get_id() == thread_.get_id();
}

} // namespace imclient

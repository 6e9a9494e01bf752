// FakeService: the frame server, its script and its records.
#include "fake-service/core/FakeService.h"

#include "foundation/Json.h"

#include "kits/imclient/ServiceFrame.h"

#include <asio.hpp>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace fakeservice {

// The parse runs with exceptions off, so text that is not JSON comes back discarded instead of
// throwing. That case and valid JSON of another kind, such as "[1]", both give an empty object, so
// an answer handler can look up keys without checking the type first.
nlohmann::json FakeRequest::params() const {
    nlohmann::json parsed = nlohmann::json::parse(data, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return nlohmann::json::object();
    return parsed;
}

FakeAnswer FakeAnswer::envelope(const nlohmann::json& envelope) {
    // The leading 0 is the code of the resp frame, separate from the "code" text inside the
    // envelope. Invalid UTF-8 in the envelope is written as replacement characters, where the
    // default error handler of dump() would throw.
    return {0, envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

FakeAnswer FakeAnswer::ok(const nlohmann::json& data, const std::string& msg) {
    return envelope({{"code", "0"}, {"msg", msg}, {"data", data}});
}

namespace {

enum class Mode { Now, Hold, Drop, Delay };

// A default-built script means "answer at once with the fallback". Setting just a mode through
// scripts[method] therefore leaves the handler empty, and the method still gets the default answer
// once it is answered.
struct MethodScript {
    Mode mode = Mode::Now;
    FakeService::AnswerHandler handler;
    double delaySeconds = 0;
};

class Session;

// A uid given as a number or as decimal text; 0 for anything else.
std::int64_t uidOf(const nlohmann::json& object) {
    // A discarded parse result is not an object either, so the login branch can pass its parse
    // straight in without a check of its own.
    if (!object.is_object())
        return 0;
    auto it = object.find("uid");
    return it == object.end() || !(it->is_string() || it->is_number_integer()) ? 0 : Json::toInt64(*it).value_or(0);
}

// A request waiting for releaseHeld. The weak pointer does not keep a closed connection alive, and
// the request is a full copy, so it keeps the identity and member it had on arrival.
struct Held {
    std::weak_ptr<Session> session;
    FakeRequest request;
};

} // namespace

// State shared between the I/O thread, which runs the sockets and the answer handlers, and the
// threads that call the public methods. Sessions and timers are touched on the I/O thread without
// a lock, so public methods that need them post a task to io. Scripts and records are read and
// written under mutex from either side. A frame goes from Session::read to onFrame, a "req" on to
// onRequest, and its answer through answerFor and sendAnswer back to Session::send.
struct FakeService::Impl : std::enable_shared_from_this<FakeService::Impl> {
    asio::io_context io;
    // Keeps io.run() from returning while no operation is pending; the destructor resets it so
    // that the thread can end.
    asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(io)};
    asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;
    std::uint16_t port = 0;

    // I/O thread only.
    std::vector<std::shared_ptr<Session>> sessions;
    std::vector<std::weak_ptr<asio::steady_timer>> timers; // delayed answers, cancelled at shutdown
    int nextConnection = 1;

    // Guarded by mutex.
    mutable std::mutex mutex;
    std::map<std::string, MethodScript> scripts;
    AnswerHandler defaultAnswer;
    std::map<std::string, std::vector<Held>> held;
    // An empty optional means that a login gets no state frame at all; the same holds for
    // logoutState.
    std::optional<unsigned> loginState = 0;
    std::optional<unsigned> logoutState = 3;
    bool answerPings = true;
    std::vector<FakeFrame> frames;
    std::vector<FakeRequest> requests;
    std::size_t accepted = 0;
    // Counted apart from sessions because openConnections() is called from other threads, which
    // may not read that list.
    std::size_t open = 0;

    // Wakes waitUntil; separate from `mutex` so that a waiting predicate can read the records.
    std::mutex changeMutex;
    std::condition_variable changed;
    std::uint64_t changes = 0;

    // Call it after the record has been stored and mutex released: a waiter woken here evaluates
    // its predicate, which usually takes mutex to read the records.
    void noteChange() {
        std::lock_guard lock(changeMutex);
        ++changes;
        changed.notify_all();
    }

    void accept();
    void onFrame(const std::shared_ptr<Session>& session, const std::string& type, const nlohmann::json& payload);
    void onRequest(const std::shared_ptr<Session>& session, FakeRequest request);
    FakeAnswer answerFor(const FakeRequest& request, const AnswerHandler& handler);
    void sendAnswer(const std::shared_ptr<Session>& session, std::uint64_t id, const FakeAnswer& answer);
    void broadcast(const std::string& bytes);
    void closed(Session* session);
};

namespace {

// One client connection, used on the I/O thread alone and so without locks. The sessions list
// holds it while it is open, and the pending read and write handlers hold it through `self`, so it
// can leave the list in the middle of a handler and still finish that handler.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::ip::tcp::socket socket, int connection, FakeService::Impl* owner)
        : socket_(std::move(socket)), connection_(connection), owner_(owner) {}

    int connection() const { return connection_; }
    const nlohmann::json& identity() const { return identity_; }
    void setIdentity(nlohmann::json identity) { identity_ = std::move(identity); }
    void setLoginUid(std::int64_t uid) { loginUid_ = uid; }
    // The uid of the IM login on this connection, else the one its identity frame names.
    std::int64_t member() const { return loginUid_ != 0 ? loginUid_ : uidOf(identity_); }

    void start() { read(); }

    // Queues the bytes and starts a write only if none is running, because overlapping async_write
    // calls on one socket could mix their bytes. With three quick sends the first starts the write
    // (size 1), the other two just queue (sizes 2 and 3), and writeNext works through them in
    // order.
    void send(std::string bytes) {
        if (closed_)
            return;
        writes_.push_back(std::move(bytes));
        if (writes_.size() == 1)
            writeNext();
    }

    void close() {
        if (closed_)
            return;
        // Set before the socket is closed, so that handlers still to come return at once and a
        // second close() does nothing. This also makes owner_->closed() run once per session,
        // which keeps the count of open connections right.
        closed_ = true;
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        owner_->closed(this);
    }

private:
    void read() {
        auto self = shared_from_this();
        socket_.async_read_some(asio::buffer(buffer_), [this, self](const asio::error_code& ec, std::size_t n) {
            if (closed_)
                return;
            if (ec) {
                close();
                return;
            }
            reader_.feed(buffer_.data(), n);
            // One read may bring several frames or just part of one. The loop takes out every
            // complete frame, and a partial one stays in reader_ until the next read adds to it.
            for (;;) {
                auto r = reader_.next();
                if (r.status == imclient::FrameReader::Status::NeedMore)
                    break;
                if (r.status == imclient::FrameReader::Status::Oversized) {
                    close();
                    return;
                }
                // A malformed frame is skipped and the connection stays open, unlike an oversized
                // one, which ends it.
                if (r.status == imclient::FrameReader::Status::Malformed)
                    continue;
                owner_->onFrame(self, r.type, r.payload);
                if (closed_)
                    return;
            }
            read();
        });
    }

    void writeNext() {
        auto self = shared_from_this();
        // The buffer points into the front string, so that string has to stay in the queue until
        // the write completes. Appending to a deque leaves references to its elements valid, so
        // send() may queue more meanwhile.
        asio::async_write(socket_, asio::buffer(writes_.front()),
                          [this, self](const asio::error_code& ec, std::size_t) {
                              if (closed_)
                                  return;
                              if (ec) {
                                  close();
                                  return;
                              }
                              writes_.pop_front();
                              if (!writes_.empty())
                                  writeNext();
                          });
    }

    asio::ip::tcp::socket socket_;
    int connection_;
    // Not owning: Impl outlives the I/O thread, because the destructor joins the thread before it
    // lets go of Impl.
    FakeService::Impl* owner_;
    imclient::FrameReader reader_;
    std::array<char, 16 * 1024> buffer_{};
    std::deque<std::string> writes_;
    nlohmann::json identity_;
    std::int64_t loginUid_ = 0;
    bool closed_ = false;
};

} // namespace

void FakeService::Impl::accept() {
    acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (ec) {
            // Closing the acceptor at shutdown reports operation_aborted and ends the chain of
            // accepts. After any other error the service goes on listening.
            if (ec != asio::error::operation_aborted)
                accept();
            return;
        }
        asio::error_code ignored;
        // Sends small frames without waiting to merge them; a failure to set the option is
        // ignored.
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        auto session = std::make_shared<Session>(std::move(socket), nextConnection++, this);
        sessions.push_back(session);
        {
            // The counters change and waiters are told before the session starts reading, so a
            // connection is counted before its first frame is recorded.
            std::lock_guard lock(mutex);
            ++accepted;
            ++open;
        }
        noteChange();
        session->start();
        accept();
    });
}

// The caller must hold its own reference to the session, as the socket handlers and the copied
// session lists do, because the erase may drop the list's reference while close() is still
// running.
void FakeService::Impl::closed(Session* session) {
    std::erase_if(sessions, [session](const auto& s) { return s.get() == session; });
    {
        std::lock_guard lock(mutex);
        --open;
    }
    noteChange();
}

// Records the frame first and acts on it afterwards, so a waiter that sees a frame in the records
// knows that it arrived, not that it has been handled or answered. Types without a branch here are
// recorded and get no reply.
void FakeService::Impl::onFrame(const std::shared_ptr<Session>& session, const std::string& type,
                                const nlohmann::json& payload) {
    {
        std::lock_guard lock(mutex);
        frames.push_back({type, payload, session->connection()});
    }
    noteChange();
    if (type == "identity") {
        session->setIdentity(payload);
    } else if (type == "req") {
        FakeRequest request;
        if (auto id = payload.find("id"); id != payload.end() && id->is_number_unsigned())
            request.id = id->get<std::uint64_t>();
        // A missing or non-text "cmd" leaves the name empty; the request is still recorded and
        // answered like any other.
        if (auto cmd = payload.find("cmd"); cmd != payload.end() && cmd->is_string())
            request.cmd = cmd->get<std::string>();
        if (auto data = payload.find("data"); data != payload.end() && data->is_string())
            request.data = data->get<std::string>();
        // Identity and member are fixed here. A later login or logout on the connection does not
        // change who a held or delayed request is answered for.
        request.identity = session->identity();
        request.connection = session->connection();
        request.member = session->member();
        onRequest(session, std::move(request));
    } else if (type == "login") {
        // "data" is JSON text inside a string, for example {"uid": "10001"}, which gives 10001.
        // Text without a usable uid sets 0, and member() then falls back to the identity frame;
        // without text "data" the earlier login stays.
        if (auto data = payload.find("data"); data != payload.end() && data->is_string())
            session->setLoginUid(uidOf(nlohmann::json::parse(data->get<std::string>(), nullptr, false)));
        std::optional<unsigned> reply;
        {
            std::lock_guard lock(mutex);
            reply = loginState;
        }
        if (reply)
            session->send(imclient::encodeFrame({{"type", "state"}, {"state", *reply}}));
    } else if (type == "logout") {
        session->setLoginUid(0);
        std::optional<unsigned> reply;
        {
            std::lock_guard lock(mutex);
            reply = logoutState;
        }
        if (reply)
            session->send(imclient::encodeFrame({{"type", "state"}, {"state", *reply}}));
    } else if (type == "ping") {
        bool reply;
        {
            std::lock_guard lock(mutex);
            reply = answerPings;
        }
        // Echoes the ping's "seq" so the client can match the reply; it is null when the ping had
        // none.
        if (reply)
            session->send(imclient::encodeFrame({{"type", "pong"}, {"seq", payload.value("seq", nlohmann::json())}}));
    }
}

// Looks up the method's script and answers now, later or not at all. Whatever the mode, the
// request is recorded.
void FakeService::Impl::onRequest(const std::shared_ptr<Session>& session, FakeRequest request) {
    MethodScript script;
    {
        std::lock_guard lock(mutex);
        requests.push_back(request);
        // The script is copied so that the handler runs without mutex and may itself call public
        // methods that lock it. Later changes to the script do not affect this request.
        if (auto it = scripts.find(request.cmd); it != scripts.end())
            script = it->second;
        // Stored under the same lock as the record and the mode lookup. Once requests() shows a
        // held request, releaseHeld() finds it too, and no request can slip in between a mode
        // change and the emptying of the list.
        if (script.mode == Mode::Hold)
            held[request.cmd].push_back({session, request});
    }
    noteChange();
    if (script.mode == Mode::Hold)
        return;
    switch (script.mode) {
        case Mode::Now:
            sendAnswer(session, request.id, answerFor(request, script.handler));
            break;
        case Mode::Hold:
        case Mode::Drop:
            break;
        case Mode::Delay: {
            // Seconds are fractional: 0.25 waits 250 ms.
            auto timer =
                std::make_shared<asio::steady_timer>(io, std::chrono::duration_cast<asio::steady_timer::duration>(
                                                             std::chrono::duration<double>(script.delaySeconds)));
            // Finished timers leave expired entries behind; they are removed here so the list does
            // not grow with each delayed answer.
            std::erase_if(timers, [](const auto& t) { return t.expired(); });
            timers.push_back(timer);
            std::weak_ptr<Session> weak = session;
            // The handler owns the timer, since the timers list has only a weak reference and a
            // destroyed timer would cancel its wait. The session is held weakly, so an answer for
            // a connection that has gone is dropped.
            timer->async_wait([this, timer, weak, request, handler = script.handler](const asio::error_code& ec) {
                // Set when the destructor cancels the timer; no answer is sent then.
                if (ec)
                    return;
                if (auto s = weak.lock())
                    sendAnswer(s, request.id, answerFor(request, handler));
            });
            break;
        }
    }
}

// The method's own handler wins, then the default answer, then a "404" envelope. The default is
// read when the answer is made, so a delayed or held request without its own handler gets the
// default set at that time.
FakeAnswer FakeService::Impl::answerFor(const FakeRequest& request, const AnswerHandler& handler) {
    if (handler)
        return handler(request);
    AnswerHandler fallback;
    {
        std::lock_guard lock(mutex);
        fallback = defaultAnswer;
    }
    if (fallback)
        return fallback(request);
    return FakeAnswer::envelope({{"code", "404"}, {"msg", "未知方法 " + request.cmd}, {"data", nullptr}});
}

void FakeService::Impl::sendAnswer(const std::shared_ptr<Session>& session, std::uint64_t id,
                                   const FakeAnswer& answer) {
    session->send(imclient::encodeFrame({{"type", "resp"}, {"id", id}, {"code", answer.code}, {"data", answer.body}}));
}

// The sessions list belongs to the I/O thread, so the sending is posted there and the call returns
// before anything is written. Pushes made one after another from one thread keep their order.
void FakeService::Impl::broadcast(const std::string& bytes) {
    auto self = shared_from_this();
    asio::post(io, [self, bytes] {
        auto copy = self->sessions; // a send may close a session, which edits the list
        for (auto& s : copy)
            s->send(bytes);
    });
}

// Each setup step runs only if the one before succeeded, so `ec` holds the first failure. On
// failure no thread has been started, and the result is null with the reason in `error` if that
// was given.
std::unique_ptr<FakeService> FakeService::start(std::uint16_t port, std::string* error) {
    auto impl = std::make_shared<Impl>();
    asio::error_code ec;
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        impl->acceptor.bind(endpoint, ec);
    if (!ec)
        impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error)
            *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return nullptr;
    }
    // Read back from the socket because port 0 lets the system choose a free one.
    impl->port = impl->acceptor.local_endpoint().port();
    impl->accept();
    // A raw pointer is enough, as the destructor joins this thread before releasing Impl.
    impl->thread = std::thread([raw = impl.get()] {
        for (;;) {
            try {
                // After a handler has thrown, run() may be called again without restart(), which
                // is what the loop relies on. A normal return means that the work is finished.
                raw->io.run();
                return;
            } catch (...) {
                // A throwing answer handler must not take the service down; carry on with the next event.
            }
        }
    });
    return std::unique_ptr<FakeService>(new FakeService(std::move(impl)));
}

FakeService::FakeService(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Shuts down on the I/O thread, which owns the acceptor, sessions and timers, then waits for it.
// Do not destroy the service from an answer handler: that would be the I/O thread joining itself.
FakeService::~FakeService() {
    asio::post(impl_->io, [impl = impl_.get()] {
        asio::error_code ignored;
        impl->acceptor.close(ignored);
        // close() erases the session from the list, so the loop has to run over a copy.
        auto copy = impl->sessions;
        for (auto& s : copy)
            s->close();
        // Without the cancel, run() would stay busy until the longest delay had passed, and join()
        // would wait as long.
        for (auto& t : impl->timers) {
            if (auto timer = t.lock())
                timer->cancel();
        }
        impl->work.reset();
    });
    impl_->thread.join();
}

std::uint16_t FakeService::port() const {
    return impl_->port;
}

// The envelope is serialised once, here, so every call of the method gets the same body.
void FakeService::answer(const std::string& method, const nlohmann::json& envelope) {
    FakeAnswer fixed = FakeAnswer::envelope(envelope);
    answerWith(method, [fixed](const FakeRequest&) { return fixed; });
}

// Sends `body` exactly as given with any frame code, so it can also answer with text that is not
// an envelope or not JSON.
void FakeService::answerRaw(const std::string& method, std::uint32_t code, const std::string& body) {
    FakeAnswer fixed{code, body};
    answerWith(method, [fixed](const FakeRequest&) { return fixed; });
}

// Replaces the handler and keeps the mode: a method on hold stays on hold and uses the new handler
// when released.
void FakeService::answerWith(const std::string& method, AnswerHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[method].handler = std::move(handler);
}

// Gives an empty function for a method without a handler of its own, so test the result before
// calling it.
FakeService::AnswerHandler FakeService::answerHandler(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->scripts.find(method);
    return it == impl_->scripts.end() ? nullptr : it->second.handler;
}

void FakeService::setDefaultAnswer(AnswerHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaultAnswer = std::move(handler);
}

void FakeService::hold(const std::string& method) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[method].mode = Mode::Hold;
}

// Answers the held requests in order of arrival and sets the method back to answering at once.
// They use the handler set at this moment, not the one from when they arrived. The answers are
// posted, so the call may return before they are sent.
std::size_t FakeService::releaseHeld(const std::string& method) {
    std::vector<Held> released;
    AnswerHandler handler;
    {
        std::lock_guard lock(impl_->mutex);
        auto& script = impl_->scripts[method];
        script.mode = Mode::Now;
        handler = script.handler;
        released = std::move(impl_->held[method]);
        impl_->held.erase(method);
    }
    // Taken before the list is moved into the task. It also counts requests whose connection has
    // closed since, which get no answer.
    std::size_t count = released.size();
    auto impl = impl_;
    asio::post(impl_->io, [impl, released = std::move(released), handler] {
        for (auto& h : released) {
            if (auto s = h.session.lock())
                impl->sendAnswer(s, h.request.id, impl->answerFor(h.request, handler));
        }
    });
    return count;
}

// Later requests are recorded but never answered, and they are not kept for releaseHeld().
void FakeService::drop(const std::string& method) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[method].mode = Mode::Drop;
}

void FakeService::delay(const std::string& method, double seconds) {
    std::lock_guard lock(impl_->mutex);
    auto& script = impl_->scripts[method];
    script.mode = Mode::Delay;
    script.delaySeconds = seconds;
}

// Applies to requests that arrive from now on; those already held wait for releaseHeld().
void FakeService::answerNow(const std::string& method) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[method].mode = Mode::Now;
}

// A snapshot of the settings alone: handlers, modes, default answer and automatic replies. Frames,
// requests and connection counts are not part of it.
struct FakeService::Script {
    std::map<std::string, MethodScript> scripts;
    AnswerHandler defaultAnswer;
    std::optional<unsigned> loginState, logoutState;
    bool answerPings = true;
};

std::shared_ptr<const FakeService::Script> FakeService::saveScript() const {
    std::lock_guard lock(impl_->mutex);
    return std::make_shared<const Script>(
        Script{impl_->scripts, impl_->defaultAnswer, impl_->loginState, impl_->logoutState, impl_->answerPings});
}

void FakeService::restoreScript(const Script& script) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts = script.scripts;
    impl_->defaultAnswer = script.defaultAnswer;
    impl_->loginState = script.loginState;
    impl_->logoutState = script.logoutState;
    impl_->answerPings = script.answerPings;
    // Requests held until now are forgotten without an answer, so a later releaseHeld() does not
    // count them.
    impl_->held.clear();
}

void FakeService::setLoginState(std::optional<unsigned> state) {
    std::lock_guard lock(impl_->mutex);
    impl_->loginState = state;
}

void FakeService::setLogoutState(std::optional<unsigned> state) {
    std::lock_guard lock(impl_->mutex);
    impl_->logoutState = state;
}

void FakeService::setAnswerPings(bool answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerPings = answer;
}

void FakeService::pushMessage(const std::string& packet) {
    impl_->broadcast(imclient::encodeFrame({{"type", "msg"}, {"data", packet}}));
}

void FakeService::pushState(unsigned state) {
    impl_->broadcast(imclient::encodeFrame({{"type", "state"}, {"state", state}}));
}

void FakeService::pushOtherLogin() {
    impl_->broadcast(imclient::encodeFrame({{"type", "other_login"}}));
}

void FakeService::pushFrame(const nlohmann::json& frame) {
    impl_->broadcast(imclient::encodeFrame(frame));
}

// Sends the bytes without encodeFrame, so the caller supplies the framing, complete or not.
void FakeService::pushRaw(const std::string& bytes) {
    impl_->broadcast(bytes);
}

// The uid is compared on the I/O thread when the task runs, so logins handled by then count. Every
// connection of that member gets the packet.
void FakeService::pushMessageToMember(std::int64_t member, const std::string& packet) {
    auto impl = impl_;
    asio::post(impl_->io, [impl, member, bytes = imclient::encodeFrame({{"type", "msg"}, {"data", packet}})] {
        auto copy = impl->sessions;
        for (auto& s : copy) {
            if (s->member() == member)
                s->send(bytes);
        }
    });
}

// Closes the present connections but not the acceptor, so clients can connect again.
void FakeService::dropConnections() {
    auto impl = impl_;
    asio::post(impl_->io, [impl] {
        auto copy = impl->sessions;
        for (auto& s : copy)
            s->close();
    });
}

std::vector<FakeFrame> FakeService::frames() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->frames;
}

std::vector<FakeRequest> FakeService::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::vector<FakeRequest> FakeService::requests(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<FakeRequest> out;
    for (auto& r : impl_->requests) {
        if (r.cmd == method)
            out.push_back(r);
    }
    return out;
}

std::size_t FakeService::requestCount(const std::string& method) const {
    // Takes no lock here because requests() does, and std::mutex cannot be locked twice by one
    // thread.
    return requests(method).size();
}

std::size_t FakeService::heldCount(const std::string& method) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->held.find(method);
    return it == impl_->held.end() ? 0 : it->second.size();
}

std::vector<std::string> FakeService::loginTexts() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> out;
    for (auto& f : impl_->frames) {
        if (f.type == "login" && f.payload.contains("data") && f.payload["data"].is_string())
            out.push_back(f.payload["data"].get<std::string>());
    }
    return out;
}

std::size_t FakeService::framesOfType(const std::string& type) const {
    std::lock_guard lock(impl_->mutex);
    std::size_t n = 0;
    for (auto& f : impl_->frames)
        n += f.type == type ? 1 : 0;
    return n;
}

std::size_t FakeService::openConnections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->open;
}

std::size_t FakeService::acceptedConnections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->accepted;
}

// Clears frames and requests only; connection counts, held requests and scripts stay.
void FakeService::clearRecords() {
    std::lock_guard lock(impl_->mutex);
    impl_->frames.clear();
    impl_->requests.clear();
}

// Runs `done` on the calling thread with no lock held, so it may use the record accessors.
// Connections opening or closing, frames and requests wake it; changes to the script do not.
bool FakeService::waitUntil(const std::function<bool()>& done, double timeoutSeconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(timeoutSeconds));
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(impl_->changeMutex);
            // Read before `done` runs, so a change during the check is not missed: if `seen` is 5
            // and a frame arrives meanwhile, `changes` is 6 and the wait below returns at once to
            // check again.
            seen = impl_->changes;
        }
        if (done())
            return true;
        std::unique_lock lock(impl_->changeMutex);
        if (!impl_->changed.wait_until(lock, until, [&] { return impl_->changes != seen; }))
            return done();
    }
}

} // namespace fakeservice

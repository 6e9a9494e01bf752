// FakeService: an in-process stand-in for the service, speaking the client's frames on 127.0.0.1.
//
// Tests start one on port 0 and script it: answer a method with an envelope (or any transport code and body), hold,
// drop or delay answers, push IM packets and states, drop every connection, and read back what it received.
// The frame format is the one documented in kits/imclient/ServiceFrame.h.
//
// Thread contract: every operation may be called from any thread. Sockets live on the service's own I/O thread;
// the script and the records sit behind one mutex, and answer handlers run on the I/O thread outside that mutex.
// Lifetime: the destructor closes every connection and stops the thread.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fakeservice {

// One request as the service received it.
struct FakeRequest {
    std::uint64_t id = 0;    // the connection's request id
    std::string cmd;         // the method name
    std::string data;        // the parameters' JSON text, as sent
    nlohmann::json identity; // the last identity frame of that connection (null when none came)
    int connection = 0;      // which connection (1 for the first one accepted)
    std::int64_t member = 0; // the connection's member: the uid of its IM login, else its identity's uid (0: none)

    // The parameters parsed; an empty object when the text is empty or not a JSON object.
    nlohmann::json params() const;
};

// What the service sends back for one request.
struct FakeAnswer {
    std::uint32_t code = 0; // transport code
    std::string body;       // the body text (the envelope for code 0)

    // A transport-0 answer whose body is `envelope` written as JSON.
    static FakeAnswer envelope(const nlohmann::json& envelope);
    static FakeAnswer ok(const nlohmann::json& data, const std::string& msg = "");
};

// Every frame the service received, in order.
struct FakeFrame {
    std::string type;
    nlohmann::json payload;
    int connection = 0;
};

class FakeService {
public:
    using AnswerHandler = std::function<FakeAnswer(const FakeRequest&)>;

    // Listens on 127.0.0.1:`port` (0 picks a free port). Returns null and fills `error` when it cannot listen.
    static std::unique_ptr<FakeService> start(std::uint16_t port = 0, std::string* error = nullptr);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    std::uint16_t port() const;

    // --- answers ---------------------------------------------------------------------------------------------
    // Every call of `method` gets `envelope` (transport code 0). Replaces an earlier script for that method.
    void answer(const std::string& method, const nlohmann::json& envelope);
    // Every call of `method` gets this transport code and body text as they stand (bodies need not be JSON).
    void answerRaw(const std::string& method, std::uint32_t code, const std::string& body);
    void answerWith(const std::string& method, AnswerHandler handler);
    // The handler that answers `method` now (null when none was set): a later service can wrap it.
    AnswerHandler answerHandler(const std::string& method) const;
    // The answer for methods without a script; by default the envelope {"code": "404", "msg": "未知方法 <cmd>"}.
    void setDefaultAnswer(AnswerHandler handler);

    // Calls of `method` are recorded but not answered until releaseHeld(`method`) answers them by the script.
    void hold(const std::string& method);
    // Answers and forgets every held call of `method` and stops holding it; returns how many were answered.
    std::size_t releaseHeld(const std::string& method);
    // Calls of `method` are recorded and never answered.
    void drop(const std::string& method);
    // Calls of `method` are answered after `seconds` of real time (for local runs, not for tests).
    void delay(const std::string& method, double seconds);
    // Back to answering `method` at once.
    void answerNow(const std::string& method);

    // --- saving and restoring the script -------------------------------------------------------------------
    // What the script is now: every method's answer and mode, the default answer and the IM replies. A test
    // fixture saves it once the service is set up and restores it before each test, so that what one test scripted
    // does not reach the next; restoring also forgets the calls still held (their connections belong to the test
    // that left them). The records stay (clearRecords).
    struct Script;
    std::shared_ptr<const Script> saveScript() const;
    void restoreScript(const Script& script);

    // --- IM channel ------------------------------------------------------------------------------------------
    // The state sent in reply to a login frame (default 0) and to a logout frame (default 3); no value: no reply.
    void setLoginState(std::optional<unsigned> state);
    void setLogoutState(std::optional<unsigned> state);
    void setAnswerPings(bool answer); // default true

    // Sent to every open connection.
    void pushMessage(const std::string& packet);
    void pushState(unsigned state);
    void pushOtherLogin();
    void pushFrame(const nlohmann::json& frame); // any frame, also ones of the wrong shape
    void pushRaw(const std::string& bytes);      // raw bytes: a partial or oversized frame

    // Sent only to the open connections of one member (see FakeRequest::member).
    void pushMessageToMember(std::int64_t member, const std::string& packet);

    // Closes every open connection at once.
    void dropConnections();

    // --- records ---------------------------------------------------------------------------------------------
    std::vector<FakeFrame> frames() const;
    std::vector<FakeRequest> requests() const;
    std::vector<FakeRequest> requests(const std::string& method) const;
    std::size_t requestCount(const std::string& method) const;
    std::size_t heldCount(const std::string& method) const;
    std::vector<std::string> loginTexts() const;
    std::size_t framesOfType(const std::string& type) const;
    std::size_t openConnections() const;
    std::size_t acceptedConnections() const;
    void clearRecords();

    // Blocks until `done` holds, re-checking whenever the service records something or a connection opens or
    // closes; false after `timeoutSeconds` of real time. `done` may call the accessors above.
    bool waitUntil(const std::function<bool()>& done, double timeoutSeconds = 10) const;

    struct Impl;

private:
    explicit FakeService(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

} // namespace fakeservice

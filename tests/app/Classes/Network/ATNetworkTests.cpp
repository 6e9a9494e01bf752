// Signed commands, downloads and the plain upload against the fake HTTP server.
#include "Classes/Network/ATNetwork.h"

#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATRequestSignature.h"
#include "foundation/NSNotificationCenter.h"

#include "HttpFixture.h"

namespace {

// Sends signed commands, downloads, uploads and raw requests through ATNetwork and checks what the
// fake server received and how each answer reaches the completion. The calls finish later on the
// main loop, so each test stores the result from the completion together with a called flag and
// waits for that flag before checking. Command tests do this through the fixture's send, which
// returns a CommandResult. Settings and server answers changed inside a test apply to the calls
// that come after them, so the order of steps matters.
struct CommandResult {
    bool called = false;
    bool ok = false;
    long code = 0;
    std::optional<std::string> message;
    std::optional<nlohmann::json> data;
};

class ATNetworkTest : public HttpFixture {
protected:
    // Turns the asynchronous call into a blocking one: the completion fills the local result, and
    // the wait runs until it is marked as called. Each use also checks that the completion comes
    // on the main thread and not a second time during the wait.
    CommandResult send(const std::string& cmd, const nlohmann::json& params = nlohmann::json::object(),
                       bool isPost = true) {
        CommandResult result;
        ATNetwork::reqWithMethod(cmd, params, isPost,
                                 [&](bool ok, long code, const std::optional<std::string>& message,
                                     const std::optional<nlohmann::json>& data) {
                                     EXPECT_TRUE(RunLoop::isMainThread());
                                     EXPECT_FALSE(result.called) << "completed twice";
                                     result = {true, ok, code, message, data};
                                 });
        EXPECT_TRUE(runUntil([&] { return result.called; }));
        return result;
    }
};

TEST_F(ATNetworkTest, CommandsCarryTheCommonFieldsAndTheirSignature) {
    server.answerCommand("msg.setMsgUndo", {{"code", 0}, {"msg", ""}});
    // The caller tries to set cmd, uid, ctype and platform itself. The checks below expect the
    // common values instead, so those must override what is passed in.
    send("msg.setMsgUndo", {{"msgid", "88"}, {"cmd", "forged"}, {"uid", "999"}, {"ctype", "9"}, {"platform", "9"}});
    // Signing in between the two calls makes entry 0 the signed-out POST and entry 1 the signed-in
    // GET.
    signIn(123, std::string("secret-session"));
    send("msg.setMsgUndo", {{"msgid", "88"}}, false);

    auto commands = server.commands();
    ASSERT_EQ(commands.size(), 2u);
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& received = commands[i];
        EXPECT_EQ(received.method, i == 0 ? "POST" : "GET");
        EXPECT_EQ(received.param("cmd"), "msg.setMsgUndo");
        EXPECT_EQ(received.param("ctype"), "3");
        EXPECT_EQ(received.param("platform"), "0");
        EXPECT_EQ(received.param("msgid"), "88");
        EXPECT_FALSE(received.hasParam("seller_id"));
        nlohmann::json signedFields = nlohmann::json::object();
        // The token is the signature itself, so it is left out. The rest is signed again exactly
        // as received: a field sent but not signed, or signed but not sent, makes the tokens
        // differ.
        for (const auto& [name, value] : received.params) {
            if (name != "token")
                signedFields[name] = value;
        }
        EXPECT_EQ(received.param("token"), ATRequestSignature::sign(signedFields));
    }
    // Signed out, the uid is still sent, as "0", while the session token is left out entirely.
    EXPECT_EQ(commands[0].param("uid"), "0");
    EXPECT_FALSE(commands[0].hasParam("session_token"));
    EXPECT_EQ(commands[1].param("uid"), "123");
    EXPECT_EQ(commands[1].param("session_token"), "secret-session");
}

TEST_F(ATNetworkTest, AnswersMapToTheCompletionRowByRow) {
    struct Case {
        const char* name;
        FakeHttpAnswer answer;
        bool ok;
        long code;
        std::optional<std::string> message;
        bool hasData;
    };
    // Here ok means that the answer could be read, not that the server agreed: code 2001 still
    // gives true. Text codes are read as numbers, so "00" is 0, and 1.5 is cut to 1. An unreadable
    // answer gives -2 and withholds its data; an error status gives -1 even when its body holds a
    // readable code 0.
    std::vector<Case> cases = {
        {"code 0", {200, R"({"code":0,"msg":"好","data":{"a":1}})", "application/json", {}}, true, 0, "好", true},
        {"code text 0", {200, R"({"code":"0","msg":"m"})", "application/json", {}}, true, 0, "m", false},
        {"code text 00", {200, R"({"code":"00","msg":"m"})", "application/json", {}}, true, 0, "m", false},
        {"server code",
         {200, R"({"code":2001,"msg":"失败","data":[1]})", "application/json", {}},
         true,
         2001,
         "失败",
         true},
        {"no code", {200, R"({"msg":"m","data":{}})", "application/json", {}}, false, -2, "返回内容格式错误", false},
        {"code not a number", {200, R"({"code":"abc"})", "application/json", {}}, false, -2, "返回内容格式错误", false},
        {"code fraction", {200, R"({"code":1.5})", "application/json", {}}, true, 1, std::nullopt, false},
        {"array", {200, "[1,2]", "application/json", {}}, false, -2, "返回内容格式错误", false},
        {"code past the integers",
         {200, R"({"code":18446744073709551615})", "application/json", {}},
         false,
         -2,
         "返回内容格式错误",
         false},
        {"data nested too deep",
         {200,
          R"({"code":0,"data":)" + std::string(10000, '[') + std::string(10000, ']') + "}",
          "application/json",
          {}},
         false,
         -2,
         "返回内容格式错误",
         false},
        {"html page", {200, "<html>busy</html>", "text/html", {}}, false, -2, "返回内容格式错误", false},
        {"empty body", {200, "", "text/plain", {}}, false, -2, "返回内容格式错误", false},
        {"error status with an envelope",
         {500, R"({"code":0})", "application/json", {}},
         false,
         -1,
         "网络请求失败，请重试",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the answer to the same command on every turn, so rows do not affect each other.
        server.answerCommandRaw("cmd.x", c.answer);
        auto result = send("cmd.x");
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.data.has_value(), c.hasData);
    }
    // Comes last because it points every later command away from the fake server. A refused
    // connection must look the same to the caller as an error status.
    setSetting("QUILLORY_HTTP_COMMAND_URL", "http://127.0.0.1:1/api"); // nobody listens there
    auto unreachable = send("cmd.x");
    EXPECT_FALSE(unreachable.ok);
    EXPECT_EQ(unreachable.code, -1);
    EXPECT_EQ(unreachable.message, "网络请求失败，请重试");
}

TEST_F(ATNetworkTest, Code10002CompletesThenSignsOut) {
    server.answerCommand("msg.sendMsgOnLine", {{"code", 10002}, {"msg", "elsewhere"}, {"data", nullptr}});
    std::vector<std::string> order;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(
        owner, ATUserDidExistForReqErrorNotification, [&](const NSNotification& note) {
            // Records whether the notification carries an object, so the final comparison also
            // proves that it carries none.
            order.push_back(note.object ? "notification with object" : "notification");
        });
    ATNetwork::reqWithMethod(
        "msg.sendMsgOnLine", {{"srcId", "1"}, {"dstId", "2"}}, true,
        [&](bool ok, long code, const std::optional<std::string>& message, const std::optional<nlohmann::json>&) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(code, 10002);
            EXPECT_EQ(message, "elsewhere");
            // The completion must see an empty list: the caller handles its own answer before the
            // sign-out is broadcast.
            EXPECT_TRUE(order.empty()) << "the broadcast follows the completion";
            order.push_back("completion");
        });
    // Waits for two entries, since the completion alone would end the wait before the
    // notification.
    ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"completion", "notification"}));
}

TEST_F(ATNetworkTest, ADownloadBrokenOffResumesAndCompletes) {
    // The body is 60003 bytes long, and the different ending shows that the tail really arrived.
    std::string content(60000, 'v');
    content += "end";
    server.serveFile("/voice/1.amr", content);
    server.cutAfter("/voice/1.amr", 30000);
    std::string folder = Sandbox::documents();
    struct Done {
        bool called = false;
        bool ok = false;
        std::optional<ATNetworkError> error;
    };
    // The default limit of 1 << 20 is 1048576 bytes, well above the file's 60003, so it plays no
    // part in the first two downloads.
    auto download = [&](std::int64_t limit = 1 << 20) {
        Done done;
        ATNetwork::reqForDownloadWithUrl(
            server.baseUrl() + "/voice/1.amr", folder, nullptr,
            [&](bool ok, const std::optional<std::vector<std::uint8_t>>& data,
                const std::optional<ATNetworkError>& error) {
                // The content goes to the folder, so the completion is given no bytes, whether it
                // succeeds or fails.
                EXPECT_FALSE(data);
                done = {true, ok, error};
            },
            limit);
        EXPECT_TRUE(runUntil([&] { return done.called; }));
        return done;
    };
    auto broken = download();
    EXPECT_FALSE(broken.ok);
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->domain, ATHttpTransportErrorDomain);
    // The 30000 bytes received are kept for resuming but must not appear under the final name,
    // where they would pass for a whole file.
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(folder + "/1.amr"));

    server.clearCut("/voice/1.amr");
    auto resumed = download();
    EXPECT_TRUE(resumed.ok);
    EXPECT_FALSE(resumed.error);
    EXPECT_TRUE(readFile(folder + "/1.amr") == content);
    // Bytes 0 to 29999 were kept from the broken try, so the second one asks from 30000 on.
    EXPECT_EQ(server.requests().back().headers["range"], "bytes=30000-");

    // A file longer than the caller's limit fails through the same path and leaves nothing behind.
    ASSERT_TRUE(NSFileManager::defaultManager().removeItemAtPath(folder + "/1.amr"));
    // A limit of 1000 bytes is far below 60003.
    auto tooLarge = download(1000);
    EXPECT_FALSE(tooLarge.ok);
    ASSERT_TRUE(tooLarge.error);
    EXPECT_EQ(tooLarge.error->domain, ATHttpTransportErrorDomain);
    EXPECT_EQ(tooLarge.error->code, kHttpErrorAnswerTooLarge);
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(folder + "/1.amr"));
}

TEST_F(ATNetworkTest, ThePlainUploadAnswersTheStoredUrl) {
    std::string path = writeFile("Documents/1700000000.log", "log text");
    struct Done {
        bool called = false;
        bool ok = false;
        std::optional<std::string> url, error;
    } done;
    auto request = ATNetwork::reqForUploadWithFilepath(
        path, "", nullptr,
        [&](bool ok, const std::optional<std::string>& url, const std::optional<std::string>& error) {
            done = {true, ok, url, error};
        });
    ASSERT_TRUE(request);
    ASSERT_TRUE(runUntil([&] { return done.called; }));
    EXPECT_TRUE(done.ok);
    ASSERT_TRUE(done.url);
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix.
    EXPECT_EQ(done.url->rfind(server.baseUrl() + "/files/", 0), 0u) << *done.url;
    // The name "1700000000.log" has 14 characters. Comparing just the end lets the server put
    // something in front of it.
    EXPECT_EQ(done.url->substr(done.url->size() - 14), "1700000000.log");
    EXPECT_EQ(server.requests().back().path, "/api");

    // Status 200 with an empty img_path: the upload must fail for lack of an address, even though
    // the request itself went through.
    server.answerPath("/bad", {200, R"({"img_path":""})", "application/json", {}});
    setSetting("QUILLORY_HTTP_UPLOAD_URL", server.baseUrl() + "/bad");
    // Clears the called flag of the first upload, or the wait below would end at once with the old
    // result.
    done = {};
    ATNetwork::reqForUploadWithFilepath(
        path, "", nullptr,
        [&](bool ok, const std::optional<std::string>& url, const std::optional<std::string>& error) {
            done = {true, ok, url, error};
        });
    ASSERT_TRUE(runUntil([&] { return done.called; }));
    EXPECT_FALSE(done.ok);
    EXPECT_EQ(done.error, "文件上传失败，请重试");
}

TEST_F(ATNetworkTest, RawRequestsSendTheirFormOnlyWhenPosting) {
    server.answerPath("/raw", {200, "raw answer", "text/plain", {}});
    // The same form is passed both times. As a GET it must be dropped, not moved into the address.
    for (bool isPost : {true, false}) {
        bool called = false;
        std::optional<std::vector<std::uint8_t>> body;
        ATNetwork::reqForCustomeWithUrl(
            server.baseUrl() + "/raw", {{"k", "v"}}, isPost,
            [&](bool ok, const std::optional<std::vector<std::uint8_t>>& data, const std::optional<ATNetworkError>&) {
                EXPECT_TRUE(ok);
                body = data;
                called = true;
            });
        ASSERT_TRUE(runUntil([&] { return called; }));
        // Stops here when there is no body, because the next line dereferences it.
        ASSERT_TRUE(body);
        EXPECT_EQ(std::string(body->begin(), body->end()), "raw answer");
        auto received = server.requests().back();
        EXPECT_EQ(received.method, isPost ? "POST" : "GET");
        EXPECT_EQ(received.hasParam("k"), isPost);
    }
}

} // namespace

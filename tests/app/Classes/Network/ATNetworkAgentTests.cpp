// The request agent against the fake HTTP server: addresses, serializers, statuses, stop, and resumable downloads.
#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATMultipartFormData.h"
#include "Classes/Network/ATNetworkAgent.h"
#include "Classes/Network/ATNetworkConfig.h"
#include "Classes/Network/ATRequestDelegate.h"
#include "foundation/NSFileManager.h"

#include "HttpFixture.h"

#include <atomic>

namespace {

// Runs ATNetworkAgent through ATBaseRequest objects against the fake server and checks what comes
// back, what was sent and what is left on disk. A test builds a request, starts it with
// startRecording, waits with ended, then reads the Outcome, the request's own fields and the
// server's log of requests. Callbacks write to the Outcome by reference, so it has to outlive
// them. Download tests stall the server part-way and wait until client and server agree on that
// point before they stop or inspect anything.
struct Outcome {
    int successes = 0;
    int failures = 0;
    // Delegate calls and completion blocks write to this one list, so it shows their relative
    // order as well as their number.
    std::vector<std::string> order;
};

// Adds to the order list but leaves the counters alone, so ended() reacts to the completion blocks
// and not to the delegate.
class RecordingDelegate : public ATRequestDelegate {
public:
    explicit RecordingDelegate(Outcome& outcome) : outcome_(outcome) {}
    void requestFinished(const std::shared_ptr<ATBaseRequest>&) override {
        outcome_.order.push_back("delegate finished");
    }
    void requestFailed(const std::shared_ptr<ATBaseRequest>&) override { outcome_.order.push_back("delegate failed"); }

private:
    Outcome& outcome_;
};

class ATNetworkAgentTest : public HttpFixture {
protected:
    // Both blocks capture the outcome by reference: it must stay alive until one of them has run
    // or the request is stopped.
    void startRecording(const std::shared_ptr<ATBaseRequest>& request, Outcome& outcome) {
        request->startWithCompletionBlockWithSuccess(
            [&outcome](const std::shared_ptr<ATBaseRequest>&) {
                ++outcome.successes;
                outcome.order.push_back("success");
            },
            [&outcome](const std::shared_ptr<ATBaseRequest>&) {
                ++outcome.failures;
                outcome.order.push_back("failure");
            });
    }
    // Returns at the first report of either kind. A test that wants to rule out a second report
    // has to keep running the main loop afterwards.
    bool ended(const Outcome& outcome) {
        return runUntil([&] { return outcome.successes + outcome.failures > 0; });
    }

    // Puts the full address in methodName, which the agent uses unchanged, so no base address is
    // needed.
    std::shared_ptr<ATBaseRequest> get(const std::string& path) {
        auto request = ATBaseRequest::create();
        request->methodName = server.baseUrl() + path;
        return request;
    }
};

TEST_F(ATNetworkAgentTest, BuildsAddressesFromMethodNameAndBase) {
    auto& agent = ATNetworkAgent::sharedAgent();
    struct Case {
        const char* methodName;
        const char* baseUrl;
        const char* configBase;
        const char* expected;
    };
    // A complete address in methodName wins over every base. Otherwise the request's own base is
    // joined with exactly one slash, then the shared config's base is tried, and with neither the
    // result is empty.
    std::vector<Case> cases = {
        {"https://a.test/x?y=1", "https://b.test/base", "", "https://a.test/x?y=1"},
        {"api/list", "https://b.test/v1", "", "https://b.test/v1/api/list"},
        {"api/list", "https://b.test/v1/", "", "https://b.test/v1/api/list"},
        {"api/list", "", "https://c.test/root", "https://c.test/root/api/list"},
        {"api/list", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.methodName);
        ATNetworkConfig::sharedConfig().baseUrl = c.configBase;
        auto request = ATBaseRequest::create();
        request->methodName = c.methodName;
        request->baseUrl = c.baseUrl;
        EXPECT_EQ(agent.buildRequestUrl(*request), c.expected);
    }
    // The config is shared by the whole process. The last row already leaves it empty; clearing it
    // here keeps that true if rows are added or moved, since the next test needs a relative
    // address without a base.
    ATNetworkConfig::sharedConfig().baseUrl.clear();
}

TEST_F(ATNetworkAgentTest, AnEmptyAddressFailsOnTheMainThread) {
    Outcome outcome;
    auto request = ATBaseRequest::create();
    request->methodName = "relative/without/base";
    startRecording(request, outcome);
    // The failure is known at once but must arrive later through the main loop, so a caller never
    // gets its callback inside the start call.
    EXPECT_EQ(outcome.failures, 0) << "never before start returns";
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.failures, 1);
    ASSERT_TRUE(request->error);
    EXPECT_EQ(request->error->domain, ATRequestBuildErrorDomain);
}

TEST_F(ATNetworkAgentTest, ErrorStatusesFailAndKeepTheBody) {
    server.answerPath("/broken", {500, "server trouble", "text/plain; charset=utf-8", {}});
    Outcome outcome;
    auto request = get("/broken");
    // The local pointer keeps the delegate alive until the test ends, however the request refers
    // to it.
    auto delegate = std::make_shared<RecordingDelegate>(outcome);
    request->delegate = delegate;
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    // The delegate hears of the failure before the completion block does.
    EXPECT_EQ(outcome.order, (std::vector<std::string>{"delegate failed", "failure"}));
    EXPECT_EQ(request->responseStatusCode, 500);
    ASSERT_TRUE(request->error);
    EXPECT_EQ(request->error->domain, ATHttpStatusErrorDomain);
    EXPECT_EQ(request->error->code, 500);
    EXPECT_EQ(request->responseString, "server trouble");
    // Both blocks are dropped after the report, including the one that did not run, which frees
    // whatever they captured.
    EXPECT_FALSE(request->successCompletionBlock);
    EXPECT_FALSE(request->failureCompletionBlock);
    // A finished request must also leave the agent's records, or it would be kept alive there.
    EXPECT_EQ(ATNetworkAgent::sharedAgent().recordCount(), 0u);
}

TEST_F(ATNetworkAgentTest, TheJsonReaderFailsOnTextButKeepsIt) {
    // Both answers have status 200, so the first request can fail only because its body is not
    // JSON.
    server.answerPath("/page", {200, "<html>oops</html>", "text/html", {}});
    server.answerPath("/json", {200, R"({"a":[1,2]})", "application/json", {}});
    Outcome html, json;
    auto bad = get("/page");
    bad->responseSerializerType = ATResponseSerializerTypeJSON;
    startRecording(bad, html);
    auto good = get("/json");
    good->responseSerializerType = ATResponseSerializerTypeJSON;
    startRecording(good, json);
    ASSERT_TRUE(ended(html));
    ASSERT_TRUE(ended(json));
    EXPECT_EQ(html.failures, 1);
    EXPECT_EQ(bad->error->domain, ATResponseReaderErrorDomain);
    // The text stays readable after the failed parse, so a caller can still see what the server
    // sent.
    EXPECT_EQ(bad->responseString, "<html>oops</html>");
    EXPECT_EQ(json.successes, 1);
    EXPECT_EQ((*good->responseJSONObject)["a"][1], 2);
}

TEST_F(ATNetworkAgentTest, SerializersPutArgumentsWhereTheyBelong) {
    server.answerPath("/echo", {200, "ok", "text/plain", {}});
    struct Case {
        unsigned type;
        int serializer;
        const char* method;
    };
    // Serializer 0 sends the arguments as parameters, serializer 1 as a JSON body; the checks
    // below branch on that.
    for (auto c : {Case{ATRequestMethodGET, 0, "GET"}, Case{ATRequestMethodPOST, 0, "POST"},
                   Case{ATRequestMethodPOST, 1, "POST"}, Case{ATRequestMethodPUT, 0, "PUT"},
                   Case{ATRequestMethodDELETE, 0, "DELETE"}}) {
        SCOPED_TRACE(std::string(c.method) + std::to_string(c.serializer));
        // The server's log grows over the loop. Its size before the start is the index of this
        // turn's request: with 2 entries logged, the new one is at(2).
        size_t before = server.requests().size();
        Outcome outcome;
        auto request = get("/echo");
        request->requestType = c.type;
        request->requestSerializerType = c.serializer;
        // The space, the "&" and the non-ASCII characters break a parameter that is not escaped,
        // and the number shows whether types survive.
        request->requestArgument = nlohmann::json{{"name", "张 三&"}, {"n", 5}};
        startRecording(request, outcome);
        ASSERT_TRUE(ended(outcome));
        EXPECT_EQ(outcome.successes, 1);
        auto received = server.requests().at(before);
        EXPECT_EQ(received.method, c.method);
        if (c.serializer == 1) {
            auto body = nlohmann::json::parse(received.body);
            EXPECT_EQ(body["name"], "张 三&");
            // JSON keeps 5 as a number, while the parameter form below turns it into the text "5".
            EXPECT_EQ(body["n"], 5);
        } else {
            EXPECT_EQ(received.param("name"), "张 三&");
            EXPECT_EQ(received.param("n"), "5");
        }
    }
}

TEST_F(ATNetworkAgentTest, MultipartBodiesCarryArgumentsAndFiles) {
    Outcome outcome;
    auto request = ATBaseRequest::create();
    request->methodName = server.baseUrl() + "/upload";
    request->requestType = ATRequestMethodPOST;
    request->requestArgument = nlohmann::json{{"uid", "9"}, {"guid", "G"}};
    std::string path = writeFile("photo.jpg", "jpeg bytes");
    // The path is captured by value, so the block does not depend on the local variable when it is
    // called.
    request->constructingBodyBlock = [path](ATMultipartFormData& form) {
        form.appendPartWithFileURL(path, "file", "photo.jpg", "image/jpeg");
    };
    // Atomic, so the count can be read here whichever thread reports the progress.
    std::atomic<std::int64_t> sent{0};
    request->uploadProgressBlock = [&](const ATHttpProgress& progress) { sent = progress.completedUnitCount; };
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.successes, 1);
    ASSERT_EQ(server.uploads().size(), 1u);
    // The uid comes from requestArgument and the bytes from the form block, so both have to end up
    // in the same body.
    EXPECT_EQ(server.uploads()[0].uid, "9");
    EXPECT_EQ(server.uploads()[0].bytes, "jpeg bytes");
    EXPECT_GT(sent.load(), 0);
}

TEST_F(ATNetworkAgentTest, AStoppedRequestReportsNothing) {
    server.answerPath("/slow", {200, "late", "text/plain", {}});
    server.hold("/slow");
    Outcome outcome;
    auto request = get("/slow");
    auto delegate = std::make_shared<RecordingDelegate>(outcome);
    request->delegate = delegate;
    startRecording(request, outcome);
    // Waiting for the server to hold the request makes sure stop() hits a transfer under way and
    // not one that has yet to be sent.
    ASSERT_TRUE(waitFor([&] { return server.heldCount("/slow") == 1; }));
    request->stop();
    // The record is gone as soon as stop() returns, without waiting for the transfer to wind down.
    EXPECT_EQ(ATNetworkAgent::sharedAgent().recordCount(), 0u);
    server.release("/slow");
    // A second request through the same agent finishing shows the first had its chance to report.
    Outcome after;
    auto next = get("/slow");
    startRecording(next, after);
    ASSERT_TRUE(ended(after));
    // Runs whatever is still queued on the main loop, so a late report from the stopped request
    // would show up in the check below.
    while (RunLoop::main().runOnce()) {}
    EXPECT_TRUE(outcome.order.empty());
}

TEST_F(ATNetworkAgentTest, AStoppedDownloadResumesWhereItStopped) {
    std::string content;
    // The repeating alphabet exposes a wrong resume offset: 20000 % 26 is 6, so the byte at 20000
    // is 'g', while a restart from the first byte would put 'a' there.
    for (int i = 0; i < 50000; ++i)
        content += static_cast<char>('a' + i % 26);
    server.serveFile("/files/v.mp4", content);
    server.stallAfter("/files/v.mp4", 20000);
    std::string savePath = Sandbox::documents() + "/v.mp4";
    std::atomic<std::int64_t> received{0};
    Outcome first;
    auto request = get("/files/v.mp4");
    request->resumableDownloadPath = savePath;
    request->downloadProgressBlock = [&](const ATHttpProgress& progress) { received = progress.completedUnitCount; };
    startRecording(request, first);
    // Both conditions are needed: the client has counted 20000 bytes, and the server is really
    // pausing there, so no further bytes can change the offset.
    ASSERT_TRUE(waitFor([&] { return received.load() >= 20000 && server.heldCount("/files/v.mp4") == 1; }));
    request->stop();
    std::string url = server.baseUrl() + "/files/v.mp4";
    // The resume file's path is worked out from the save path and the address together, so the
    // second request finds it only by using the same pair.
    std::string resumeFile = ATNetworkAgent::incompleteDownloadTempPathForDownloadPath(savePath, url);
    // The resume file may appear after stop() has returned, so the test waits for it before
    // starting again.
    ASSERT_TRUE(waitFor([&] { return NSFileManager::defaultManager().fileExistsAtPath(resumeFile); }));
    server.release("/files/v.mp4");

    Outcome second;
    auto again = get("/files/v.mp4");
    again->resumableDownloadPath = savePath;
    startRecording(again, second);
    ASSERT_TRUE(ended(second));
    EXPECT_TRUE(first.order.empty());
    EXPECT_EQ(second.successes, 1);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not 50000 characters.
    EXPECT_TRUE(readFile(savePath) == content) << readFile(savePath).size() << " bytes";
    // Bytes 0 to 19999 are on disk, so the first one to ask for is 20000.
    EXPECT_EQ(server.requests().back().headers["range"], "bytes=20000-");
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(resumeFile))
        << "resume data goes once the file is whole";
}

TEST_F(ATNetworkAgentTest, ADownloadCutOffWithoutAStopResumesFromTheBytesItKept) {
    std::string content;
    // Stepping by 7 still visits all 26 letters, and the offsets used here start on different
    // ones: byte 0 is 'a', byte 100000 is 'c' and byte 400000 is 'i'. A piece joined at the wrong
    // offset therefore does not match.
    for (int i = 0; i < 600000; ++i)
        content += static_cast<char>('a' + i * 7 % 26);
    server.serveFile("/files/big.mp4", content);
    server.stallAfter("/files/big.mp4", 400000);
    std::string savePath = Sandbox::documents() + "/big.mp4";
    std::string url = server.baseUrl() + "/files/big.mp4";
    std::string resumeFile = ATNetworkAgent::incompleteDownloadTempPathForDownloadPath(savePath, url);
    std::atomic<std::int64_t> received{0};
    Outcome first;
    auto request = get("/files/big.mp4");
    request->resumableDownloadPath = savePath;
    request->downloadProgressBlock = [&](const ATHttpProgress& progress) { received = progress.completedUnitCount; };
    startRecording(request, first);
    ASSERT_TRUE(waitFor([&] { return received.load() >= 400000 && server.heldCount("/files/big.mp4") == 1; }));
    // What a process killed now leaves behind: the resume file kept while the bytes came in.
    auto& files = NSFileManager::defaultManager();
    ASSERT_TRUE(files.fileExistsAtPath(resumeFile)) << "the running download keeps its resume point";
    // Copied while the download is still running, because stop() replaces this record with a newer
    // one.
    const std::string kept = readFile(resumeFile);
    auto record = HttpResumeRecord::decode(std::vector<std::uint8_t>(kept.begin(), kept.end()));
    ASSERT_TRUE(record);
    EXPECT_GT(record->received, 0);
    EXPECT_EQ(record->url, url);
    request->stop();
    // Waits for the record that stop() writes, recognised by its exact count of 400000. Putting
    // the old files back earlier would let that late write replace them. The check on r covers
    // moments when the file does not decode.
    ASSERT_TRUE(waitFor([&] {
        const std::string now = readFile(resumeFile);
        auto r = HttpResumeRecord::decode(std::vector<std::uint8_t>(now.begin(), now.end()));
        return r && r->received == 400000;
    }));
    server.release("/files/big.mp4");
    // The died process's files, with fewer bytes on disk than its record counts (they were still buffered).
    ASSERT_TRUE(files.writeAtomically(resumeFile, kept));
    // The partial bytes sit beside the record under the same name plus ".download"; here they are
    // cut to 100000.
    ASSERT_TRUE(files.writeAtomically(resumeFile + ".download", content.substr(0, 100000)));

    Outcome second;
    auto again = get("/files/big.mp4");
    again->resumableDownloadPath = savePath;
    startRecording(again, second);
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second.successes, 1);
    // The range follows the bytes really on disk. Going by the larger count in the record would
    // leave a hole in the file after byte 99999.
    EXPECT_EQ(server.requests().back().headers["range"], "bytes=100000-");
    EXPECT_TRUE(readFile(savePath) == content) << readFile(savePath).size() << " bytes";
}

TEST_F(ATNetworkAgentTest, ResumeDataThatIsNotARecordIsIgnored) {
    server.serveFile("/files/a.bin", "whole file");
    std::string savePath = Sandbox::documents() + "/a.bin";
    std::string resumeFile =
        ATNetworkAgent::incompleteDownloadTempPathForDownloadPath(savePath, server.baseUrl() + "/files/a.bin");
    // The text sits exactly where a resume record is looked for, so the request does find it and
    // has to reject it.
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(resumeFile, std::string("not resume data")));
    Outcome outcome;
    auto request = get("/files/a.bin");
    request->resumableDownloadPath = savePath;
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(readFile(savePath), "whole file");
    // No range header means the download began at the first byte.
    EXPECT_EQ(server.requests().back().headers.count("range"), 0u);
}

TEST_F(ATNetworkAgentTest, DownloadsIntoAFolderStayInsideIt) {
    std::string folder = Sandbox::documents() + "/inbox";
    ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(folder));
    struct Case {
        std::string url;
        // Empty means that no usable file name can be taken from the address.
        std::optional<std::string> target;
    };
    // The last path segment is decoded first and cut afterwards: "a%2Fb.pdf" becomes "a/b.pdf", of
    // which "b.pdf" is kept, and "..%2F..%2Fescape" leaves "escape". A decoded backslash is
    // removed, giving "ab". A name that decodes to ".." is refused, as is an address with no name
    // at all.
    std::vector<Case> cases = {
        {"http://h.test/files/report.pdf", folder + "/report.pdf"},
        {"http://h.test/files/a%2Fb.pdf", folder + "/b.pdf"},
        {"http://h.test/files/..%2F..%2Fescape", folder + "/escape"},
        {"http://h.test/files/a%5Cb", folder + "/ab"},
        {"http://h.test/files/%2E%2E", std::nullopt},
        {"http://h.test/files/", std::nullopt},
        {"http://h.test", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ATNetworkAgent::downloadTargetPath(folder, c.url), c.target);
    }
    // This path is not an existing folder, so it is taken as the file itself and the name in the
    // address is ignored.
    EXPECT_EQ(ATNetworkAgent::downloadTargetPath(folder + "/given.txt", "http://h.test/x/y.pdf"),
              folder + "/given.txt");

    // The server has content ready for the decoded path, so the failure below comes from refusing
    // the name and not from a missing page.
    server.serveFile("/files/..", "escaped");
    Outcome outcome;
    auto request = get("/files/%2E%2E");
    request->resumableDownloadPath = folder;
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(NSFileManager::defaultManager().contentsOfDirectoryAtPath(folder)->empty());
}

TEST_F(ATNetworkAgentTest, AnErrorPageIsNeverSavedAsTheFile) {
    // An older file already lies at the save path, which makes an overwrite visible.
    std::string savePath = writeFile("Documents/voice.amr", "older voice");
    Outcome outcome;
    auto request = get("/files/missing.amr");
    request->resumableDownloadPath = savePath;
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(request->error->code, 404);
    // The error body goes to the request's string and not to the save path.
    EXPECT_EQ(request->responseString, "not found");
    EXPECT_EQ(readFile(savePath), "older voice");
}

} // namespace

namespace {

TEST_F(ATNetworkAgentTest, AServerThatNeverAnswersFailsOnce) {
    server.answerPath("/silent", {200, "too late", "text/plain", {}});
    server.hold("/silent");
    Outcome outcome;
    auto request = get("/silent");
    request->requestTimeoutInterval = 1; // the transfer's own idle limit, in real time
    startRecording(request, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_EQ(outcome.failures, 1);
    ASSERT_TRUE(request->error);
    // No status ever arrived, so the error belongs to the transport domain and not to the status
    // domain.
    EXPECT_EQ(request->error->domain, ATHttpTransportErrorDomain);
    server.release("/silent");
    // The held answer is released after the timeout and the queue is emptied; the sum must still
    // be 1, so the late answer adds no second report.
    while (RunLoop::main().runOnce()) {}
    EXPECT_EQ(outcome.successes + outcome.failures, 1);
}

} // namespace

TEST_F(ATNetworkAgentTest, WithoutAPartialFolderADownloadRunsFromTheStartWithoutResume) {
    // A file where the folder should be: the folder cannot be made.
    ASSERT_TRUE(NSFileManager::defaultManager().writeAtomically(Sandbox::tmp() + "/Incomplete", std::string("x")));
    // An empty string is how the agent says that there is no folder for partial downloads.
    ASSERT_TRUE(ATNetworkAgent::incompleteDownloadTempCacheFolder().empty());
    std::string content(30000, 'q');
    server.serveFile("/files/n.bin", content);
    std::string savePath = Sandbox::documents() + "/n.bin";

    // Stopped part-way, it keeps nothing behind.
    server.stallAfter("/files/n.bin", 10000);
    std::atomic<std::int64_t> received{0};
    Outcome stopped;
    auto first = get("/files/n.bin");
    first->resumableDownloadPath = savePath;
    first->downloadProgressBlock = [&](const ATHttpProgress& progress) { received = progress.completedUnitCount; };
    startRecording(first, stopped);
    ASSERT_TRUE(waitFor([&] { return received.load() >= 10000 && server.heldCount("/files/n.bin") == 1; }));
    first->stop();
    // Without that folder the partial file lies next to the save path. Its removal may finish
    // after stop() returns, hence the wait.
    ASSERT_TRUE(waitFor([&] { return !NSFileManager::defaultManager().fileExistsAtPath(savePath + ".download"); }));
    server.release("/files/n.bin");
    // Lifts the limit at 10000 bytes, so the next request can receive all 30000.
    server.clearCut("/files/n.bin");

    // The next one starts from the beginning and lands in place.
    Outcome outcome;
    auto again = get("/files/n.bin");
    again->resumableDownloadPath = savePath;
    startRecording(again, outcome);
    ASSERT_TRUE(ended(outcome));
    EXPECT_TRUE(stopped.order.empty());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(readFile(savePath) == content) << readFile(savePath).size() << " bytes";
    // With nothing kept from the first try, no range may be asked for.
    EXPECT_EQ(server.requests().back().headers.count("range"), 0u);
    EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(savePath + ".download"));
}

TEST_F(ATNetworkAgentTest, RequestPrioritiesMapToTheSessionsScale) {
    struct Case {
        int requestPriority;
        std::optional<double> taskPriority;
    };
    // Low and high map to the two ends, 0.0 and 1.0. The default and numbers outside the known set
    // give no value, so no priority is chosen for them.
    for (auto c : {Case{ATRequestPriorityLow, 0.0}, Case{ATRequestPriorityHigh, 1.0},
                   Case{ATRequestPriorityDefault, std::nullopt}, Case{2, std::nullopt}, Case{-9, std::nullopt}})
        EXPECT_EQ(ATNetworkAgent::taskPriority(c.requestPriority), c.taskPriority) << c.requestPriority;
}

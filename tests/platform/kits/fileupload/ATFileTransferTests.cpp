// The file transfer against the in-process fake HTTP server: results, URLs, progress, failures and cancel.
#include "kits/fileupload/ATFileTransfer.h"
#include "kits/fileupload/FileServerEntry.h"
#include "kits/fileupload/UdpFileUpload.h"
#include "kits/fileupload/UdpFileUploadTask.h"

#include "fake-service/http/FakeHttpServer.h"
#include "support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

// Whole uploads run over loopback through the shared ATFileTransfer, and the tests check what each
// task hears back. A RecordingTask stores results and progress under its mutex while the test
// thread waits on its condition variable. The fixture starts a FakeHttpServer, points the transfer
// at it and makes a temporary folder for the files to send; a test that needs other servers
// replaces the list afterwards. HandAnsweredServer is for the case that must decide when each
// connection is accepted and answered. Because the transfer outlives a single test, SetUp sets its
// server list again each time.
struct ProgressReport {
    int total, completed, rate, index;
};

// Records what the transfer reports, from its worker threads.
class RecordingTask : public UdpFileUploadTask {
public:
    using UdpFileUploadTask::UdpFileUploadTask;

    // The count and the code change under one lock, so a waiter that sees the count also sees the
    // code. Counting, instead of keeping a flag, lets a test tell one report from two, or prove
    // there was none.
    void OnResult(int result) override {
        std::lock_guard lock(mutex);
        ++resultCount;
        this->result = result;
        changed.notify_all();
    }
    // Reports are kept in the order of the calls. Nobody is woken, because tests wait only for the
    // result; they read this list under the same mutex.
    void OnProgress(int total, int completed, int rate, int index) override {
        std::lock_guard lock(mutex);
        progress.push_back({total, completed, rate, index});
    }
    std::optional<int> waitForResult() {
        std::unique_lock lock(mutex);
        // The predicate covers a result that came before the wait began, and wakeups without one.
        // On a timeout the result is still empty, which equals no code, so the caller's comparison
        // fails.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return resultCount > 0; });
        return result;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<int> result;
    int resultCount = 0;
    std::vector<ProgressReport> progress;
};

// A file server the test answers by hand, byte by byte, on 127.0.0.1: it sees how many connections wait in its
// listen queue (the kernel's count for a listening socket), accepts them one at a time and reads and writes the
// exchange itself. Blocking reads give up after 20 s, so a broken case fails instead of hanging.
class HandAnsweredServer {
public:
    HandAnsweredServer() { listener_ = listenOnLoopback(64, port_); }
    ~HandAnsweredServer() {
        for (const auto& peer : peers_)
            ::close(peer.fd);
        if (listener_ >= 0)
            ::close(listener_);
    }
    // The destructor closes the descriptors, so a copy would close them a second time.
    HandAnsweredServer(const HandAnsweredServer&) = delete;
    HandAnsweredServer& operator=(const HandAnsweredServer&) = delete;

    std::string fileServerList() const {
        return R"([{"host":"files.quillory.test","ip":"127.0.0.1","port":)" + std::to_string(port_) + "}]";
    }
    int port() const { return port_; }
    // Connections made to the server and not yet accepted.
    unsigned waiting() const {
        // On a listening socket Linux puts the length of the accept queue in tcpi_unacked, a field
        // that counts unacknowledged segments on a connected one. A failed getsockopt also reads
        // as 0.
        tcp_info info{};
        socklen_t length = sizeof info;
        return ::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 ? info.tcpi_unacked : 0;
    }
    bool waitUntilWaiting(unsigned count) const {
        // The queue length is polled until it reaches the count or 20 s pass. The return value
        // comes from a fresh reading, so a connection that arrives right at the deadline still
        // counts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waiting() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return waiting() >= count;
    }
    // Accepts the next connection and reads the request's head; its index among the accepted, or -1.
    int acceptAndReadHead() {
        // Call this once waitUntilWaiting has seen a connection, as the tests do: the receive
        // limit below is set on the accepted socket and does not cover the accept itself.
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return -1;
        timeval limit{20, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        peers_.push_back({fd, {}});
        std::string& head = peers_.back().head;
        char byte;
        // The head is read one byte at a time so that nothing after the blank line is consumed;
        // body bytes stay in the socket for readBody. A closed connection or an expired limit ends
        // the loop with a partial head.
        while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &byte, 1, 0) == 1)
            head += byte;
        return int(peers_.size()) - 1;
    }
    const std::string& head(int peer) const { return peers_[size_t(peer)].head; }
    void send(int peer, const std::string& bytes) {
        // One send may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the test process.
        for (size_t sent = 0; sent < bytes.size();) {
            ssize_t n = ::send(peers_[size_t(peer)].fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += size_t(n);
        }
    }
    // Reads the body the head announced; empty when it broke off.
    std::string readBody(int peer) {
        const std::string& head = peers_[size_t(peer)].head;
        auto at = head.find("Content-Length: ");
        // The 16 skips "Content-Length: " itself, and stoul stops at the carriage return after the
        // digits. A head without that exact spelling gives length 0 and so an empty body.
        size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
        std::string body(length, '\0');
        for (size_t got = 0; got < length;) {
            ssize_t n = ::recv(peers_[size_t(peer)].fd, body.data() + got, length - got, 0);
            if (n <= 0)
                return {};
            got += size_t(n);
        }
        return body;
    }

private:
    // Peers are never removed, so the index from acceptAndReadHead stays valid and its socket
    // stays open until the server object is destroyed.
    struct Peer {
        int fd;
        std::string head;
    };
    int listener_ = -1;
    int port_ = 0;
    std::vector<Peer> peers_;
};

class ATFileTransferTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/fileupload-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        transfer().SetUseHttps(false);
        transfer().SetFileServer(server.fileServerList());
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static ATFileTransfer& transfer() { return ATFileTransfer::Instance(); }

    std::string writeFile(const std::string& name, const std::string& bytes) {
        std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before its path is handed to an upload.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Returns quietly after 20 s even if tasks are left, so a caller that depends on idleness
    // checks pendingTaskCount again.
    void waitUntilIdle() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (transfer().pendingTaskCount() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    FakeHttpServer server;
    std::string folder;
};

// The files go side by side, so they may arrive in any order; the URLs and the progress follow the task's order.
TEST_F(ATFileTransferTest, SendsEveryUploadAndAnswersTheirUrlsInTheTasksOrder) {
    // The largest file is first in the task, so smaller ones can reach the server before it, and
    // URLs listed by arrival would then be out of order.
    std::string big(300 * 1024, 'x');
    auto task = std::make_shared<RecordingTask>("FILE_GUID_7");
    task->AddUploadFile(std::make_shared<UdpFileUpload>(42, "FILE_GUID_7", writeFile("big.bin", big)));
    task->AddUploadFile(std::make_shared<UdpFileUpload>(42, "FILE_GUID_7", writeFile("a.jpg", "first")));
    std::string memory = "in memory";
    // This upload is built from bytes in memory and a file name, without a guid. The check below
    // still expects FILE_GUID_7 for it, the guid given to the task.
    task->AddUploadFile(std::make_shared<UdpFileUpload>(
        42, "abcdef012345.png", reinterpret_cast<const uint8_t*>(memory.data()), memory.size()));
    // Each file has its own length and letter, so swapped contents would show: for i = 11 it is
    // 20000 + 11 = 20011 bytes of 'a' + 11 = 'l', the value compared below.
    for (int i = 0; i < 12; ++i)
        task->AddUploadFile(std::make_shared<UdpFileUpload>(
            42, "FILE_GUID_7", writeFile("p" + std::to_string(i) + ".jpg", std::string(20000 + i, char('a' + i)))));
    transfer().AddFileUploadTask(task);

    ASSERT_EQ(task->waitForResult(), ATFileTransfer::Success);
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 15u);
    // Arrival order is not fixed, so uploads are looked up by name. An unknown name gives an empty
    // upload, whose bytes do not match.
    auto byName = [&](const std::string& name) {
        auto it = std::find_if(uploads.begin(), uploads.end(), [&](const auto& u) { return u.fileName == name; });
        return it == uploads.end() ? FakeHttpUpload{} : *it;
    };
    std::vector<std::string> names = {"big.bin", "a.jpg", "abcdef012345.png"};
    for (int i = 0; i < 12; ++i)
        names.push_back("p" + std::to_string(i) + ".jpg");
    EXPECT_EQ(byName("big.bin").bytes, big);
    EXPECT_EQ(byName("a.jpg").bytes, "first");
    EXPECT_EQ(byName("abcdef012345.png").bytes, memory);
    EXPECT_EQ(byName("p11.jpg").bytes, std::string(20011, 'l'));
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.uid, "42");
        EXPECT_EQ(upload.guid, "FILE_GUID_7");
        EXPECT_EQ(upload.domain, "");
    }
    auto urls = task->GetResultUrl();
    ASSERT_EQ(urls.size(), names.size());
    for (size_t i = 0; i < urls.size(); ++i)
        EXPECT_EQ(urls[i], byName(names[i]).url) << names[i];

    // Progress names the file by its 1-based index, never steps back, and ends each file at its full size.
    std::lock_guard lock(task->mutex);
    ASSERT_FALSE(task->progress.empty());
    int lastIndex = 0;
    for (const auto& report : task->progress) {
        // Equal indexes are allowed because one file may report several times; only a step back to
        // an earlier file fails.
        EXPECT_GE(report.index, lastIndex);
        EXPECT_LE(report.completed, report.total);
        lastIndex = report.index;
    }
    EXPECT_EQ(lastIndex, 15);
    EXPECT_EQ(task->progress.back().completed, task->progress.back().total);
    EXPECT_EQ(task->resultCount, 1);
}

// Files above 1 MB, which libcurl sends only after the server's "100 Continue", go up all at once, but a task
// never has more than four connections the server has not answered: a listen queue can be short (the fake server's
// holds five), and a connection that finds it full waits a second for its connect to be tried again.
TEST_F(ATFileTransferTest, LargeFilesGoAllAtOnceWithAtMostFourConnectionsUnanswered) {
    HandAnsweredServer hand;
    ASSERT_GT(hand.port(), 0);
    transfer().SetFileServer(hand.fileServerList());
    constexpr int kFiles = 6;
    // At 1.5 MB each file is over the 1 MB limit, so its body is held back until the test sends
    // the "100 Continue". A small file would not stop at that point.
    const std::string big(1536 * 1024, 'z');
    auto task = std::make_shared<RecordingTask>("FILE_GUID_12");
    for (int i = 0; i < kFiles; ++i)
        task->AddUploadFile(
            std::make_shared<UdpFileUpload>(1, "FILE_GUID_12", writeFile("big" + std::to_string(i) + ".bin", big)));
    transfer().AddFileUploadTask(task);

    ASSERT_TRUE(hand.waitUntilWaiting(4));
    // Accepting a connection and reading its head sends nothing back, so all four still count as
    // unanswered after this loop.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(hand.acceptAndReadHead(), i);
        EXPECT_NE(hand.head(i).find("Expect: 100-continue"), std::string::npos) << hand.head(i);
    }
    // The four accepts emptied the queue, so a fifth connection would be counted here.
    EXPECT_EQ(hand.waiting(), 0u) << "a fifth connection while none was answered";
    // Each "100 Continue" lets one more connect, so all six are open before any file is done.
    for (int i = 0; i < kFiles; ++i) {
        hand.send(i, "HTTP/1.1 100 Continue\r\n\r\n");
        // Answer i makes room for connection i + 4: answers 0 and 1 bring connections 4 and 5, and
        // answers 2 to 5 bring none because all six files are already under way.
        if (i + 4 < kFiles) {
            ASSERT_TRUE(hand.waitUntilWaiting(1)) << "no connection after answer " << i;
            ASSERT_EQ(hand.acceptAndReadHead(), i + 4);
        }
    }
    for (int i = 0; i < kFiles; ++i) {
        std::string body = hand.readBody(i);
        ASSERT_NE(body.find(big), std::string::npos) << "file of connection " << i;
        auto at = body.find("filename=\"");
        ASSERT_NE(at, std::string::npos);
        // Connections need not come in the task's order, so the name is taken from the body and
        // sent back in the URL. The 10 is the length of filename=" up to its quote: with the match
        // at 100 and big3.bin as the name, it starts at 110, the closing quote is at 118, and 118
        // - 100 - 10 = 8 characters are cut out.
        std::string name = body.substr(at + 10, body.find('"', at + 10) - at - 10);
        std::string answer = R"({"code":0,"url":"http://files.quillory.test/)" + name + "\"}";
        // Content-Length tells the client where the answer ends, which it needs because this side
        // keeps the socket open until the server object goes away.
        hand.send(i, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
    }
    ASSERT_EQ(task->waitForResult(), ATFileTransfer::Success);
    auto urls = task->GetResultUrl();
    ASSERT_EQ(urls.size(), size_t(kFiles));
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(urls[size_t(i)], "http://files.quillory.test/big" + std::to_string(i) + ".bin");
}

// A file that cannot be read in the middle: the answer is its code with the URLs of the files before it.
TEST_F(ATFileTransferTest, AFailureInTheMiddleAnswersItsCodeWithTheUrlsBeforeIt) {
    auto task = std::make_shared<RecordingTask>("FILE_GUID_8");
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_8", writeFile("one.jpg", "1")));
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_8", writeFile("two.jpg", "2")));
    // The missing file is third of four, so exactly two URLs are expected, whatever became of the
    // fourth.
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_8", folder + "/missing"));
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_8", writeFile("four.jpg", "4")));
    transfer().AddFileUploadTask(task);
    ASSERT_EQ(task->waitForResult(), ATFileTransfer::FileUnreadable);
    auto urls = task->GetResultUrl();
    ASSERT_EQ(urls.size(), 2u);
    // The server lists uploads as they arrived and may or may not hold four.jpg, so the loop
    // matches by name and passes over other files.
    for (const auto& upload : server.uploads()) {
        if (upload.fileName == "one.jpg") {
            EXPECT_EQ(urls[0], upload.url);
        } else if (upload.fileName == "two.jpg") {
            EXPECT_EQ(urls[1], upload.url);
        }
    }
}

TEST_F(ATFileTransferTest, LogFilesCarryTheirDomain) {
    auto task = std::make_shared<RecordingTask>("FILE_GUID_8");
    auto upload = std::make_shared<UdpFileUpload>(1, "FILE_GUID_8", writeFile("1700000000.log", "log line"));
    upload->SetFileDomain("logs.test");
    task->AddUploadFile(upload);
    transfer().AddFileUploadTask(task);
    ASSERT_EQ(task->waitForResult(), ATFileTransfer::Success);
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(server.uploads()[0].domain, "logs.test");
}

TEST_F(ATFileTransferTest, FailuresReportTheirOwnCode) {
    // One way for an upload to fail: arrange breaks the server or the list after the loop has
    // reset both, and missingFile swaps the real file for a path that does not exist.
    struct Case {
        const char* name;
        std::function<void(ATFileTransferTest&)> arrange;
        bool missingFile;
        int expected;
    };
    FakeHttpServer dead; // started and stopped: its port refuses connections
    ASSERT_TRUE(dead.start());
    std::string deadList = dead.fileServerList();
    dead.stop();
    std::vector<Case> cases = {
        {"unreadable file", [](ATFileTransferTest&) {}, true, ATFileTransfer::FileUnreadable},
        {"no server", [](ATFileTransferTest&) { transfer().SetFileServer("not a list"); }, false,
         ATFileTransfer::NoFileServer},
        {"bad ports only",
         [](ATFileTransferTest&) { transfer().SetFileServer(R"([{"host":"a","ip":"127.0.0.1","port":0}])"); }, false,
         ATFileTransfer::NoFileServer},
        {"server refuses",
         [](ATFileTransferTest& t) {
             t.server.failUploads({403, "no", "text/plain", {}});
         },
         false, ATFileTransfer::ServerRefused},
        // Failures that may pass: the caller tries again, after a pause (102) or at once (105).
        {"server error",
         [](ATFileTransferTest& t) {
             t.server.failUploads({503, "busy", "text/plain", {}});
         },
         false, ATFileTransfer::RetryLater},
        {"dropped part-way", [](ATFileTransferTest& t) { t.server.cutAfter("/upload", 4); }, false,
         ATFileTransfer::RetryNow},
        {"not JSON",
         [](ATFileTransferTest& t) {
             // This answer and the next two carry status 200, so it is the body that makes them a
             // BadAnswer: no JSON, a code of 3 beside a url, and no url at all.
             t.server.failUploads({200, "<html>", "text/html", {}});
         },
         false, ATFileTransfer::BadAnswer},
        {"code not 0",
         [](ATFileTransferTest& t) {
             t.server.failUploads({200, R"({"code":3,"url":"x"})", "application/json", {}});
         },
         false, ATFileTransfer::BadAnswer},
        {"no url",
         [](ATFileTransferTest& t) {
             t.server.failUploads({200, R"({"code":"0"})", "application/json", {}});
         },
         false, ATFileTransfer::BadAnswer},
        {"unreachable", [&](ATFileTransferTest&) { transfer().SetFileServer(deadList); }, false,
         ATFileTransfer::RetryLater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a working server. Otherwise the unusable list of "no server" or
        // the 403 of "server refuses" would carry over and decide the cases after it.
        transfer().SetFileServer(server.fileServerList());
        server.clearUploadFailure();
        server.clearCut("/upload");
        c.arrange(*this);
        auto task = std::make_shared<RecordingTask>("FILE_GUID_9");
        task->AddUploadFile(std::make_shared<UdpFileUpload>(
            1, "FILE_GUID_9", c.missingFile ? folder + "/missing" : writeFile("f.txt", "x")));
        transfer().AddFileUploadTask(task);
        EXPECT_EQ(task->waitForResult(), c.expected);
        EXPECT_TRUE(task->GetResultUrl().empty());
        // The retry rule is checked against the same table: of the codes used here, only
        // RetryLater and RetryNow may count as transient.
        EXPECT_EQ(ATFileTransfer::isTransient(c.expected),
                  c.expected == ATFileTransfer::RetryLater || c.expected == ATFileTransfer::RetryNow);
    }
    EXPECT_TRUE(server.uploads().empty()) << "no failed attempt counts as a received file";
}

TEST_F(ATFileTransferTest, ATransientFailurePassesWhenTheTaskIsSentAgain) {
    // breakIt makes the first attempt end in the code first, and mendIt undoes exactly that before
    // the second attempt.
    struct Case {
        const char* name;
        std::function<void(FakeHttpServer&)> breakIt, mendIt;
        int first;
    };
    std::vector<Case> cases = {
        {"dropped", [](FakeHttpServer& s) { s.cutAfter("/upload", 4); },
         [](FakeHttpServer& s) { s.clearCut("/upload"); }, ATFileTransfer::RetryNow},
        {"5xx",
         [](FakeHttpServer& s) {
             s.failUploads({502, "gateway", "text/plain", {}});
         },
         [](FakeHttpServer& s) { s.clearUploadFailure(); }, ATFileTransfer::RetryLater},
    };
    std::string path = writeFile("again.txt", "again");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here makes the count of one below belong to this case alone: the failed attempt
        // must add nothing and the repeat exactly one upload.
        server.clearUploads();
        c.breakIt(server);
        auto first = std::make_shared<RecordingTask>("FILE_GUID_7");
        first->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_7", path));
        transfer().AddFileUploadTask(first);
        EXPECT_EQ(first->waitForResult(), c.first);
        c.mendIt(server);
        // The repeat needs a new task object, because the first one already holds a result and
        // waitForResult would return that at once.
        auto again = std::make_shared<RecordingTask>("FILE_GUID_7");
        again->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_7", path));
        transfer().AddFileUploadTask(again);
        EXPECT_EQ(again->waitForResult(), ATFileTransfer::Success);
        ASSERT_EQ(server.uploads().size(), 1u);
        EXPECT_EQ(server.uploads()[0].bytes, "again");
    }
}

TEST_F(ATFileTransferTest, FallsBackToTheNextServerWhenOneCannotBeReached) {
    FakeHttpServer dead;
    ASSERT_TRUE(dead.start());
    auto list = nlohmann::json::parse(dead.fileServerList());
    dead.stop();
    // The unreachable server stays first in the list, so success means the transfer moved on to
    // the second entry. Alone in the list, such a server gives RetryLater, as the "unreachable"
    // case above shows.
    list.push_back(nlohmann::json::parse(server.fileServerList())[0]);
    transfer().SetFileServer(list.dump());
    auto task = std::make_shared<RecordingTask>("FILE_GUID_10");
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_10", writeFile("f.txt", "x")));
    transfer().AddFileUploadTask(task);
    EXPECT_EQ(task->waitForResult(), ATFileTransfer::Success);
}

TEST_F(ATFileTransferTest, ACancelledTaskReportsNoResult) {
    server.hold("/upload");
    auto task = std::make_shared<RecordingTask>("FILE_GUID_11");
    task->AddUploadFile(std::make_shared<UdpFileUpload>(1, "FILE_GUID_11", writeFile("f.txt", "x")));
    transfer().AddFileUploadTask(task);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waiting until the server holds the request puts the cancel in the middle of an upload, not
    // before it has started.
    while (server.heldCount("/upload") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    transfer().CancelSendFile("FILE_GUID_11");
    // No task has this guid; the call takes its place among the others to show that an unmatched
    // cancel disturbs nothing checked below.
    transfer().CancelSendFile("unknown");
    // The hold is lifted only after the cancel. In the other order the upload could finish first
    // and report a success.
    server.release("/upload");
    // A count of 0 proves something only once the transfer has no task left; read earlier, it
    // could just mean that the result had not come yet.
    waitUntilIdle();
    EXPECT_EQ(transfer().pendingTaskCount(), 0u);
    std::lock_guard lock(task->mutex);
    EXPECT_EQ(task->resultCount, 0);
}

TEST_F(ATFileTransferTest, ServerListReaderSkipsBadEntries) {
    auto entries = FileServerEntry::parseList(R"([{"host":"a.test","ip":"10.0.0.1","port":9041}, 5, {"port":9041},
        {"ip":"10.0.0.2","port":70000}, {"ip":"10.0.0.3","port":"80"}, {"ip":"10.0.0.4","port":80},
        {"ip":"10.0.0.5","port":4294967297}, {"ip":"10.0.0.6","port":-4294967216}])");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].host, "a.test");
    EXPECT_EQ(entries[0].ip, "10.0.0.1");
    EXPECT_EQ(entries[0].port, 9041);
    EXPECT_EQ(entries[1].ip, "10.0.0.4");
    // Valid JSON that is not an array gives an empty list, the same as text that does not parse.
    EXPECT_TRUE(FileServerEntry::parseList("{}").empty());
    EXPECT_TRUE(FileServerEntry::parseList("").empty());
}

} // namespace

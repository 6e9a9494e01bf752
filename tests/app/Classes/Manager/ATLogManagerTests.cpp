// The server-requested log upload, end to end against the fake HTTP server: file choice, queue, retries, reports.
#include "Classes/Manager/ATLogManager.h"
#include "Classes/Network/ATUdpFileTaskManager.h"

#include "app/Classes/Network/HttpFixture.h"

#include <sys/resource.h>

#include <csignal>

namespace {

class ATLogManagerTest : public HttpFixture {
protected:
    void SetUp() override {
        HttpFixture::SetUp();
        logFolder = Sandbox::caches() + "/TestLogs";
        ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(logFolder));
        uploader->setupWithProjectType(3, 0);
        manager = makeManager();
    }
    std::shared_ptr<ATLogManager> makeManager() {
        auto made = ATLogManager::create(
            [this] {
                ATLogManager::LogFolder folder;
                folder.directory = logFolder;
                folder.names = NSFileManager::defaultManager().contentsOfDirectoryAtPath(logFolder).valueOr({});
                return folder;
            },
            uploader);
        made->setReportHandler([this](const nlohmann::json& record) { reports.push_back(record); });
        return made;
    }
    void addLogFiles(std::initializer_list<const char*> names) {
        for (const char* name : names)
            ASSERT_TRUE(
                NSFileManager::defaultManager().writeAtomically(logFolder + "/" + name, std::string("log of ") + name));
    }
    static ATLogItem pull(const std::string& id, const std::string& start, const std::string& end) {
        return ATLogItem{id, start, end, {}};
    }
    bool idle() {
        return runUntil([&] { return !manager->currentLogItem() && manager->queuedLogItems().empty(); }, 200);
    }
    std::vector<std::string> uploadedNames() {
        std::vector<std::string> names;
        for (const auto& upload : server.uploads())
            names.push_back(upload.fileName);
        return names;
    }

    std::string logFolder;
    std::shared_ptr<ATUdpFileTaskManager> uploader = ATUdpFileTaskManager::create();
    std::shared_ptr<ATLogManager> manager;
    std::vector<nlohmann::json> reports;
};

TEST_F(ATLogManagerTest, FilesAreChosenByTheirStartTimes) {
    struct Case {
        std::vector<std::string> names;
        long long start, end;
        std::vector<std::string> chosen;
    };
    std::vector<Case> cases = {
        {{"3000.log", "2000.log", "1000.log"}, 1500, 2500, {"1000.log", "2000.log"}},
        {{"3000.log", "2000.log", "1000.log"}, 2000, 2500, {"2000.log"}},
        {{"1000.log"}, 1500, 2500, {"1000.log"}},
        {{"1000.log", "2000.log"}, 5000, 6000, {}},
        {{"3000.log", "4000.log"}, 1000, 2000, {}},
        {{}, 0, 100, {}},
        // A name without a time counts as time 0: here it is the file that was being written when the window began.
        {{"notes.txt", "1500.log"}, 1000, 2000, {"notes.txt", "1500.log"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ATLogManager::chooseLogFileNames(c.names, c.start, c.end), c.chosen) << c.start << "-" << c.end;
}

TEST_F(ATLogManagerTest, APullUploadsItsFilesReportsThemAndMovesOn) {
    signIn(5000000001, std::string("session"));
    addLogFiles({"1000.log", "2000.log", "3000.log"});
    manager->didReceivePullLogReq(pull("p1", "1500", "2500"));
    manager->didReceivePullLogReq(pull("p2", "3000", "4000")); // queued behind p1
    ASSERT_TRUE(idle());
    EXPECT_EQ(uploadedNames(), (std::vector<std::string>{"1000.log", "2000.log", "3000.log"}));
    ASSERT_EQ(reports.size(), 3u);
    auto uploads = server.uploads();
    EXPECT_EQ(reports[0]["pull_id"], "p1");
    EXPECT_EQ(reports[0]["file_url"], uploads[0].url);
    EXPECT_EQ(reports[0]["file_name"], ATLogFileItem::dateWithTimestamp("1000"));
    EXPECT_EQ(reports[1]["pull_id"], "p1");
    EXPECT_EQ(reports[2]["pull_id"], "p2");
    EXPECT_EQ(uploads[0].bytes, "log of 1000.log");
    EXPECT_EQ(uploads[0].uid, "5000000001") << "the member's whole 64-bit id";
}

TEST_F(ATLogManagerTest, RequestsWithoutFilesOrIdAreDropped) {
    addLogFiles({"5000.log"});
    manager->didReceivePullLogReq(pull("", "4000", "6000"));
    EXPECT_TRUE(manager->queuedLogItems().empty());
    // Many requests that find nothing are dropped one after another, then the one that finds a file is served.
    for (int i = 0; i < 30; ++i)
        manager->addLogItem(pull("none" + std::to_string(i), "100", "200"));
    manager->addLogItem(pull("", "0", "1")); // an old queue entry without an id
    manager->didReceivePullLogReq(pull("found", "4000", "6000"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(uploadedNames(), (std::vector<std::string>{"5000.log"}));

    manager->addLogItem(pull("twin", "1", "2"));
    manager->addLogItem(pull("twin", "3", "4"));
    manager->addLogItem(pull("other", "5", "6"));
    manager->removeLogItem(pull("twin", "", ""));
    auto left = manager->queuedLogItems();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].pullId, "other");
}

TEST_F(ATLogManagerTest, AQueueThatCannotBeRewrittenEndsTheTurnInsteadOfSpinning) {
    manager->addLogItem(pull("none1", "100", "200"));
    manager->addLogItem(pull("", "0", "1"));
    ASSERT_EQ(manager->queuedLogItems().size(), 2u);

    // A full disk, as far as this process is concerned: every write past the first byte fails (even for root).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    manager->startReadLog(); // returns: the queue file could not be rewritten, and nothing was served
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(manager->currentLogItem());
    EXPECT_EQ(manager->queuedLogItems().size(), 2u); // nothing stored was lost
    manager->startReadLog();
    EXPECT_TRUE(idle());
}

TEST_F(ATLogManagerTest, FailedUploadsRetryWithGrowingDelaysAndAreBounded) {
    addLogFiles({"1000.log"});
    server.failUploads({500, "down", "text/plain", {}});
    manager->didReceivePullLogReq(pull("p1", "1000", "2000"));
    std::vector<double> attemptTimes;
    for (size_t attempt = 1; attempt <= 5; ++attempt) {
        ASSERT_TRUE(runUntil([&] { return server.requestCount("/upload") >= attempt; }, 60)) << attempt;
        attemptTimes.push_back(clock.now());
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < attemptTimes.size(); ++i)
        gaps.push_back(attemptTimes[i] - attemptTimes[i - 1]);
    EXPECT_EQ(gaps, (std::vector<double>{2, 2, 8, 8}));

    // Never more than the bound: the file is then skipped and the request ends.
    ASSERT_TRUE(idle());
    EXPECT_EQ(server.requestCount("/upload"), static_cast<size_t>(ATLogManager::kMaxUploadAttempts));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ATLogManagerTest, ARestartContinuesWithTheChosenFiles) {
    addLogFiles({"1000.log", "2000.log"});
    server.hold("/upload");
    manager->didReceivePullLogReq(pull("p1", "1000", "3000"));
    ASSERT_TRUE(waitFor([&] { return server.heldCount("/upload") == 1; }));
    auto queued = manager->queuedLogItems();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].logFileList.size(), 2u) << "the chosen files are kept with the request";

    // A new process: the old manager is gone, the queue file remains; a new pull request wakes the queue.
    manager.reset();
    server.release("/upload");
    manager = makeManager();
    addLogFiles({"9000.log"});
    manager->didReceivePullLogReq(pull("p2", "9000", "9999"));
    ASSERT_TRUE(idle());
    auto names = uploadedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "2000.log"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "9000.log"), 1);
}

TEST_F(ATLogManagerTest, RetryDelays) {
    std::vector<double> delays;
    for (int i = 0; i < 12; ++i)
        delays.push_back(manager->getSyncRandomTime());
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 9),
              (std::vector<double>{2, 2, 8, 8, 8, 8, 8, 8, 8}));
    for (size_t i = 9; i < delays.size(); ++i) {
        EXPECT_GE(delays[i], 3);
        EXPECT_LE(delays[i], 22);
    }
}

} // namespace

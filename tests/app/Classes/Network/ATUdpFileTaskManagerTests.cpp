// Uploads through ATUdpFileTaskManager to the fake HTTP server: ids, results, progress, refusals, configuration
// and cancel.
#include "Classes/Network/ATUdpFileTaskManager.h"

#include "HttpFixture.h"
#include "kits/fileupload/ATFileTransfer.h"

#include <algorithm>
#include <thread>

namespace {

// True for 12 lower-case hexadecimal digits, ".", then `extension`.
bool isStoredName(const std::string& name, const std::string& extension) {
    if (name.size() != 13 + extension.size() || name[12] != '.' || name.substr(13) != extension)
        return false;
    return std::all_of(name.begin(), name.begin() + 12,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool isUploadId(const std::string& guid) {
    return guid.size() > 10 && guid.rfind("FILE_GUID_", 0) == 0 &&
           std::all_of(guid.begin() + 10, guid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Completion {
    bool called = false;
    int count = 0;
    bool onMain = false;
    std::int64_t result = 0;
    std::optional<std::string> guid;
    std::optional<std::vector<std::string>> urls;
    std::optional<std::string> error;
};

class ATUdpFileTaskManagerTest : public HttpFixture {
protected:
    ATUdpFileCompletionHandler record(Completion& out) {
        return [&out](std::int64_t result, const std::optional<std::string>& guid,
                      const std::optional<std::vector<std::string>>& urls, const std::optional<std::string>& error) {
            out.called = true;
            ++out.count;
            out.onMain = RunLoop::isMainThread();
            out.result = result;
            out.guid = guid;
            out.urls = urls;
            out.error = error;
        };
    }
    std::shared_ptr<ATUdpFileTaskManager> manager = [] {
        auto m = ATUdpFileTaskManager::create();
        m->setupWithProjectType(3, 0);
        return m;
    }();
};

TEST_F(ATUdpFileTaskManagerTest, RefusalsCompleteWith101OnTheCallersThreadBeforeReturning) {
    using Start = std::function<std::optional<std::string>(ATUdpFileTaskManager&, ATUdpFileCompletionHandler)>;
    struct Case {
        const char* text;
        Start start;
    };
    std::vector<Case> cases = {
        {"文件路径不能为空",
         [](auto& m, auto done) { return m.uploadFileWithModuleType(0, std::string(), 1, nullptr, done); }},
        {"文件路径不能为空",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::vector<std::string>(), 1, nullptr, done);
         }},
        {"无文件数据",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::vector<std::vector<std::uint8_t>>(), std::vector<std::string>(),
                                               1, nullptr, done);
         }},
        {"上传文件个数与文件名称个数不匹配",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::vector<std::vector<std::uint8_t>>{{1}, {2}, {3}},
                                               std::vector<std::string>{"a.jpg", "b.jpg"}, 1, nullptr, done);
         }},
        {"无文件数据",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::vector<std::uint8_t>(), std::string("a.jpg"), 1, nullptr, done);
         }},
        {"文件名称不能为空",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::vector<std::uint8_t>{1}, std::string(), 1, nullptr, done);
         }},
        {"文件路径不能为空",
         [](auto& m, auto done) {
             return m.uploadFileWithModuleType(0, std::string("FILE_GUID_1"), std::string(), 1, nullptr, done);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Completion onMain;
        EXPECT_FALSE(c.start(*manager, record(onMain)));
        EXPECT_TRUE(onMain.called) << "made on the main thread, the refusal runs before the call returns";
        EXPECT_TRUE(onMain.onMain);
        Completion fromWorker;
        std::thread([&] {
            EXPECT_FALSE(c.start(*manager, record(fromWorker)));
            EXPECT_TRUE(fromWorker.called) << "made on a worker, the refusal also runs before the call returns";
        }).join();
        EXPECT_FALSE(fromWorker.onMain) << "on the caller's thread, not posted to the main queue";
        for (const auto* done : {&onMain, &fromWorker}) {
            EXPECT_EQ(done->count, 1);
            EXPECT_EQ(done->result, ATUdpFileTaskManager::kResultRefused);
            EXPECT_FALSE(done->guid);
            EXPECT_FALSE(done->urls);
            EXPECT_EQ(done->error, c.text);
        }
    }
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(ATUdpFileTaskManagerTest, OneIdCoversEveryFileAndUrlsComeInOrder) {
    std::vector<std::string> paths = {writeFile("a.jpg", "aaa"), writeFile("b.jpg", std::string(200000, 'b')),
                                      writeFile("c.jpg", "c")};
    std::vector<double> fractions;
    bool progressOnMain = true;
    Completion done;
    auto guid = manager->uploadFileWithModuleType(
        0, paths, 77,
        [&](const std::string&, std::int32_t, std::int32_t, std::int32_t, double fraction, std::int32_t) {
            progressOnMain = progressOnMain && RunLoop::isMainThread();
            fractions.push_back(fraction);
        },
        record(done));
    ASSERT_TRUE(guid);
    EXPECT_TRUE(isUploadId(*guid)) << *guid;
    ASSERT_TRUE(runUntil([&] { return done.called; }));
    EXPECT_TRUE(done.onMain);
    EXPECT_EQ(done.result, ATUdpFileTaskManager::kResultSuccess);
    EXPECT_EQ(done.guid, guid);
    EXPECT_FALSE(done.error);
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 3u);
    ASSERT_TRUE(done.urls);
    ASSERT_EQ(done.urls->size(), 3u);
    // The files go side by side and may arrive in any order; the URLs follow the list's.
    const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (size_t i = 0; i < 3; ++i) {
        auto it = std::find_if(uploads.begin(), uploads.end(), [&](const auto& u) { return u.fileName == names[i]; });
        ASSERT_NE(it, uploads.end()) << names[i];
        EXPECT_EQ((*done.urls)[i], it->url);
        EXPECT_EQ(uploads[i].uid, "77");
        EXPECT_EQ(uploads[i].guid, *guid);
    }
    EXPECT_TRUE(progressOnMain);
    ASSERT_FALSE(fractions.empty());
    for (double f : fractions)
        EXPECT_LE(f, 0.99);

    // The next upload takes the next number.
    Completion second;
    auto next = manager->uploadFileWithModuleType(0, paths[0], 77, nullptr, record(second));
    ASSERT_TRUE(next);
    EXPECT_EQ(std::stoi(next->substr(10)), std::stoi(guid->substr(10)) + 1);
    ASSERT_TRUE(runUntil([&] { return second.called; }));
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(ATUdpFileTaskManagerTest, InMemoryFilesWithOneNameGetDistinctStoredNames) {
    Completion done;
    auto guid = manager->uploadFileWithModuleType(0, std::vector<std::vector<std::uint8_t>>{{'x'}, {'y'}},
                                                  std::vector<std::string>{"frontImage.jpg", "frontImage.jpg"},
                                                  std::int64_t{5000000001}, nullptr, record(done));
    ASSERT_TRUE(guid);
    ASSERT_TRUE(runUntil([&] { return done.called; }));
    EXPECT_EQ(done.result, 100);
    auto uploads = server.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_NE(uploads[0].fileName, uploads[1].fileName);
    for (const auto& upload : uploads)
        EXPECT_TRUE(isStoredName(upload.fileName, "jpg")) << upload.fileName;
    // The files go side by side, so they may arrive in either order.
    std::vector<std::string> contents{uploads[0].bytes, uploads[1].bytes};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(uploads[0].uid, "5000000001") << "user ids above 32 bits reach the server whole";
}

TEST_F(ATUdpFileTaskManagerTest, StoredNamesAndFractions) {
    EXPECT_TRUE(isStoredName(ATUdpFileTaskManager::createHashName("frontImage.jpg"), "jpg"));
    EXPECT_TRUE(isStoredName(ATUdpFileTaskManager::createHashName("photo"), "photo"));
    EXPECT_TRUE(isStoredName(ATUdpFileTaskManager::createHashName("a.b.png"), "png"));
    EXPECT_NE(ATUdpFileTaskManager::createHashName("same.jpg"), ATUdpFileTaskManager::createHashName("same.jpg"));
    EXPECT_EQ(ATUdpFileTaskManager::hashWithString("abc"), "900150983cd24fb0d6963f7d28e17f72");

    struct Case {
        int total, completed;
        double fraction;
    };
    for (auto c : {Case{0, 0, 0.0}, Case{10, 10, 0.99}, Case{10, 5, 0.5}, Case{0, 3, 0.99}, Case{100, 99, 0.99}})
        EXPECT_DOUBLE_EQ(ATUdpFileTaskManager::progressFraction(c.total, c.completed), c.fraction)
            << c.total << "/" << c.completed;
}

TEST_F(ATUdpFileTaskManagerTest, ProjectTypeAndEnvironmentChooseTheServerList) {
    setSetting("QUILLORY_FILE_SERVERS_A", "list-A");
    setSetting("QUILLORY_FILE_SERVERS_B", "list-B");
    setSetting("QUILLORY_FILE_SERVERS_C", "list-C");
    setSetting("QUILLORY_FILE_SERVERS_TEST", "list-test");
    setSetting("QUILLORY_LOG_DOMAIN", "logs.prod");
    setSetting("QUILLORY_LOG_DOMAIN_TEST", "logs.test");
    auto& transfer = ATFileTransfer::Instance();
    struct Case {
        std::uint32_t projectType;
        std::int32_t appEnv;
        const char* list; // null: nothing configured
        bool https;
    };
    std::vector<Case> cases = {
        {0, 0, "list-test", false}, {1, 0, "list-test", false}, {2, 0, "list-test", false}, {3, 0, "list-test", false},
        {4, 0, "list-test", false}, {5, 0, nullptr, false},     {0, 1, "list-A", true},     {2, 1, "list-A", true},
        {3, 1, "list-B", true},     {4, 1, "list-C", true},     {5, 1, nullptr, false},     {3, -1, "list-B", true},
    };
    std::string path = writeFile("f.txt", "f");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.projectType) + "/" + std::to_string(c.appEnv));
        transfer.SetUseHttps(!c.https);
        transfer.SetFileServer("untouched");
        manager->setupWithProjectType(c.projectType, c.appEnv);
        auto guid = manager->uploadFileWithModuleType(0, path, 1, nullptr, nullptr);
        ASSERT_TRUE(guid);
        manager->cancelUploadFileTaskWithGuid(*guid);
        EXPECT_EQ(transfer.fileServer(), c.list ? c.list : "untouched");
        EXPECT_EQ(transfer.useHttps(), c.list ? c.https : !c.https);
    }
    // Log files carry the environment's log domain; other module types configure nothing.
    manager->setupWithProjectType(3, 0);
    transfer.SetFileServer(server.fileServerList());
    setSetting("QUILLORY_FILE_SERVERS_TEST", server.fileServerList());
    Completion done;
    ASSERT_TRUE(manager->uploadFileWithModuleType(ATUdpFileTaskManager::kModuleLog, path, 1, nullptr, record(done)));
    ASSERT_TRUE(runUntil([&] { return done.called; }));
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(server.uploads()[0].domain, "logs.test");
    transfer.SetFileServer("untouched");
    auto other = manager->uploadFileWithModuleType(7, path, 1, nullptr, nullptr);
    ASSERT_TRUE(other);
    manager->cancelUploadFileTaskWithGuid(*other);
    EXPECT_EQ(transfer.fileServer(), "untouched");
}

TEST_F(ATUdpFileTaskManagerTest, FailuresOfTheTransferPassThrough) {
    struct Case {
        int status;
        std::int64_t result;
    };
    for (auto c : {Case{500, ATFileTransfer::RetryLater}, Case{404, ATFileTransfer::ServerRefused}}) {
        SCOPED_TRACE(c.status);
        server.failUploads({c.status, "down", "text/plain", {}});
        Completion done;
        ASSERT_TRUE(manager->uploadFileWithModuleType(0, writeFile("f.txt", "f"), 1, nullptr, record(done)));
        ASSERT_TRUE(runUntil([&] { return done.called; }));
        EXPECT_EQ(done.result, c.result);
        EXPECT_TRUE(done.guid);
        EXPECT_FALSE(done.error);
    }
}

TEST_F(ATUdpFileTaskManagerTest, ACancelledUploadReportsNothing) {
    manager->cancelUploadFileTaskWithGuid(""); // ignored
    server.hold("/upload");
    Completion done;
    int progressCalls = 0;
    auto guid = manager->uploadFileWithModuleType(
        0, writeFile("f.txt", std::string(100000, 'f')), 1,
        [&](const std::string&, std::int32_t, std::int32_t, std::int32_t, double, std::int32_t) { ++progressCalls; },
        record(done));
    ASSERT_TRUE(guid);
    ASSERT_TRUE(waitFor([&] { return server.heldCount("/upload") == 1; }));
    manager->cancelUploadFileTaskWithGuid(*guid);
    progressCalls = 0; // reports delivered before the cancel do not count
    EXPECT_EQ(manager->pendingCount(), 0u);
    server.release("/upload");
    ASSERT_TRUE(waitFor([&] { return ATFileTransfer::Instance().pendingTaskCount() == 0; }));
    while (RunLoop::main().runOnce()) {} // anything already posted runs now
    EXPECT_FALSE(done.called);
    EXPECT_EQ(progressCalls, 0);
}

} // namespace

// The scriptable HTTP server, driven by a plain HTTP client over loopback.
#include "fake-service/core/FakeFixtures.h"
#include "fake-service/http/FakeChatFiles.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePictures.h"
#include "uikit/drawing/ImageCodec.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

// Drives a FakeHttpServer over real loopback connections: a test scripts answers by direct calls,
// sends requests through an httplib client, and compares the replies with what the server
// recorded. GoogleTest builds a new fixture for each test, so scripts, files and request records
// do not carry over. The server must be started before client() is called, because client() reads
// its port. The plain FakePictures test needs no server and decodes the drawn bytes directly.
class FakeHttpServerTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    httplib::Client client() { return httplib::Client("127.0.0.1", server.port()); }
    FakeHttpServer server;
};

TEST_F(FakeHttpServerTest, AnswersCommandsByNameAndRecordsTheirFields) {
    // The nested braces build JSON objects: a list made only of pairs that start with a string
    // becomes an object, so data is {"a": 1}.
    server.answerCommand("msg.setMsgUndo", {{"code", 0}, {"msg", "ok"}, {"data", {{"a", 1}}}});
    auto c = client();
    auto scripted = c.Post("/api", httplib::Params{{"cmd", "msg.setMsgUndo"}, {"msgid", "12"}});
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->status, 200);
    EXPECT_EQ(nlohmann::json::parse(scripted->body)["data"]["a"], 1);
    auto unknown = c.Get("/api?cmd=other");
    ASSERT_TRUE(unknown);
    // For a command nobody scripted, the 404 is looked for in the JSON body's code; the HTTP
    // status is not checked here.
    EXPECT_EQ(nlohmann::json::parse(unknown->body)["code"], 404);

    auto commands = server.commands();
    // Fatal on a mismatch, since the next lines index the list. Commands stand in order of
    // arrival, and param() reads a form field of the POST as well as a query field of the GET.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].method, "POST");
    EXPECT_EQ(commands[0].param("msgid"), "12");
    EXPECT_EQ(commands[1].param("cmd"), "other");
}

TEST_F(FakeHttpServerTest, ServesFilesWithRangesAndScriptedStatuses) {
    server.serveFile("/voice/a.amr", "0123456789");
    server.answerPath("/broken", {500, "server error", "text/plain", {}});
    auto c = client();
    auto whole = c.Get("/voice/a.amr");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, "0123456789");
    auto tail = c.Get("/voice/a.amr", {{"Range", "bytes=4-"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, "456789");
    // An open-ended range runs to the last byte: from offset 4 of ten bytes that is 4 to 9, six
    // bytes, with the full length 10 after the slash.
    EXPECT_EQ(tail->get_header_value("Content-Range"), "bytes 4-9/10");
    auto broken = c.Get("/broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 500);
    auto missing = c.Get("/nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // The whole and the ranged request both count. The ranged one was the second request of all,
    // hence index 1 below, and its header is looked up in lower case although it was sent as
    // "Range".
    EXPECT_EQ(server.requestCount("/voice/a.amr"), 2u);
    EXPECT_EQ(server.requests()[1].headers.at("range"), "bytes=4-");
}

// A file made on demand: nothing is made until the path is asked for, then once for every request after it, served
// as any file (ranges, cuts); serveFile and serveFileMadeOnDemand replace each other.
TEST_F(FakeHttpServerTest, AFileMadeOnDemandIsMadeOnceWhenFirstAskedFor) {
    // Atomic, so the count holds whichever thread runs the maker.
    std::atomic<int> made{0};
    server.serveFileMadeOnDemand("/made.bin", [&] {
        ++made;
        return std::string("0123456789");
    });
    EXPECT_EQ(made.load(), 0);
    auto c = client();
    // The first request is a ranged one on purpose: the maker has to produce the whole content
    // before a part can be cut from it, and the full request after it must reuse that content.
    auto tail = c.Get("/made.bin", {{"Range", "bytes=4-"}});
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->status, 206);
    EXPECT_EQ(tail->body, "456789");
    auto whole = c.Get("/made.bin");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body, "0123456789");
    EXPECT_EQ(server.servedFile("/made.bin"), std::optional<std::string>("0123456789"));
    // Two requests and one servedFile() call have read the content by now, with a single run of
    // the maker.
    EXPECT_EQ(made.load(), 1);

    server.serveFileMadeOnDemand("/cut.bin", [] { return std::string(100000, 'z'); });
    server.cutAfter("/cut.bin", 1000);
    std::string received;
    // Collects the body piece by piece, so the bytes that arrived can be counted even when the
    // request ends in an error. Returning true tells httplib to go on.
    auto cut = c.Get("/cut.bin", [&](const char* data, size_t length) {
        received.append(data, length);
        return true;
    });
    // A cut may show up as a failed request, another status or a short body. Only a complete 200
    // answer is ruled out.
    EXPECT_FALSE(cut && cut->status == 200 && received.size() == 100000);
    EXPECT_LE(received.size(), 1000u);

    server.serveFile("/made.bin", "plain");
    EXPECT_EQ(c.Get("/made.bin")->body, "plain");
    server.serveFileMadeOnDemand("/made.bin", [] { return std::string("made again"); });
    EXPECT_EQ(c.Get("/made.bin")->body, "made again");
    // A path that was never served gives nullopt, which keeps it distinct from a served file that
    // is empty.
    EXPECT_EQ(server.servedFile("/never-served.bin"), std::nullopt);
}

// The walk-through chat's files: each message's address is one of them, and each is served as the list says.
TEST_F(FakeHttpServerTest, TheWalkThroughChatFilesAreServedAsListed) {
    fakeservice::serveChatFiles(server);
    const char* source = std::getenv("QUILLORY_SOURCE_DIR");
    // Only the comparison with the fixture folder depends on the variable; the requests further
    // down run either way.
    if (source) {
        auto fixtures = fakeservice::FakeFixtures::loadFolder(std::string(source) + "/resources/fake-service");
        fixtures.useBaseUrl("http://fixture.test");
        const std::string text = fixtures.methods.at("msg.member.msg.sync").dump();
        std::size_t found = 0;
        for (const auto& file : fakeservice::chatFiles())
            found += text.find("http://fixture.test" + file.path + "\\\"") != std::string::npos;
        EXPECT_EQ(found, fakeservice::chatFiles().size());
    }
    auto c = client();
    auto pdf = c.Get("/chatfiles/quote.pdf");
    ASSERT_TRUE(pdf);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(pdf->body.rfind("%PDF-", 0), 0u);
    auto plan = c.Get("/chatfiles/plan", {{"Range", "bytes=0-4"}});
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->status, 206);
    EXPECT_EQ(plan->body, "%PDF-");
    auto empty = c.Get("/chatfiles/empty.txt");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());
    auto expired = c.Get("/chatfiles/expired.pdf");
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 404);
    auto broken = c.Get("/chatfiles/broken.mp4");
    // Either outcome of a broken transfer passes: no result at all, or a body under 3 MiB (3145728
    // bytes).
    EXPECT_TRUE(!broken || broken->body.size() < (3u << 20));
    // The slow archive: a small range comes quickly, the whole 20 MB would take about ten seconds.
    auto head = c.Get("/chatfiles/archive.rar", {{"Range", "bytes=0-1023"}});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 206);
    EXPECT_EQ(head->body.size(), 1024u);
    // Both ends of a range are inclusive, so 0-1023 is 1024 bytes; the total is 20 * 1024 * 1024 =
    // 20971520.
    EXPECT_EQ(head->get_header_value("Content-Range"), "bytes 0-1023/20971520");
}

TEST_F(FakeHttpServerTest, ACutBodyStopsShortOfItsLength) {
    server.serveFile("/big", std::string(100000, 'z'));
    server.cutAfter("/big", 1000);
    std::string received;
    auto c = client();
    auto result = c.Get("/big", [&](const char* data, size_t length) {
        received.append(data, length);
        return true;
    });
    EXPECT_FALSE(result && result->status == 200 && received.size() == 100000);
    EXPECT_LE(received.size(), 1000u);
    // Lifting the cut leaves the file in place: the same path now gives all 100000 bytes.
    server.clearCut("/big");
    auto whole = c.Get("/big");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body.size(), 100000u);
}

TEST_F(FakeHttpServerTest, HeldAnswersWaitForRelease) {
    server.serveFile("/slow", "done");
    server.hold("/slow");
    // The request blocks until release(), so it needs a thread and a client of its own. Without
    // std::launch::async the task could be deferred until get() and would never reach the server
    // while the loop below waits for it.
    auto pending = std::async(std::launch::async, [&] {
        auto c = client();
        auto r = c.Get("/slow");
        return r ? r->body : std::string();
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.heldCount("/slow") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Not fatal, so that release() still runs: leaving early would make the future's destructor
    // wait for the task while its answer may still be held.
    EXPECT_EQ(server.heldCount("/slow"), 1u);
    // A zero wait only polls; timeout means that the task has started and not finished.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    server.release("/slow");
    EXPECT_EQ(pending.get(), "done");
}

TEST_F(FakeHttpServerTest, UploadsAreStoredAndServedAtTheirUrl) {
    auto c = client();
    // The items are name, content, file name and content type. The file name holds a parent-folder
    // step and a space, to show that it cannot shape the stored URL's path.
    httplib::MultipartFormDataItems form = {
        {"uid", "7", "", ""},
        {"guid", "FILE_GUID_1", "", ""},
        {"file", "bytes", "../a b.jpg", "image/jpeg"},
    };
    auto answer = c.Post("/upload", form);
    ASSERT_TRUE(answer);
    auto body = nlohmann::json::parse(answer->body);
    EXPECT_EQ(body["code"], 0);
    std::string url = body["url"];
    ASSERT_EQ(server.uploads().size(), 1u);
    EXPECT_EQ(server.uploads()[0].guid, "FILE_GUID_1");
    EXPECT_EQ(server.uploads()[0].url, url);
    // Fatal, because the next line strips the base URL by its length to get the path to ask for.
    ASSERT_EQ(url.rfind(server.baseUrl(), 0), 0u);
    auto served = c.Get(url.substr(server.baseUrl().size()));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, "bytes");
    EXPECT_EQ(url.find("/../"), std::string::npos); // the sent name stays one path segment

    server.failUploads({503, "busy", "text/plain", {}});
    auto refused = c.Post("/upload", form);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    // Still the one upload from before: a refused upload is not recorded.
    EXPECT_EQ(server.uploads().size(), 1u);

    httplib::MultipartFormDataItems plain = {{"filename", "log", "1700.log", "text/plain"}};
    auto upFile = c.Post("/api?c=file&m=upFile&dataType=json", plain);
    ASSERT_TRUE(upFile);
    std::string imgPath = nlohmann::json::parse(upFile->body)["img_path"];
    // Unlike the url of the first upload, img_path comes without a leading slash, so one is added.
    auto log = c.Get("/" + imgPath);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->body, "log");
}

} // namespace

TEST(FakePictures, EntriesDrawDecodablePicturesOfTheirShape) {
    struct Case {
        const char* entry;
        int width, height;
    };
    // Unusable values are replaced, not refused: size 100000 comes out as 1024, while "big" and an
    // entry that is no object give 96. For a banner the size is the width, 670 giving a height of
    // 290.
    const Case cases[] = {
        {R"({"text": "客", "colour": "#2F7CF6", "size": 120})", 120, 120},
        {R"({"shape": "banner", "size": 670})", 670, 290},
        {R"({"text": "", "colour": "not a colour", "size": "big"})", 96, 96},
        {R"({"size": 100000, "shape": "rounded"})", 1024, 1024},
        {R"("not an object")", 96, 96},
    };
    for (const auto& c : cases) {
        // Adds the entry to failure messages, which would otherwise not tell the loop's rounds
        // apart.
        SCOPED_TRACE(c.entry);
        const std::string png = fakeservice::fakePicturePNG(nlohmann::json::parse(c.entry));
        auto image = ImageCodec::decodePNG(std::vector<std::uint8_t>(png.begin(), png.end()));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
    }
}

TEST_F(FakeHttpServerTest, FixturesServeTheirCommandsFilesAndPicturesWithThumbnails) {
    fakeservice::FakeFixtures fixtures;
    fixtures.merge(nlohmann::json::parse(R"({"commands": {"c.one": {"code": 0, "msg": "ok"}},
        "files": {"/f.txt": "hello"}, "pictures": {"/p/a.png": {"text": "A"}}})"),
                   "one.json");
    fakeservice::serveFixtures(server, fixtures);
    auto http = client();
    auto file = http.Get("/f.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "hello");
    // The second path is not in the fixtures: it is the listed picture's path with a thumbnail
    // suffix, and it must answer with a PNG as well.
    for (const std::string path : {"/p/a.png", "/p/a.png_960x960_40.png"}) {
        auto picture = http.Get(path);
        ASSERT_TRUE(picture) << path;
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(ImageCodec::sniff(std::vector<std::uint8_t>(picture->body.begin(), picture->body.end())),
                  ImageCodec::Format::png);
    }
    auto command = http.Post("/api", "cmd=c.one", "application/x-www-form-urlencoded");
    ASSERT_TRUE(command);
    EXPECT_NE(command->body.find("ok"), std::string::npos);
}

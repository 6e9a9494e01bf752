// An in-process HTTP server on 127.0.0.1 that tests and the local fake service script: it takes file uploads and
// answers their URLs, answers signed commands on "/api", serves downloads with byte ranges, and answers any path
// with a chosen status, body, delay or broken-off body.
//
// Threads: the server answers on threads of its own; every scripting call and every getter is thread-safe and may
// be made before or after start(). Answers are looked up when a request arrives, so a script change applies to the
// next request. stop() (also run by the destructor) releases every held answer and joins the server thread.
//
// Routes:
//   POST /upload        the file transfer's form (fields "uid", "guid", "domain", file part "file"); answers
//                       {"code": 0, "url": "<base>/files/<n>/<name>"} and serves the file at that URL afterwards;
//                       cutAfter("/upload", n) breaks that answer off after n bytes and keeps nothing.
//   POST|GET /api       with c=file&m=upFile in the query: the file server's plain upload (file part "filename"),
//                       answered {"img_path": "files/<n>/<name>"}; otherwise a command whose name is the field
//                       "cmd", answered by the envelope scripted for it.
//   any other path      the answer scripted for it, else a served file (ranges honoured), else the body that
//                       answerMissingWith's handler makes for a GET, else 404.
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

struct FakeHttpAnswer {
    int status{200};
    std::string body;
    std::string contentType{"application/json"};
    std::map<std::string, std::string> headers;
};

// What the server received, for tests to check.
struct FakeHttpRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params; // query and form fields
    std::map<std::string, std::string> headers;     // names in lower case
    std::string body;
    std::string param(const std::string& name) const;
    bool hasParam(const std::string& name) const { return params.count(name) > 0; }
};

struct FakeHttpUpload {
    std::string uid;
    std::string guid;
    std::string domain;
    std::string fileName;
    std::string bytes;
    std::string url;
};

// Answers a request on a path from what it carries (its body, its fields); runs on the server's thread.
using FakeHttpHandler = std::function<FakeHttpAnswer(const FakeHttpRequest&)>;

class FakeHttpServer {
public:
    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Binds 127.0.0.1 on the given port (0: any free port) and starts answering; false when binding failed.
    [[nodiscard]] bool start(int port = 0);
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string baseUrl() const;
    // A file-server list text that points the file transfer at this server under the given host name.
    std::string fileServerList(const std::string& hostName = "files.quillory.test") const;

    // Uploads: until cleared, every upload is answered with this instead of being stored.
    void failUploads(FakeHttpAnswer answer);
    void clearUploadFailure();
    std::vector<FakeHttpUpload> uploads() const;
    // Forgets every upload and stops serving the files they left (long runs, benchmarks).
    void clearUploads();
    // The files uploads left, by path ("/files/<n>/<name>"), and one put back by a later server at the same path
    // (a path of another shape is refused); later uploads get numbers above every one put back.
    std::map<std::string, std::string> uploadedFiles() const;
    bool restoreUploadedFile(const std::string& path, std::string bytes);
    // "/files/<number>/<name>" with a name of safe characters only (the shape of an upload's path).
    static bool isUploadPath(const std::string& path);

    // Commands on "/api": the envelope (or raw answer) for one command name; an unscripted command gets
    // {"code": 404, "msg": "unknown command"}.
    void answerCommand(const std::string& cmd, const nlohmann::json& envelope);
    void answerCommandRaw(const std::string& cmd, FakeHttpAnswer answer);
    // The command answered by what the handler makes of each request (its fields), on the server's thread. The
    // later of answerCommand/answerCommandRaw and answerCommandWith for a command replaces the earlier.
    void answerCommandWith(const std::string& cmd, FakeHttpHandler handler);
    // Every command received, oldest first.
    std::vector<FakeHttpRequest> commands() const;

    // Downloads and other paths. serveFile and serveFileMadeOnDemand on the same path replace each other.
    void serveFile(const std::string& path, std::string bytes);
    // A file whose bytes `make` makes once, the first time the path is asked for (a GET or servedFile), on the
    // asking thread and outside the server's lock; later requests get the same bytes. Until then it costs nothing,
    // so a service can list large or slow-to-make bodies at start. Served as serveFile's are (ranges, cuts,
    // throttles).
    void serveFileMadeOnDemand(const std::string& path, std::function<std::string()> make);
    // A picture at `path` and at the server's thumbnail addresses of it: "<path>_960x960.<ext>",
    // "<path>_960x960_90.<e>" and "<path>_960x960_40.<e>" (e: the extension in lower case, "jpg" for a video
    // extension), and "<path>_240x240.<ext>" for a GIF. The thumbnails get `thumbnailBytes`, or the picture itself.
    void servePicture(const std::string& path, std::string bytes, std::string thumbnailBytes = "");
    // The thumbnail addresses servePicture serves for `path` (every one, in the order above).
    static std::vector<std::string> thumbnailPaths(const std::string& path);
    void answerPath(const std::string& path, FakeHttpAnswer answer);
    // A GET of a path with no scripted answer and no file is answered by the handler (the image server's variants
    // of a served picture): a 200 answer's body is served as that path's file (ranges honoured); any other answer,
    // or no handler, leaves the path not found. Runs on the server's thread, outside the server's lock.
    void answerMissingWith(FakeHttpHandler handler);
    // The bytes served at `path` (served, uploaded or kept by a missing-path handler), if any.
    std::optional<std::string> servedFile(const std::string& path) const;
    // Answers the path with whatever the handler makes of each request (after any delay or hold of the path); a
    // fixed answer set with answerPath takes precedence.
    void answerPathWith(const std::string& path, FakeHttpHandler handler);
    // The next answers on the path send only the first `bytes` bytes of the body, then drop the connection.
    void cutAfter(const std::string& path, size_t bytes);
    void clearCut(const std::string& path);
    // The next answers on the path send the first `bytes` bytes of the body, then wait until release(path) or
    // stop() (counted by heldCount), then drop the connection.
    void stallAfter(const std::string& path, size_t bytes);
    // Answers on the path wait this long (real seconds) before they are sent.
    void setDelay(const std::string& path, double seconds);
    // A file served on the path is sent at about this many bytes per second (ranges still honoured).
    void throttle(const std::string& path, size_t bytesPerSecond);
    // Answers on the path ignore a request's Range: the whole body with status 200, as some servers do.
    void ignoreRanges(const std::string& path);
    // Answers on the path wait until release(path) or stop(); heldCount tells how many are waiting.
    void hold(const std::string& path);
    void release(const std::string& path);
    size_t heldCount(const std::string& path) const;

    std::vector<FakeHttpRequest> requests() const;
    size_t requestCount(const std::string& path) const;

private:
    void installRoutes();
    FakeHttpRequest record(const httplib::Request& req, bool isCommand);
    void waitBeforeAnswer(const std::string& path);
    void handleUpload(const httplib::Request& req, httplib::Response& res);
    void handleApi(const httplib::Request& req, httplib::Response& res);
    void handleOther(const httplib::Request& req, httplib::Response& res);
    // Announces the whole body, sends `limit` bytes, then breaks off (or, with `stall`, waits for release first).
    void sendCut(httplib::Response& res, FakeHttpAnswer answer, size_t limit, bool stall, const std::string& path,
                 bool keepStatus = true);
    std::string storeFile(const std::string& name, std::string bytes);
    // The bytes of serveFileMadeOnDemand's file, made by the first caller of bytes().
    class MadeFile;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_{0};

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_{false};
    std::optional<FakeHttpAnswer> uploadFailure_;
    std::vector<FakeHttpUpload> uploads_;
    std::map<std::string, FakeHttpAnswer> commandAnswers_;
    std::map<std::string, FakeHttpHandler> commandHandlers_;
    std::vector<FakeHttpRequest> commands_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::shared_ptr<MadeFile>> madeFiles_;
    std::set<std::string> uploadedPaths_;
    std::map<std::string, FakeHttpAnswer> pathAnswers_;
    std::map<std::string, FakeHttpHandler> pathHandlers_;
    FakeHttpHandler missingHandler_;
    std::map<std::string, size_t> cuts_;
    std::map<std::string, size_t> stalls_;
    std::map<std::string, double> delays_;
    std::map<std::string, size_t> throttles_;
    std::set<std::string> ignoringRanges_;
    std::set<std::string> held_;
    std::map<std::string, size_t> waiting_;
    std::vector<FakeHttpRequest> requests_;
    size_t fileCounter_{0};
};

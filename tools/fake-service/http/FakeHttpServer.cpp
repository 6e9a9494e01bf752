// The scriptable HTTP server over cpp-httplib.
#include "fake-service/http/FakeHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

namespace {

// The lambda takes unsigned char because tolower() is undefined for negative values, which a plain
// char may hold for bytes above 127.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Keeps a stored name to one path segment of safe characters.
std::string safeSegment(const std::string& name) {
    // Works byte by byte: "../a b" becomes ".._a_b", and a UTF-8 character usually becomes several
    // underscores. With slashes replaced, the result cannot span two segments. Applying it twice
    // changes nothing more, which isUploadPath() relies on.
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (std::isalnum(u) || c == '.' || c == '-' || c == '_') ? c : '_';
    }
    // An empty name would leave the path without a last segment, and "." or ".." have a meaning of
    // their own in paths.
    if (out.empty() || out == "." || out == "..")
        out = "file";
    return out;
}

void sendAnswer(httplib::Response& res, const FakeHttpAnswer& answer) {
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
}

} // namespace

// An absent parameter and one sent empty look the same to the caller.
std::string FakeHttpRequest::param(const std::string& name) const {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

FakeHttpServer::FakeHttpServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a client's idle kept-alive connection would otherwise hold stop() back.
    server_->set_keep_alive_max_count(1);
    installRoutes();
}

// Destroying a thread that is still joinable would end the program, so stop() has to join it
// first.
FakeHttpServer::~FakeHttpServer() {
    stop();
}

// A second call while running returns true and ignores the port. Port 0 lets the system choose a
// free one; either way only the loopback address is bound.
bool FakeHttpServer::start(int port) {
    if (thread_.joinable())
        return true;
    int bound =
        port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        return false;
    // Stored before the thread starts, so that baseUrl() is right as soon as start() returns.
    port_ = bound;
    // listen_after_bind() blocks until the server is stopped, so it needs a thread of its own.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already listening, so wait for that before handing the server out.
    while (!server_->is_running())
        std::this_thread::yield();
    return true;
}

// Wakes every held, stalled, delayed or throttled request first and joins afterwards; in the other
// order the join would wait for a handler that nobody releases. The mutex is given up before the
// join because waking handlers must lock it again. A repeated call finds no joinable thread and
// does nothing more.
void FakeHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_.clear();
        stalls_.clear();
    }
    released_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

// Meaningful only after start() has succeeded, since the port is not known earlier.
std::string FakeHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string FakeHttpServer::fileServerList(const std::string& hostName) const {
    nlohmann::json entry = {{"host", hostName}, {"ip", "127.0.0.1"}, {"port", port_}};
    return nlohmann::json::array({entry}).dump();
}

// Stays in force for each later POST to /upload until clearUploadFailure(); a cut set for that
// path takes precedence. Uploads through /api do not look at it.
void FakeHttpServer::failUploads(FakeHttpAnswer answer) {
    std::lock_guard lock(mutex_);
    uploadFailure_ = std::move(answer);
}

void FakeHttpServer::clearUploadFailure() {
    std::lock_guard lock(mutex_);
    uploadFailure_.reset();
}

std::vector<FakeHttpUpload> FakeHttpServer::uploads() const {
    std::lock_guard lock(mutex_);
    return uploads_;
}

// Drops the stored bytes together with the records, so the old upload addresses stop being served
// from here. fileCounter_ keeps its value, so a later upload does not reuse an old address.
void FakeHttpServer::clearUploads() {
    std::lock_guard lock(mutex_);
    uploads_.clear();
    for (const auto& path : uploadedPaths_)
        files_.erase(path);
    uploadedPaths_.clear();
}

// The lookup may fail because serveFileMadeOnDemand() can remove a path from files_ while it stays
// in uploadedPaths_.
std::map<std::string, std::string> FakeHttpServer::uploadedFiles() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> out;
    for (const auto& path : uploadedPaths_)
        if (auto it = files_.find(path); it != files_.end())
            out[path] = it->second;
    return out;
}

// Accepts exactly the shape storeFile() makes: "/files/", one to nine digits, a slash and a
// cleaned name. For "/files/12/plan.pdf" the number is "12" and the name "plan.pdf". An empty name
// or one with another slash fails, because safeSegment() would change it.
bool FakeHttpServer::isUploadPath(const std::string& path) {
    const std::string prefix = "/files/";
    if (path.rfind(prefix, 0) != 0)
        return false;
    // Nine digits at most keep the number within 999,999,999, so std::stoul() in
    // restoreUploadedFile() cannot overflow.
    const std::size_t slash = path.find('/', prefix.size());
    if (slash == std::string::npos || slash == prefix.size() || slash - prefix.size() > 9)
        return false;
    const std::string number = path.substr(prefix.size(), slash - prefix.size());
    const std::string name = path.substr(slash + 1);
    return number.find_first_not_of("0123456789") == std::string::npos && safeSegment(name) == name;
}

bool FakeHttpServer::restoreUploadedFile(const std::string& path, std::string bytes) {
    if (!isUploadPath(path))
        return false;
    // 7 is the length of "/files/"; the check above guarantees the second slash and the digits.
    const std::string number = path.substr(7, path.find('/', 7) - 7);
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
    uploadedPaths_.insert(path);
    // Moves the counter past restored numbers: with the counter at 3, restoring "/files/12/a.txt"
    // sets it to 12 and the next upload gets 13. Taking the maximum keeps it from going back when
    // a lower number is restored later.
    fileCounter_ = std::max<size_t>(fileCounter_, std::stoul(number));
    return true;
}

// The HTTP status is 200 whatever the envelope says, so a command's own error travels in the JSON
// body.
void FakeHttpServer::answerCommand(const std::string& cmd, const nlohmann::json& envelope) {
    answerCommandRaw(cmd, FakeHttpAnswer{200, envelope.dump(), "application/json", {}});
}

void FakeHttpServer::answerCommandRaw(const std::string& cmd, FakeHttpAnswer answer) {
    std::lock_guard lock(mutex_);
    // The last call for a command wins, whether it sets a fixed answer or a handler.
    commandHandlers_.erase(cmd);
    commandAnswers_[cmd] = std::move(answer);
}

void FakeHttpServer::answerCommandWith(const std::string& cmd, FakeHttpHandler handler) {
    std::lock_guard lock(mutex_);
    // handleApi() looks for fixed answers first, so one left here would hide the new handler.
    commandAnswers_.erase(cmd);
    commandHandlers_[cmd] = std::move(handler);
}

std::vector<FakeHttpRequest> FakeHttpServer::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

// Pairs a generator with its result. Handlers hold it by shared_ptr, so a request in progress
// keeps its bytes even if the path is given another file meanwhile.
class FakeHttpServer::MadeFile {
public:
    explicit MadeFile(std::function<std::string()> make) : make_(std::move(make)) {}
    // Any thread; a caller that comes while the first makes the bytes waits for them.
    const std::string& bytes() {
        std::call_once(once_, [this] {
            bytes_ = make_();
            // Releases whatever the generator captured, as it is not needed again. Had it thrown,
            // this line would not be reached and the next caller could still run it.
            make_ = nullptr;
        });
        return bytes_;
    }

private:
    std::once_flag once_;
    std::function<std::string()> make_;
    std::string bytes_;
};

void FakeHttpServer::serveFile(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    madeFiles_.erase(path);
    files_[path] = std::move(bytes);
}

void FakeHttpServer::serveFileMadeOnDemand(const std::string& path, std::function<std::string()> make) {
    std::lock_guard lock(mutex_);
    // handleOther() looks in files_ first, so bytes left there would be served instead of the
    // generated ones.
    files_.erase(path);
    madeFiles_[path] = std::make_shared<MadeFile>(std::move(make));
}

// "/a/b.jpg" gives "/a/b.jpg_960x960.jpg" and the "_90.jpg" and "_40.jpg" forms. The first keeps
// the extension as written, the other two use lower case. With no dot in the path, the whole path
// serves as the extension.
std::vector<std::string> FakeHttpServer::thumbnailPaths(const std::string& path) {
    auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
    if (ext == "gif" || ext == "GIF")
        return {path + "_240x240." + ext};
    std::string lower;
    for (char c : ext)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A video's thumbnails are still pictures: "x.mp4" gives "x.mp4_960x960.mp4" but
    // "x.mp4_960x960_90.jpg". Once replaced by "jpg", the text matches no later entry of the list.
    for (const char* video : {"avi", "wmv", "mpg", "mpeg", "mov", "flash", "mp4"}) {
        if (lower == video)
            lower = "jpg";
    }
    return {path + "_960x960." + ext, path + "_960x960_90." + lower, path + "_960x960_40." + lower};
}

// Without thumbnail bytes the thumbnails are the whole picture. `bytes` may be moved away only
// after the loop, which still copies from it.
void FakeHttpServer::servePicture(const std::string& path, std::string bytes, std::string thumbnailBytes) {
    std::lock_guard lock(mutex_);
    for (const auto& thumbnail : thumbnailPaths(path)) {
        madeFiles_.erase(thumbnail);
        files_[thumbnail] = thumbnailBytes.empty() ? bytes : thumbnailBytes;
    }
    madeFiles_.erase(path);
    files_[path] = std::move(bytes);
}

// Applies to every routed method, not just GET, and is found before a handler or a file on the
// same path.
void FakeHttpServer::answerPath(const std::string& path, FakeHttpAnswer answer) {
    std::lock_guard lock(mutex_);
    pathAnswers_[path] = std::move(answer);
}

void FakeHttpServer::answerPathWith(const std::string& path, FakeHttpHandler handler) {
    std::lock_guard lock(mutex_);
    pathHandlers_[path] = std::move(handler);
}

// Asked only for a GET that no answer, handler or file matches. handleOther() uses the body of a
// 200 answer; any other status ends in its plain 404.
void FakeHttpServer::answerMissingWith(FakeHttpHandler handler) {
    std::lock_guard lock(mutex_);
    missingHandler_ = std::move(handler);
}

// Takes the shared pointer under the lock but makes the bytes outside it, so a slow generator does
// not block other requests. Scripted answers and the missing-path handler are not consulted.
std::optional<std::string> FakeHttpServer::servedFile(const std::string& path) const {
    std::shared_ptr<MadeFile> made;
    {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(path); it != files_.end())
            return it->second;
        if (auto it = madeFiles_.find(path); it != madeFiles_.end())
            made = it->second;
    }
    if (!made)
        return std::nullopt;
    return made->bytes();
}

// The limit counts from the start of the body; 0 announces the body and sends none of it. It works
// for /upload as well as for the paths of handleOther().
void FakeHttpServer::cutAfter(const std::string& path, size_t bytes) {
    std::lock_guard lock(mutex_);
    cuts_[path] = bytes;
}

void FakeHttpServer::clearCut(const std::string& path) {
    std::lock_guard lock(mutex_);
    cuts_.erase(path);
}

void FakeHttpServer::stallAfter(const std::string& path, size_t bytes) {
    std::lock_guard lock(mutex_);
    if (!stopping_)
        stalls_[path] = bytes;
}

// Zero or a negative number means no wait, which also takes back an earlier delay.
void FakeHttpServer::setDelay(const std::string& path, double seconds) {
    std::lock_guard lock(mutex_);
    delays_[path] = seconds;
}

void FakeHttpServer::throttle(const std::string& path, size_t bytesPerSecond) {
    std::lock_guard lock(mutex_);
    // The floor makes a rate of 0 mean 1024 bytes a second, neither unlimited nor stopped.
    throttles_[path] = std::max<size_t>(bytesPerSecond, 1024);
}

void FakeHttpServer::ignoreRanges(const std::string& path) {
    std::lock_guard lock(mutex_);
    ignoringRanges_.insert(path);
}

// Requests for the path are recorded and then wait unanswered until release() or stop(). After
// stop() nothing new is held.
void FakeHttpServer::hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!stopping_)
        held_.insert(path);
}

// Frees both held and stalled requests of the path. All waiters share one condition variable, so
// each one has to be woken to check its own path again.
void FakeHttpServer::release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(path);
        stalls_.erase(path);
    }
    released_.notify_all();
}

// Counts requests waiting in hold() as well as those stalled in the middle of a body, but not
// delayed ones. A test can poll it to know that a request has arrived before releasing it.
size_t FakeHttpServer::heldCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(path);
    return it == waiting_.end() ? 0 : it->second;
}

std::vector<FakeHttpRequest> FakeHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t FakeHttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const FakeHttpRequest& r) { return r.path == path; }));
}

// The library tries routes in the order they were added, so /upload and /api must come before the
// patterns that match any path.
void FakeHttpServer::installRoutes() {
    server_->Post("/upload", [this](const httplib::Request& req, httplib::Response& res) { handleUpload(req, res); });
    auto api = [this](const httplib::Request& req, httplib::Response& res) { handleApi(req, res); };
    server_->Post("/api", api);
    server_->Get("/api", api);
    auto other = [this](const httplib::Request& req, httplib::Response& res) { handleOther(req, res); };
    server_->Get(R"(/.*)", other);
    server_->Post(R"(/.*)", other);
    server_->Put(R"(/.*)", other);
    server_->Delete(R"(/.*)", other);
    server_->Patch(R"(/.*)", other);
}

// Stores the request before any waiting starts, so requests() already shows one that is still
// held. The returned copy goes to scripted handlers.
FakeHttpRequest FakeHttpServer::record(const httplib::Request& req, bool isCommand) {
    FakeHttpRequest entry;
    entry.method = req.method;
    entry.path = req.path;
    for (const auto& [name, value] : req.params)
        entry.params.emplace(name, value);
    // Form fields of a multipart body arrive as files without a file name; they join the
    // parameters, while real files stay out of them.
    for (const auto& [name, file] : req.files) {
        if (file.filename.empty())
            entry.params.emplace(name, file.content);
    }
    // Lower-case names let callers look a header up in one spelling; when a header is repeated,
    // the last value stays.
    for (const auto& [name, value] : req.headers)
        entry.headers[lowerCase(name)] = value;
    entry.body = req.body;
    std::lock_guard lock(mutex_);
    if (isCommand)
        commands_.push_back(entry);
    requests_.push_back(entry);
    return entry;
}

// A held request waits for its release first and serves its delay afterwards. Both waits give up
// the mutex, so other requests go on, and both end early on stop().
void FakeHttpServer::waitBeforeAnswer(const std::string& path) {
    double delay = 0;
    {
        std::unique_lock lock(mutex_);
        if (auto it = delays_.find(path); it != delays_.end())
            delay = it->second;
        if (held_.count(path)) {
            ++waiting_[path];
            released_.wait(lock, [&] { return stopping_ || !held_.count(path); });
            --waiting_[path];
        }
    }
    if (delay > 0) {
        std::unique_lock lock(mutex_);
        // The predicate looks at stopping_ alone, so a release() of some path wakes this wait
        // without shortening it.
        released_.wait_for(lock, std::chrono::duration<double>(delay), [&] { return stopping_; });
    }
}

// The number is raised under the lock, so two uploads of the same name get different addresses.
// With the counter at 4, "plan a.pdf" is stored as "/files/5/plan_a.pdf".
std::string FakeHttpServer::storeFile(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    std::string path = "/files/" + std::to_string(++fileCounter_) + "/" + safeSegment(name);
    files_[path] = std::move(bytes);
    uploadedPaths_.insert(path);
    return path;
}

// A cut is decided before a scripted failure, and both before the body is examined, so neither
// stores a file or adds to uploads().
void FakeHttpServer::handleUpload(const httplib::Request& req, httplib::Response& res) {
    record(req, false);
    waitBeforeAnswer(req.path);
    std::optional<size_t> cut;
    {
        std::lock_guard lock(mutex_);
        if (auto it = cuts_.find(req.path); it != cuts_.end())
            cut = it->second;
        if (uploadFailure_ && !cut) {
            sendAnswer(res, *uploadFailure_);
            return;
        }
    }
    // The broken answer is 29 bytes long, so only a smaller cut breaks it off; with a larger one
    // the client gets all of it.
    if (cut) {
        // The answer breaks off: the upload does not count as received.
        sendCut(res, {200, R"({"code":0,"url":"broken off"})", "application/json", {}}, *cut, false, req.path);
        return;
    }
    if (!req.has_file("file")) {
        sendAnswer(res, {400, R"({"code":400,"msg":"no file part"})", "application/json", {}});
        return;
    }
    auto file = req.get_file_value("file");
    FakeHttpUpload upload;
    upload.uid = req.has_file("uid") ? req.get_file_value("uid").content : std::string();
    upload.guid = req.has_file("guid") ? req.get_file_value("guid").content : std::string();
    upload.domain = req.has_file("domain") ? req.get_file_value("domain").content : std::string();
    upload.fileName = file.filename;
    upload.bytes = file.content;
    // The absolute address leads back to this server, where handleOther() finds the bytes in
    // files_. storeFile() locks the mutex itself, so the lock for uploads_ is taken only after it.
    upload.url = baseUrl() + storeFile(file.filename, file.content);
    nlohmann::json answer = {{"code", 0}, {"url", upload.url}};
    {
        std::lock_guard lock(mutex_);
        uploads_.push_back(upload);
    }
    res.set_content(answer.dump(), "application/json");
}

// Serves two protocols on one path: c=file with m=upFile is a file upload, anything else is a
// command named by `cmd`. Uploads are recorded as requests but not as commands.
void FakeHttpServer::handleApi(const httplib::Request& req, httplib::Response& res) {
    bool fileUpload = req.get_param_value("c") == "file" && req.get_param_value("m") == "upFile";
    const FakeHttpRequest received = record(req, !fileUpload);
    waitBeforeAnswer(req.path);
    if (fileUpload) {
        // A missing part is reported by an empty img_path under status 200, not by an HTTP error.
        if (!req.has_file("filename")) {
            sendAnswer(res, {200, R"({"img_path":""})", "application/json", {}});
            return;
        }
        auto file = req.get_file_value("filename");
        std::string path = storeFile(file.filename, file.content);
        // The path is sent without its leading slash, "files/5/a.jpg" for "/files/5/a.jpg". Files
        // received here show up in uploadedFiles() but not in uploads().
        res.set_content(nlohmann::json{{"img_path", path.substr(1)}}.dump(), "application/json");
        return;
    }
    // The command may come as an ordinary parameter or as a multipart field; the parameter wins.
    std::string cmd = req.get_param_value("cmd");
    if (cmd.empty() && req.has_file("cmd"))
        cmd = req.get_file_value("cmd").content;
    FakeHttpAnswer answer{200, R"({"code":404,"msg":"unknown command"})", "application/json", {}};
    // Copied out under the lock and called after it, so a handler may itself use the server's
    // methods, which lock the same mutex.
    FakeHttpHandler handler;
    {
        std::lock_guard lock(mutex_);
        if (auto it = commandAnswers_.find(cmd); it != commandAnswers_.end())
            answer = it->second;
        else if (auto h = commandHandlers_.find(cmd); h != commandHandlers_.end())
            handler = h->second;
    }
    if (handler)
        answer = handler(received);
    sendAnswer(res, answer);
}

// Sources are tried in order: fixed answer, handler, stored file, file made on demand,
// missing-path handler. The last three serve GET only, so another method on a file's path ends in
// 404.
void FakeHttpServer::handleOther(const httplib::Request& req, httplib::Response& res) {
    const FakeHttpRequest received = record(req, false);
    waitBeforeAnswer(req.path);
    {
        // The server library cuts every answer to the request's ranges; a path that ignores them forgets them.
        std::lock_guard lock(mutex_);
        if (ignoringRanges_.count(req.path))
            const_cast<httplib::Request&>(req).ranges.clear();
    }
    FakeHttpHandler handler, missing;
    std::optional<FakeHttpAnswer> scripted;
    std::optional<std::string> file;
    std::shared_ptr<MadeFile> madeFile;
    std::optional<size_t> cut;
    size_t rate = 0;
    bool stall = false;
    {
        // Everything the answer needs is copied under one lock, so it is not affected when a test
        // changes the script while the answer is being sent.
        std::lock_guard lock(mutex_);
        if (auto it = throttles_.find(req.path); it != throttles_.end())
            rate = it->second;
        if (auto it = pathAnswers_.find(req.path); it != pathAnswers_.end())
            scripted = it->second;
        else if (auto made = pathHandlers_.find(req.path); made != pathHandlers_.end())
            handler = made->second;
        else if (auto found = files_.find(req.path); found != files_.end() && req.method == "GET")
            file = found->second;
        else if (auto lazy = madeFiles_.find(req.path); lazy != madeFiles_.end() && req.method == "GET")
            madeFile = lazy->second;
        else if (req.method == "GET" && missingHandler_)
            missing = missingHandler_;
        if (auto it = cuts_.find(req.path); it != cuts_.end())
            cut = it->second;
        // A stall uses the same limit as a cut and replaces it when both are set for the path.
        if (auto it = stalls_.find(req.path); it != stalls_.end()) {
            cut = it->second;
            stall = true;
        }
    }
    // From here on a handler's answer counts as scripted: it keeps its own status and is not
    // throttled.
    if (handler)
        scripted = handler(received);
    if (madeFile)
        file = madeFile->bytes(); // outside the lock: other paths are answered while a large body is made
    if (missing) {
        // A missing path's answer is served as a file of its own (ranges, cuts and throttles as for any file).
        FakeHttpAnswer made = missing(received);
        if (made.status == 200)
            file = std::move(made.body);
    }
    if (!scripted && !file) {
        sendAnswer(res, {404, "not found", "text/plain", {}});
        return;
    }
    FakeHttpAnswer answer = scripted ? *scripted : FakeHttpAnswer{200, *file, "application/octet-stream", {}};
    // Only files are throttled, and a cut takes precedence over the rate.
    if (!cut && !scripted && rate > 0) {
        // Slowly: a chunk of a tenth of a second's worth at a time.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        // At 2,097,152 bytes a second a chunk is 209,715 bytes. The minimum of 1 keeps the body
        // moving whatever the rate.
        const size_t chunk = std::max<size_t>(rate / 10, 1);
        // The library calls the provider after this function has returned, again and again until
        // the size is reached; the shared pointer keeps the body alive until then.
        res.set_content_provider(body->size(), answer.contentType,
                                 [this, body, chunk](size_t offset, size_t length, httplib::DataSink& sink) {
                                     const size_t count = std::min(length, chunk);
                                     sink.write(body->data() + offset, count);
                                     std::unique_lock lock(mutex_);
                                     // A wait that runs its full 100 ms yields false, so the
                                     // provider returns true and is called again. On stop() it
                                     // yields true and the transfer is given up, so a long
                                     // download does not hold up the shutdown.
                                     return !released_.wait_for(lock, std::chrono::milliseconds(100),
                                                                [&] { return stopping_; });
                                 });
        return;
    }
    if (!cut) {
        if (scripted)
            sendAnswer(res, answer);
        else
            res.set_content(answer.body,
                            answer.contentType); // the status is left to the server: 200, or 206 for a range
        return;
    }
    sendCut(res, std::move(answer), *cut, stall, req.path, scripted.has_value());
}

// For a body of 3 MiB and a limit of 1 MiB, the headers promise 3 MiB, the first call writes 1 MiB
// and returns false, and the connection closes early. With a limit beyond the body's end, the body
// is sent whole. Without keepStatus the status is left to the library.
void FakeHttpServer::sendCut(httplib::Response& res, FakeHttpAnswer answer, size_t limit, bool stall,
                             const std::string& path, bool keepStatus) {
    // Announce the whole body, send the bytes before the cut, then break the connection off.
    if (keepStatus)
        res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    auto body = std::make_shared<std::string>(std::move(answer.body));
    res.set_content_provider(body->size(), answer.contentType,
                             [this, body, limit, stall, path](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Offsets count from the start of the whole body, so a range that
                                 // begins at or past the limit gets no bytes. This test also keeps
                                 // limit - offset from wrapping below zero.
                                 if (offset < limit) {
                                     size_t count = std::min(length, limit - offset);
                                     sink.write(body->data() + offset, count);
                                     // Below the limit the transfer goes on. At the limit a plain
                                     // cut returns false at once, while a stall falls through to
                                     // the wait.
                                     if (offset + count < limit || !stall)
                                         return offset + count < limit;
                                 }
                                 if (stall) {
                                     std::unique_lock lock(mutex_);
                                     // Counted under the lock, so heldCount() reports the stalled
                                     // request once its bytes before the limit have been written.
                                     ++waiting_[path];
                                     released_.wait(lock, [&] { return stopping_ || !stalls_.count(path); });
                                     --waiting_[path];
                                 }
                                 // A released stall does not send the rest: the connection breaks
                                 // off just as for a plain cut, and the client has to ask again.
                                 return false;
                             });
}

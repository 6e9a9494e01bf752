// The file-transfer service over libcurl.
#include "kits/fileupload/ATFileTransfer.h"

#include "foundation/Json.h"
#include "kits/fileupload/FileServerEntry.h"
#include "kits/fileupload/UdpFileUpload.h"
#include "kits/fileupload/UdpFileUploadTask.h"
#include "kits/http/CurlHandle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

namespace {

constexpr size_t kWorkerCount = 3;
// A task's files sent side by side, each on a sender thread of its own: ten photos all at once, so the server takes
// them on as many threads of its own (four at once took three rounds of the server's time for one file).
constexpr size_t kFilesAtOnce = 10;
// Of those, the connections the server has not answered yet (ConnectGate).
constexpr size_t kUnansweredAtOnce = 4;
constexpr long kConnectTimeoutSeconds = 10;
// A transfer that moves less than one byte a second for this long counts as broken off.
constexpr long kStallSeconds = 60;
// Progress is reported at most once per this many bytes, and always at the end of a file.
constexpr curl_off_t kProgressStep = 64 * 1024;
constexpr size_t kMaxAnswerBytes = 64 * 1024;

int clampToInt(curl_off_t value) {
    return static_cast<int>(std::clamp<curl_off_t>(value, 0, INT_MAX));
}

size_t collectAnswer(char* data, size_t size, size_t count, void* user) {
    auto* answer = static_cast<std::string*>(user);
    size_t bytes = size * count;
    if (answer->size() + bytes > kMaxAnswerBytes)
        return 0; // an answer this large is not ours; breaking off makes it a failure
    answer->append(data, bytes);
    return bytes;
}

} // namespace

// The progress of a task whose files go side by side, told in file order: only reports of the first file not yet
// done pass; when it is done, the next file's latest report follows. So the file index never steps back and every
// report is about the file it names. Reports reach the task one at a time.
class ATFileTransfer::ProgressGate {
public:
    ProgressGate(UdpFileUploadTask& task, size_t files) : task_(task), last_(files + 1), done_(files + 2, false) {}

    void report(int fileIndex, int total, int completed, int rate) {
        std::lock_guard lock(mutex_);
        last_[size_t(fileIndex)] = Report{total, completed, rate, true};
        if (size_t(fileIndex) == front_)
            forward(front_);
    }
    void finished(int fileIndex) {
        std::lock_guard lock(mutex_);
        done_[size_t(fileIndex)] = true;
        while (front_ < last_.size() && done_[front_]) {
            ++front_;
            if (front_ < last_.size())
                forward(front_);
        }
    }

private:
    struct Report {
        int total = 0, completed = 0, rate = 0;
        bool fresh = false;
    };
    void forward(size_t index) {
        Report& r = last_[index];
        if (!r.fresh)
            return;
        r.fresh = false;
        task_.OnProgress(r.total, r.completed, r.rate, int(index));
    }

    UdpFileUploadTask& task_;
    std::mutex mutex_;
    std::vector<Report> last_; // by 1-based file index
    std::vector<bool> done_;
    size_t front_ = 1;
};

// The connections of a task that the server has not answered yet, a few at once. A server takes new connections
// through a listen queue that may be short (cpp-httplib's holds 5): the connects of ten senders at once overran it,
// and each connection that found it full waited a second for its retried SYN. A sender takes a slot before it picks
// its file and gives it back at the server's first answer line (the "100 Continue" that libcurl waits for before a
// body of more than 1 MB, or the final status) or when it is done with the file, whichever comes first. So large
// files go up all at once while at most `slots` connections wait to be taken; small ones (no "100 Continue") go
// `slots` at a time. Any thread; a slot is held and given back by one sender thread.
class ATFileTransfer::ConnectGate {
public:
    explicit ConnectGate(size_t slots) : free_(slots) {}

    // Waits until a slot is free. Every slot comes back within one attempt's time limits (connect, stall), and
    // sooner when the task is cancelled, as its transfers break off.
    ConnectSlot take();

private:
    friend class ConnectSlot;
    void giveBack() {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        freed_.notify_one();
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    size_t free_;
};

// One slot of a ConnectGate, given back once: by release() (the server answered) or at the end of its scope.
class ATFileTransfer::ConnectSlot {
public:
    explicit ConnectSlot(ConnectGate& gate) : gate_(&gate) {}
    ConnectSlot(const ConnectSlot&) = delete;
    ConnectSlot& operator=(const ConnectSlot&) = delete;
    ~ConnectSlot() { release(); }

    void release() {
        if (gate_)
            gate_->giveBack();
        gate_ = nullptr;
    }

private:
    ConnectGate* gate_;
};

ATFileTransfer::ConnectSlot ATFileTransfer::ConnectGate::take() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return free_ > 0; });
    --free_;
    return ConnectSlot(*this);
}

namespace {

struct ProgressState {
    ATFileTransfer::ProgressGate* gate;
    std::atomic<bool>* cancelled;
    const std::atomic<bool>* stopping;
    int fileIndex;
    std::chrono::steady_clock::time_point started;
    curl_off_t lastReported{-1};
};

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow) {
    auto* state = static_cast<ProgressState*>(user);
    if (state->cancelled->load() || state->stopping->load())
        return 1; // abort the transfer
    if (uploadTotal <= 0 || uploadNow == state->lastReported)
        return 0;
    bool atEnd = uploadNow >= uploadTotal;
    if (!atEnd && state->lastReported >= 0 && uploadNow - state->lastReported < kProgressStep)
        return 0;
    state->lastReported = uploadNow;
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - state->started).count();
    auto rate = elapsed > 0 ? static_cast<curl_off_t>(static_cast<double>(uploadNow) / elapsed) : 0;
    state->gate->report(state->fileIndex, clampToInt(uploadTotal), clampToInt(uploadNow), clampToInt(rate));
    return 0;
}

// Reaching no server at all, or a connection that went quiet: another server may answer, and later this one.
bool isConnectionFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
            return true;
        default:
            return false;
    }
}

// The connection broke after the exchange had begun.
bool isDroppedTransfer(CURLcode code) {
    switch (code) {
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return true;
        default:
            return false;
    }
}

// Any line of the server's answer: the server has taken the connection, so its slot goes back.
size_t onAnswerLine(char*, size_t size, size_t count, void* user) {
    static_cast<ATFileTransfer::ConnectSlot*>(user)->release();
    return size * count;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

std::optional<std::string> ATFileTransfer::urlOfAnswer(const std::string& body) {
    auto parsed = Json::parse(body);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const auto number = Json::getInt64(*parsed, "code");
    const auto text = Json::getString(*parsed, "code");
    const auto url = Json::getString(*parsed, "url");
    if (!((number && *number == 0) || (text && *text == "0")) || !url || url->empty())
        return std::nullopt;
    return url;
}

ATFileTransfer& ATFileTransfer::Instance() {
    static ATFileTransfer instance;
    return instance;
}

ATFileTransfer::ATFileTransfer() {
    CurlHandle::globalInit();
}

ATFileTransfer::~ATFileTransfer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void ATFileTransfer::SetUseHttps(bool useHttps) {
    std::lock_guard lock(mutex_);
    useHttps_ = useHttps;
}

void ATFileTransfer::SetFileServer(const std::string& fileServerListText) {
    std::lock_guard lock(mutex_);
    serverList_ = fileServerListText;
}

bool ATFileTransfer::useHttps() const {
    std::lock_guard lock(mutex_);
    return useHttps_;
}

std::string ATFileTransfer::fileServer() const {
    std::lock_guard lock(mutex_);
    return serverList_;
}

void ATFileTransfer::AddFileUploadTask(UdpFileUploadTaskRef task) {
    if (!task)
        return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(Job{std::move(task), useHttps_, serverList_, std::make_shared<std::atomic<bool>>(false)});
        startWorkersLocked();
    }
    wake_.notify_one();
}

void ATFileTransfer::CancelSendFile(const std::string& guid) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](const Job& job) { return job.task->GetGuid() == guid; });
    for (auto& job : running_) {
        if (job.task->GetGuid() == guid)
            job.cancelled->store(true);
    }
}

void ATFileTransfer::startWorkersLocked() {
    if (!workers_.empty())
        return;
    for (size_t i = 0; i < kWorkerCount; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

void ATFileTransfer::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_.push_back(job);
        }
        runJob(job);
        std::lock_guard lock(mutex_);
        std::erase_if(running_, [&](const Job& running) { return running.cancelled == job.cancelled; });
    }
}

size_t ATFileTransfer::pendingTaskCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_.size();
}

bool ATFileTransfer::shouldStop(const Job& job) const {
    return job.cancelled->load() || stopping_.load();
}

void ATFileTransfer::runJob(const Job& job) {
    const auto uploads = job.task->uploads();
    ProgressGate gate(*job.task, uploads.size());
    std::vector<int> results(uploads.size(), Success);
    std::vector<std::string> urls(uploads.size());
    ConnectGate connects(kUnansweredAtOnce);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // Each sender takes a connection slot, then the next file not yet taken, so files start in order; after a
    // failure no new file is started.
    auto sender = [&] {
        for (;;) {
            ConnectSlot slot = connects.take();
            const size_t i = next++;
            if (i >= uploads.size() || failed || shouldStop(job))
                return;
            results[i] = sendOne(job, gate, slot, *uploads[i], int(i + 1), urls[i]);
            if (results[i] != Success)
                failed = true;
            gate.finished(int(i + 1));
        }
    };
    std::vector<std::thread> senders;
    for (size_t k = 1; k < std::min(kFilesAtOnce, uploads.size()); ++k)
        senders.emplace_back(sender);
    sender();
    for (auto& thread : senders)
        thread.join();
    if (shouldStop(job))
        return;
    // The answer is the sequence's: the URLs of the files up to the first failure, and that failure's code (files
    // are taken in order, so every file before the failed one was sent).
    int result = Success;
    for (size_t i = 0; i < uploads.size() && result == Success; ++i) {
        result = results[i];
        if (result == Success)
            job.task->appendResultUrl(std::move(urls[i]));
    }
    job.task->OnResult(result);
}

struct ATFileTransfer::Attempt {
    CURLcode code{CURLE_OK};
    long status{0};
    std::string answer;
    curl_off_t sent{0};
    curl_off_t lastReported{-1};
    std::chrono::steady_clock::time_point started;
};

int ATFileTransfer::sendOne(const Job& job, ProgressGate& gate, ConnectSlot& slot, const UdpFileUpload& upload,
                            int fileIndex, std::string& url) {
    if (!upload.isInMemory()) {
        // Checked here so an unreadable file is its own failure, not a transport error.
        FILE* file = std::fopen(upload.filePath().c_str(), "rb");
        if (!file)
            return FileUnreadable;
        std::fclose(file);
    }
    auto servers = FileServerEntry::parseList(job.serverList);
    if (servers.empty())
        return NoFileServer;

    for (const auto& server : servers) {
        Attempt attempt;
        attempt.started = std::chrono::steady_clock::now();
        sendTo(job, gate, slot, upload, fileIndex, server, attempt);
        if (shouldStop(job))
            return TransportFailed;
        if (attempt.code == CURLE_FAILED_INIT)
            return TransportFailed;
        if (isConnectionFailure(attempt.code))
            continue; // try the next server
        if (isDroppedTransfer(attempt.code))
            return RetryNow;
        if (attempt.code != CURLE_OK)
            return TransportFailed;
        if (attempt.status >= 500)
            return RetryLater;
        if (attempt.status >= 400)
            return ServerRefused;
        if (auto read = urlOfAnswer(attempt.answer))
            url = std::move(*read);
        else
            return BadAnswer;
        if (attempt.lastReported != attempt.sent && attempt.sent > 0) {
            double elapsed = secondsSince(attempt.started);
            auto rate = elapsed > 0 ? static_cast<curl_off_t>(static_cast<double>(attempt.sent) / elapsed) : 0;
            gate.report(fileIndex, clampToInt(attempt.sent), clampToInt(attempt.sent), clampToInt(rate));
        }
        return Success;
    }
    return RetryLater; // no server could be reached
}

void ATFileTransfer::sendTo(const Job& job, ProgressGate& gate, ConnectSlot& slot, const UdpFileUpload& upload,
                            int fileIndex, const FileServerEntry& server, Attempt& attempt) {
    CurlHandle::Easy easy = CurlHandle::makeEasy();
    if (!easy) {
        attempt.code = CURLE_FAILED_INIT;
        return;
    }
    CURL* curl = easy.get();
    std::string host = server.host.empty() ? server.ip : server.host;
    std::string port = std::to_string(server.port);
    std::string target = std::string(job.useHttps ? "https://" : "http://") + host + ":" + port + kUploadPath;
    CurlHandle::HeaderList resolve;
    if (!server.ip.empty() && host != server.ip)
        resolve.append(host + ":" + port + ":" + server.ip);

    CurlHandle::Mime form(curl_mime_init(curl));
    auto addField = [&](const char* name, const std::string& value) {
        curl_mimepart* part = curl_mime_addpart(form.get());
        curl_mime_name(part, name);
        curl_mime_data(part, value.data(), value.size());
    };
    addField("uid", std::to_string(upload.uid()));
    addField("guid", job.task->GetGuid());
    if (!upload.domain().empty())
        addField("domain", upload.domain());
    curl_mimepart* filePart = curl_mime_addpart(form.get());
    curl_mime_name(filePart, "file");
    if (upload.isInMemory())
        curl_mime_data(filePart, reinterpret_cast<const char*>(upload.bytes().data()), upload.bytes().size());
    else
        curl_mime_filedata(filePart, upload.filePath().c_str());
    curl_mime_filename(filePart, upload.remoteName().c_str());
    curl_mime_type(filePart, "application/octet-stream");

    ProgressState progress{&gate, job.cancelled.get(), &stopping_, fileIndex, attempt.started};
    curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
    curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, form.get());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &attempt.answer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onAnswerLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &slot);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    // The file server is addressed directly, never through a proxy named by the environment.
    std::string noProxy = host + "," + server.ip;
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());

    attempt.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &attempt.status);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &attempt.sent);
    attempt.lastReported = progress.lastReported;
}

// The HTTP client engine over libcurl's multi interface.
#include "kits/http/HttpSession.h"

#include "foundation/Contract.h"
#include "kits/http/CurlHandle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Runs HTTP exchanges on one transfer thread: callers queue operations under mutex_, and run()
// carries them out between rounds of curl_multi_perform. A Transfer passes from created_ through
// an operation into startTransfer, which sets up its easy handle and puts it in running_. libcurl
// then calls onHeader, onBody and onProgress on that thread, until collectFinished takes the ended
// transfer out and finish sends its result to the caller's queue. running_ has no lock because
// only the transfer thread touches it before the destructor's join. A download's file is opened at
// its first body bytes, when the status tells whether to append or start again.
static_assert(kHttpErrorAnswerTooLarge == CURLE_FILESIZE_EXCEEDED);

struct HttpSession::MultiHandle {
    CurlHandle::Multi handle;
};

// libcurl holds raw pointers into this object (the callbacks' user data, the error buffer, the
// header list and the form), so it must stay at one heap address until its easy handle has left
// the multi handle. Moving the unique_ptr that owns it leaves that address unchanged.
struct HttpSession::Transfer {
    std::uint64_t identifier{0};
    TaskSpec spec;
    dispatch_queue_t queue;
    Completion completion;

    CurlHandle::Easy easy;
    CurlHandle::HeaderList headerList;
    CurlHandle::Mime mime;
    char errorText[CURL_ERROR_SIZE]{};

    std::vector<std::uint8_t> body;
    FILE* file{nullptr};
    bool fileOpened{false};
    bool fileFailed{false};
    // Makes resumeData give nothing and finish report CURLE_FILESIZE_EXCEEDED instead of the write
    // error that onBody's refusal causes.
    bool tooLarge{false};
    std::int64_t kept{0};    // bytes in the partial file before this answer's body
    std::int64_t written{0}; // bytes of this answer's body written
    std::map<std::string, std::string> headers;
    std::int64_t lastUp{-1};
    std::int64_t lastDown{-1};

    ~Transfer() { closeFile(); }

    void closeFile() {
        if (file)
            std::fclose(file);
        file = nullptr;
    }

    long status() const {
        long code = 0;
        if (easy)
            curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // Resume data for the bytes kept so far, when the answer was the file itself.
    std::optional<std::vector<std::uint8_t>> resumeData() const {
        long code = status();
        // The body of a 404, say, is no part of the file, so only 200 and 206 qualify. With 600
        // bytes kept and 150 written, the record says 750.
        if (!spec.download || tooLarge || (code != 200 && code != 206) || kept + written <= 0)
            return std::nullopt;
        HttpResumeRecord record;
        record.url = spec.request.url;
        record.received = kept + written;
        if (auto it = headers.find("etag"); it != headers.end())
            record.etag = it->second;
        if (auto it = headers.find("last-modified"); it != headers.end())
            record.lastModified = it->second;
        return record.encoded();
    }
};

namespace {

std::string trim(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// libcurl hands over one header line per call, line end included, which trim removes. Only the
// first colon splits, so a Location value keeps its own colons, and a repeated name keeps its last
// value. Returning anything but the size given would abort the transfer.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpSession::Transfer*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        transfer->headers.clear(); // a new answer (after a redirect or a 100 Continue)
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = trim(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        transfer->headers[name] = trim(line.substr(colon + 1));
    }
    return size * count;
}

// A download's file is the app's alone (0600, like the rest of the sandbox), also one kept from an older version.
std::FILE* openPrivateFile(const std::string& path, bool truncate) {
    // The mode argument counts only when the file is created, so fchmod below narrows an existing
    // one. Without truncate there is no O_CREAT: a kept file that is gone fails to open here.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (truncate ? O_CREAT | O_TRUNC : 0), 0600);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, 0600);
    std::FILE* file = ::fdopen(fd, truncate ? "wb" : "r+b");
    if (!file)
        ::close(fd);
    return file;
}

// Called at most once per transfer, when the status of the answer is known. A status other than
// 206 truncates the file, a 404 included, so the earlier bytes are then gone.
bool openPartialFile(HttpSession::Transfer& transfer) {
    transfer.fileOpened = true;
    const auto& spec = transfer.spec;
    if (spec.resume && transfer.status() == 206) {
        transfer.file = openPrivateFile(spec.partialPath, false);
        // Cuts off bytes past the recorded count, such as those written after the last
        // currentResumeData: with 1000 recorded and 1500 on disk, the new bytes must start at
        // 1000. The seek is needed because r+b opens at the start.
        if (transfer.file && ftruncate(fileno(transfer.file), static_cast<off_t>(transfer.kept)) == 0 &&
            std::fseek(transfer.file, 0, SEEK_END) == 0)
            return true;
    }
    // Anything but a partial answer to a resumed download replaces what was kept.
    transfer.closeFile();
    transfer.kept = 0;
    transfer.file = openPrivateFile(spec.partialPath, true);
    return transfer.file != nullptr;
}

// Whether taking `bytes` more would pass the task's limit: the declared length is checked before the first byte is
// taken, the bytes themselves as they arrive.
bool passesLimit(HttpSession::Transfer& transfer, size_t bytes) {
    const std::int64_t limit = transfer.spec.maxBytes;
    if (limit <= 0)
        return false;
    // Until openPartialFile runs, kept still holds the old count, so the status decides whether
    // those bytes matter.
    const bool partial = transfer.spec.download && transfer.spec.resume && transfer.status() == 206;
    const std::int64_t base = partial ? transfer.kept : 0;
    const std::int64_t received =
        transfer.spec.download ? transfer.written : static_cast<std::int64_t>(transfer.body.size());
    // With a limit of 1000 and 600 kept, a 206 declaring 500 is refused at once, as 500 exceeds
    // 400. The length is -1 when the server gives none, and then only the arriving bytes are
    // counted.
    curl_off_t declared = -1;
    if (received == 0 &&
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
        declared >= 0 && declared > limit - base)
        return true;
    // The sign is tested before the cast, since a negative room would become a huge unsigned
    // number. An answer of exactly the limit passes.
    const std::int64_t room = limit - base - received;
    return room < 0 || bytes > static_cast<std::uint64_t>(room);
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpSession::Transfer*>(user);
    size_t bytes = size * count;
    // Checked before the file is opened, so an answer refused at its first bytes leaves the
    // partial file as it was. Returning 0 makes libcurl end the transfer with CURLE_WRITE_ERROR,
    // which finish turns into the size error.
    if (passesLimit(*transfer, bytes)) {
        transfer->tooLarge = true;
        return 0;
    }
    if (!transfer->spec.download) {
        transfer->body.insert(transfer->body.end(), data, data + bytes);
        return bytes;
    }
    if (!transfer->fileOpened && !openPartialFile(*transfer))
        transfer->fileFailed = true;
    if (transfer->fileFailed || std::fwrite(data, 1, bytes, transfer->file) != bytes) {
        transfer->fileFailed = true;
        return 0;
    }
    transfer->written += static_cast<std::int64_t>(bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
    auto* transfer = static_cast<HttpSession::Transfer*>(user);
    const auto& spec = transfer->spec;
    if (spec.uploadProgress && upTotal > 0 && upNow != transfer->lastUp) {
        transfer->lastUp = upNow;
        spec.uploadProgress({upNow, upTotal});
    }
    if (spec.downloadProgress && downNow != transfer->lastDown && downNow > 0) {
        transfer->lastDown = downNow;
        // A resumed download is counted over the whole file: 600 kept and 100 of 400 received
        // gives 700 of 1000. If the server sent the file afresh, openPartialFile has set kept to
        // 0.
        std::int64_t base = spec.download ? transfer->kept : 0;
        spec.downloadProgress({base + downNow, downTotal > 0 ? base + downTotal : 0});
    }
    return 0;
}

void setTimeouts(CURL* easy, double timeoutInterval) {
    // The time-out is an idle limit, as on the phone: connecting, and any stretch without a byte moving.
    double seconds = std::max(1.0, timeoutInterval);
    // For 2.5 seconds, connecting gets 2500 ms and the idle limit, which libcurl takes in whole
    // seconds, rounds up to 3. The minimum of 1 matters because libcurl reads 0 as its default
    // connect time-out and as no idle limit.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(seconds * 1000));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(seconds)));
}

void setBody(HttpSession::Transfer& transfer) {
    CURL* easy = transfer.easy.get();
    const auto& spec = transfer.spec;
    const auto& request = spec.request;
    if (spec.multipart) {
        // The easy handle keeps only a pointer to this form, so the Transfer must own it until the
        // exchange ends.
        transfer.mime.reset(curl_mime_init(easy));
        for (const auto& part : *spec.multipart) {
            curl_mimepart* mimePart = curl_mime_addpart(transfer.mime.get());
            curl_mime_name(mimePart, part.name.c_str());
            if (!part.filePath.empty())
                curl_mime_filedata(mimePart, part.filePath.c_str());
            else
                curl_mime_data(mimePart, part.bytes.data(), part.bytes.size());
            // Set after curl_mime_filedata, which names the part after the file's own base name;
            // the given name must replace that.
            if (!part.fileName.empty())
                curl_mime_filename(mimePart, part.fileName.c_str());
            if (!part.mimeType.empty())
                curl_mime_type(mimePart, part.mimeType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer.mime.get());
        if (request.httpMethod != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());
    } else if (request.httpMethod == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.httpMethod == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // The size goes first: COPYPOSTFIELDS copies that many bytes, and without it would stop at
        // the first zero byte. The copy option also selects POST, so for a method such as PUT only
        // the verb is replaced.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        if (request.httpMethod != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());
    }
}

void setHeaders(HttpSession::Transfer& transfer) {
    const auto& spec = transfer.spec;
    for (const auto& [name, value] : spec.request.headers)
        transfer.headerList.append(name + ": " + value);
    if (spec.download && spec.resume) {
        // openPartialFile truncates to this count when a 206 comes. For 600 bytes the range reads
        // bytes=600-, which starts right after the kept bytes 0 to 599.
        transfer.kept = spec.resume->received;
        transfer.headerList.append("Range: bytes=" + std::to_string(spec.resume->received) + "-");
        // If the file has changed since, If-Range makes the server send it whole with a 200
        // instead of a 206 that would not fit the kept bytes. The ETag is preferred as the more
        // exact validator.
        const std::string& validator = !spec.resume->etag.empty() ? spec.resume->etag : spec.resume->lastModified;
        if (!validator.empty())
            transfer.headerList.append("If-Range: " + validator);
    }
    curl_easy_setopt(transfer.easy.get(), CURLOPT_HTTPHEADER, transfer.headerList.get());
}

} // namespace

HttpSession& HttpSession::shared() {
    static HttpSession session;
    return session;
}

// Rounds to the nearest whole weight: 0.0 gives 1, 0.5 gives 1 + 128 = 129, and 1.0 gives 256.
long HttpSession::streamWeight(double priority) {
    double clamped = std::clamp(priority, 0.0, 1.0);
    return 1 + std::lround(clamped * 255.0);
}

HttpSession::HttpSession() : multi_(std::make_unique<MultiHandle>()) {
    CurlHandle::globalInit();
    multi_->handle.reset(curl_multi_init());
    // The thread records its own id before it runs: `thread_` is assigned only after the thread has started.
    thread_ = std::thread([this] {
        transferThreadId_.store(std::this_thread::get_id());
        run();
    });
}

// The wake-up cuts short a poll that could last a second. running_ is touched only after the join,
// and each handle leaves the multi handle before it is freed. Tasks left here get no completion.
HttpSession::~HttpSession() {
    stopping_ = true;
    curl_multi_wakeup(multi_->handle.get());
    if (thread_.joinable())
        thread_.join();
    for (auto& [identifier, transfer] : running_)
        curl_multi_remove_handle(multi_->handle.get(), transfer->easy.get());
    running_.clear();
    created_.clear();
}

bool HttpSession::onTransferThread() const {
    return std::this_thread::get_id() == transferThreadId_.load();
}

std::uint64_t HttpSession::createTask(TaskSpec spec, dispatch_queue_t completionQueue, Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->identifier = nextIdentifier_++;
    transfer->spec = std::move(spec);
    transfer->queue = std::move(completionQueue);
    transfer->completion = std::move(completion);
    std::uint64_t identifier = transfer->identifier;
    std::lock_guard lock(mutex_);
    created_[identifier] = std::move(transfer);
    return identifier;
}

// Taking the task out of created_ under the lock lets it start only once; a second call, or one
// for an unknown task, finds nothing and returns.
void HttpSession::resumeTask(std::uint64_t taskIdentifier) {
    // The operation list holds copyable functions; the transfer rides in a shared holder to its one owner.
    auto holder = std::make_shared<std::unique_ptr<Transfer>>();
    {
        std::lock_guard lock(mutex_);
        auto it = created_.find(taskIdentifier);
        if (it == created_.end())
            return;
        *holder = std::move(it->second);
        created_.erase(it);
    }
    post([this, holder] { startTransfer(std::move(*holder)); });
}

void HttpSession::cancel(std::uint64_t taskIdentifier, ResumeDataHandler handler) {
    {
        std::lock_guard lock(mutex_);
        if (created_.erase(taskIdentifier)) {
            if (handler)
                handler(std::nullopt);
            return;
        }
    }
    // Posted rather than done here, since running_ and the multi handle belong to the transfer
    // thread. A cancel made from a progress callback thus waits until curl_multi_perform has
    // returned.
    post([this, taskIdentifier, handler = std::move(handler)] {
        auto it = running_.find(taskIdentifier);
        if (it == running_.end()) {
            if (handler)
                handler(std::nullopt);
            return;
        }
        auto transfer = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(multi_->handle.get(), transfer->easy.get());
        if (transfer->file)
            std::fflush(transfer->file);
        auto resumeData = transfer->resumeData();
        // Closes the file before the handler runs, so the handler can begin a new download to the
        // same path.
        transfer.reset();
        if (handler)
            handler(std::move(resumeData));
    });
}

void HttpSession::post(std::function<void()> operation) {
    {
        std::lock_guard lock(mutex_);
        operations_.push_back(std::move(operation));
    }
    // If the thread is not polling yet, libcurl keeps the wake-up for the next poll, so an
    // operation queued just after run() emptied the list does not wait out the second.
    curl_multi_wakeup(multi_->handle.get());
}

void HttpSession::startTransfer(std::unique_ptr<Transfer> transfer) {
    QUILLORY_ASSERT_THREAD(onTransferThread());
    transfer->easy = CurlHandle::makeEasy();
    CURL* easy = transfer->easy.get();
    if (!easy) {
        finish(*transfer, CURLE_FAILED_INIT);
        return;
    }
    const auto& request = transfer->spec.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // libcurl compares only this answer's length, as the Range header is set by hand; passesLimit
    // adds the kept bytes.
    if (transfer->spec.maxBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->spec.maxBytes));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (request.priority)
        curl_easy_setopt(easy, CURLOPT_STREAM_WEIGHT, streamWeight(*request.priority));
    setTimeouts(easy, request.timeoutInterval);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Progress is off by default; without this libcurl does not call onProgress.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    setHeaders(*transfer);
    setBody(*transfer);

    if (curl_multi_add_handle(multi_->handle.get(), easy) != CURLM_OK) {
        finish(*transfer, CURLE_FAILED_INIT);
        return;
    }
    running_[transfer->identifier] = std::move(transfer);
}

// Needs the easy handle still alive, since the status is read from it. The body is moved out, so
// the transfer is spent afterwards and its owner destroys it.
void HttpSession::finish(Transfer& transfer, int curlCode) {
    QUILLORY_ASSERT_THREAD(onTransferThread());
    TaskResult result;
    result.status = transfer.status();
    result.headers = transfer.headers;
    if (transfer.file)
        std::fflush(transfer.file);
    transfer.closeFile();
    if (transfer.spec.download && !transfer.fileOpened && curlCode == CURLE_OK) {
        // An answer without a body still makes a file (an empty one).
        if (!openPartialFile(transfer))
            curlCode = CURLE_WRITE_ERROR;
        transfer.closeFile();
    }
    // Refused for its length, here or by libcurl's check of the declared length: nothing of it is worth resuming.
    if (transfer.tooLarge)
        curlCode = CURLE_FILESIZE_EXCEEDED;
    else if (curlCode == CURLE_FILESIZE_EXCEEDED)
        transfer.tooLarge = true;
    if (curlCode != CURLE_OK) {
        HttpTransportError error;
        error.code = curlCode;
        error.message =
            transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(static_cast<CURLcode>(curlCode));
        if (transfer.fileFailed)
            error.message = "the download could not be written to " + transfer.spec.partialPath;
        if (curlCode == CURLE_FILESIZE_EXCEEDED)
            error.message =
                "the answer is larger than the limit of " + std::to_string(transfer.spec.maxBytes) + " bytes";
        error.resumeData = transfer.resumeData();
        result.error = std::move(error);
    } else if (transfer.spec.download) {
        result.filePath = transfer.spec.partialPath;
    }
    result.body = std::move(transfer.body);
    // Copied out because the Transfer may be gone when the queue runs the block. Going through the
    // queue keeps a slow completion from holding up the other transfers.
    auto completion = transfer.completion;
    auto identifier = transfer.identifier;
    if (completion && transfer.queue)
        dispatch_async(transfer.queue, [completion, identifier, result = std::move(result)]() mutable {
            completion(identifier, std::move(result));
        });
}

void HttpSession::collectFinished() {
    QUILLORY_ASSERT_THREAD(onTransferThread());
    CURLM* multi = multi_->handle.get();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Read before curl_multi_remove_handle, which invalidates the message.
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi, message->easy_handle);
        if (!raw)
            continue;
        auto it = running_.find(raw->identifier);
        if (it == running_.end())
            continue;
        auto transfer = std::move(it->second);
        running_.erase(it);
        finish(*transfer, code);
    }
}

void HttpSession::run() {
    CURLM* multi = multi_->handle.get();
    while (!stopping_) {
        std::vector<std::function<void()>> operations;
        {
            // Swapped out so that operations run without the lock, which post and cancel take
            // themselves.
            std::lock_guard lock(mutex_);
            operations.swap(operations_);
        }
        for (auto& operation : operations)
            operation();
        int running = 0;
        curl_multi_perform(multi, &running);
        collectFinished();
        // Returns early on socket activity, a libcurl timer or a wake-up; 1000 ms is the longest
        // wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

// Works from a progress callback because entries leave running_ only between calls of
// curl_multi_perform, on this same thread.
std::optional<std::vector<std::uint8_t>> HttpSession::currentResumeData(std::uint64_t taskIdentifier) {
    QUILLORY_ASSERT_THREAD(onTransferThread());
    auto it = running_.find(taskIdentifier);
    if (it == running_.end())
        return std::nullopt;
    Transfer& transfer = *it->second;
    // Until the body's first bytes are in, the partial file still holds the older answer's bytes.
    if (!transfer.fileOpened || transfer.fileFailed || !transfer.file || std::fflush(transfer.file) != 0)
        return std::nullopt;
    return transfer.resumeData();
}

// The request agent over the HTTP kit's session.
#include "Classes/Network/ATNetworkAgent.h"

#include "Classes/Network/ATBaseRequest.h"
#include "Classes/Network/ATMultipartFormData.h"
#include "Classes/Network/ATNetworkConfig.h"
#include "Classes/Network/ATNetworkUtils.h"
#include "Classes/Network/ATRequestDelegate.h"
#include "foundation/Contract.h"
#include "foundation/Json.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

#include <algorithm>
#include <atomic>

namespace {

// Turns a request into a session task, tracks it while it runs and reports its outcome on the main
// queue. addRequest builds and records the task before starting it; the result comes back on the
// processing queue, is sorted into transport failure, download or plain data, and ends in deliver.
// The record, guarded by one mutex, also tells whether a request is still wanted: cancelling
// removes the entry, and later steps that find none stop quietly. Downloads additionally keep a
// partial file and a resume file, so that a broken-off transfer can continue.
constexpr size_t kMaxErrorBodyBytes = 1024 * 1024;

const char* methodText(unsigned type) {
    switch (type) {
        case ATRequestMethodPOST:
            return "POST";
        case ATRequestMethodHEAD:
            return "HEAD";
        case ATRequestMethodPUT:
            return "PUT";
        case ATRequestMethodDELETE:
            return "DELETE";
        case ATRequestMethodPATCH:
            return "PATCH";
        // GET and any value not listed above.
        default:
            return "GET";
    }
}

// For failures on this side of the network, such as a missing address or a file that cannot be
// saved; the code is -1 throughout.
ATNetworkError buildError(std::string message) {
    return ATNetworkError{ATRequestBuildErrorDomain, -1, std::move(message), std::nullopt};
}

// The HTTP status doubles as the error code, so a 404 gives code 404 in the status domain.
ATNetworkError statusError(long status) {
    return {ATHttpStatusErrorDomain, status, "the server answered with HTTP status " + std::to_string(status),
            std::nullopt};
}

// Accepts an empty path because a download without a resume folder has an empty resumePath. The
// outcome of the removal is ignored.
void removeIfPresent(const std::string& path) {
    auto& files = NSFileManager::defaultManager();
    if (!path.empty() && files.fileExistsAtPath(path))
        (void)files.removeItemAtPath(path);
}

// How many new bytes a running download takes before its resume file is brought up to date.
constexpr std::int64_t kResumeCheckpointBytes = 256 * 1024;

// Keeps a running download's resume file up to date from its progress (on the transfer thread), so that a process
// that dies mid-way resumes from its last checkpoint rather than from the first byte.
std::function<void(HttpProgress)> keepResumePoint(std::function<void(HttpProgress)> progress, std::string resumePath,
                                                  std::shared_ptr<std::atomic<std::uint64_t>> task) {
    // The count at the last checkpoint, -1 before the first. It is shared so that copies of the
    // returned function continue from the same count.
    auto saved = std::make_shared<std::int64_t>(-1);
    // The point is kept before the progress is reported, so whatever a caller has seen is already on disk. A
    // body that is all in keeps no point: the file is about to be moved into place, and a point at its very end
    // would ask the server for a range past it.
    return [progress = std::move(progress), resumePath = std::move(resumePath), task, saved](HttpProgress now) {
        // An unknown total (0 or less) never counts as whole, so such downloads keep making
        // checkpoints.
        const bool whole = now.totalUnitCount > 0 && now.completedUnitCount >= now.totalUnitCount;
        // The first report makes a checkpoint at once. After one at 10,000 bytes the next is due
        // at 272,144, which is 10,000 plus 262,144.
        if (!whole && (*saved < 0 || now.completedUnitCount - *saved >= kResumeCheckpointBytes)) {
            // The task number is read at call time because it does not exist yet when this
            // function is made. If there is no data or the write fails, saved stays as it was and
            // the next report tries again.
            auto data = HttpSession::shared().currentResumeData(task->load());
            if (data && NSFileManager::defaultManager().writeAtomically(resumePath, *data))
                *saved = now.completedUnitCount;
        }
        if (progress)
            progress(now);
    };
}

} // namespace

ATNetworkAgent& ATNetworkAgent::sharedAgent() {
    static ATNetworkAgent* agent = new ATNetworkAgent(); // lives for the process
    return *agent;
}

// The queue is concurrent, so results of different requests may be handled at the same time; this
// is why the maps are reached under mutex_.
ATNetworkAgent::ATNetworkAgent()
    : processingQueue_(dispatch_queue_create("com.morvane.networkagent.processing", DISPATCH_QUEUE_CONCURRENT)) {}

// A method name with scheme and host is taken as the full address. Otherwise it is resolved
// against the request's base, or the configured base when the request has none. An empty result
// means no address could be formed, which buildTask reports as an error.
std::string ATNetworkAgent::buildRequestUrl(const ATBaseRequest& request) const {
    if (auto url = NSURL::URLWithString(request.methodName); url && !url->scheme().empty() && !url->host().empty())
        return url->absoluteString();
    std::string base = !request.baseUrl.empty() ? request.baseUrl : ATNetworkConfig::sharedConfig().baseUrl;
    if (base.empty())
        return {};
    // Resolving a relative name replaces what follows the last slash of the base: "login" against
    // "host/v1" would give "host/login", against "host/v1/" it gives "host/v1/login".
    if (base.back() != '/')
        base += '/';
    auto baseUrl = NSURL::URLWithString(base);
    if (!baseUrl)
        return {};
    auto resolved = NSURL::URLWithString(request.methodName, *baseUrl);
    return resolved ? resolved->absoluteString() : std::string();
}

// Gives nothing when the request has no object of arguments and the common ones are absent or
// switched off; callers then send neither query nor body fields.
std::optional<nlohmann::json> ATNetworkAgent::buildRequestArgument(const ATBaseRequest& request) const {
    const auto& config = ATNetworkConfig::sharedConfig();
    std::optional<nlohmann::json> arguments;
    if (request.requestArgument && request.requestArgument->is_object())
        arguments = *request.requestArgument;
    if (config.urlArgumentsFilter && config.urlArgumentsFilter->is_object() && request.isUrlArgumentsFilterEnabel) {
        if (!arguments)
            arguments = nlohmann::json::object();
        // Common arguments replace a request's own of the same name.
        for (const auto& [key, value] : config.urlArgumentsFilter->items())
            (*arguments)[key] = value;
    }
    // Must stay after the merge so that the signature step sees the common arguments too.
    if (arguments && request.requestType == ATRequestMethodGET && request.isSignatureVerification)
        arguments = config.signatureVerificationWithOriginalArgument(*arguments);
    return arguments;
}

std::string ATNetworkAgent::incompleteDownloadTempCacheFolder() {
    std::string folder = Sandbox::tmp() + "/Incomplete";
    if (!NSFileManager::defaultManager().createDirectoryAtPath(folder, true))
        return {};
    return folder;
}

// The name depends on nothing but address and save path, so a later attempt, even in a new
// process, finds the files of the earlier one. The line break keeps pairs such as "ab" + "c" and
// "a" + "bc" apart.
std::string ATNetworkAgent::incompleteDownloadTempPathForDownloadPath(const std::string& downloadPath,
                                                                      const std::string& url) {
    std::string folder = incompleteDownloadTempCacheFolder();
    if (folder.empty())
        return {};
    return folder + "/" + ATNetworkUtils::md5StringFromString(url + "\n" + downloadPath);
}

// A path that is not an existing folder is itself the target. For a folder "/d/" and an address
// whose path is "/x/pic.png" the target is "/d/pic.png".
std::optional<std::string> ATNetworkAgent::downloadTargetPath(const std::string& savePath, const std::string& url) {
    if (!NSFileManager::defaultManager().isDirectoryAtPath(savePath))
        return savePath;
    auto address = NSURL::URLWithString(url);
    std::string path = address ? address->path() : std::string();
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // The name must stay one entry of the folder: no separators, no "." or "..".
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; }),
               name.end());
    // An address path that is empty or ends in a slash gives no name, and buildDownload fails the
    // request rather than inventing one.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    std::string folder = savePath;
    // Stops at one character so that the root folder "/" is not emptied.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + name;
}

std::optional<double> ATNetworkAgent::taskPriority(int requestPriority) {
    if (requestPriority == ATRequestPriorityLow)
        return 0.0;
    if (requestPriority == ATRequestPriorityHigh)
        return 1.0;
    // No value, so the task is given no explicit priority.
    return std::nullopt;
}

// Makes no network call. On failure it fills error and returns nothing; download is set for a
// resumable GET and stays empty for other requests.
std::optional<HttpSession::TaskSpec> ATNetworkAgent::buildTask(const std::shared_ptr<ATBaseRequest>& request,
                                                               std::optional<Download>& download,
                                                               ATNetworkError& error) const {
    HttpSession::TaskSpec spec;
    spec.maxBytes = request->maxResponseBytes;
    spec.uploadProgress = request->uploadProgressBlock;
    spec.downloadProgress = request->downloadProgressBlock;
    if (request->customRequest) {
        spec.request = *request->customRequest;
        // A custom request runs without progress reports; of the request's other settings the size
        // limit set above still applies.
        spec.uploadProgress = nullptr;
        spec.downloadProgress = nullptr;
        if (spec.request.url.empty()) {
            error = buildError("the request has no address");
            return std::nullopt;
        }
        return spec;
    }

    std::string url = buildRequestUrl(*request);
    if (url.empty()) {
        error = buildError("the request has no address");
        return std::nullopt;
    }
    auto arguments = buildRequestArgument(*request);
    auto& urlRequest = spec.request;
    urlRequest.httpMethod = methodText(request->requestType);
    urlRequest.timeoutInterval = request->requestTimeoutInterval;
    urlRequest.priority = taskPriority(request->requestPriority);
    urlRequest.allowsCellularAccess = request->allowsCellularAccess;
    // Copied in before the body is chosen, so the Content-Type set further down replaces a
    // configured one.
    if (auto headers = ATNetworkConfig::sharedConfig().requestHeaderFieldValueDictionary())
        urlRequest.headers = *headers;

    // These three methods carry their arguments in the address; the others put them in the body.
    bool argumentsInQuery = request->requestType == ATRequestMethodGET || request->requestType == ATRequestMethodHEAD ||
                            request->requestType == ATRequestMethodDELETE;
    if (arguments && argumentsInQuery) {
        std::string query = ATNetworkUtils::queryStringFromArguments(*arguments);
        // "host/p" with "a=1" becomes "host/p?a=1", while "host/p?x=2" becomes "host/p?x=2&a=1".
        if (!query.empty())
            url += (url.find('?') == std::string::npos ? "?" : "&") + query;
    } else if (request->requestType == ATRequestMethodPOST && request->constructingBodyBlock) {
        ATMultipartFormData form;
        if (arguments) {
            // Argument fields come before the parts the block adds.
            for (const auto& [key, value] : arguments->items())
                form.appendPartWithFormData(ATNetworkUtils::formValueText(value), key);
        }
        // Runs during this call, on the thread that adds the request. The form is a local, so the
        // block must not keep a reference to it.
        request->constructingBodyBlock(form);
        spec.multipart = form.parts();
    } else if (arguments) {
        if (request->requestSerializerType == ATRequestSerializerTypeJSON) {
            urlRequest.body = arguments->dump();
            urlRequest.headers["Content-Type"] = "application/json";
        } else {
            urlRequest.body = ATNetworkUtils::queryStringFromArguments(*arguments);
            urlRequest.headers["Content-Type"] = "application/x-www-form-urlencoded";
        }
    }
    // Set after the query has been added and before buildDownload, which reads this address for
    // the file name and the resume key.
    urlRequest.url = url;

    if (request->requestType == ATRequestMethodGET && !request->resumableDownloadPath.empty()) {
        download.emplace();
        if (!buildDownload(*request, spec, *download, error))
            return std::nullopt;
    }
    return spec;
}

// Decides where the bytes go and whether to continue an earlier attempt. It fails only when no
// target name can be formed; an unusable resume file just means starting from the first byte.
bool ATNetworkAgent::buildDownload(const ATBaseRequest& request, HttpSession::TaskSpec& spec, Download& download,
                                   ATNetworkError& error) const {
    const std::string& url = spec.request.url;
    auto target = downloadTargetPath(request.resumableDownloadPath, url);
    if (!target) {
        error = buildError("the address gives no file name to save under");
        return false;
    }
    spec.download = true;
    download.targetPath = *target;
    download.resumePath = incompleteDownloadTempPathForDownloadPath(request.resumableDownloadPath, url);
    if (download.resumePath.empty()) {
        // Without the folder there is no resume file: the bytes go beside the target and start from the beginning.
        download.partialPath = *target + ".download";
        spec.partialPath = download.partialPath;
        // Nothing records how far these bytes got, so leftovers of an earlier attempt are removed.
        removeIfPresent(download.partialPath);
        return true;
    }
    download.partialPath = download.resumePath + ".download";
    spec.partialPath = download.partialPath;
    auto& files = NSFileManager::defaultManager();
    // The content is validated before it is decoded, as the file may be missing or hold something
    // unusable.
    if (auto data = files.contentsAtPath(download.resumePath); data && ATNetworkUtils::validateResumeData(*data)) {
        auto record = HttpResumeRecord::decode(*data);
        auto kept = files.fileSizeAtPath(download.partialPath);
        // Resume only from bytes that are really there, for the same address. A process that died mid-way may
        // have left fewer bytes than its last record counts (or more): the bytes there, up to the record's count,
        // are a prefix of the same answer.
        if (record && record->url == url && kept && *kept > 0) {
            // With 1,000 bytes on record and 800 on disk the download resumes at 800; with 1,200
            // on disk it resumes at 1,000.
            record->received = std::min(record->received, static_cast<std::int64_t>(*kept));
            if (record->received > 0)
                spec.resume = record;
        }
    }
    // Without a resume point the old partial file must go, or the new answer would meet bytes from
    // another attempt.
    if (!spec.resume)
        removeIfPresent(download.partialPath);
    return true;
}

void ATNetworkAgent::addRequest(const std::shared_ptr<ATBaseRequest>& request) {
    if (!request)
        return;
    // A request may be added again; an error from its previous run must not show up in this one.
    request->error.reset();
    std::optional<Download> download;
    ATNetworkError error;
    auto spec = buildTask(request, download, error);
    if (!spec) {
        request->error = std::move(error);
        // No task exists yet, so recorded is false: deliver would otherwise look for an entry,
        // find none and drop the failure.
        deliver(request, false, false);
        return;
    }
    // Holds the task number for the progress function, which has to be made before createTask can
    // return the number.
    auto task = std::make_shared<std::atomic<std::uint64_t>>(0);
    if (download && !download->resumePath.empty())
        spec->downloadProgress = keepResumePoint(std::move(spec->downloadProgress), download->resumePath, task);
    auto& session = HttpSession::shared();
    // Capturing this is fine for the shared agent, which is never destroyed.
    std::uint64_t identifier = session.createTask(std::move(*spec), processingQueue_,
                                                  [this](std::uint64_t taskIdentifier, HttpSession::TaskResult result) {
                                                      handleRequestResult(taskIdentifier, std::move(result));
                                                  });
    request->requestTask = identifier;
    task->store(identifier);
    {
        std::lock_guard lock(mutex_);
        // The record owns a reference, so the request stays alive while it runs even if the caller
        // lets go of it.
        record_[identifier] = request;
        // While the request runs, tests on a manual clock wait for its answer instead of jumping ahead.
        inFlight_.try_emplace(identifier);
        if (download)
            downloads_[identifier] = *download;
    }
    // Started last: number and record are in place before a result or progress report can arrive.
    // A result without a record entry would be taken for a stopped request and lost.
    session.resumeTask(identifier);
}

void ATNetworkAgent::cancelRequest(const std::shared_ptr<ATBaseRequest>& request) {
    // Task number 0 means that no task was ever created for the request.
    if (!request || request->requestTask == 0)
        return;
    std::uint64_t identifier = request->requestTask;
    // Has to be read before removeFromRecord erases the paths.
    if (auto download = recordedDownload(identifier)) {
        std::string resumePath = download->resumePath;
        std::string partialPath = download->partialPath;
        // The paths are captured as copies because the callback may run after this method has
        // returned. With resume data and a resume path the partial file stays for the next
        // attempt; otherwise it is removed.
        HttpSession::shared().cancel(identifier, [resumePath, partialPath](auto resumeData) {
            if (resumeData && !resumePath.empty())
                (void)NSFileManager::defaultManager().writeAtomically(resumePath, *resumeData);
            else
                removeIfPresent(partialPath);
        });
    } else {
        HttpSession::shared().cancel(identifier);
    }
    // From here on a result still being handled, or a delivery already queued on the main queue,
    // finds no entry and calls nobody.
    removeFromRecord(identifier);
    request->clearCompletionBlock();
}

void ATNetworkAgent::cancelAllRequests() {
    std::vector<std::uint64_t> keys;
    {
        std::lock_guard lock(mutex_);
        // The numbers are collected first and the requests stopped after the lock is released,
        // because the lookup below takes the same mutex. A request that finishes in between is no
        // longer found and is skipped.
        for (const auto& [key, request] : record_)
            keys.push_back(key);
    }
    for (auto key : keys) {
        if (auto request = recordedRequest(key))
            request->stop();
    }
}

std::shared_ptr<ATBaseRequest> ATNetworkAgent::recordedRequest(std::uint64_t taskIdentifier) const {
    std::lock_guard lock(mutex_);
    auto it = record_.find(taskIdentifier);
    return it == record_.end() ? nullptr : it->second;
}

// Returns a copy, so the caller can use the paths without the lock even after the entry is gone.
std::optional<ATNetworkAgent::Download> ATNetworkAgent::recordedDownload(std::uint64_t taskIdentifier) const {
    std::lock_guard lock(mutex_);
    auto it = downloads_.find(taskIdentifier);
    return it == downloads_.end() ? std::nullopt : std::optional<Download>(it->second);
}

// Clears the three maps under one lock, so no other thread sees a request in one but not another.
// The result tells whether the request was still recorded.
bool ATNetworkAgent::removeFromRecord(std::uint64_t taskIdentifier) {
    {
        std::lock_guard lock(mutex_);
        downloads_.erase(taskIdentifier);
        inFlight_.erase(taskIdentifier);
        if (record_.erase(taskIdentifier) == 0)
            return false;
    }
    return true;
}

std::size_t ATNetworkAgent::recordCount() const {
    std::lock_guard lock(mutex_);
    return record_.size();
}

void ATNetworkAgent::handleRequestResult(std::uint64_t taskIdentifier, HttpSession::TaskResult result) {
    QUILLORY_ASSERT_ON_QUEUE(processingQueue_);
    auto request = recordedRequest(taskIdentifier);
    if (!request)
        return; // stopped
    auto download = recordedDownload(taskIdentifier);
    // Set before the outcome is sorted, so failed requests carry status and headers too.
    request->responseStatusCode = result.status;
    request->responseHeaders = result.headers;
    std::string encoding = ATNetworkUtils::stringEncodingWithHeaders(result.headers);
    // The transport error is tested first because a broken-off download has both an error and a
    // download entry.
    if (result.error)
        finishTransportFailure(request, download, std::move(*result.error));
    else if (download)
        finishDownload(request, *download, result, encoding);
    else
        finishData(request, std::move(result), encoding);
}

// Keeps what a later attempt can use: with resume data the resume file is written and the partial
// file left alone, otherwise the partial file is deleted.
void ATNetworkAgent::finishTransportFailure(const std::shared_ptr<ATBaseRequest>& request,
                                            const std::optional<Download>& download,
                                            HttpTransportError transportError) {
    if (download) {
        if (transportError.resumeData && !download->resumePath.empty())
            (void)NSFileManager::defaultManager().writeAtomically(download->resumePath, *transportError.resumeData);
        else
            removeIfPresent(download->partialPath);
    }
    // The resume data is moved away here, so writing it to disk has to come first.
    fail(request, {ATHttpTransportErrorDomain, transportError.code, std::move(transportError.message),
                   std::move(transportError.resumeData)});
}

void ATNetworkAgent::finishDownload(const std::shared_ptr<ATBaseRequest>& request, const Download& download,
                                    const HttpSession::TaskResult& result, const std::string& encoding) {
    auto& files = NSFileManager::defaultManager();
    // A download's body went to the partial file, so the text of an error answer is read back from
    // there.
    if (result.status >= 400) {
        // An error page is never saved as the file; its text is kept for the caller to read.
        if (auto bytes = files.contentsAtPath(download.partialPath)) {
            auto& body = *bytes;
            // Cuts the kept text to 1,048,576 bytes, so a large error page does not stay in memory
            // whole.
            if (body.size() > kMaxErrorBodyBytes)
                body.resize(kMaxErrorBodyBytes);
            // Decoded before the next line moves the bytes out.
            request->responseString = ATNetworkUtils::decodeBody(body, encoding);
            request->responseData = std::move(body);
        }
        removeIfPresent(download.partialPath);
        removeIfPresent(download.resumePath);
        fail(request, statusError(result.status));
        return;
    }
    bool isFolder = false;
    // An existing file at the target is deleted to make room, but a folder there fails the request
    // and is left untouched.
    if (files.fileExistsAtPath(download.targetPath, isFolder) &&
        (isFolder || !files.removeItemAtPath(download.targetPath))) {
        fail(request, buildError("an older item at " + download.targetPath + " could not be replaced"));
        return;
    }
    if (!files.moveItemAtPath(result.filePath, download.targetPath)) {
        removeIfPresent(result.filePath);
        fail(request, buildError("the download could not be saved at " + download.targetPath));
        return;
    }
    // Dropped only once the file is in place; from then on there is nothing left to resume.
    removeIfPresent(download.resumePath);
    request->downloadedFilePath = download.targetPath;
    deliver(request, true, true);
}

void ATNetworkAgent::finishData(const std::shared_ptr<ATBaseRequest>& request, HttpSession::TaskResult result,
                                const std::string& encoding) {
    // Text and bytes are stored before the status is checked, so a caller can read the body of an
    // error answer.
    request->responseString = ATNetworkUtils::decodeBody(result.body, encoding);
    request->responseData = std::move(result.body);
    if (result.status >= 400) {
        fail(request, statusError(result.status));
        return;
    }
    // An empty body passes as success even when JSON is expected; responseJSONObject is then not
    // set here.
    if (request->responseSerializerType == ATResponseSerializerTypeJSON && !request->responseData->empty()) {
        auto json = Json::parse(*request->responseData);
        if (!json) {
            fail(request, {ATResponseReaderErrorDomain, -1, "the answer is not JSON", std::nullopt});
            return;
        }
        request->responseJSONObject = std::move(json).value();
    }
    deliver(request, true, true);
}

// For requests that had a task; a failure before that goes from addRequest straight to deliver.
void ATNetworkAgent::fail(const std::shared_ptr<ATBaseRequest>& request, ATNetworkError error) {
    request->error = std::move(error);
    deliver(request, false, true);
}

// Every outcome passes through here and reaches the caller on a later turn of the main queue,
// never inside addRequest.
void ATNetworkAgent::deliver(const std::shared_ptr<ATBaseRequest>& request, bool success, bool recorded) {
    // Taken now rather than in the block, so the block refers to the task that ended even if the
    // request's number has changed by then.
    std::uint64_t identifier = request->requestTask;
    dispatch_async(dispatch_get_main_queue(), [this, request, success, recorded, identifier] {
        QUILLORY_ASSERT_MAIN_THREAD();
        if (recorded && !recordedRequest(identifier))
            return; // stopped while the result was on its way
        // The delegate is held weakly and may be gone; the completion block still runs in that
        // case.
        auto delegate = request->delegate.lock();
        if (success) {
            if (delegate)
                delegate->requestFinished(request);
            // Works on a copy, so the running block survives if the callback clears the request's
            // blocks, as cancelRequest does. The delegate is told before the block, on success and
            // failure alike.
            if (auto block = request->successCompletionBlock)
                block(request);
        } else {
            if (delegate)
                delegate->requestFailed(request);
            if (auto block = request->failureCompletionBlock)
                block(request);
        }
        // Removed after the callbacks, so during them the request still counts in recordCount.
        if (recorded)
            removeFromRecord(identifier);
        request->clearCompletionBlock();
    });
}

// Signed commands, downloads and plain uploads over the request agent.
#include "Classes/Network/ATNetwork.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Network/ATHttpSettings.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATMultipartFormData.h"
#include "Classes/Network/ATNetworkUtils.h"
#include "Classes/Network/ATRequestSignature.h"
#include "Classes/Network/ATResponseEnvelope.h"
#include "foundation/Dispatch.h"
#include "foundation/Json.h"
#include "foundation/NSNotificationCenter.h"

#include <climits>

namespace {

// Prepares requests of four kinds, starts them and translates their outcome into a completion's
// arguments. Commands get a signed field set and have their answer read as an envelope; downloads,
// uploads and raw requests set other options on the same request type. Each method hands its
// request back after starting it, so the caller can hold on to it. No state is kept here: account
// and addresses are read anew on each call.
constexpr const char* kNoAnswerText = "网络请求失败，请重试";
constexpr const char* kNotEnvelopeText = "返回内容格式错误";

} // namespace

std::shared_ptr<ATBaseRequest> ATNetwork::factoryIMRequest() {
    auto request = ATBaseRequest::create();
    request->baseUrl = ATHttpSettings::commandUrl();
    return request;
}

std::string ATNetwork::secretKeyWithParamer(const nlohmann::json& fields) {
    return ATRequestSignature::sign(fields);
}

std::string ATNetwork::backUsableHost(int) {
    return ATHttpSettings::fileUploadUrl();
}

// For parameters {"a": 1} and nobody signed in, the result holds "a", "cmd", "uid" "0", "ctype"
// "3", "platform" "0" and "token". Parameters that are not an object are dropped and the command
// goes out with the layer's fields alone.
nlohmann::json ATNetwork::commandFields(const std::string& method, const nlohmann::json& paramer) {
    nlohmann::json fields = paramer.is_object() ? paramer : nlohmann::json::object();
    auto account = ATCurrentAccountSource::currentAccount();
    // These assignments come after the caller's parameters so that they win, and before the
    // signature so that it covers them. A field added to this method must go in above the "token"
    // line.
    fields["cmd"] = method;
    // Sent as text, like the other fixed fields.
    fields["uid"] = std::to_string(account ? account->uid : 0);
    fields["ctype"] = "3";
    if (account && account->sessionId && !account->sessionId->empty())
        fields["session_token"] = *account->sessionId;
    else
        fields.erase("session_token");
    fields["platform"] = "0";
    // No seller record is kept for this app, so "seller_id" is never sent.
    fields["token"] = secretKeyWithParamer(fields);
    return fields;
}

// Starts from a failed envelope with code -2 and fills in the rest once a usable code is found, so
// an early return already holds a complete failure.
ATNetwork::Envelope ATNetwork::readEnvelope(const std::vector<std::uint8_t>& body) {
    Envelope envelope;
    envelope.message = kNotEnvelopeText;
    // The view points into the caller's bytes without copying them; body must stay alive until the
    // read is done.
    auto read = ATResponseEnvelope::read(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    // An envelope without a usable code is not an answer: it never reads as code 0.
    if (!read || !read->codeNumber || *read->codeNumber < LONG_MIN || *read->codeNumber > LONG_MAX)
        return envelope;
    // Here ok means that the envelope could be read, not that the command succeeded: a server code
    // such as 10002 also arrives with ok true.
    envelope.ok = true;
    envelope.code = static_cast<long>(*read->codeNumber);
    envelope.message = std::move(read->message);
    envelope.data = std::move(read->data);
    return envelope;
}

std::shared_ptr<ATBaseRequest> ATNetwork::reqWithMethod(const std::string& method, const nlohmann::json& paramer,
                                                        bool isPost, ATNetworkCommandCompletion completionHandler) {
    auto request = factoryIMRequest();
    // The full address goes in as the method name; the agent uses an absolute method name as it is
    // and does not look at the base address then.
    request->methodName = ATHttpSettings::commandUrl();
    request->requestArgument = commandFields(method, paramer);
    request->requestType = isPost ? ATRequestMethodPOST : ATRequestMethodGET;
    request->startWithCompletionBlockWithSuccess(
        [completionHandler](const std::shared_ptr<ATBaseRequest>& finished) {
            // A missing body is read as zero bytes. An answer that arrives but is no envelope
            // comes through this block too, with ok false and code -2.
            auto envelope = readEnvelope(finished->responseData.value_or(std::vector<std::uint8_t>()));
            if (completionHandler)
                completionHandler(envelope.ok, envelope.code, envelope.message, envelope.data);
            // Checked outside the completion test, so the notification is posted even when the
            // caller passed no completion.
            if (envelope.ok && envelope.code == kCodeOtherDevice) {
                // Queued behind the completion: the forced sign-out follows the caller's own handling.
                dispatch_async(dispatch_get_main_queue(), [] {
                    NSNotificationCenter::defaultCenter().postNotificationName(ATUserDidExistForReqErrorNotification);
                });
            }
        },
        [completionHandler](const std::shared_ptr<ATBaseRequest>&) {
            // Every failed request gets the same code and text here; a caller that needs the cause
            // has to look at the error of the returned request.
            if (completionHandler)
                completionHandler(false, kCodeNoAnswer, std::string(kNoAnswerText), std::nullopt);
        });
    return request;
}

std::shared_ptr<ATBaseRequest> ATNetwork::reqForDownloadWithUrl(const std::string& url, const std::string& savePath,
                                                                ATBaseRequest::ProgressBlock progress,
                                                                ATNetworkDownloadCompletion completionHandler,
                                                                std::int64_t maxBytes) {
    auto request = ATBaseRequest::create();
    request->methodName = url;
    // The path is what makes the agent stream to a file, and it does so for GET requests.
    request->resumableDownloadPath = savePath;
    request->maxResponseBytes = maxBytes;
    request->downloadProgressBlock = std::move(progress);
    request->startWithCompletionBlockWithSuccess(
        [completionHandler](const std::shared_ptr<ATBaseRequest>&) {
            // No bytes are passed on success: the content is in the file, whose final path the
            // agent sets as downloadedFilePath.
            if (completionHandler)
                completionHandler(true, std::nullopt, std::nullopt);
        },
        [completionHandler](const std::shared_ptr<ATBaseRequest>& failed) {
            if (completionHandler)
                completionHandler(false, std::nullopt, failed->error);
        });
    return request;
}

std::shared_ptr<ATBaseRequest> ATNetwork::reqForUploadWithFilepath(const std::string& filepath,
                                                                   const std::string& extArgument,
                                                                   ATBaseRequest::ProgressBlock progress,
                                                                   ATNetworkUploadCompletion completionHandler) {
    std::string url = backUsableHost(0);
    if (url.empty()) {
        // The completion runs inside this call, before the null return, so the caller must not
        // rely on having the request by then.
        if (completionHandler)
            completionHandler(false, std::nullopt, std::string("获取文件服务器失败，请稍后重试"));
        return nullptr;
    }
    // Appended as it stands, so the argument must bring any separator it needs.
    if (!extArgument.empty())
        url += extArgument;
    auto request = ATBaseRequest::create();
    request->methodName = url;
    request->requestType = ATRequestMethodPOST;
    request->uploadProgressBlock = std::move(progress);
    request->isSignatureVerification = false;
    // Keeps the configured common arguments out; with no arguments of its own, the form then holds
    // just the file part.
    request->isUrlArgumentsFilterEnabel = false;
    // "/tmp/log.txt" gives "log.txt"; a path without a slash is used whole.
    std::string fileName =
        filepath.substr(filepath.find_last_of('/') == std::string::npos ? 0 : filepath.find_last_of('/') + 1);
    // Both strings are captured by value because the block is stored in the request and runs
    // later, when the agent builds the body.
    request->constructingBodyBlock = [filepath, fileName](ATMultipartFormData& form) {
        form.appendPartWithFileURL(filepath, "filename", fileName, "text/plain");
    };
    request->startWithCompletionBlockWithSuccess(
        [completionHandler, url](const std::shared_ptr<ATBaseRequest>& finished) {
            // value_or returns a temporary; binding it to a const reference keeps it alive to the
            // end of the block.
            const auto& body = finished->responseData.value_or(std::vector<std::uint8_t>());
            std::string imagePath;
            // A body that is not JSON, not an object or lacks "img_path" leaves imagePath empty,
            // which is reported as a failed upload although the HTTP exchange succeeded.
            if (auto answer = Json::parse(body); answer && answer->is_object())
                imagePath = Json::getString(*answer, "img_path").value_or(std::string());
            if (imagePath.empty()) {
                if (completionHandler)
                    completionHandler(false, std::nullopt, std::string("文件上传失败，请重试"));
                return;
            }
            // For "host/api?type=1" and an img_path of "a/b.png" the host part is "host" and the
            // result "host/a/b.png".
            std::string host = url.substr(0, url.find("/api?"));
            if (completionHandler)
                completionHandler(true, host + "/" + imagePath, std::nullopt);
        },
        [completionHandler](const std::shared_ptr<ATBaseRequest>&) {
            if (completionHandler)
                completionHandler(false, std::nullopt, std::string(kNoAnswerText));
        });
    return request;
}

std::shared_ptr<ATBaseRequest> ATNetwork::reqForCustomeWithUrl(const std::string& url, const nlohmann::json& paramer,
                                                               bool isPost,
                                                               ATNetworkCustomCompletion completionHandler) {
    ATURLRequest raw;
    raw.url = url;
    raw.timeoutInterval = 20.0;
    // For a GET the parameters are ignored, so they must already be part of the url.
    if (isPost) {
        raw.httpMethod = "POST";
        raw.body = ATNetworkUtils::queryStringFromArguments(paramer);
        raw.headers["Content-Type"] = "application/x-www-form-urlencoded";
    }
    auto request = ATBaseRequest::create();
    // With a custom request the agent skips its own address, argument and header building and
    // sends this one as given.
    request->customRequest = raw;
    request->startWithCompletionBlockWithSuccess(
        [completionHandler](const std::shared_ptr<ATBaseRequest>& finished) {
            if (completionHandler)
                completionHandler(true, finished->responseData, std::nullopt);
        },
        [completionHandler](const std::shared_ptr<ATBaseRequest>& failed) {
            if (completionHandler)
                completionHandler(false, std::nullopt, failed->error);
        });
    return request;
}

// ATNetwork: the plain-HTTP side next to the request channel — signed commands to the command endpoint, resumable
// downloads, the file server's plain upload and raw requests, each one ATBaseRequest run by ATNetworkAgent.
//
// Class-level operations; call them on the main thread. Every completion runs once, on the main thread; a request
// stopped by its caller completes nothing. The command endpoint and the upload address are ATHttpSettings values;
// the signature is ATRequestSignature's rule over the whole field set.
//
// A command's fields: the caller's parameters, then "cmd", "uid" (the signed-in account's uid, "0" for nobody),
// "ctype" "3", "session_token" (only when there is one), "platform" "0" — the layer's fields replacing a caller's of
// the same name — and "token", the signature of all of them. The answer is the envelope {"code", "msg", "data"}.
#pragma once

#include "Classes/Network/ATBaseRequest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ok is YES when an envelope with a code was read; code is its "code", or -1 (no answer, or an HTTP error status)
// or -2 (not an envelope); message is its "msg" or the layer's own text; data its "data".
using ATNetworkCommandCompletion = std::function<void(bool ok, long code, const std::optional<std::string>& message,
                                                      const std::optional<nlohmann::json>& data)>;
using ATNetworkDownloadCompletion = std::function<void(bool ok, const std::optional<std::vector<std::uint8_t>>& data,
                                                       const std::optional<ATNetworkError>& error)>;
using ATNetworkUploadCompletion =
    std::function<void(bool ok, const std::optional<std::string>& url, const std::optional<std::string>& error)>;
using ATNetworkCustomCompletion = ATNetworkDownloadCompletion;

class ATNetwork {
public:
    static constexpr long kCodeNoAnswer = -1;
    static constexpr long kCodeNotEnvelope = -2;
    static constexpr long kCodeOtherDevice = 10002;

    // POST (isPost) with a form body, or GET with the fields in the query.
    static std::shared_ptr<ATBaseRequest> reqWithMethod(const std::string& method, const nlohmann::json& paramer,
                                                        bool isPost, ATNetworkCommandCompletion completionHandler);
    // Downloads `url` to `savePath` (or into it, when it is a folder); resumes from an earlier broken-off attempt. A
    // file longer than `maxBytes` (declared or received) fails it with the transport error
    // kHttpErrorAnswerTooLarge and is not kept.
    static std::shared_ptr<ATBaseRequest> reqForDownloadWithUrl(const std::string& url, const std::string& savePath,
                                                                ATBaseRequest::ProgressBlock progress,
                                                                ATNetworkDownloadCompletion completionHandler,
                                                                std::int64_t maxBytes);
    // Posts one file to the file server's plain upload; null (after the completion ran) when there is no address.
    static std::shared_ptr<ATBaseRequest> reqForUploadWithFilepath(const std::string& filepath,
                                                                   const std::string& extArgument,
                                                                   ATBaseRequest::ProgressBlock progress,
                                                                   ATNetworkUploadCompletion completionHandler);
    // A raw request: POST with the parameters form-encoded, or GET without them.
    static std::shared_ptr<ATBaseRequest> reqForCustomeWithUrl(const std::string& url, const nlohmann::json& paramer,
                                                               bool isPost,
                                                               ATNetworkCustomCompletion completionHandler);

    static std::shared_ptr<ATBaseRequest> factoryIMRequest();
    static std::string secretKeyWithParamer(const nlohmann::json& fields);
    // The file server's upload address (the index is not used).
    static std::string backUsableHost(int index);

    // The fields a command sends, "token" included.
    static nlohmann::json commandFields(const std::string& method, const nlohmann::json& paramer);
    // How a command's answer body reads: (ok, code, message, data).
    struct Envelope {
        bool ok{false};
        long code{kCodeNotEnvelope};
        std::optional<std::string> message;
        std::optional<nlohmann::json> data;
    };
    static Envelope readEnvelope(const std::vector<std::uint8_t>& body);
};

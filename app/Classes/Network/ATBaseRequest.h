// ATBaseRequest: one plain HTTP exchange, configured through its fields and run by ATNetworkAgent.
//
// Make it with create(), set its fields, then start(). Start and stop on the main thread. While it runs the agent
// keeps it alive; the agent writes the result fields on its processing queue before it delivers on the main
// thread, so read them in the delegate or the completion blocks (or after). Delivery: the delegate's
// requestFinished / requestFailed first, then the success or failure block; afterwards both blocks are cleared. A
// stopped request reports nothing.
//
// Outcomes: transport errors, an HTTP status of 400 or above (the body stays in responseData), a body the JSON
// reader cannot read (serializer type 1), an empty address, and a download that cannot be saved are failures;
// everything else is a success.
#pragma once

#include "Classes/Network/ATHttpTypes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATMultipartFormData;
class ATRequestDelegate;

enum ATRequestMethod : unsigned {
    ATRequestMethodGET = 0,
    ATRequestMethodPOST = 1,
    ATRequestMethodHEAD = 2,
    ATRequestMethodPUT = 3,
    ATRequestMethodDELETE = 4,
    ATRequestMethodPATCH = 5,
};
enum ATRequestSerializerType : int { ATRequestSerializerTypeHTTP = 0, ATRequestSerializerTypeJSON = 1 };
enum ATResponseSerializerType : int {
    ATResponseSerializerTypeHTTP = 0,
    ATResponseSerializerTypeJSON = 1,
    ATResponseSerializerTypeXML = 2
};
enum ATRequestPriority : int { ATRequestPriorityLow = -4, ATRequestPriorityDefault = 0, ATRequestPriorityHigh = 4 };

class ATBaseRequest : public std::enable_shared_from_this<ATBaseRequest> {
public:
    using CompletionBlock = std::function<void(const std::shared_ptr<ATBaseRequest>&)>;
    using ProgressBlock = std::function<void(const ATHttpProgress&)>;
    using ConstructingBlock = std::function<void(ATMultipartFormData&)>;

    static std::shared_ptr<ATBaseRequest> create();
    virtual ~ATBaseRequest() = default;

    // What to send.
    std::optional<ATURLRequest> customRequest; // sent as it stands when set
    std::string baseUrl;
    std::string methodName; // absolute, or relative to the base
    unsigned requestType{ATRequestMethodGET};
    std::optional<nlohmann::json> requestArgument; // a JSON object
    double requestTimeoutInterval{20.0};
    int requestPriority{ATRequestPriorityDefault};
    bool isSignatureVerification; // defaults from ATNetworkConfig
    bool isUrlArgumentsFilterEnabel;
    bool allowsCellularAccess{true};
    int requestSerializerType{ATRequestSerializerTypeHTTP};
    int responseSerializerType{ATResponseSerializerTypeHTTP};
    ConstructingBlock constructingBodyBlock; // a multipart body for POST
    std::string resumableDownloadPath;       // for GET: download here, resumably
    std::int64_t maxResponseBytes{0};        // a longer answer body (declared or received) fails it; 0: no limit
    ProgressBlock downloadProgressBlock;     // called on the transfer thread
    ProgressBlock uploadProgressBlock;       // called on the transfer thread

    // How it ends.
    CompletionBlock successCompletionBlock;
    CompletionBlock failureCompletionBlock;
    std::weak_ptr<ATRequestDelegate> delegate;

    // What came back.
    std::uint64_t requestTask{0}; // the transfer's identifier once started
    long responseStatusCode{0};
    std::map<std::string, std::string> responseHeaders; // names in lower case
    std::optional<std::vector<std::uint8_t>> responseData;
    std::optional<std::string> responseString;
    std::optional<nlohmann::json> responseJSONObject;
    std::string downloadedFilePath; // a finished download's file
    std::optional<ATNetworkError> error;

    void start();
    void stop();
    void startWithCompletionBlockWithSuccess(CompletionBlock success, CompletionBlock failure);
    void clearCompletionBlock();

protected:
    ATBaseRequest();
};

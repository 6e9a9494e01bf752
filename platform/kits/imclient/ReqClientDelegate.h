// ReqClientDelegate: receives the answers of ReqClient, on the library's I/O thread (or on the main thread for a
// request made there whose answer the main loop read; see ServiceLink.h).
#pragma once

#include <cstdint>
#include <string>

class ReqClientDelegate {
public:
    virtual ~ReqClientDelegate() = default;

    // One call per request that was not cancelled. `code` 0: `data` is the service's answer (its JSON envelope);
    // 1: a parameter error (empty method name, request too large); 2: the connection failed or dropped before an
    // answer; 3: no answer within the request time-out. `data` is empty for every code but 0, and the callee's own.
    virtual void onResponce(std::uint32_t requestId, std::uint32_t code, std::string data) = 0;
};

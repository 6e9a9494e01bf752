// The process-wide libcurl set-up.
#include "kits/http/CurlHandle.h"

#include "foundation/OpenSSLRuntime.h"

#include <mutex>

namespace CurlHandle {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        // libcurl's TLS is OpenSSL's: its state stays up for transfers still running while the process exits.
        OpenSSLRuntime::retainThroughExit();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

Easy makeEasy() {
    globalInit();
    return Easy(curl_easy_init());
}

} // namespace CurlHandle

// Owning handles for libcurl's paired resources: an easy handle, a header list and a MIME body, each freed by its
// own cleanup call when the owner goes. Shared by the HTTP session, the file-transfer kit and the speech kit, the
// users of libcurl's transfer API; included only by their sources, so no header above them names libcurl.
//
// Value types of one owner, not shared between threads. CurlHandle::globalInit() runs curl_global_init once per
// process, before the first handle, from any thread.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace CurlHandle {

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeCleanup {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using Mime = std::unique_ptr<curl_mime, MimeCleanup>;
using Multi = std::unique_ptr<CURLM, MultiCleanup>;

// A header list that grows in place; the list stays owned here while a transfer that was given get() runs.
class HeaderList {
public:
    void append(const std::string& line) {
        if (curl_slist* grown = curl_slist_append(list_.get(), line.c_str())) {
            (void)list_.release(); // the grown list now holds the old head
            list_.reset(grown);
        }
    }
    curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, ListCleanup> list_;
};

// Once per process, before any handle is made.
void globalInit();
// A new easy handle (null when libcurl cannot make one), after globalInit.
Easy makeEasy();

} // namespace CurlHandle

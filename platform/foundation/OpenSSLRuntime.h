// OpenSSLRuntime: keeps OpenSSL's shared state alive until the process is gone.
//
// By default OpenSSL frees its global locks and tables from an exit handler, while detached worker threads and
// libcurl's threads may still hash or speak TLS; such a thread then locks freed state and the exiting process
// crashes. retainThroughExit() turns that handler off, so the system reclaims the memory instead. It must run
// before anything else initialises OpenSSL (the digest helpers and the curl set-up call it first). Any thread,
// idempotent.
#pragma once

namespace OpenSSLRuntime {

void retainThroughExit();

} // namespace OpenSSLRuntime

// OpenSSL's initialisation without its exit-time clean-up.
#include "foundation/OpenSSLRuntime.h"

#include <openssl/crypto.h>

#include <mutex>

namespace OpenSSLRuntime {

void retainThroughExit() {
    static std::once_flag once;
    // The first initialisation decides whether the exit handler is registered; later ones cannot undo it.
    std::call_once(once, [] { (void)OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr); });
}

} // namespace OpenSSLRuntime

// The HTTP side's settings: environment first, then the build's defaults.
#include "Classes/Network/ATHttpSettings.h"

#include <cstdlib>

#ifndef QUILLORY_DEFAULT_HTTP_COMMAND_URL
// Each address has a compiled-in default and an environment variable that overrides it, and every
// getter passes both to setting(), which picks one. The #ifndef guards let the build supply its
// own defaults. Nothing is cached or parsed here, so a change in the environment shows on the next
// call and a list reaches the caller as plain text.
#define QUILLORY_DEFAULT_HTTP_COMMAND_URL "https://api.quillory.cn/api"
#endif
#ifndef QUILLORY_DEFAULT_HTTP_UPLOAD_URL
#define QUILLORY_DEFAULT_HTTP_UPLOAD_URL "https://file.quillory.cn/api?c=file&m=upFile&dataType=json"
#endif
#ifndef QUILLORY_DEFAULT_FILE_SERVERS_A
// A raw string literal, so the JSON quotes need no escaping; a replacement given by the build must
// also expand to a string literal.
#define QUILLORY_DEFAULT_FILE_SERVERS_A R"([{"host":"fs-seller.quillory.cn","ip":"121.40.18.66","port":9041}])"
#endif
#ifndef QUILLORY_DEFAULT_FILE_SERVERS_B
#define QUILLORY_DEFAULT_FILE_SERVERS_B R"([{"host":"fs-qly.quillory.cn","ip":"121.40.18.66","port":9041}])"
#endif
#ifndef QUILLORY_DEFAULT_FILE_SERVERS_C
#define QUILLORY_DEFAULT_FILE_SERVERS_C R"([{"host":"fs-zev.quillory.cn","ip":"121.40.18.66","port":9041}])"
#endif
#ifndef QUILLORY_DEFAULT_FILE_SERVERS_TEST
#define QUILLORY_DEFAULT_FILE_SERVERS_TEST R"([{"host":"fs-test.quillory.cn","ip":"118.31.77.19","port":9041}])"
#endif
#ifndef QUILLORY_DEFAULT_LOG_DOMAIN
#define QUILLORY_DEFAULT_LOG_DOMAIN "applog.quillory.cn"
#endif
#ifndef QUILLORY_DEFAULT_LOG_DOMAIN_TEST
#define QUILLORY_DEFAULT_LOG_DOMAIN_TEST "applog-test.quillory.cn"
#endif

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so an address cannot be blanked through
    // the environment. The result is a copy, independent of the environment's own storage.
    return value && *value ? std::string(value) : std::string(fallback);
}

} // namespace

std::string ATHttpSettings::commandUrl() {
    return setting("QUILLORY_HTTP_COMMAND_URL", QUILLORY_DEFAULT_HTTP_COMMAND_URL);
}
std::string ATHttpSettings::fileUploadUrl() {
    return setting("QUILLORY_HTTP_UPLOAD_URL", QUILLORY_DEFAULT_HTTP_UPLOAD_URL);
}
std::string ATHttpSettings::fileServersA() {
    return setting("QUILLORY_FILE_SERVERS_A", QUILLORY_DEFAULT_FILE_SERVERS_A);
}
std::string ATHttpSettings::fileServersB() {
    return setting("QUILLORY_FILE_SERVERS_B", QUILLORY_DEFAULT_FILE_SERVERS_B);
}
std::string ATHttpSettings::fileServersC() {
    return setting("QUILLORY_FILE_SERVERS_C", QUILLORY_DEFAULT_FILE_SERVERS_C);
}
std::string ATHttpSettings::fileServersTest() {
    return setting("QUILLORY_FILE_SERVERS_TEST", QUILLORY_DEFAULT_FILE_SERVERS_TEST);
}

std::string ATHttpSettings::logDomain(bool production) {
    // Only the chosen domain's variable is read, so overriding one environment's domain leaves the
    // other alone.
    return production ? setting("QUILLORY_LOG_DOMAIN", QUILLORY_DEFAULT_LOG_DOMAIN)
                      : setting("QUILLORY_LOG_DOMAIN_TEST", QUILLORY_DEFAULT_LOG_DOMAIN_TEST);
}

unsigned ATHttpSettings::serviceEnvironment() {
    // The comparison is exact and case-sensitive: "release" gives 1, while "Release" gives 0.
    return setting("QUILLORY_SERVICE_ENVIRONMENT", "") == "release" ? 1 : 0;
}

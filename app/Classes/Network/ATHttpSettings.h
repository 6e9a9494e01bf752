// ATHttpSettings: the addresses the HTTP side of the app talks to — the command endpoint, the file server's plain
// upload address, the four file-server lists and the two log domains.
//
// Each value is read from the environment on every call (so tests and local runs can point the app at the fake
// service) and falls back to the build's default. Any thread. The signing salt is ATRequestSignature's setting.
//
//   QUILLORY_HTTP_COMMAND_URL   the command endpoint (path "/api")
//   QUILLORY_HTTP_UPLOAD_URL    the file server's plain upload address ("/api?c=file&m=upFile&dataType=json")
//   QUILLORY_FILE_SERVERS_A     production list for project types 0, 1 and 2
//   QUILLORY_FILE_SERVERS_B     production list for project type 3 (this app)
//   QUILLORY_FILE_SERVERS_C     production list for project type 4
//   QUILLORY_FILE_SERVERS_TEST  the list for every project type in the test environment
//   QUILLORY_LOG_DOMAIN         the domain log files are filed under in production
//   QUILLORY_LOG_DOMAIN_TEST    the same in the test environment
//   QUILLORY_SERVICE_ENVIRONMENT "release" for the production service; anything else (and unset) is the test
//                               environment, which the embedded fake service and local runs use
//
// A list is a JSON array text of {"host", "ip", "port"} objects.
#pragma once

#include <string>

class ATHttpSettings {
public:
    static std::string commandUrl();
    static std::string fileUploadUrl();
    static std::string fileServersA();
    static std::string fileServersB();
    static std::string fileServersC();
    static std::string fileServersTest();
    static std::string logDomain(bool production);
    // The environment of the service the app talks to: 1 production, 0 test. The request client and the file
    // uploader are both set up with it, so uploads go where the requests go (plain HTTP in the test environment).
    static unsigned serviceEnvironment();
};

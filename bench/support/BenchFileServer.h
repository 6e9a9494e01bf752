// BenchFileServer: the set-up of a transfer benchmark: a new temporary folder as the app's home
// (/tmp/quillory-<name>-XXXXXX) and the in-process HTTP server, started, that the app's file servers are pointed at
// (QUILLORY_FILE_SERVERS_TEST). Header-only; benchmark programs include it by relative path and make one at the start
// of main(), on the main thread, after the main run loop. The program removes the home when it is done with it.
#pragma once

#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Sandbox.h"

#include <cstdlib>
#include <string>

class BenchFileServer {
public:
    explicit BenchFileServer(const std::string& name) {
        std::string pattern = "/tmp/quillory-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        home_ = pattern;
        Sandbox::setHome(home_);
        if (!server_.start())
            return;
        setenv("QUILLORY_FILE_SERVERS_TEST", server_.fileServerList().c_str(), 1);
        ok_ = true;
    }
    BenchFileServer(const BenchFileServer&) = delete;
    BenchFileServer& operator=(const BenchFileServer&) = delete;

    // Whether the home was made and the server runs.
    bool ok() const { return ok_; }
    FakeHttpServer& server() { return server_; }
    const std::string& home() const { return home_; }

private:
    std::string home_;
    FakeHttpServer server_;
    bool ok_ = false;
};

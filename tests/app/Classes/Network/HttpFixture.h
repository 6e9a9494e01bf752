// HttpFixture: a fresh sandbox, the manual clock and the fake HTTP server on loopback, with the HTTP settings
// (command endpoint, upload address, file-server lists) pointed at it and nobody signed in.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSFileManager.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        setSetting("QUILLORY_HTTP_COMMAND_URL", server.baseUrl() + "/api");
        setSetting("QUILLORY_HTTP_UPLOAD_URL", server.baseUrl() + "/api?c=file&m=upFile&dataType=json");
        for (const char* list : {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                 "QUILLORY_FILE_SERVERS_TEST"})
            setSetting(list, server.fileServerList());
        ATCurrentAccountSource::install({});
    }

    void TearDown() override {
        ATCurrentAccountSource::install({});
        for (const auto& [name, previous] : savedSettings) {
            if (previous)
                setenv(name.c_str(), previous->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // Sets an environment setting for this test only.
    void setSetting(const std::string& name, const std::string& value) {
        if (!savedSettings.count(name)) {
            const char* previous = std::getenv(name.c_str());
            savedSettings[name] = previous ? std::optional<std::string>(previous) : std::nullopt;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

    void signIn(std::int64_t uid, std::optional<std::string> sessionId) {
        auto account = std::make_shared<ATAccount>();
        account->uid = uid;
        account->sessionId = std::move(sessionId);
        ATCurrentAccountSource::install([account] { return account; });
    }

    std::string writeFile(const std::string& relative, const std::string& bytes) {
        std::string path = sandbox.path(relative);
        (void)NSFileManager::defaultManager().createDirectoryAtPath(path.substr(0, path.find_last_of('/')));
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }

    static std::string readFile(const std::string& path) {
        std::string bytes;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t count;
            while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                bytes.append(buffer, count);
            std::fclose(file);
        }
        return bytes;
    }

    static bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        return RunLoop::main().runUntil(done, seconds);
    }

    // For a state that another thread changes without posting to the main loop (the fake server's, the transfer's):
    // turns the main loop and yields until `done` holds, for at most `seconds` of real time.
    static bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunLoop::main().runOnce();
            std::this_thread::yield();
        }
        return true;
    }

    TestSandbox sandbox;
    TestClock clock;
    FakeHttpServer server;
    std::map<std::string, std::optional<std::string>> savedSettings;
};

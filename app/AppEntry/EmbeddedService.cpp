// The in-process fake service of local runs.
#include "AppEntry/EmbeddedService.h"

#include "fake-service/core/FakeService.h"
#include "fake-service/core/FakeServiceState.h"
#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeChatFiles.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/NSBundle.h"
#include "foundation/Sandbox.h"
#include "uikit/controllers/UIDocumentPickerViewController.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Who to sign in as, with which code: the "members" of a fixture file (each its own member), else its "member".
std::string memberLine(const std::string& folder) {
    // Turns one member entry into its sign-in text. An entry with tel 100, code 42 and name Ann
    // gives "100 with the code 42 (Ann)"; an empty code or name drops its part.
    auto one = [](const nlohmann::json& m) -> std::string {
        const std::string tel = m.is_object() ? m.value("tel", "") : "",
                          code = m.is_object() ? m.value("code", "") : "";
        // This return also covers an entry that is no object: tel stays empty for it, and value()
        // below would throw on anything but an object.
        if (tel.empty())
            return {};
        std::string name = m.value("name", "");
        return tel + (code.empty() ? "" : " with the code " + code) + (name.empty() ? "" : " (" + name + ")");
    };
    // With the error code, a folder that cannot be opened yields an empty listing instead of an
    // exception, so the result is an empty line.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // Parsing with exceptions off turns malformed JSON into a discarded value, which is not an
        // object, so the check below passes over the file.
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        if (!file.is_object())
            continue;
        std::string line;
        // A "members" array takes precedence: "member" is not read when both are present, even if
        // no entry of the array has a tel.
        if (file.contains("members") && file["members"].is_array()) {
            for (const auto& m : file["members"])
                if (auto text = one(m); !text.empty())
                    line += (line.empty() ? "" : ", or ") + text;
        } else if (file.contains("member")) {
            line = one(file["member"]);
        }
        // The first file that names a member ends the search. Directory order is unspecified, so
        // with several such files the one shown may differ between machines.
        if (!line.empty())
            return "sign in as " + line;
    }
    return {};
}

} // namespace

std::string ATEmbeddedService::defaultFixturesFolder() {
    return NSBundle::mainBundle().resourcePath() + "/fake-service";
}

std::string ATEmbeddedService::defaultStateFolder() {
    return Sandbox::library() + "/FakeService";
}

Result<std::unique_ptr<ATEmbeddedService>, std::string> ATEmbeddedService::start(const std::string& folder,
                                                                                 const std::string& stateFolder) {
    // The constructor is private, which rules out make_unique. From here on a failed return
    // destroys the half-built object, so stop() must cope with members that are still null.
    std::unique_ptr<ATEmbeddedService> service(new ATEmbeddedService);
    service->http_ = std::make_unique<FakeHttpServer>();
    // Port 0 leaves the choice of a free port to the system; the real ones are read back below,
    // once both servers listen.
    if (!service->http_->start(0))
        return failure(std::string("the embedded HTTP service cannot listen on 127.0.0.1"));
    std::string error;
    service->frames_ = fakeservice::FakeService::start(0, &error);
    if (!service->frames_)
        return failure("the embedded frame service cannot listen: " + error);
    // Needs both servers, since it is handed references to them.
    service->services_ = fakeservice::FakeServices::assemble(*service->frames_, *service->http_, folder);
    service->stateFolder_ = stateFolder;
    // Loading comes after assembling because it works on the services built from the fixtures.
    // continued_ keeps the outcome for summary().
    if (!stateFolder.empty())
        service->continued_ = fakeservice::FakeServiceState::load(stateFolder, *service->services_, *service->http_);
    // The documents to import (a PDF drawn with a CJK font among them, a fifth of a second) are written when a
    // picker first lists the providers' folders, not at every start.
    UIDocumentPickerViewController::setBeforeFirstListing(
        [] { fakeservice::seedDocumentProviders(UIDocumentPickerViewController::providersRoot()); });
    // Counted once here, so summary() reports the fixture errors of the start and nothing later.
    service->skipped_ = service->services_->errors.size();
    service->memberLine_ = memberLine(folder);

    const std::string base = service->http_->baseUrl();
    const std::string servers = service->http_->fileServerList();
    const std::pair<const char*, std::string> environment[] = {
        {"QUILLORY_SERVICE_HOST", "127.0.0.1"},
        {"QUILLORY_SERVICE_PORT", std::to_string(service->frames_->port())},
        {"QUILLORY_HTTP_COMMAND_URL", base + "/api"},
        {"QUILLORY_HTTP_UPLOAD_URL", base + "/api?c=file&m=upFile&dataType=json"},
        {"QUILLORY_FILE_SERVERS_A", servers},
        {"QUILLORY_FILE_SERVERS_B", servers},
        {"QUILLORY_FILE_SERVERS_C", servers},
        {"QUILLORY_FILE_SERVERS_TEST", servers},
        {"QUILLORY_WEB_HOST", base},
    };
    // The last argument overwrites a variable that is already set, so these addresses win over the
    // caller's environment. setenv copies the text, so the local strings may go afterwards.
    for (const auto& [name, value] : environment)
        setenv(name, value.c_str(), 1);
    return service;
}

ATEmbeddedService::~ATEmbeddedService() {
    stop();
}

void ATEmbeddedService::stop() {
    // Saving reads the services and the HTTP server, so it must precede the resets. After a first
    // stop() both are null and a second call writes nothing, nor does a start that failed before
    // assembling. A failed save is only reported; the shutdown goes on.
    if (services_ && http_ && !stateFolder_.empty() &&
        !fakeservice::FakeServiceState::save(stateFolder_, *services_, *http_))
        std::fprintf(stderr, "quillory: the embedded service's state could not be written to %s\n",
                     stateFolder_.c_str());
    UIDocumentPickerViewController::setBeforeFirstListing(nullptr); // a later sandbox gets no documents of ours
    // The relay answers on the services' threads: stop them before it goes.
    http_.reset();
    frames_.reset();
    services_.reset();
}

std::uint16_t ATEmbeddedService::framePort() const {
    // 0 means no frame service is running, as after stop().
    return frames_ ? frames_->port() : 0;
}

std::string ATEmbeddedService::httpBaseUrl() const {
    return http_ ? http_->baseUrl() : std::string();
}

std::string ATEmbeddedService::summary() const {
    std::string text =
        "embedded fake service: frames 127.0.0.1:" + std::to_string(framePort()) + ", http " + httpBaseUrl();
    if (!memberLine_.empty())
        text += "\n  " + memberLine_;
    // Both this line and the next depend on values fixed in start(), so they stay in the text
    // after stop() too, while the port then reads 0 and the address is empty.
    if (continued_)
        text += "\n  continuing from the state in " + stateFolder_;
    if (skipped_ > 0)
        text += "\n  " + std::to_string(skipped_) + " fixture file(s) skipped, see the log";
    return text;
}

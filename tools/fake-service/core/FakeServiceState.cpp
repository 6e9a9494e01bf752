// The fake service's state on disk.
#include "fake-service/core/FakeServiceState.h"

#include "fake-service/core/FakeServices.h"
#include "fake-service/http/FakeHttpServer.h"
#include "foundation/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fakeservice {

namespace {

// Writes the services' exported chats and member data, plus the HTTP server's uploads, to a
// folder, and reads them back into assembled services. In both directions the state is one JSON
// text in which the server's address is swapped for a mark, because the next server may have
// another address. Uploaded bytes sit in files of their own and the JSON lists just their served
// paths. Saving therefore writes the uploads first and the JSON last, while loading starts from
// the JSON.
constexpr int kStateVersion = 1;
const std::string kAddressMark = "${http}";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` matches at every position, so the loop below would not end.
    if (from.empty())
        return;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file yields an empty string, not nullopt, so an empty state.json is reported as bad
    // while a missing one is passed over silently.
    std::ostringstream text;
    text << in.rdbuf();
    return in.bad() ? std::nullopt : std::optional<std::string>(text.str());
}

bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path temporary = path.string() + ".new";
    {
        // The inner block closes the stream before the rename. Flushing inside the test brings a
        // late write error to light while the old file is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

bool FakeServiceState::load(const std::string& folder, FakeServices& services, FakeHttpServer& http) {
    const std::filesystem::path root(folder);
    auto text = readWhole(root / "state.json");
    if (!text)
        return false;
    replaceAll(*text, kAddressMark, http.baseUrl());
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object() test
    // below.
    const nlohmann::json state = nlohmann::json::parse(*text, nullptr, false);
    if (!state.is_object() || state.value("version", 0) != kStateVersion || !state.contains("messaging") ||
        !state.contains("members") || !state.contains("uploads") || !state["uploads"].is_array()) {
        LOG_WARN("fake service: the state in {} is not one this service wrote; starting from the fixtures", folder);
        return false;
    }
    if (!services.messaging->importState(state["messaging"]) || !services.members->importState(state["members"])) {
        LOG_WARN("fake service: the state in {} does not read; starting from the fixtures", folder);
        return false;
    }
    for (const auto& path : state["uploads"]) {
        if (!path.is_string())
            continue;
        const std::string served = path.get<std::string>();
        if (!FakeHttpServer::isUploadPath(served))
            continue; // never a file outside the folder
        // Dropping the leading slash keeps the path relative; joined with an absolute path, `root`
        // would be discarded.
        auto bytes = readWhole(root / served.substr(1));
        if (!bytes || !http.restoreUploadedFile(served, std::move(*bytes)))
            LOG_WARN("fake service: the uploaded file {} is gone", served);
    }
    return true;
}

bool FakeServiceState::save(const std::string& folder, const FakeServices& services, const FakeHttpServer& http) {
    const std::filesystem::path root(folder);
    std::error_code ec;
    // Errors from creating folders are not checked here: they surface when writeWhole() cannot
    // open its file.
    std::filesystem::create_directories(root, ec);
    nlohmann::json uploads = nlohmann::json::array();
    for (const auto& [path, bytes] : http.uploadedFiles()) {
        const std::filesystem::path file = root / path.substr(1);
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!writeWhole(file, bytes))
            return false;
        uploads.push_back(path);
    }
    const nlohmann::json state = {{"version", kStateVersion},
                                  {"messaging", services.messaging->exportState()},
                                  {"members", services.members->exportState()},
                                  {"uploads", uploads}};
    std::string text = state.dump(1);
    replaceAll(text, http.baseUrl(), kAddressMark);
    return writeWhole(root / "state.json", text);
}

} // namespace fakeservice

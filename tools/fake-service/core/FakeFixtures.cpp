// FakeFixtures: fixture folders read into answers.
#include "fake-service/core/FakeFixtures.h"

#include "fake-service/core/FakeService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fakeservice {

std::vector<std::filesystem::path> fixtureFilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

nlohmann::json readFixtureFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

FakeFixtures FakeFixtures::loadFolder(const std::string& folder) {
    FakeFixtures fixtures;
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json")
            paths.push_back(it->path());
    }
    if (ec) {
        fixtures.errors.push_back(folder + ": " + ec.message());
        return fixtures;
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            fixtures.errors.push_back(path.string() + ": cannot be read");
            continue;
        }
        nlohmann::json object = nlohmann::json::parse(text.str(), nullptr, false);
        if (object.is_discarded() || !object.is_object()) {
            fixtures.errors.push_back(path.string() + ": not a JSON object");
            continue;
        }
        fixtures.merge(object, path.string());
        ++fixtures.filesRead;
    }
    return fixtures;
}

void FakeFixtures::merge(const nlohmann::json& object, const std::string& source) {
    auto section = [&](const char* name, auto&& take) {
        auto it = object.find(name);
        if (it == object.end())
            return;
        if (!it->is_object()) {
            errors.push_back(source + ": \"" + name + "\" is not an object");
            return;
        }
        for (auto entry = it->begin(); entry != it->end(); ++entry)
            take(entry.key(), entry.value());
    };
    section("methods", [&](const std::string& key, const nlohmann::json& value) { methods[key] = value; });
    section("commands", [&](const std::string& key, const nlohmann::json& value) { commands[key] = value; });
    section("files", [&](const std::string& key, const nlohmann::json& value) {
        if (value.is_string())
            files[key] = value.get<std::string>();
        else
            errors.push_back(source + ": file \"" + key + "\" is not text");
    });
    section("pictures", [&](const std::string& key, const nlohmann::json& value) {
        if (value.is_object())
            pictures[key] = value;
        else
            errors.push_back(source + ": picture \"" + key + "\" is not an object");
    });
}

namespace {

void replaceInTexts(nlohmann::json& value, const std::string& from, const std::string& to) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        value = std::move(text);
    } else if (value.is_structured()) {
        for (auto& child : value)
            replaceInTexts(child, from, to);
    }
}

} // namespace

void useBaseUrlIn(nlohmann::json& value, const std::string& baseUrl) {
    replaceInTexts(value, "${http}", baseUrl);
}

void FakeFixtures::useBaseUrl(const std::string& baseUrl) {
    for (auto* section : {&methods, &commands}) {
        for (auto& [name, envelope] : *section)
            replaceInTexts(envelope, "${http}", baseUrl);
    }
}

void FakeFixtures::applyTo(FakeService& service) const {
    for (const auto& [method, envelope] : methods)
        service.answer(method, envelope);
}

} // namespace fakeservice

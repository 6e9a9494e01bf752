// FakeFixtures: seeded answers for local runs, read from JSON files.
//
// Each file in a fixture folder (*.json, read in name order, later files replacing earlier entries) is one object:
//   {"methods":  {"<method>": <envelope>, ...},       answers of the frame service
//    "commands": {"<cmd>": <envelope>, ...},          answers of HTTP commands on "/api"
//    "files":    {"<path>": "<text>", ...},           HTTP downloads
//    "pictures": {"<path>": {"text", "colour", "size", "shape"}, ...}}
//                                                     PNG pictures drawn when served (FakePictures.h): a disc
//                                                     ("circle", the default) or a rounded square of the colour
//                                                     with the first character of "text" in white
// Every section is optional. Texts of "methods" and "commands" may hold "${http}", which stands for the HTTP
// server's base address once it is known (useBaseUrl), so answers can point at pictures the server serves. A file that cannot be read or is of the wrong shape is reported and skipped; the
// others still load. Plain values; no threads.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fakeservice {

class FakeService;

// Replaces "${http}" in every text inside `value` with `baseUrl`.
void useBaseUrlIn(nlohmann::json& value, const std::string& baseUrl);

// The *.json files of a fixture folder in name order, as the fakes with their own sections read them (none when the
// folder cannot be opened).
std::vector<std::filesystem::path> fixtureFilesIn(const std::string& folder);
// The JSON value of one such file; discarded when it does not parse.
nlohmann::json readFixtureFile(const std::filesystem::path& path);

struct FakeFixtures {
    std::map<std::string, nlohmann::json> methods;
    std::map<std::string, nlohmann::json> commands;
    std::map<std::string, std::string> files;
    std::map<std::string, nlohmann::json> pictures;
    std::vector<std::string> errors; // one line per file or entry that was skipped
    std::size_t filesRead = 0;

    // Reads every *.json file of `folder`; a missing folder is one error.
    static FakeFixtures loadFolder(const std::string& folder);
    // Merges one file's object into this set (`source` names it in errors).
    void merge(const nlohmann::json& object, const std::string& source);

    // Replaces "${http}" in every text of `methods` and `commands` with `baseUrl`.
    void useBaseUrl(const std::string& baseUrl);

    // Scripts the frame service with `methods`.
    void applyTo(FakeService& service) const;
};

} // namespace fakeservice

// at_JSONData, at_JSONString, at_JSONObject: conversions between JSON values, JSON text and JSON bytes, used by
// message content handling.
//
// Stateless, any thread. A "text" is a std::string (or a JSON string value); bytes are std::vector<uint8_t>.
// Writing accepts only an array or an object at the top level, holding texts, finite numbers, booleans, null,
// arrays and objects; reading accepts only an array or an object at the top level (nesting at most
// Json::kMaxDepth). Anything else gives nothing; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A text gives its UTF-8 bytes; bytes give themselves; an array or object its compact JSON.
std::optional<std::vector<std::uint8_t>> at_JSONData(const std::string& text);
std::optional<std::vector<std::uint8_t>> at_JSONData(const char* text);
std::optional<std::vector<std::uint8_t>> at_JSONData(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> at_JSONData(const nlohmann::json& value);

// A text gives itself; bytes their UTF-8 text (nothing when ill-formed); an array or object its compact JSON.
std::optional<std::string> at_JSONString(const std::string& text);
std::optional<std::string> at_JSONString(const char* text);
std::optional<std::string> at_JSONString(const std::vector<std::uint8_t>& bytes);
std::optional<std::string> at_JSONString(const nlohmann::json& value);

// A text or bytes parsed as JSON (the empty input gives nothing without parsing); an array or object gives itself.
std::optional<nlohmann::json> at_JSONObject(const std::string& text);
std::optional<nlohmann::json> at_JSONObject(const char* text);
std::optional<nlohmann::json> at_JSONObject(const std::vector<std::uint8_t>& bytes);
std::optional<nlohmann::json> at_JSONObject(const nlohmann::json& value);

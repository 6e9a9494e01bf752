// BLOB column codec for dictionaries and arrays: the value as a keyed archive, and back.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "packages/orm/Value.h"

namespace orm {

// The archive bytes of `value`; empty (stored as NULL) for a null value.
Blob archiveJson(const nlohmann::json& value);
// The value held by archive bytes; null for NULL, empty or unreadable bytes (the row itself still reads).
nlohmann::json unarchiveJson(std::span<const std::uint8_t> bytes);

} // namespace orm

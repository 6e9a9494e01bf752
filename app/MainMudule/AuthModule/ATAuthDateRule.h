// The validity dates of the real-name flow. The recognised card writes a date as eight digits ("20150312"); the
// steps show it as year.month.day without leading zeros ("2015.3.12"); the server takes Unix seconds in decimal
// text, 64-bit. Dates are read at the start of the day in the device's time zone. An instant before 315504000
// (1980-01-01 00:00 at UTC+8), or a text that does not read, stands for 35627788800 (3099-01-01 00:00 at UTC+8).
// Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ATAuthDateRule {

inline constexpr std::int64_t kEarliest = 315504000;
inline constexpr std::int64_t kFarFuture = 35627788800;

// Step 1: the recognised eight digits as display text ("3099.1.1" for what does not read or is too early).
std::string displayTextForCardDate(const std::string& eightDigits);
// Step 3: the display text as the seconds sent ("35627788800" for what does not read or is too early).
std::string secondsTextForDisplayDate(const std::string& display);
// Step 2's check with step 3's reading: the seconds of a display text that reads as a real date from 1980 on.
std::optional<std::int64_t> submittableSeconds(const std::string& display);

} // namespace ATAuthDateRule

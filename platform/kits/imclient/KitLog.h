// KitLog: the library's own log lines, handed to the one process-wide sink that IMClient::setLogSink installs.
//
// Callable from any thread; the sink runs on the calling thread. Lines never carry the session token or the cookie:
// callers pass masked forms (see maskSecret).
#pragma once

#include <functional>
#include <string>

namespace imclient {

using LogSink = std::function<void(unsigned level, const std::string& line)>;

// Log levels as the sink receives them.
inline constexpr unsigned kLogError = 1;
inline constexpr unsigned kLogInfo = 3;
inline constexpr unsigned kLogDebug = 4;

void setLogSink(LogSink sink);
void kitLog(unsigned level, const std::string& line);

// "abcdef123456" -> "ab***56"; texts of 4 bytes or fewer become "***". Keeps lines about a session readable
// without revealing it.
std::string maskSecret(const std::string& secret);

} // namespace imclient

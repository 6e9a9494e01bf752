// The one lock of the log switchboard (Log.cpp): it guards the logger list, every logger's pending buffer and every
// logger's formatter slot (Logger.cpp). Internal to foundation's logging.
#pragma once

#include <mutex>

std::mutex& logSwitchboardMutex();

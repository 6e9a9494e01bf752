// ATUdpFileTaskItem: one upload in flight, kept by ATUdpFileTaskManager under its upload id, and the two callback
// types of an upload.
//
// Plain record; the manager reads and writes it only under its lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Progress, on the main thread: upload id, the library's total, completed and rate, the fraction completed / total
// capped at 0.99, and the 1-based index of the file the report is about.
using ATUdpFileProgressHandler =
    std::function<void(const std::string& guid, std::int32_t totalCount, std::int32_t completedCount, std::int32_t rate,
                       double fraction, std::int32_t fileIndex)>;

// Completion, on the main thread: result code (100 success, 101 refused by the manager, anything else a failure of
// the transfer), the upload id and the file URLs (absent for 101), the refusal text (only for 101).
using ATUdpFileCompletionHandler = std::function<void(std::int64_t result, const std::optional<std::string>& guid,
                                                      const std::optional<std::vector<std::string>>& urlList,
                                                      const std::optional<std::string>& error)>;

struct ATUdpFileTaskItem {
    std::string reqGuid;
    ATUdpFileCompletionHandler completionHandler;
    ATUdpFileProgressHandler progressHandler;
};

// ATLogItem: one log-pull request of the server — its id, the time window and, once chosen, the files to upload.
// Kept in the log-pull queue file with keyed-archive coding.
//
// Plain record, main thread (the log manager's).
#pragma once

#include "Classes/Manager/ATLogFileItem.h"
#include "foundation/KeyedArchive.h"

#include <optional>
#include <string>
#include <vector>

struct ATLogItem {
    std::string pullId;
    std::string startTime; // seconds since 1970, decimal
    std::string endTime;
    std::vector<ATLogFileItem> logFileList; // empty until the files are chosen

    void encodeWithCoder(KeyedArchiver& coder) const;
    static std::optional<ATLogItem> initWithCoder(const KeyedUnarchiver& coder);
};

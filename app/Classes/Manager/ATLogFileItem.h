// ATLogFileItem: one log file chosen for a server's log pull — its time label, its name in the log folder and,
// once uploaded, its URL. Kept in the log-pull queue file with keyed-archive coding.
//
// Plain record, main thread (the log manager's).
#pragma once

#include "foundation/KeyedArchive.h"

#include <optional>
#include <string>

struct ATLogFileItem {
    std::string filename;     // the file's start time as "yyyy-MM-dd HH:mm" (a label)
    std::string filePath;     // kept as stored; the manager computes the real path from the log folder
    std::string filePathName; // the file's name in the log folder ("<seconds>.log")
    std::string fileUrl;      // where the upload put it

    static ATLogFileItem factoryFileItem(const std::string& filename, const std::string& filePathName);
    // The "yyyy-MM-dd HH:mm" text of a time given in seconds since 1970.
    static std::string dateWithTimestamp(const std::string& timestamp);

    void encodeWithCoder(KeyedArchiver& coder) const;
    static std::optional<ATLogFileItem> initWithCoder(const KeyedUnarchiver& coder);
};

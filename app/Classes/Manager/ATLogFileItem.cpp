// One chosen log file.
#include "Classes/Manager/ATLogFileItem.h"

#include "Shared/ATDateHelper.h"

// Builds the record of one chosen log file and codes it for the queue file. A new item holds only
// its label and name; the log manager adds filePath and, after an upload, fileUrl.
ATLogFileItem ATLogFileItem::factoryFileItem(const std::string& filename, const std::string& filePathName) {
    ATLogFileItem item;
    item.filename = filename;
    item.filePathName = filePathName;
    return item;
}

std::string ATLogFileItem::dateWithTimestamp(const std::string& timestamp) {
    return ATDateHelper::dateWithTimestamp(timestamp, 0);
}

void ATLogFileItem::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encode("filename", filename);
    coder.encode("filePath", filePath);
    coder.encode("filePathName", filePathName);
    coder.encode("fileUrl", fileUrl);
}

std::optional<ATLogFileItem> ATLogFileItem::initWithCoder(const KeyedUnarchiver& coder) {
    ATLogFileItem item;
    // A missing key reads as an empty string, so decoding still yields an item.
    item.filename = coder.decodeString("filename").value_or("");
    item.filePath = coder.decodeString("filePath").value_or("");
    item.filePathName = coder.decodeString("filePathName").value_or("");
    item.fileUrl = coder.decodeString("fileUrl").value_or("");
    return item;
}

// One log-pull request.
#include "Classes/Manager/ATLogItem.h"

// Codes one pull request to and from the queue archive with its files nested inside. An empty file
// list is not written and reads back as empty, which startReadLog takes as files still to be
// chosen.
void ATLogItem::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encode("pullId", pullId);
    coder.encode("startTime", startTime);
    coder.encode("endTime", endTime);
    if (!logFileList.empty())
        coder.encodeObjects("logFileList", logFileList);
}

std::optional<ATLogItem> ATLogItem::initWithCoder(const KeyedUnarchiver& coder) {
    ATLogItem item;
    item.pullId = coder.decodeString("pullId").value_or("");
    item.startTime = coder.decodeString("startTime").value_or("");
    item.endTime = coder.decodeString("endTime").value_or("");
    item.logFileList = coder.decodeObjects<ATLogFileItem>("logFileList").value_or(std::vector<ATLogFileItem>());
    return item;
}

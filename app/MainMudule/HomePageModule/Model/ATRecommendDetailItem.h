// ATRecommendDetailItem: one progress record of a report (an element of "qly.report.myReportDetail"'s "list"): a
// time, a title with its colour, an optional tag, an optional explanatory text with its colour, picture addresses
// and a remark. The server chooses the wording and the colours (hexadecimal texts, read by UIColor_colorWithHexString).
// Read by the key-table mapper (key paths "title.title", "title.color", "info.title", "info.color"); a missing or
// null key leaves its field empty; picture entries that are not texts are skipped. Plain record; any thread.
#pragma once

#include "foundation/JsonMapper.h"

#include <string>
#include <vector>

struct ATRecommendDetailItem {
    std::string title;
    std::string titleColor;
    std::string tag;
    std::string info;
    std::string infoColor;
    std::vector<std::string> picList;
    std::string remark;
    std::string time;
    std::string type;
    std::string mId;

    static const JsonMapper<ATRecommendDetailItem>& keyTable();
};

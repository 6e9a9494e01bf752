// The key table of ATHomeComplexInfoItem.
#include "MainMudule/HomePageModule/Model/ATHomeComplexInfoItem.h"

// Ties the lists of the home content to their keys in the reply; the dotted keys reach into the
// nested "search_info" object, while the other lists sit at the top level.
const JsonMapper<ATHomeComplexInfoItem>& ATHomeComplexInfoItem::keyTable() {
    static const JsonMapper<ATHomeComplexInfoItem> table{
        {&ATHomeComplexInfoItem::indexSearchList, {"search_info.index"}},
        {&ATHomeComplexInfoItem::searchSearchList, {"search_info.search"}},
        {&ATHomeComplexInfoItem::goodNewsList, {"good_news"}},
        {&ATHomeComplexInfoItem::gridList, {"ico_list"}},
        {&ATHomeComplexInfoItem::reportList, {"report_list"}},
    };
    return table;
}

// The empty check must come first, since front() on an empty vector is undefined behaviour.
std::optional<std::string> ATHomeComplexInfoItem::firstSearchWord() const {
    return indexSearchList.empty() ? std::nullopt : std::optional<std::string>(indexSearchList.front());
}

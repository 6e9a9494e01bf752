// RecordAnswersFuzz: the key tables that read the records of the home, brand, report, work-task, wallet and feed
// answers, all fed the same JSON (a record, or a list of them as the pages give them).
//
// Properties: reading never throws and gives a record exactly for a JSON object; a record written back and read
// again writes the same JSON; a list gives no more records than it has elements.
#include "FuzzCheck.h"
#include "MainMudule/HomePageModule/Model/ATBrandCategoryItem.h"
#include "MainMudule/HomePageModule/Model/ATBrandChooseStoreListItem.h"
#include "MainMudule/HomePageModule/Model/ATBrandDetailSubPhotoItem.h"
#include "MainMudule/HomePageModule/Model/ATDetailBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATDetailStoreItem.h"
#include "MainMudule/HomePageModule/Model/ATDetailTotalBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATHomeComplexInfoItem.h"
#include "MainMudule/HomePageModule/Model/ATHomeGridItem.h"
#include "MainMudule/HomePageModule/Model/ATHomeNewsInfoItem.h"
#include "MainMudule/HomePageModule/Model/ATHomePageBrandItem.h"
#include "MainMudule/HomePageModule/Model/ATOwnerListItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendDetailItem.h"
#include "MainMudule/HomePageModule/Model/ATRecommendListItem.h"
#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"
#include "MainMudule/MineModule/ATWithdrawRecordItem.h"
#include "WorkTasks/Records/ATComplaintTagItem.h"
#include "WorkTasks/Records/ATEvaluateInfoItem.h"
#include "WorkTasks/Records/ATEvaluateItem.h"
#include "WorkTasks/Records/ATEvaluateTagItem.h"
#include "WorkTasks/Records/ATGrabOrderItem.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/Json.h"

#include <cstdint>
#include <string_view>

namespace {

template <class Record>
void read(const nlohmann::json& value) {
    const auto& table = Record::keyTable();
    const auto record = table.fromJson(value);
    FUZZ_CHECK(record.has_value() == value.is_object());
    if (record) {
        const nlohmann::json written = table.toJson(*record);
        const auto again = table.fromJson(written);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(table.toJson(*again) == written);
    }
    const auto list = table.arrayFromJson(value);
    FUZZ_CHECK(list.size() <= (value.is_array() ? value.size() : 0u));
}

template <class... Records>
void readAll(const nlohmann::json& value) {
    (read<Records>(value), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    const nlohmann::json& value = parsed.value();
    readAll<ATHomeComplexInfoItem, ATHomeGridItem, ATHomeNewsInfoItem, ATHomePageBrandItem>(value);
    readAll<ATBrandCategoryItem, ATBrandChooseStoreListItem, ATBrandDetailSubPhotoItem, ATDetailBrandItem,
            ATDetailStoreItem, ATDetailTotalBrandItem>(value);
    readAll<ATRecommendListItem, ATRecommendDetailItem, ATOwnerListItem>(value);
    readAll<ATGrabOrderItem, ATOrderDetailItem, ATWorkUserInfoItem, ATEvaluateItem, ATEvaluateInfoItem,
            ATEvaluateTagItem, ATComplaintTagItem>(value);
    readAll<ATWithdrawRecordItem, ATPrizeRecordItem>(value);
    read<ATPlayVideoItem>(value);
    FUZZ_CHECK(ATPlayVideoItem::itemsFromList(value).size() <= (value.is_array() ? value.size() : 0u));
    return 0;
}

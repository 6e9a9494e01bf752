// JsonMapperFuzz: the key-table mapper reading real records (ATAccount, ATMessageItem, ATNoticeMessageItem) from
// arbitrary JSON, as the sign-in answer, pushed IM packets and sync pages hand it over.
//
// Properties: reading never throws and gives a record exactly for a JSON object; a record written back to JSON and
// read again writes the same JSON (the table is a fixed point after one round); the records' derived values
// (categories, card values, display time) never crash on what was read.
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "FuzzCheck.h"
#include "foundation/Json.h"

#include <cstdint>
#include <string_view>

namespace {

template <class Record>
void checkRoundTrip(const JsonMapper<Record>& table, const Record& record) {
    const nlohmann::json written = table.toJson(record);
    FUZZ_CHECK(written.is_object());
    (void)Json::dump(written);
    auto again = table.fromJson(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(table.toJson(*again) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    const nlohmann::json& value = parsed.value();

    auto account = ATAccount::accountWithJson(value);
    FUZZ_CHECK((account != nullptr) == value.is_object());
    if (account)
        checkRoundTrip(ATAccount::keyTable(), *account);
    (void)ATAccount::keyTable().arrayFromJson(value);

    auto message = ATMessageItem::parserOnlineMessage(value);
    FUZZ_CHECK((message != nullptr) == value.is_object());
    if (message) {
        FUZZ_CHECK(message->contentParamer.is_null() || message->contentParamer.is_object());
        (void)message->categoryType();
        (void)message->isEnableSelected();
        (void)message->storedFilepath();
        (void)message->cardGetId();
        (void)message->cardAmount();
        (void)message->goodsLink();
        checkRoundTrip(ATMessageItem::keyTable(), *message);
    }

    auto notice = ATNoticeMessageItem::noticeWithJson(value);
    FUZZ_CHECK((notice != nullptr) == value.is_object());
    if (notice) {
        (void)notice->displayTime();
        checkRoundTrip(ATNoticeMessageItem::keyTable(), *notice);
    }
    return 0;
}

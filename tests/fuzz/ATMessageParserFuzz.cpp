// ATMessageParserFuzz: the packet dispatcher reading arbitrary pushed packets, as the IM channel hands them over,
// for a signed-in member with a real per-user database in a scratch sandbox (removed again when the fuzzer exits).
//
// Properties: parsing never crashes or throws; a message stored before is still stored afterwards with its text
// (no packet overwrites or removes it); the decoded content is always null, an array or an object; the short log
// form never holds the packet's bytes.
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "FuzzCheck.h"
#include "FuzzScratchHome.h"
#include "foundation/Json.h"

#include <cstdint>
#include <string>

namespace {

void setUpOnce() {
    static bool done = [] {
        (void)fuzzScratchHome("parser-fuzz");
        auto account = std::make_shared<ATAccount>();
        account->uid = 1234;
        ATCurrentAccountSource::install([account] { return account; });
        ATMessageItem sentinel;
        sentinel.guid = "sentinel";
        sentinel.content = "kept";
        (void)ATMessageDBHelper::insertMessage(sentinel);
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    std::string text(reinterpret_cast<const char*>(data), size);
    ATMessageParserManager::shared().parsePacket(text);

    auto kept = ATMessageDBHelper::selectMessageWithGuid("sentinel");
    FUZZ_CHECK(kept && kept->content == "kept");
    if (auto parsed = Json::parse(text)) {
        auto content = ATMessageParserManager::decodeContent(parsed.value());
        FUZZ_CHECK(content.is_null() || content.is_array() || content.is_object());
        if (parsed.value().is_object() && parsed.value().contains("code"))
            (void)ATMessageParserManager::integerValue(parsed.value()["code"]);
    }
    if (size >= 16)
        FUZZ_CHECK(ATMessageParserManager::shortForm(text).find(text) == std::string::npos);
    return 0;
}

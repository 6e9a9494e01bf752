// NoticeTemplateFuzz: a pushed notice's template values as the notice cards read them: the notice item from the
// packet, then each template value ({"text", "color"} objects, or anything else) through the card's value setters.
//
// Properties: nothing crashes or throws, whatever the values hold.
#include "Classes/Model/ATNoticeMessageItem.h"
#include "MainMudule/MessageModule/ChatList/ATNoticeTemplateCells.h"
#include "foundation/Json.h"
#include "foundation/RunLoop.h"
#include "uikit/controls/UILabel.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool mainThread = (RunLoop::main(), true);
    (void)mainThread;
    auto parsed = Json::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed)
        return 0;
    (void)ATNoticeMessageItem::noticeWithJson(*parsed);
    static auto label = UILabel::create();
    const auto read = [&](const nlohmann::json& value) {
        (void)ATBaseMessageCell::valueText(value);
        ATBaseMessageCell::configValues(value, *label);
        ATBaseMessageCell::configValues(value, *label, 4);
    };
    read(*parsed);
    if (parsed->is_object() || parsed->is_array())
        for (const auto& value : *parsed)
            read(value);
    return 0;
}

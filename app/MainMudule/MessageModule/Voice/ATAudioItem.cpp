// The voice item record.
#include "MainMudule/MessageModule/Voice/ATAudioItem.h"

#include "Classes/Model/ATMessageItem.h"

std::shared_ptr<ATAudioItem> ATAudioItem::factoryAudioWithMessage(const ATMessageItem& message) {
    auto item = std::make_shared<ATAudioItem>();
    item->filepath = message.filepath();
    item->msgid = message.msgid;
    item->duration = message.duration;
    item->guid = message.guid;
    return item;
}

void ATAudioItemReport(const std::shared_ptr<ATAudioItem>& item, bool finish, long status) {
    if (item && item->callbackHandle) {
        // A copy: the callback may replace the item's own callback while it runs.
        auto callback = item->callbackHandle;
        callback(finish, status, item);
    }
}

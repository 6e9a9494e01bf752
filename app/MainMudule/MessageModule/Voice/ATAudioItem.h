// ATAudioItem: one voice to play or to recognise, shared between the voice player, the speech-to-text queue and
// the voice player page. Its callback receives (finish flag, status, the item): 0 started, 1 done, 2 stopped or
// replaced, 3 failed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct ATMessageItem;
struct ATAudioItem;

using ATAudioCallback = std::function<void(bool finish, long status, const std::shared_ptr<ATAudioItem>& item)>;

struct ATAudioItem {
    std::string filepath;
    std::string fileurl;
    double duration = 0;
    std::int64_t msgid = 0;
    std::string guid;
    std::string translateText;
    ATAudioCallback callbackHandle;

    // filepath, msgid, duration and guid from the message.
    static std::shared_ptr<ATAudioItem> factoryAudioWithMessage(const ATMessageItem& message);
};

// Calls the item's callback when it has one.
void ATAudioItemReport(const std::shared_ptr<ATAudioItem>& item, bool finish, long status);

// ATServiceChat: the 咨询 buttons of the catalogue (brand detail rows, favourite shops, the store list) open the
// one-to-one conversation with the platform's customer-service contact of the signed-in account, whatever the row.
//
// The contact's conversation id and user id are the account's "official_kf" gid and uid read as whole 64-bit
// numbers (text of digits only, above 0); the stored contact with both ids is used, else one made from the
// account's official fields (not stored). Without both ids (no account, missing or unreadable ids) nothing opens:
// the screen shows "暂无客服联系方式" for 1.2 s. The conversation is pushed on the screen's navigation stack with
// the screen left below it. Class-level operations only; main thread.
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "uikit/controllers/UIViewController.h"

#include <cstdint>
#include <optional>
#include <string>

class ATServiceChat {
public:
    // The contact to talk to, or none when the account has no usable official ids.
    static std::optional<ATContactItem> serviceContact();
    // Opens it from `screen`; false (and the message shown) when there is none.
    static bool openFrom(UIViewController& screen);
    // A decimal text of digits only, above 0 and within 64 bits; none otherwise.
    static std::optional<std::int64_t> officialId(const std::optional<std::string>& text);
};

// ATMineServiceChat: the conversation with the platform's customer-service contact, opened from the mine tab's
// "客服中心" and the settings page's "在线客服". The contact stored in the contact table wins over the account's
// copy; without one a contact is made from the account's fields and not stored. An account without the contact
// (no conversation id or user id above 0) opens no chat: the page says "暂无在线客服" instead.
//
// Main thread only.
#pragma once

#include <memory>

class UINavigationController;
class UIView;

namespace ATMineServiceChat {

inline constexpr const char* kNoContactMessage = "暂无在线客服";

// True when a chat was opened on `navigation`; false when the message was shown on `hudView`.
bool open(UINavigationController* navigation, const std::shared_ptr<UIView>& hudView);

} // namespace ATMineServiceChat

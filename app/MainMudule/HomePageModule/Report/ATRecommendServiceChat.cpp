// The customer-service conversation.
#include "MainMudule/HomePageModule/Report/ATRecommendServiceChat.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Model/ATContactItem.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "foundation/Json.h"

// Opens the chat with the official contact, preferring the stored record and otherwise filling a
// temporary one from the account, with empty texts for absent fields. A missing account or
// navigation controller ends the call before any lookup.
void ATRecommendOpenServiceChat(UINavigationController* navCtl) {
    auto account = ATAccountManager::currentAccount();
    if (!account || !navCtl)
        return;
    // The account keeps both ids as optional text; an absent or unreadable one becomes 0, and the
    // lookup and the temporary contact then use that same 0.
    auto number = [](const std::optional<std::string>& text) -> std::int64_t {
        return text ? Json::toInt64(nlohmann::json(*text)).value_or(0) : 0;
    };
    const std::int64_t groupId = number(account->officialGid), contactId = number(account->officialUid);
    std::shared_ptr<ATContactItem> contact = ATContactListDBHelper::selectContactWithGroupId(groupId, contactId);
    if (!contact) {
        contact = std::make_shared<ATContactItem>();
        contact->groupId = groupId;
        contact->contactId = contactId;
        contact->phone = account->officialTel.value_or("");
        contact->setNickname(account->officialName.value_or(""));
        contact->avatarUrl = account->officialHeadUrl.value_or("");
    }
    ATControllerPushHelper::chatViewCtlWithContactItem(*contact, navCtl, false);
}

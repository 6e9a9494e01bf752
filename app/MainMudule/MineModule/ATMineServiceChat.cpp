// Opening the customer-service chat.
#include "MainMudule/MineModule/ATMineServiceChat.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "Shared/UIView+ATHUD.h"

bool ATMineServiceChat::open(UINavigationController* navigation, const std::shared_ptr<UIView>& hudView) {
    auto account = ATAccountManager::currentAccount();
    // Without an account both ids are 0, so the test below also covers the signed-out state. Past
    // that test the account is known to exist, which is why the fallback contact reads its fields
    // unchecked.
    const std::int64_t gid = account ? ATUdpNetwork::leadingInteger(account->officialGid.value_or("")) : 0;
    const std::int64_t uid = account ? ATUdpNetwork::leadingInteger(account->officialUid.value_or("")) : 0;
    if (gid <= 0 || uid <= 0 || !navigation) {
        // Without a view the message is skipped, but the result is still false.
        if (hudView)
            at_showMessageWithGestureEnable(hudView, kNoContactMessage, 1.2);
        return false;
    }
    auto contact = ATContactListDBHelper::selectContactWithGroupId(gid, uid);
    if (!contact) {
        contact = std::make_shared<ATContactItem>();
        // The fallback carries the same parsed ids that the lookup used; the account's texts fill
        // the rest, with "" for an absent one.
        contact->groupId = gid;
        contact->contactId = uid;
        contact->phone = account->officialTel.value_or("");
        contact->setNickname(account->officialName.value_or(""));
        contact->avatarUrl = account->officialHeadUrl.value_or("");
    }
    ATControllerPushHelper::chatViewCtlWithContactItem(*contact, navigation, false);
    return true;
}

// The customer-service conversation of the catalogue's 咨询 buttons.
#include "MainMudule/HomePageModule/ATServiceChat.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "Shared/UIView+ATHUD.h"

#include <charconv>

// Finds the customer-service contact of the current account and opens a chat with it. openFrom
// asks serviceContact, which reads both ids through officialId before it turns to the contact
// database; an empty result from either step ends in the message.
std::optional<std::int64_t> ATServiceChat::officialId(const std::optional<std::string>& text) {
    // std::from_chars accepts a leading minus and stops without error at the first non-digit, so
    // "-5" and "12a" are turned away here.
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // "9223372036854775808", one above the 64-bit maximum, fails with an error code; "000" parses
    // to 0 and is refused as well.
    if (error != std::errc() || end != text->data() + text->size() || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<ATContactItem> ATServiceChat::serviceContact() {
    auto account = ATAccountManager::currentAccount();
    if (!account)
        return std::nullopt;
    const auto gid = officialId(account->officialGid), uid = officialId(account->officialUid);
    if (!gid || !uid)
        return std::nullopt;
    // A stored contact wins over the account's official name, phone and picture.
    if (auto stored = ATContactListDBHelper::selectContactWithGroupId(*gid, *uid))
        return *stored;
    ATContactItem contact;
    contact.groupId = *gid;
    contact.contactId = *uid;
    contact.phone = account->officialTel.value_or("");
    contact.setNickname(account->officialName.value_or(""));
    contact.avatarUrl = account->officialHeadUrl.value_or("");
    return contact;
}

bool ATServiceChat::openFrom(UIViewController& screen) {
    auto contact = serviceContact();
    if (!contact) {
        at_showMessage(screen.view(), "暂无客服联系方式", 1.2);
        return false;
    }
    ATControllerPushHelper::chatViewCtlWithContactItem(*contact, screen.navigationController(), false);
    return true;
}

/*
 * Turns contact records and user ids into the names shown on screen. Calls that already hold a
 * record go through nicknameOf, while the user id look-ups go through storedNameOfUser, which
 * scans the contact list and falls back to kUnknownName. quotedSenderName sits above those
 * look-ups and tries the current account first; installAsQuoteNameSource hands it to the shared
 * chat cache as a callback.
 */
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Manager/Message/ATChatCache.h"
#include "Classes/Model/ATContactItem.h"

namespace {

std::string nicknameOf(const ATContactItem* contact) {
    return contact ? contact->nickname() : std::string();
}

std::string storedNameOfUser(std::int64_t uid) {
    if (uid <= 0)
        return IDNameUtility::kUnknownName;
    // A matching contact with an empty nickname does not end the scan, so a later record with the
    // same id can still supply the name.
    for (const auto& contact : ATContactListDBHelper::selectContactList())
        if (contact && contact->contactId == uid && !contact->nickname().empty())
            return contact->nickname();
    return IDNameUtility::kUnknownName;
}

} // namespace

std::string IDNameUtility::selectNameShow(const ATContactItem* contact) {
    return nicknameOf(contact);
}
std::string IDNameUtility::selectCompanyListNameShow(const ATContactItem* contact) {
    return nicknameOf(contact);
}
std::string IDNameUtility::selectNameShowInDiscussWithModel(const ATContactItem* contact) {
    return nicknameOf(contact);
}

std::string IDNameUtility::selectNameShowInPerson(std::int32_t uid) {
    return storedNameOfUser(uid);
}

// A group has no member records of its own: the user's contact name stands for the name within the group.
std::string IDNameUtility::selectNameShowInDiscuss(std::int64_t uid, std::int64_t) {
    return storedNameOfUser(uid);
}

// Groups carry no stored name.
std::string IDNameUtility::selectDiscussionName(std::int64_t) {
    return kUnknownName;
}

std::string IDNameUtility::quotedSenderName(std::int64_t uid, std::int64_t groupId) {
    auto account = ATCurrentAccountSource::currentAccount();
    // An account without a nickname falls through, so the member's own uid is then looked up among
    // the contacts.
    if (account && uid > 0 && uid == account->uid && !account->nickName.value_or("").empty())
        return *account->nickName;
    // Group ids count from 1; zero or a negative id means there is no group.
    return groupId >= 1 ? selectNameShowInDiscuss(uid, groupId)
                        : selectNameShowInPerson(static_cast<std::int32_t>(uid));
}

void IDNameUtility::installAsQuoteNameSource() {
    ATChatCache::shared().setDisplayNameProvider(quotedSenderName);
}

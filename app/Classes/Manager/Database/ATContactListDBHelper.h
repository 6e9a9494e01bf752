// ATContactListDBHelper: the two contact tables of the signed-in user's database: "ContactListTable" (one row per
// contact and conversation) and "ContactBranchTable" (one row per contact group). Class-level operations only; with
// nobody signed in writers return false and readers nothing. Any thread; no lock of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ATContactItem;
struct ATContactListBranchItem;

class ATContactListDBHelper {
public:
    using Contacts = std::vector<std::shared_ptr<ATContactItem>>;
    using Branches = std::vector<std::shared_ptr<ATContactListBranchItem>>;
    ATContactListDBHelper() = delete;

    static bool insertOrReplaceContact(const ATContactItem& contact);
    // Insert-or-replace of the whole list in one transaction.
    static bool insertContactList(const Contacts& contacts);
    static Contacts selectContactList();
    static std::shared_ptr<ATContactItem> selectContactWithGroupId(std::int64_t groupId, std::int64_t contactId);
    // The contact of conversation `groupId` who is not `ownUid` (the peer of a one-to-one chat), if one is stored.
    static std::shared_ptr<ATContactItem> selectPeerOfGroupId(std::int64_t groupId, std::int64_t ownUid);
    static bool deleteContactList();
    // In one transaction: for each contact, every row of its contactId, in all conversations.
    static bool deleteContactListWithList(const Contacts& contacts);

    // Replaces the group of the same branchId; the delete and the insert run in one transaction.
    static bool insertBranch(const ATContactListBranchItem& branch);
    // Replaces every group with the list (all or none); in one transaction, so a failing list keeps the old groups.
    static bool insertContactBranchs(const Branches& branches);
    // Clears isSelected on every group, then sets the group's own isSelected on its row, in one transaction.
    static bool updateBranchSelected(const ATContactListBranchItem& branch);
    // By sort, descending.
    static Branches selectContactBranchs();
    static std::shared_ptr<ATContactListBranchItem> selectBranchWithBranchId(std::int64_t branchId);
    static bool deleteContactBranchs();
    static bool deleteBranchWithBranchId(std::int64_t branchId);
};

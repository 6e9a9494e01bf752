// Contact and contact group table operations.
#include "Classes/Manager/Database/ATContactListDBHelper.h"

#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATContactListBranchItem.h"

using orm::Column;
using orm::Query;

namespace {

auto contacts() {
    return ATDatabaseManager::userTableOfContactList();
}
auto branches() {
    return ATDatabaseManager::userTableOfContactBranch();
}

template <class Table, class Body>
bool inTransaction(const Table& t, Body body) {
    return t && t->database()->runTransaction(body).ok();
}

} // namespace

bool ATContactListDBHelper::insertOrReplaceContact(const ATContactItem& contact) {
    auto t = contacts();
    return t && t->insertOrReplace(contact).ok();
}

bool ATContactListDBHelper::insertContactList(const Contacts& list) {
    auto t = contacts();
    return t && t->insertOrReplace(list).ok();
}

ATContactListDBHelper::Contacts ATContactListDBHelper::selectContactList() {
    auto t = contacts();
    if (!t)
        return {};
    auto r = t->select();
    return std::move(r).valueOr(Contacts{});
}

std::shared_ptr<ATContactItem> ATContactListDBHelper::selectContactWithGroupId(std::int64_t groupId,
                                                                               std::int64_t contactId) {
    auto t = contacts();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(Column("groupId") == groupId && Column("contactId") == contactId));
    return std::move(r).valueOr(nullptr);
}

std::shared_ptr<ATContactItem> ATContactListDBHelper::selectPeerOfGroupId(std::int64_t groupId, std::int64_t ownUid) {
    auto t = contacts();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(Column("groupId") == groupId && Column("contactId") != ownUid));
    return std::move(r).valueOr(nullptr);
}

bool ATContactListDBHelper::deleteContactList() {
    auto t = contacts();
    return t && t->deleteAll().ok();
}

bool ATContactListDBHelper::deleteContactListWithList(const Contacts& list) {
    auto t = contacts();
    return inTransaction(t, [&] {
        for (const auto& c : list)
            if (!c || !t->deleteWhere(Column("contactId") == c->contactId).ok())
                return false;
        return true;
    });
}

bool ATContactListDBHelper::insertBranch(const ATContactListBranchItem& branch) {
    auto t = branches();
    return inTransaction(t, [&] {
        return t->deleteWhere(Column("branchId") == branch.branchId).ok() && t->insertOrReplace(branch).ok();
    });
}

bool ATContactListDBHelper::insertContactBranchs(const Branches& list) {
    auto t = branches();
    return inTransaction(t, [&] { return t->deleteAll().ok() && t->insert(list).ok(); });
}

bool ATContactListDBHelper::updateBranchSelected(const ATContactListBranchItem& branch) {
    auto t = branches();
    return inTransaction(t, [&] {
        return t->update({"isSelected"}, ATContactListBranchItem{}, std::nullopt).ok() &&
               t->update({"isSelected"}, branch, Column("branchId") == branch.branchId).ok();
    });
}

ATContactListDBHelper::Branches ATContactListDBHelper::selectContactBranchs() {
    auto t = branches();
    if (!t)
        return {};
    auto r = t->select(Query().orderBy({Column("sort").desc()}));
    return std::move(r).valueOr(Branches{});
}

std::shared_ptr<ATContactListBranchItem> ATContactListDBHelper::selectBranchWithBranchId(std::int64_t branchId) {
    auto t = branches();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(Column("branchId") == branchId));
    return std::move(r).valueOr(nullptr);
}

bool ATContactListDBHelper::deleteContactBranchs() {
    auto t = branches();
    return t && t->deleteAll().ok();
}

bool ATContactListDBHelper::deleteBranchWithBranchId(std::int64_t branchId) {
    auto t = branches();
    return t && t->deleteWhere(Column("branchId") == branchId).ok();
}

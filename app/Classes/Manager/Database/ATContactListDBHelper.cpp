// Contact and contact group table operations.
#include "Classes/Manager/Database/ATContactListDBHelper.h"

#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "MainMudule/MessageModule/Model/ATContactItem.h"
#include "MainMudule/MessageModule/Model/ATContactListBranchItem.h"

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
    return t && t->database()->runTransaction(body).isOk();
}

} // namespace

bool ATContactListDBHelper::insertOrReplaceContact(const ATContactItem& contact) {
    auto t = contacts();
    return t && t->insertOrReplace(contact).isOk();
}

bool ATContactListDBHelper::insertContactList(const Contacts& list) {
    auto t = contacts();
    return t && t->insertOrReplace(list).isOk();
}

ATContactListDBHelper::Contacts ATContactListDBHelper::selectContactList() {
    auto t = contacts();
    if (!t)
        return {};
    auto r = t->select();
    return r.isOk() ? std::move(r.value) : Contacts{};
}

std::shared_ptr<ATContactItem> ATContactListDBHelper::selectContactWithGroupId(std::int64_t groupId,
                                                                               std::int64_t contactId) {
    auto t = contacts();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(Column("groupId") == groupId && Column("contactId") == contactId));
    return r.isOk() ? r.value : nullptr;
}

bool ATContactListDBHelper::deleteContactList() {
    auto t = contacts();
    return t && t->deleteAll().isOk();
}

bool ATContactListDBHelper::deleteContactListWithList(const Contacts& list) {
    auto t = contacts();
    return inTransaction(t, [&] {
        for (const auto& c : list)
            if (!c || !t->deleteWhere(Column("contactId") == c->contactId).isOk())
                return false;
        return true;
    });
}

bool ATContactListDBHelper::insertBranch(const ATContactListBranchItem& branch) {
    auto t = branches();
    return inTransaction(t, [&] {
        return t->deleteWhere(Column("branchId") == branch.branchId).isOk() && t->insertOrReplace(branch).isOk();
    });
}

bool ATContactListDBHelper::insertContactBranchs(const Branches& list) {
    auto t = branches();
    return inTransaction(t, [&] { return t->deleteAll().isOk() && t->insert(list).isOk(); });
}

bool ATContactListDBHelper::updateBranchSelected(const ATContactListBranchItem& branch) {
    auto t = branches();
    return inTransaction(t, [&] {
        return t->update({"isSelected"}, ATContactListBranchItem{}, std::nullopt).isOk() &&
               t->update({"isSelected"}, branch, Column("branchId") == branch.branchId).isOk();
    });
}

ATContactListDBHelper::Branches ATContactListDBHelper::selectContactBranchs() {
    auto t = branches();
    if (!t)
        return {};
    auto r = t->select(Query().orderBy({Column("sort").desc()}));
    return r.isOk() ? std::move(r.value) : Branches{};
}

std::shared_ptr<ATContactListBranchItem> ATContactListDBHelper::selectBranchWithBranchId(std::int64_t branchId) {
    auto t = branches();
    if (!t)
        return nullptr;
    auto r = t->selectOne(Query().where(Column("branchId") == branchId));
    return r.isOk() ? r.value : nullptr;
}

bool ATContactListDBHelper::deleteContactBranchs() {
    auto t = branches();
    return t && t->deleteAll().isOk();
}

bool ATContactListDBHelper::deleteBranchWithBranchId(std::int64_t branchId) {
    auto t = branches();
    return t && t->deleteWhere(Column("branchId") == branchId).isOk();
}

// ATDBTable: the table helpers' shared reads and writes over one table of the store, fetched per call from
// ATDatabaseManager (absent with nobody signed in). Each answers as the helpers do: NO, nil or an empty list when
// there is no table or the store reports an error; none logs or retries.
//
// Class-level operations only; any thread (the store's own lock serialises each statement).
#pragma once

#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "packages/orm/Condition.h"
#include "packages/orm/Table.h"

#include <memory>
#include <string>
#include <vector>

template <class T, ATDatabaseManager::TablePtr<T> (*Fetch)()>
struct ATDBTable {
    using Records = std::vector<std::shared_ptr<T>>;

    static ATDatabaseManager::TablePtr<T> table() { return Fetch(); }

    static bool update(const std::vector<std::string>& columns, const T& values, const orm::Condition& where) {
        auto t = table();
        return t && t->update(columns, values, where).ok();
    }

    static Records select(const orm::Query& query) {
        auto t = table();
        if (!t)
            return {};
        auto r = t->select(query);
        return std::move(r).valueOr(Records{});
    }
    static Records select(const orm::Condition& where) { return select(orm::Query().where(where)); }

    static std::shared_ptr<T> first(orm::Query query) {
        auto t = table();
        if (!t)
            return nullptr;
        auto r = t->selectOne(std::move(query));
        return std::move(r).valueOr(nullptr);
    }
    static std::shared_ptr<T> first(const orm::Condition& where) { return first(orm::Query().where(where)); }
};

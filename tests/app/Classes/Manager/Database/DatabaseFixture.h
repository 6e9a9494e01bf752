// A fresh sandbox with a signed-in account (uid 1234 unless a test signs in as someone else) for the table helpers.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ATCurrentAccountSource::install([this] {
            std::lock_guard<std::mutex> lock(accountMutex);
            return account;
        });
        signIn(1234);
    }
    void TearDown() override {
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
    }

    // A new signed-in account object, as a sign-in makes.
    std::shared_ptr<ATAccount> signIn(std::int64_t uid) {
        auto a = std::make_shared<ATAccount>();
        a->uid = uid;
        a->officialUid = "8000000001";
        a->officialName = "客服";
        a->officialHeadUrl = "http://x/kf.png";
        std::lock_guard<std::mutex> lock(accountMutex);
        account = a;
        return a;
    }
    // The local sign-out: close the per-user file, then clear the account.
    void signOut() {
        ATDatabaseManager::closeUserTableDatabase();
        std::lock_guard<std::mutex> lock(accountMutex);
        account = nullptr;
    }

    // Runs one query with plain SQLite on a file, returning the first column of each row as text.
    static std::vector<std::string> rawQuery(const std::string& path, const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    auto text = sqlite3_column_text(st, 0);
                    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    std::string userDbPath(std::int64_t uid) const {
        return sandbox.path("Documents/" + std::to_string(uid) + "/UserDB");
    }

    TestSandbox sandbox;
    TestClock clock{1700000000.0};
    std::mutex accountMutex;
    std::shared_ptr<ATAccount> account;
};

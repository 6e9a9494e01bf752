// A fresh sandbox with a signed-in account (uid 1234) so that the table helpers have a per-user database.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

class SignedInStore {
public:
    SignedInStore() {
        account_ = std::make_shared<ATAccount>();
        account_->uid = 1234;
        account_->officialUid = "8000000001";
        account_->officialName = "客服";
        ATCurrentAccountSource::install([this] {
            std::lock_guard<std::mutex> lock(mutex_);
            return account_;
        });
    }
    ~SignedInStore() {
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
    }
    void signOut() {
        ATDatabaseManager::closeUserTableDatabase();
        std::lock_guard<std::mutex> lock(mutex_);
        account_ = nullptr;
    }

private:
    TestSandbox sandbox_;
    std::mutex mutex_;
    std::shared_ptr<ATAccount> account_;
};

// ATAccount: the record of the signed-in member, read from the sign-in and user-info answers and stored as one row
// per member in "AccountTable" of the common database.
//
// The session token (`sessionId`) is a credential: the column binding never writes it to its column (it always
// writes NULL there); the account table helper keeps it in the keychain item of the record's uid. A plain record
// shared by reference (std::shared_ptr); it has no lock, and its writers run on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Manager/Account/ATUserProfessionItem.h"
#include "foundation/JsonMapper.h"
#include "packages/orm/Binding.h"

struct ATAccount {
    // User id; greater than 0 means signed in. Kept 64-bit so that no user id is ever cut.
    std::int64_t uid = 0;
    std::optional<std::string> sessionId;
    std::optional<std::string> phone;
    std::optional<std::string> workAge;
    std::optional<std::string> inviteCode;
    std::optional<std::string> inviterUid;
    std::optional<std::string> regTime;
    std::optional<std::string> nickName;
    std::optional<std::string> avatarUrl;
    std::uint64_t genderType = 0;
    std::optional<std::string> officialAgent;
    std::uint64_t authStatus = 0; // 0 not verified, 1 verified, 2 submitted for review
    std::optional<std::string> cityCode;
    std::int32_t professionStatus = 0; // -1 rejected, 0 no role yet, 1 under review, 2 approved
    std::optional<std::string> checkNote;
    bool isWorkOpen = false;
    std::optional<std::string> brokerage;
    std::optional<std::string> brokerageGrant;
    std::optional<std::string> browsingTotal;
    std::optional<std::string> brokerageWithdrawal;
    std::optional<std::string> recommendTotal;
    std::optional<std::string> regTotal;
    std::optional<std::string> collectTotal;
    bool isEmployee = false;
    std::optional<std::string> aliPaymentAccount;
    std::optional<std::string> aliPaymentName;
    std::optional<std::string> officialUid;
    std::optional<std::string> officialGid;
    std::optional<std::string> officialName;
    std::optional<std::string> officialHeadUrl;
    std::optional<std::string> officialTel;
    std::optional<std::vector<ATUserProfessionItem>> userProfessionList;
    std::int64_t loginTime = 0; // whole seconds since 1970 of the last sign-in on this device
    std::int32_t isLogin = 0;   // 1: this row is the signed-in account

    // A new account read from the data object; null when `data` is not a JSON object.
    static std::shared_ptr<ATAccount> accountWithJson(const nlohmann::json& data);

    static const JsonMapper<ATAccount>& keyTable();
    // All 34 columns in field order, `uid` the primary key; `sessionId` is written as NULL and read only from rows
    // that still hold a token from before it moved to the keychain.
    static const orm::Binding<ATAccount>& binding();
    // The columns a profile update writes: every column but "uid", "loginTime" and "isLogin".
    static const std::vector<std::string>& profileColumns();
};

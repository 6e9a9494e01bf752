// ATCurrentAccountSource: where the layers below the account manager (the database manager, the on-disk layout, the
// message records) read the signed-in account from.
//
// The account manager installs its `currentAccount` getter once at start; until then, and whenever the getter
// answers null, nobody is signed in (uid 0). Any thread may read; the getter is called outside this class's lock and
// must itself be safe to call from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

struct ATAccount;

class ATCurrentAccountSource {
public:
    using Provider = std::function<std::shared_ptr<ATAccount>()>;

    // Replaces the getter; an empty one means nobody is signed in.
    static void install(Provider provider);
    // The signed-in account (the same object the account manager holds), or null.
    static std::shared_ptr<ATAccount> currentAccount();
    // Its uid, or 0 when nobody is signed in.
    static std::int64_t currentUid();
};

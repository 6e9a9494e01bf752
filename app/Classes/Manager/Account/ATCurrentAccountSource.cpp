// The installed getter of the signed-in account, guarded by a lock.
#include "Classes/Manager/Account/ATCurrentAccountSource.h"

#include <mutex>

#include "Classes/Manager/Account/ATAccount.h"

namespace {

std::mutex& providerMutex() {
    static std::mutex m;
    return m;
}

ATCurrentAccountSource::Provider& providerSlot() {
    static ATCurrentAccountSource::Provider p;
    return p;
}

} // namespace

void ATCurrentAccountSource::install(Provider provider) {
    std::lock_guard<std::mutex> lock(providerMutex());
    providerSlot() = std::move(provider);
}

std::shared_ptr<ATAccount> ATCurrentAccountSource::currentAccount() {
    Provider provider;
    {
        std::lock_guard<std::mutex> lock(providerMutex());
        provider = providerSlot();
    }
    return provider ? provider() : nullptr;
}

std::int64_t ATCurrentAccountSource::currentUid() {
    auto account = currentAccount();
    return account ? account->uid : 0;
}

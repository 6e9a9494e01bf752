// BenchHome: a benchmark program's own sandbox: a new temporary folder as the app's home with a signed-in member,
// removed with everything in it when the object goes. Header-only; benchmark programs include it by relative path
// and make one at the start of main(), on the main thread.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class BenchHome {
public:
    // `name` names the folder (/tmp/quillory-<name>-XXXXXX); `uid` is the signed-in member's.
    BenchHome(const std::string& name, std::int64_t uid) {
        std::string pattern = "/tmp/quillory-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        Sandbox::setHome(path_);
        auto account = std::make_shared<ATAccount>();
        account->uid = uid;
        ATCurrentAccountSource::install([account] { return account; });
    }
    ~BenchHome() {
        ATCurrentAccountSource::install(nullptr);
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

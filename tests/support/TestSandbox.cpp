// A fresh temporary sandbox per test, removed when the test ends.
#include "support/TestSandbox.h"

#include "foundation/Keychain.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>

// Remembers the old home, makes the folder, then points Sandbox at it before relaunch() resets the
// stores. The destructor follows the same order with the old home and deletes the folder last.
TestSandbox::TestSandbox() {
    previousHome_ = Sandbox::homePath();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillory-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary sandbox in " + pattern);
    // mkdtemp has replaced the X's in place, so the pattern is now the folder's real name.
    home_ = pattern;
    Sandbox::setHome(home_);
    relaunch();
}

TestSandbox::~TestSandbox() {
    Sandbox::setHome(previousHome_);
    relaunch();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(home_, ignored);
}

std::string TestSandbox::path(const std::string& relative) const {
    return home_ + "/" + relative;
}

void TestSandbox::relaunch() {
    NSUserDefaults::standardUserDefaults().resetForTesting();
    Keychain::shared().resetForTesting();
}

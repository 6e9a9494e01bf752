// TestSandbox: gives one test a fresh, empty app sandbox in a temporary folder, removed again afterwards.
//
// Construction makes a new folder under $TMPDIR (or /tmp), points Sandbox at it and makes the user defaults and the
// keychain start from empty files; destruction puts the previous home back and removes the folder with everything
// in it. Use one per test (as a fixture member); not for use from several threads at once.
#pragma once

#include <string>

class TestSandbox {
public:
    TestSandbox();
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    // The temporary home folder.
    const std::string& home() const { return home_; }
    // A path inside the home ("Documents/a.txt" -> "<home>/Documents/a.txt").
    std::string path(const std::string& relative) const;

    // Re-creates the stores from what is on disk, as a relaunch of the app in the same sandbox would.
    static void relaunch();

private:
    std::string home_;
    std::string previousHome_;
};

// The app sandbox's folder tree, rooted at QUILLORY_HOME or ~/.local/share/quillory.
#include "foundation/Sandbox.h"

#include "foundation/NSFileManager.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Record {
    std::mutex mutex;
    std::string home;        // guarded by mutex; empty until first use
    uint64_t generation = 1; // guarded by mutex
};

// Never destroyed: worker threads may still ask for a folder while the process exits.
Record& record() {
    static auto* r = new Record;
    return *r;
}

std::string environmentHome() {
    if (const char* env = std::getenv("QUILLORY_HOME"); env && *env)
        return env;
    std::string userHome;
    if (const char* env = std::getenv("HOME"); env && *env) {
        userHome = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        userHome = pw->pw_dir;
    } else {
        userHome = "/tmp";
    }
    return userHome + "/.local/share/quillory";
}

std::string trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string homeLocked() {
    Record& r = record();
    if (r.home.empty())
        r.home = trimmed(environmentHome());
    return r.home;
}

// Creates the folder (and missing parents) with mode 0700 when missing; a folder that others may enter, made by an
// older version, is made 0700. A failure surfaces later, at the first write into it, with the path named.
std::string ensured(std::string path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if ((st.st_mode & 077) != 0)
            (void)::chmod(path.c_str(), 0700);
        return path;
    }
    (void)NSFileManager::defaultManager().createDirectoryAtPath(path, true, 0700);
    return path;
}

std::string inHome(const char* relative) {
    std::string home;
    {
        std::lock_guard lock(record().mutex);
        home = homeLocked();
    }
    return ensured(home + "/" + relative);
}

} // namespace

std::string Sandbox::home() {
    std::string home;
    {
        std::lock_guard lock(record().mutex);
        home = homeLocked();
    }
    return ensured(home);
}

std::string Sandbox::homePath() {
    std::lock_guard lock(record().mutex);
    return homeLocked();
}

std::string Sandbox::documents() {
    return inHome("Documents");
}
std::string Sandbox::library() {
    return inHome("Library");
}
std::string Sandbox::preferences() {
    return inHome("Library/Preferences");
}
std::string Sandbox::caches() {
    return inHome("Library/Caches");
}
std::string Sandbox::tmp() {
    return inHome("tmp");
}

void Sandbox::setHome(const std::string& path) {
    std::lock_guard lock(record().mutex);
    record().home = path.empty() ? trimmed(environmentHome()) : trimmed(path);
    ++record().generation;
}

uint64_t Sandbox::generation() {
    std::lock_guard lock(record().mutex);
    return record().generation;
}

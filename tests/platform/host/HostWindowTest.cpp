// Which desktop events end the app (the real window's end by them: tests/app/AppEntry/AppWindowQuitTest.cpp), and
// the session bus address the host sets before SDL starts, so libdbus never forks a launcher.
#include "host/HostWindow.h"

#include "support/TestSandbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

TEST(HostWindowEnd, TheDesktopsWaysToQuitEndTheAppAndNoOtherKeyDoes) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Case {
        SDL_Event event;
        bool ends;
        const char* what;
    };
    const Case cases[] = {
        {keyDown(SDLK_q, KMOD_LCTRL), true, "Ctrl+Q"},
        {keyDown(SDLK_q, KMOD_RCTRL | KMOD_SHIFT), true, "Ctrl+Shift+Q"},
        {keyDown(SDLK_q, KMOD_LGUI), true, "the system key with Q"},
        {windowEvent(SDL_WINDOWEVENT_CLOSE), true, "the close button"},
        {quit, true, "the desktop's quit"},
        {keyDown(SDLK_q, 0), false, "a plain q"},
        {keyDown(SDLK_w, KMOD_LCTRL), false, "Ctrl+W"},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), false, "an exposed window"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostWindow::endsTheApp(c.event), c.ends) << c.what;
}

// Sets or clears one variable for the scope, and puts back what was there.
struct ScopedVariable {
    std::string name;
    std::optional<std::string> before;
    ScopedVariable(std::string n, const std::optional<std::string>& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str()))
            before = v;
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    ~ScopedVariable() { before ? setenv(name.c_str(), before->c_str(), 1) : unsetenv(name.c_str()); }
};

TEST(HostWindowProcess, TheSessionBusAddressNamesTheUsersBusOrOneThatFailsAndAGivenOneStays) {
    TestSandbox sandbox;
    // A user's bus: a listening socket named "bus" in the runtime folder.
    const std::string withBus = sandbox.path("run-with-bus"), empty = sandbox.path("run-empty");
    ASSERT_EQ(system(("mkdir -p " + withBus + " " + empty).c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = withBus + "/bus";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::optional<std::string> given, runtime;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, withBus, "unix:path=" + socketPath},
        {std::string(""), withBus, "unix:path=" + socketPath},
        {std::nullopt, empty, "unix:path=/dev/null"}, // no bus there: autolaunch would fork
        {std::nullopt, std::nullopt, "unix:path=/dev/null"},
        {std::string("unix:path=/run/elsewhere"), withBus, "unix:path=/run/elsewhere"},
    };
    for (const Case& c : cases) {
        ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", c.given), runtime("XDG_RUNTIME_DIR", c.runtime);
        HostWindow::prepareProcess();
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(std::string(now ? now : "(unset)"), c.expected) << c.given.value_or("(unset)");
    }
    close(listener);
}

} // namespace

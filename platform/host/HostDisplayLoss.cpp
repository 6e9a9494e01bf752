// A lost X display marked, and left to the host's loop.
#include "host/HostDisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

std::atomic<bool> displayLost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's fatal-error report: the default one prints and calls exit(1) itself, so it is replaced.
int onFatalError(Display*) {
    displayLost.store(true);
    return 0;
}

// What Xlib does after the report; returning leaves the display marked as broken.
void onFatalErrorExit(Display*, void*) {
    displayLost.store(true);
}

// A request the server refused. Xlib's default report ends the process too; a server going away refuses requests on
// the windows it has already destroyed just before the connection breaks. Said on stderr, and the app goes on.
int onRefusedRequest(Display*, XErrorEvent* error) {
    std::fprintf(stderr, "quillory: the X server refused request %d.%d (error %d)\n", int(error->request_code),
                 int(error->minor_code), int(error->error_code));
    return 0;
}
#endif

} // namespace

bool HostDisplayLoss::watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    XSetErrorHandler(onRefusedRequest);
    XSetIOErrorHandler(onFatalError);
    XSetIOErrorExitHandler(info.info.x11.display, onFatalErrorExit, nullptr);
    return true;
#else
    (void)window;
    return false;
#endif
}

bool HostDisplayLoss::lost() {
    return displayLost.load();
}

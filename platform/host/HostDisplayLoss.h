// HostDisplayLoss: a lost X display ends the app through the host's own end, not through exit() inside Xlib.
//
// Xlib's answer to a broken connection is exit(1) from whatever X call noticed it. That runs the process's
// static destructors on the spot, while the app's threads (the embedded service's servers, the worker pool) still
// run and use what they free, and before main() could stop them. watch() makes Xlib's fatal-error path for the
// window's display only mark the display lost and return: every later X call on it then fails quietly, and the
// host's loop sees lost() and ends the app as a close does, through main()'s own end. A request the server refuses
// (its default report exits too; a server going away refuses the requests on the windows it already destroyed) is
// said on stderr and ends nothing.
//
// Main thread for watch(); lost() from any thread. Nothing on video drivers other than X11 (there the library's
// own end applies).
#pragma once

struct SDL_Window;

namespace HostDisplayLoss {

// Installs the handlers for the display of `window`; false where the window is not on X11.
bool watch(SDL_Window* window);
// Whether the display of the watched window was lost.
bool lost();

} // namespace HostDisplayLoss

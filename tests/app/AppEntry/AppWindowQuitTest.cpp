// The desktop's ways to quit, sent to the real executable's window as the X server would send them: Ctrl+Q pressed
// on the keyboard and the window manager's close request (the title bar's close button). Each ends the app as
// SIGTERM does: the app's end runs ("Quillory ends") and the exit code is 0.
#include "AppWindowDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <functional>

namespace {

using namespace appwindow;
using AppWindowQuit = WindowTest;

// The top-level window SDL made (no window manager runs: it is a child of the root), found by its title.
Window findWindow(Display* x, Window parent, const char* title) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(x, children[i], &name) && name) {
            if (std::string(name) == title)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(x, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

void sendKey(Display* x, Window w, KeySym sym, unsigned state, bool press) {
    XKeyEvent key{};
    key.type = press ? KeyPress : KeyRelease;
    key.display = x;
    key.window = w;
    key.root = DefaultRootWindow(x);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(x, sym);
    key.state = state;
    XSendEvent(x, w, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
}

void pressCtrlQ(Display* x, Window w) {
    sendKey(x, w, XK_Control_L, 0, true);
    sendKey(x, w, XK_q, ControlMask, true);
    sendKey(x, w, XK_q, ControlMask, false);
    sendKey(x, w, XK_Control_L, ControlMask, false);
}

void askToClose(Display* x, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &e);
}

} // namespace

TEST_F(AppWindowQuit, CtrlQAndTheCloseButtonEndTheAppAsSigtermDoes) {
    struct Way {
        const char* what;
        std::function<void(Display*, Window)> send;
    };
    const Way ways[] = {{"Ctrl+Q", pressCtrlQ}, {"the close button", askToClose}};
    Display* x = XOpenDisplay(display->name().c_str());
    ASSERT_NE(x, nullptr) << "cannot talk to " << display->name();
    for (const Way& way : ways) {
        AppProcess app(display->name(), sandbox.home(), {}, {}, std::string("app-") + way.what + ".txt");
        ASSERT_TRUE(app.waitForOutput("host: window", 120)) << way.what << ": no window\n" << app.output();
        Window window = 0;
        for (int tries = 0; tries < 200 && !window; ++tries) {
            window = findWindow(x, DefaultRootWindow(x), "Quillory");
            if (!window)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_NE(window, 0u) << way.what << ": no window named Quillory on the display";
        way.send(x, window);
        XFlush(x);
        EXPECT_EQ(app.wait(60), 0) << way.what << "\n" << app.output();
        EXPECT_NE(app.output().find("Quillory ends"), std::string::npos) << way.what << "\n" << app.output();
    }
    XCloseDisplay(x);
}

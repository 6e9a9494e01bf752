// App-wide defaults for screens: the per-screen switch of the presentation rule (every modal page is shown full
// screen unless it opts out), the class-level default of that switch, the preloading rule for lists, and the
// orientation and status-bar defaults. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/views/UIScrollView.h"

// The per-screen flag; when never set, the class-level default answers.
void setAt_automaticallySetModalPresentationStyle(UIViewController& controller, bool value);
bool at_automaticallySetModalPresentationStyle(const UIViewController& controller);
// The class-level default: NO for the platform's image pickers, alert controllers and document pickers and every
// subclass of them, YES for every other screen.
bool at_automaticallySetModalPresentationStyleForClass(const UIViewController& controller);

// A list screen that loads its next page before the user reaches the end.
class ATPreloadingScreen {
public:
    virtual ~ATPreloadingScreen() = default;
    bool isScrollPreloading = false;
    // The rule matched: a list screen starts its load-more here when it is not loading already.
    virtual void didMatchPreLoadingState() {}
};
// The preloading rule, from a list's scroll callback: with content height c, view height h and offset y, it
// fires when c > 1.5 h and c - h - y < 0.75 h. Anything that is not a scroll view does nothing.
void preloadingScrollViewDidScroll(ATPreloadingScreen& screen, UIView* view);

// The app's screen-wide rules, installed by one explicit call at start-up, before the first screen is made (the
// app's entry does it; tests that need the rules call it in their set-up; calling it again installs the same rules):
// - the presentation rule in front of every presentation: a presented screen whose flag answers YES is shown full
//   screen; others keep the style they were given;
// - the screen defaults: no autorotation, portrait only, portrait for presentation, the status bar shown in the
//   default style. A screen class may still override each.
void at_installScreenWideDefaults();

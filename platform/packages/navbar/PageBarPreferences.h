// Per-page bar preferences: a page that hides the navigation bar or turns the back swipe off while it is on top
// calls enter() when it is about to appear and leave() when it is about to disappear; leave() puts back what
// enter() found, so the pages around it keep their own bar. Main thread only.
#pragma once

class UIViewController;

class PageBarPreferences {
public:
    struct Saved {
        bool valid = false;
        bool barHidden = false;
        bool backSwipe = true;
    };
    static Saved enter(UIViewController& page, bool hidesBar, bool disablesBackSwipe, bool animated);
    static void leave(UIViewController& page, const Saved& saved, bool animated);
};

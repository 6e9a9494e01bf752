// HostWindow: the phone's key window on the desktop, and the app's main loop.
//
// open() makes an SDL window of the screen's size in points times the desktop scale (or, headless, no window at
// all) and a compositor for the key window; run() then runs the main run loop inside the window's event loop on the
// real clock: each pass runs the run loop's due work, takes the SDL events (mouse, wheel and keys through
// HostInput), draws what changed and uploads the changed parts of the one ARGB32 bitmap into one streaming texture.
// While nothing happens the loop sleeps in SDL's event wait for a few milliseconds at a time, so timers,
// animations and network completions posted from other threads keep running while the window is idle.
//
// The end: closing the window, Ctrl+Q, Ctrl-C or SIGTERM, the end of a script or screenshot, or a lost display (the
// loop notices it, HostDisplayLoss.h) all end run() the same way: UIApplication::terminate (the delegate's will-terminate and the notification), then the close hook the app
// gave (flush loggers, close databases), exactly once. The desktop clipboard backs UIPasteboard's text while a
// window is open.
//
// Main thread only; one host at a time.
#pragma once

#include "host/HostCompositor.h"
#include "host/HostInput.h"
#include "host/HostLogWatch.h"
#include "host/HostMemory.h"
#include "host/HostOptions.h"
#include "host/HostScript.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class HostWindow {
public:
    // Opens the host for `window` (the key window); `onClose` runs once when the app ends. The error names what
    // failed (no display, SDL, a script that does not parse: "FILE:LINE: ...").
    static Result<std::unique_ptr<HostWindow>, std::string>
    open(std::shared_ptr<UIWindow> window, const HostOptions& options, std::function<void()> onClose = nullptr);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The exit code of a script one of whose wait steps (waitcolor, waitlog, waitfile, waitstill) timed out (the script still
    // plays on to its end, and the step's report on standard error says what it waited for and what it saw).
    static constexpr int kWaitedInVain = 3;
    // The exit code of a run whose X display was lost (the connection broke): Xlib's own code for it.
    static constexpr int kDisplayLost = 1;

    // Runs until the app ends; the process's exit code: 1 when a screenshot could not be written or the display was
    // lost (kDisplayLost), kWaitedInVain when a state a script waited for did not come, otherwise 0.
    int run();
    // Ends run() after the current pass (any thread).
    void requestClose();

    bool isHeadless() const { return sdlWindow_ == nullptr; }
    HostCompositor& compositor() { return *compositor_; }
    HostInput& input() { return *input_; }
    // Frames presented so far (a frame draws and uploads only what changed).
    std::size_t framesPresented() const { return framesPresented_; }

    // Runs passes of the loop until `done` holds or `seconds` of real time passed; false on time-out or when the
    // app ended meanwhile (benchmarks and tests that drive the host themselves).
    bool runUntil(const std::function<bool()>& done, double seconds);

    // Ends the app as a close does (also what a lost display leads to); safe to call more than once.
    void shutdown();

    // Whether a desktop event ends the app: the window's close button, the desktop's quit, Ctrl+Q. They end it
    // as SIGINT and SIGTERM do.
    static bool endsTheApp(const union SDL_Event& event);

    // Readies the process for SDL before any other thread starts (open() calls it too): with no session bus
    // address set it names the user's bus or one that fails, so libdbus never forks a bus launcher from a process
    // that runs threads. Leaves an address already set alone.
    static void prepareProcess();

private:
    HostWindow(std::shared_ptr<UIWindow> window, const HostOptions& options, std::function<void()> onClose);
    std::string openWindow();
    // One pass: run-loop work, events (waiting up to `waitMs`), a frame, the script. False once the app is ending.
    bool pass(int waitMs);
    void handleEvent(const union SDL_Event& event);
    void noteDisplayLoss();
    bool frame();
    void present(const std::vector<PixelRect>& rects);
    void followTextInput();
    void playScript();
    void perform(const HostAction& action);
    // Whether a wait step still holds the script (its state not come yet and its time not up).
    bool holdsForState(double t);
    bool stateHolds();
    // Whether the screen is at rest for a waitstill step: nothing moves (motion()), and two frames drawn in a row
    // are identical or none was drawn for a while. Each call looks at the frame drawn since the previous one.
    bool isAtRest();
    // What moves now: scroll views dragged or decelerating and animations that end by themselves; empty at rest.
    std::string motion() const;
    // What a wait step in vain waited for and what was there instead.
    std::string describeWaitInVain() const;
    bool showsColour(CGPoint point, std::uint32_t rgb) const;
    // The pixel at a window point as 0xRRGGBB; none outside the window.
    std::optional<std::uint32_t> colourAt(CGPoint point) const;
    void takeScreenshot(const std::string& path);

    std::shared_ptr<UIWindow> window_;
    HostOptions options_;
    std::function<void()> onClose_;
    std::unique_ptr<HostCompositor> compositor_;
    std::unique_ptr<HostInput> input_;
    SDL_Window* sdlWindow_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool sdlStarted_ = false;
    bool displayLost_ = false; // the X connection broke: the loop ends and SDL is not called again

    std::vector<HostAction> script_;
    std::size_t nextAction_ = 0;
    double nextActionAt_ = 0;
    bool scripted_ = false;
    std::optional<HostAction> stateWait_; // the wait step that holds the script
    double stateWaitUntil_ = 0;
    std::shared_ptr<HostLogWatch> logWatch_; // while the script has waitlog steps
    // A waitstill step's last look at the picture (its hash, the frame's count and when) and what last moved.
    std::optional<std::size_t> stillPicture_;
    std::size_t stillFrames_ = 0;
    double stillLookAt_ = 0;
    std::string lastMotion_;

    double startedAt_ = 0;
    double lastDrawAt_ = 0;
    bool closing_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
    std::size_t framesPresented_ = 0;
    CGRect textInputRect_;
    HostMemory memory_;
};

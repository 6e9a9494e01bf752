// The desktop host's window, event loop and end of the app.
#include "host/HostWindow.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "host/HostDisplayLoss.h"
#include "host/HostMemory.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controls/UIPasteboard.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIViewAnimation.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace {

// Work between two event waits: at most this many run-loop turns, so input is never starved.
constexpr int kTurnsPerPass = 16;
// Waits while nothing happens, and while something does.
constexpr int kIdleWaitMs = 10;
constexpr int kBusyWaitMs = 1;
// --screenshot: start-up has settled once nothing was drawn for this long (or the limit passed).
constexpr double kSettleQuiet = 0.5;
constexpr double kSettleLimit = 10;
// A full redraw once drawing has been quiet this long after partial frames.
constexpr double kRepaintQuiet = 0.25;
// waitstill: the screen is at rest once two frames in a row are identical, or nothing was drawn for this long
// (a frame at 60 Hz and then some).
constexpr double kStillLookGap = 0.05;
// At most this many moving things are named when a waitstill step waits in vain.
constexpr std::size_t kMotionNamed = 4;

std::atomic<bool> stopSignalled{false};
HostWindow* activeHost = nullptr;

void onStopSignal(int) {
    stopSignalled.store(true);
}

// A library that ends the process with exit() from inside a call (HostDisplayLoss keeps Xlib from doing so on a lost
// display): end the app as a close would on the way out.
void onProcessExit() {
    if (activeHost)
        activeHost->shutdown();
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double now() {
    return Clock::monotonicNow();
}

// Whether `path` is a socket a session bus could listen on.
bool isSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

void HostWindow::prepareProcess() {
    HostMemory::prepareAllocator();
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
        return;
    // Without an address libdbus looks for the user's bus and, failing that, forks dbus-launch ("autolaunch").
    // That fork happens inside SDL_Init, when the app's threads already run; a child forked while another thread
    // holds an allocator lock never gets past its first free(). Name the user's bus where there is one, and
    // otherwise an address that simply fails: SDL then goes without its desktop-bus services (input method,
    // screen saver), as it does on any machine without a session bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string userBus = runtime && *runtime ? std::string(runtime) + "/bus" : std::string();
    const std::string address = !userBus.empty() && isSocket(userBus) ? "unix:path=" + userBus : "unix:path=/dev/null";
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

bool HostWindow::endsTheApp(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN:
            // Ctrl+Q, or the system key with Q (the modifiers HostInput's shortcuts take).
            return event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
        default:
            return false;
    }
}

HostWindow::HostWindow(std::shared_ptr<UIWindow> window, const HostOptions& options, std::function<void()> onClose)
    : window_(std::move(window)), options_(options), onClose_(std::move(onClose)) {}

Result<std::unique_ptr<HostWindow>, std::string>
HostWindow::open(std::shared_ptr<UIWindow> window, const HostOptions& options, std::function<void()> onClose) {
    if (!window)
        return failure(std::string("no key window to show"));
    if (activeHost)
        return failure(std::string("a host window is already open"));
    std::unique_ptr<HostWindow> host(new HostWindow(window, options, std::move(onClose)));
    if (options.script) {
        auto text = readFile(*options.script);
        if (!text)
            return failure("cannot read the script " + *options.script);
        auto parsed = HostScript::parse(*text);
        if (!parsed)
            return failure(*options.script + ":" + std::to_string(parsed.error().line) + ": " + parsed.error().message);
        host->script_ = std::move(parsed.value());
        host->scripted_ = true;
        for (const HostAction& action : host->script_)
            if (action.kind == HostAction::Kind::waitLog && !host->logWatch_)
                host->logWatch_ = HostLogWatch::start();
    }
    host->compositor_ = std::make_unique<HostCompositor>(window, options.scale);
    if (!host->compositor_->isValid())
        return failure(std::string("the screen size cannot be drawn at this scale"));
    host->input_ = std::make_unique<HostInput>(window, options.scale);

    const bool unattended = options.screenshot || options.script;
    const bool headless = options.headless || (unattended && !HostOptions::displayAvailable());
    if (!headless) {
        if (!HostOptions::displayAvailable())
            return failure(std::string("no display: DISPLAY and WAYLAND_DISPLAY are unset"));
        if (std::string error = host->openWindow(); !error.empty())
            return failure(error);
    }
    if (host->isHeadless())
        LOG_INFO("host: headless, {}x{} pixels", host->compositor_->pixelWidth(), host->compositor_->pixelHeight());
    else
        LOG_INFO("host: window {}x{} pixels at scale {}", host->compositor_->pixelWidth(),
                 host->compositor_->pixelHeight(), options.scale);
    activeHost = host.get();
    static const bool exitHookInstalled = (std::atexit(onProcessExit), true);
    (void)exitHookInstalled;
    return host;
}

std::string HostWindow::openWindow() {
    prepareProcess();
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return std::string("cannot open the display: ") + SDL_GetError();
    sdlStarted_ = true;
    const int w = compositor_->pixelWidth(), h = compositor_->pixelHeight();
    sdlWindow_ = SDL_CreateWindow("Quillory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
    if (!sdlWindow_)
        return std::string("cannot open a window: ") + SDL_GetError();
    HostDisplayLoss::watch(sdlWindow_);
    renderer_ = SDL_CreateRenderer(sdlWindow_, -1, 0);
    if (!renderer_)
        return std::string("cannot draw into the window: ") + SDL_GetError();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_)
        return std::string("cannot make the window's texture: ") + SDL_GetError();
    UIPasteboard::generalPasteboard().setTextBackend(
        {[]() -> std::optional<std::string> {
             if (!SDL_HasClipboardText())
                 return std::nullopt;
             char* text = SDL_GetClipboardText();
             std::optional<std::string> result;
             if (text && *text)
                 result = std::string(text);
             SDL_free(text);
             return result;
         },
         [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }});
    SDL_StartTextInput();
    return {};
}

HostWindow::~HostWindow() {
    shutdown();
    if (logWatch_)
        logWatch_->stop();
    if (activeHost == this)
        activeHost = nullptr;
    if (sdlStarted_)
        UIPasteboard::generalPasteboard().setTextBackend({});
    // A lost display is not spoken to again: SDL's goodbyes to the server would only meet its broken connection.
    if (displayLost_)
        return;
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (sdlWindow_)
        SDL_DestroyWindow(sdlWindow_);
    if (sdlStarted_)
        SDL_Quit();
}

void HostWindow::requestClose() {
    stopSignalled.store(true);
}

void HostWindow::shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    closing_ = true;
    UIApplication::sharedApplication().terminate();
    if (onClose_)
        onClose_();
    Log::flush();
}

// ---- The loop ------------------------------------------------------------------------------------------------------

int HostWindow::run() {
    auto previousInt = std::signal(SIGINT, onStopSignal);
    auto previousTerm = std::signal(SIGTERM, onStopSignal);
    stopSignalled.store(false);
    startedAt_ = now();
    lastDrawAt_ = startedAt_;
    nextActionAt_ = startedAt_;
    int wait = kBusyWaitMs;
    while (!closing_) {
        const std::size_t framesBefore = framesPresented_;
        if (!pass(wait))
            break;
        wait = framesPresented_ != framesBefore ? kBusyWaitMs : kIdleWaitMs;
    }
    shutdown();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return exitCode_;
}

bool HostWindow::runUntil(const std::function<bool()>& done, double seconds) {
    const double end = now() + seconds;
    while (!closing_) {
        if (done())
            return true;
        if (now() >= end)
            return false;
        if (!pass(kBusyWaitMs))
            return false;
    }
    return false;
}

bool HostWindow::pass(int waitMs) {
    if (stopSignalled.load())
        closing_ = true;
    if (closing_)
        return false;
    bool worked = false;
    for (int i = 0; i < kTurnsPerPass && RunLoop::main().runOnce(); ++i)
        worked = true;
    const int wait = worked ? 0 : waitMs;
    if (sdlWindow_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait)) {
            handleEvent(event);
            while (!closing_ && SDL_PollEvent(&event))
                handleEvent(event);
        }
        noteDisplayLoss();
    } else if (wait > 0) {
        // Headless: sleep in the run loop itself, so work posted meanwhile wakes it.
        RunLoop::main().runUntil([] { return stopSignalled.load(); }, wait / 1000.0);
    }
    if (closing_)
        return false;
    frame();
    playScript();
    memory_.watch(now());
    return !closing_;
}

// The display's connection broke during the pass's X calls: the app ends as a close ends it, with kDisplayLost.
void HostWindow::noteDisplayLoss() {
    if (displayLost_ || !HostDisplayLoss::lost())
        return;
    displayLost_ = true;
    closing_ = true;
    exitCode_ = kDisplayLost;
    LOG_WARN("host: the display was lost");
    std::fprintf(stderr, "quillory: the display was lost\n");
    std::fflush(stderr);
}

void HostWindow::handleEvent(const SDL_Event& event) {
    // The same end as SIGTERM's: the loop stops and shutdown() runs once.
    if (endsTheApp(event)) {
        closing_ = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            present({});
        return;
    }
    input_->handleSdlEvent(event);
}

bool HostWindow::frame() {
    std::vector<PixelRect> rects = compositor_->update();
    const double t = now();
    if (rects.empty() && t - lastDrawAt_ >= kRepaintQuiet)
        rects = compositor_->settle();
    if (rects.empty())
        return false;
    lastDrawAt_ = t;
    present(rects);
    followTextInput();
    return true;
}

void HostWindow::present(const std::vector<PixelRect>& rects) {
    ++framesPresented_;
    if (!texture_)
        return;
    const unsigned char* pixels = compositor_->pixels();
    const int stride = compositor_->stride();
    for (const PixelRect& r : rects) {
        SDL_Rect area{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(texture_, &area, pixels + std::size_t(r.y) * std::size_t(stride) + std::size_t(r.x) * 4,
                          stride);
    }
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

// Tells the input method where the text input is, so its candidate window opens beside it.
void HostWindow::followTextInput() {
    if (!sdlWindow_)
        return;
    auto* view = dynamic_cast<UIView*>(UIResponder::currentFirstResponder().get());
    if (!view || view->window() != window_.get())
        return;
    const CGRect r = view->convertRectToView(view->bounds(), window_.get());
    if (r == textInputRect_)
        return;
    textInputRect_ = r;
    const double s = options_.scale;
    SDL_Rect area{int(r.origin.x * s), int(r.origin.y * s), int(r.size.width * s), int(r.size.height * s)};
    SDL_SetTextInputRect(&area);
}

// ---- Script and screenshot -----------------------------------------------------------------------------------------

void HostWindow::playScript() {
    const double t = now();
    if (scripted_) {
        while (!closing_ && t >= nextActionAt_ && !holdsForState(t) && nextAction_ < script_.size())
            perform(script_[nextAction_++]);
        const bool held = t < nextActionAt_ || stateWait_;
        if (nextAction_ >= script_.size() && !held && !options_.screenshot)
            closing_ = true;
        if (nextAction_ < script_.size() || held)
            return;
    }
    if (options_.screenshot) {
        const bool quiet = t - lastDrawAt_ >= kSettleQuiet && t - startedAt_ >= kSettleQuiet;
        if (quiet || t - startedAt_ >= kSettleLimit) {
            compositor_->settle();
            takeScreenshot(*options_.screenshot);
            closing_ = true;
        }
    }
}

void HostWindow::perform(const HostAction& action) {
    switch (action.kind) {
        case HostAction::Kind::down:
            input_->mouseDown(action.point);
            break;
        case HostAction::Kind::move:
            input_->mouseMove(action.point);
            break;
        case HostAction::Kind::up:
            input_->mouseUp(action.point);
            break;
        case HostAction::Kind::pause:
            nextActionAt_ = now() + action.seconds;
            break;
        case HostAction::Kind::waitColour:
        case HostAction::Kind::waitLog:
        case HostAction::Kind::waitFile:
        case HostAction::Kind::waitStill:
            stillPicture_.reset();
            lastMotion_.clear();
            stateWait_ = action;
            stateWaitUntil_ = now() + action.seconds;
            break;
        case HostAction::Kind::wheel:
            input_->wheel(action.point, action.dx, action.dy);
            break;
        case HostAction::Kind::text:
            input_->textInput(action.text);
            break;
        case HostAction::Kind::compose:
            input_->textEditing(action.text, int(action.text.size()), 0);
            break;
        case HostAction::Kind::key:
            input_->key(action.key);
            break;
        case HostAction::Kind::screenshot:
            // Whatever the steps so far changed is drawn first, as it would be on screen.
            while (RunLoop::main().runOnce()) {}
            frame();
            takeScreenshot(action.text);
            break;
        case HostAction::Kind::memoryWarning:
            HostMemory::warn();
            break;
        case HostAction::Kind::memory:
            std::printf("%s\n", HostMemory::describe(action.text).c_str());
            std::fflush(stdout);
            break;
        case HostAction::Kind::quit:
            closing_ = true;
            break;
    }
}

bool HostWindow::holdsForState(double t) {
    if (!stateWait_)
        return false;
    if (stateHolds()) {
        stateWait_.reset();
        return false;
    }
    if (t < stateWaitUntil_)
        return true;
    // The script goes on, so its pictures show the screen, but the run fails, saying what it waited for and saw.
    // Standard error only: a report logged would be a line a later waitlog step could match.
    const std::string report = describeWaitInVain();
    std::fprintf(stderr, "quillory: %s\n", report.c_str());
    std::fflush(stderr);
    if (exitCode_ == 0)
        exitCode_ = kWaitedInVain;
    stateWait_.reset();
    return false;
}

bool HostWindow::stateHolds() {
    const HostAction& w = *stateWait_;
    switch (w.kind) {
        case HostAction::Kind::waitColour:
            return showsColour(w.point, w.rgb);
        case HostAction::Kind::waitLog:
            return logWatch_ && logWatch_->find(w.text);
        case HostAction::Kind::waitFile: {
            struct stat st {};
            return stat(w.text.c_str(), &st) == 0;
        }
        case HostAction::Kind::waitStill:
            return isAtRest();
        default:
            return true;
    }
}

bool HostWindow::isAtRest() {
    const double t = now();
    if (std::string moving = motion(); !moving.empty()) {
        lastMotion_ = std::move(moving);
        stillPicture_.reset();
        return false;
    }
    // One frame at most is drawn between two calls (a pass draws once before it plays the script).
    if (stillPicture_ && framesPresented_ == stillFrames_)
        return t - stillLookAt_ >= kStillLookGap; // nothing drawn since the last look: nothing changed
    const std::size_t bytes = std::size_t(compositor_->stride()) * std::size_t(compositor_->pixelHeight());
    const std::size_t picture =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(compositor_->pixels()), bytes));
    const bool same = stillPicture_ && *stillPicture_ == picture;
    if (stillPicture_ && !same)
        lastMotion_ = "the picture changed between two frames";
    stillPicture_ = picture;
    stillFrames_ = framesPresented_;
    stillLookAt_ = t;
    return same;
}

namespace {

// Names what moves in `view`'s tree into `out`: scroll views under a finger or decelerating, layer animations that
// end by themselves (an endless one, such as a spinner's, never rests; one kept after its end no longer moves).
void collectMotion(const UIView& view, const UIView& window, std::vector<std::string>& out) {
    if (const auto* scroll = dynamic_cast<const UIScrollView*>(&view)) {
        const char* state = scroll->isDecelerating() ? "decelerating"
                            : scroll->isDragging()   ? "dragged"
                            : scroll->isTracking()   ? "touched"
                                                     : nullptr;
        if (state) {
            const CGRect r = view.convertRectToView(view.bounds(), &window);
            char text[160];
            std::snprintf(text, sizeof text, "%s at %g %g (%gx%g) %s", view.className(), r.origin.x, r.origin.y,
                          r.size.width, r.size.height, state);
            out.emplace_back(text);
        }
    }
    for (const std::string& key : view.layer().animationKeys()) {
        const auto animation = view.layer().animationForKey(key);
        if (animation && animation->removedOnCompletion && std::isfinite(animation->totalDuration()))
            out.push_back(std::string("a layer animation \"") + key + "\" of a " + view.className());
    }
    for (const auto& sub : view.subviews())
        collectMotion(*sub, window, out);
}

} // namespace

std::string HostWindow::motion() const {
    std::vector<std::string> moving;
    // Block animations still before their completion; a repeating one never completes by itself.
    std::size_t blocks = 0;
    for (const UIViewAnimationRecord& r : UIViewAnimation::records())
        blocks += !r.completed && !(r.options & UIViewAnimationOptionRepeat);
    if (blocks > 0)
        moving.push_back(std::to_string(blocks) + " view animation" + (blocks == 1 ? "" : "s") + " running");
    collectMotion(*window_, *window_, moving);
    std::string text;
    for (std::size_t i = 0; i < moving.size() && i < kMotionNamed; ++i)
        text += (i ? ", " : "") + moving[i];
    if (moving.size() > kMotionNamed)
        text += " and " + std::to_string(moving.size() - kMotionNamed) + " more";
    return text;
}

std::string HostWindow::describeWaitInVain() const {
    const HostAction& w = *stateWait_;
    const std::string line = "script line " + std::to_string(w.line);
    auto channels = [](std::uint32_t rgb) {
        return std::to_string(rgb >> 16 & 0xff) + " " + std::to_string(rgb >> 8 & 0xff) + " " +
               std::to_string(rgb & 0xff);
    };
    char at[64];
    std::snprintf(at, sizeof at, "%g %g", w.point.x, w.point.y);
    switch (w.kind) {
        case HostAction::Kind::waitColour: {
            const std::optional<std::uint32_t> seen = colourAt(w.point);
            return "the colour of " + line + " did not show in time: waited for " + channels(w.rgb) + " at " + at +
                   ", saw " + (seen ? channels(*seen) : std::string("no pixel there"));
        }
        case HostAction::Kind::waitLog: {
            const std::optional<std::string> last = logWatch_ ? logWatch_->lastLine() : std::nullopt;
            return "the log line of " + line + " did not come in time: waited for a line with \"" + w.text +
                   "\", saw " + (last ? "last \"" + *last + "\"" : std::string("no line logged"));
        }
        case HostAction::Kind::waitFile: {
            const std::string folder = w.text.substr(0, w.text.find_last_of('/') + 1);
            struct stat st {};
            const bool folderThere = folder.empty() || stat(folder.c_str(), &st) == 0;
            return "the file of " + line + " did not come in time: waited for " + w.text + ", saw " +
                   (folderThere ? "no file there" : "no folder " + folder);
        }
        case HostAction::Kind::waitStill: {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", w.seconds);
            return "the screen of " + line + " did not come to rest in " + limit + " s: still moving: " +
                   (lastMotion_.empty() ? std::string("the picture changed between two frames") : lastMotion_);
        }
        default:
            return line + " waited in vain";
    }
}

std::optional<std::uint32_t> HostWindow::colourAt(CGPoint point) const {
    const int x = int(point.x * compositor_->scale()), y = int(point.y * compositor_->scale());
    if (x < 0 || y < 0 || x >= compositor_->pixelWidth() || y >= compositor_->pixelHeight())
        return std::nullopt;
    std::uint32_t word;
    std::memcpy(&word, compositor_->pixels() + std::ptrdiff_t(y) * compositor_->stride() + x * 4, sizeof word);
    return word & 0xffffff;
}

bool HostWindow::showsColour(CGPoint point, std::uint32_t rgb) const {
    const std::optional<std::uint32_t> word = colourAt(point);
    if (!word)
        return false;
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((*word >> shift) & 0xff) - int((rgb >> shift) & 0xff)) > HostScript::kColourTolerance)
            return false;
    }
    return true;
}

void HostWindow::takeScreenshot(const std::string& path) {
    if (compositor_->writePNG(path)) {
        LOG_INFO("host: wrote the window's picture to {}", path);
        return;
    }
    LOG_ERROR("host: cannot write the window's picture to {}", path);
    std::fprintf(stderr, "quillory: cannot write %s\n", path.c_str());
    exitCode_ = 1;
}

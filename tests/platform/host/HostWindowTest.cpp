// Which desktop events end the app (the real window's end by them: tests/app/AppEntry/AppWindowQuitTest.cpp), the
// session bus address the host sets before SDL starts, so libdbus never forks a launcher, and a headless script's
// wait steps for a log line, a file and a screen at rest.
#include "host/HostWindow.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/views/UIScrollView.h"
#include "uikit/views/UIViewAnimation.h"
#include "uikit/views/UIWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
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

// A headless host playing `steps` while the main run loop logs `lines` and writes `file` at the given delays; the
// exit code and what the host said on standard error.
struct ScriptRun {
    int code = -1;
    std::string errors;
};

// `setup` may put views into the window and start what moves before the host opens.
ScriptRun playHeadless(TestSandbox& sandbox, const std::string& steps,
                       const std::vector<std::pair<double, std::string>>& lines, double fileAfter = -1,
                       const std::string& file = "", const std::function<void(UIWindow&)>& setup = nullptr) {
    ScopedTextEngine engine{TextEngine::fixed()};
    ScopedScreen screen{ScreenProfile{}};
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    if (setup)
        setup(*window);
    const std::string path = sandbox.path("steps.txt");
    std::ofstream(path) << steps;
    HostOptions options;
    options.headless = true;
    options.script = path;
    auto host = HostWindow::open(window, options);
    EXPECT_TRUE(host) << (host ? "" : host.error());
    if (!host)
        return {};
    for (const auto& [after, text] : lines)
        RunLoop::main().postAfter(after, [text] { LOG_INFO("{}", text); });
    if (fileAfter >= 0)
        RunLoop::main().postAfter(fileAfter, [file] { std::ofstream(file) << "rows"; });
    testing::internal::CaptureStderr();
    ScriptRun run;
    run.code = host.value()->run();
    run.errors = testing::internal::GetCapturedStderr();
    host.value().reset();
    RunLoop::main().discardPendingWork();
    return run;
}

TEST(HostWindowScript, WaitStepsHoldTheScriptUntilTheLineOrFileComesAndSayWhatTheySawInVain) {
    TestSandbox sandbox;
    const std::string file = sandbox.path("Documents/done.db"), missingFolder = sandbox.path("nowhere/done.db");
    ASSERT_EQ(system(("mkdir -p " + sandbox.path("Documents")).c_str()), 0);
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::pair<double, std::string>> lines;
        double fileAfter;
        int code;
        std::string said; // a part of standard error; "" for nothing said
    };
    const Case cases[] = {
        // The file comes with the line: a step that did not hold the script would leave the short waitfile in vain.
        {"a line logged later",
         "waitlog \"sync: ready\" 20\nwaitfile " + file + " 0.2\n",
         {{0.3, "chat: sync: ready (3 rows)"}},
         0.3,
         0,
         ""},
        {"one line for each of two steps",
         "waitlog \"saved\" 20\nwaitlog \"saved\" 20\n",
         {{0.1, "saved 1"}, {0.4, "other"}, {0.6, "saved 2"}},
         -1,
         0,
         ""},
        {"one line for two steps",
         "waitlog \"saved\" 20\nwaitlog \"saved\" 1\n",
         {{0.1, "saved 1"}, {0.2, "other"}},
         -1,
         HostWindow::kWaitedInVain,
         "the log line of script line 2 did not come in time: waited for a line with \"saved\", saw last \"other\""},
        {"no line at all",
         "waitlog \"never\" 0.5\n",
         {},
         -1,
         HostWindow::kWaitedInVain,
         "waited for a line with \"never\", saw "},
        {"a file written later", "waitfile " + file + " 20\nwaitlog \"written\" 0.2\n", {{0.3, "written"}}, 0.3, 0, ""},
        {"no file",
         "waitfile " + file + " 0.5\n",
         {},
         -1,
         HostWindow::kWaitedInVain,
         "the file of script line 1 did not come in time: waited for " + file + ", saw no file there"},
        {"no folder",
         "waitfile " + missingFolder + " 0.5\n",
         {},
         -1,
         HostWindow::kWaitedInVain,
         "saw no folder " + sandbox.path("nowhere/")},
    };
    for (const Case& c : cases) {
        std::remove(file.c_str());
        const ScriptRun run = playHeadless(sandbox, c.steps, c.lines, c.fileAfter, file);
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.errors;
        if (c.said.empty())
            EXPECT_EQ(run.errors.find("did not come in time"), std::string::npos) << c.what << ": " << run.errors;
        else
            EXPECT_NE(run.errors.find(c.said), std::string::npos) << c.what << ": " << run.errors;
    }
}

// A scroll view that logs the end of its deceleration.
struct EndLogger : UIScrollViewDelegate {
    void scrollViewDidEndDecelerating(UIScrollView&) override { LOG_INFO("scroll: rested"); }
};

// Paints `view` another colour every 30 ms, `times` times (-1: until the run loop's work is discarded), then logs
// "painted".
void repaint(std::weak_ptr<UIView> view, int times, int done = 0) {
    RunLoop::main().postAfter(0.03, [view, times, done] {
        auto v = view.lock();
        if (!v)
            return;
        if (done == times) {
            LOG_INFO("painted");
            return;
        }
        v->setBackgroundColor(done % 2 ? UIColor::redColor() : UIColor::blueColor());
        repaint(view, times, done + 1);
    });
}

TEST(HostWindowScript, WaitStillHoldsTheScriptUntilNothingMovesAndSaysWhatStillMovedInVain) {
    TestSandbox sandbox;
    auto delegate = std::make_shared<EndLogger>();
    std::shared_ptr<UIView> keep;
    // A list taller than the window, flung by a quick drag.
    auto list = [&](UIWindow& window) {
        auto scroll = UIScrollView::create(window.bounds());
        scroll->setContentSize({window.bounds().size.width, 8000});
        scroll->delegate = delegate;
        window.addSubview(scroll);
    };
    auto painted = [&](int times) {
        return [&keep, times](UIWindow& window) {
            keep = UIView::create({20, 20, 100, 100});
            window.addSubview(keep);
            repaint(keep, times);
        };
    };
    auto animated = [&](unsigned options) {
        return [options](UIWindow& window) {
            auto view = UIView::create({20, 20, 100, 100});
            window.addSubview(view);
            UIView::animateWithDuration(
                0.6, 0, options, [view] { view->setAlpha(0.5); }, [](bool) { LOG_INFO("animated"); });
        };
    };
    const std::string fling = "drag 180 700 180 100 0.05\n";
    struct Case {
        const char* what;
        std::string steps;
        std::function<void(UIWindow&)> setup;
        int code;
        std::string said; // a part of standard error; "" for nothing said
    };
    // Each short waitlog after a waitstill finds its line only when the waitstill held the script until the end.
    const Case cases[] = {
        {"a fling's deceleration", fling + "waitstill 20\nwaitlog \"scroll: rested\" 0.05\n", list, 0, ""},
        {"a deceleration past the limit", fling + "waitstill 0.1\n", list, HostWindow::kWaitedInVain,
         "the screen of script line 2 did not come to rest in 0.1 s: still moving: UIScrollView at 0 0 (375x812) "
         "decelerating"},
        {"a view animation", "waitstill 20\nwaitlog \"animated\" 0.05\n", animated(0), 0, ""},
        {"an endless view animation", "waitstill 20\n", animated(UIViewAnimationOptionRepeat), 0, ""},
        {"a picture that changes a while", "waitstill 20\nwaitlog \"painted\" 0.05\n", painted(12), 0, ""},
        {"a picture that never rests", "waitstill 0.5\n", painted(-1), HostWindow::kWaitedInVain,
         "still moving: the picture changed between two frames"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = playHeadless(sandbox, c.steps, {}, -1, "", c.setup);
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.errors;
        if (c.said.empty())
            EXPECT_EQ(run.errors.find("did not"), std::string::npos) << c.what << ": " << run.errors;
        else
            EXPECT_NE(run.errors.find(c.said), std::string::npos) << c.what << ": " << run.errors;
        keep.reset();
    }
}

} // namespace

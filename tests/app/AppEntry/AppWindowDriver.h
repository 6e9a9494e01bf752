// AppWindowDriver: what the window tests use to drive the real quillory executable on a virtual display (Xvfb,
// started per test on a free display number): the app process with its own home and output, a step script that
// clicks where a person clicks, the walk-through's steps from the first launch to a signed-in member, PNG reading
// and pixel comparisons.
//
// Test thread only. Every helper is header-only so that any window test file can include it.
#pragma once

#include "host/VirtualDisplay.h"
#include "support/ServiceProgram.h"
#include "support/TestSandbox.h"
#include "uikit/drawing/UIImage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace appwindow {

// The quillory executable with `args` on `display`, its output in a file in `home`; waited for by wait(). The
// variables of `serviceEnv` are set for it: without QUILLORY_SERVICE_HOST among them the app starts its embedded fake
// service (which reads the fake service's own switches, such as QUILLORY_FAKE_FEED_FAILURES); with it, they point the
// app at another service.
class AppProcess {
public:
    AppProcess(const std::string& display, const std::string& home, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& serviceEnv = {},
               const std::string& outputName = "app-output.txt")
        : output_(home + "/" + outputName) {
        // The checkout the tests run from (set by the tests' environment), for the sanitizer suppressions.
        const char* source = std::getenv("QUILLORY_SOURCE_DIR");
        const std::string tests = std::string(source ? source : ".") + "/tests";
        const std::string lsan = "suppressions=" + tests + "/lsan.supp:print_suppressions=0:exitcode=0";
        const std::string tsan = "suppressions=" + tests + "/tsan.supp";
        pid_ = fork();
        if (pid_ == 0) {
            // Its own process group: whatever the app forks ends with it (endGroup).
            setpgid(0, 0);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("QUILLORY_HOME", home.c_str(), 1);
            unsetenv("QUILLORY_SERVICE_HOST");
            unsetenv("QUILLORY_LOCATION"); // the bundle's track file
            for (const auto& [name, value] : serviceEnv)
                setenv(name.c_str(), value.c_str(), 1);
            // The app is no test executable: it gets the tests' sanitizer suppressions through the environment.
            // The X11 extension libraries SDL loads and unloads again leave a few hundred bytes that no report can
            // name by library (their module is gone by then): the app's leak report is printed into its output,
            // and a leak of our own code fails the in-process app tests, which build the app through the same
            // composition root.
            setenv("LSAN_OPTIONS", lsan.c_str(), 1);
            setenv("TSAN_OPTIONS", tsan.c_str(), 1);
            if (!freopen(output_.c_str(), "w", stdout))
                _exit(126);
            dup2(fileno(stdout), fileno(stderr));
            std::vector<char*> argv{const_cast<char*>(QUILLORY_APP_BINARY)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(QUILLORY_APP_BINARY, argv.data());
            _exit(127);
        }
        if (pid_ > 0) {
            setpgid(pid_, pid_); // also here, so the group exists before the child runs
            group_ = pid_;
        }
    }
    ~AppProcess() { endGroup(); }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // The exit code (128 + the signal for a process a signal ended), or -1 when it did not end in time: then the
    // app and everything in its process group are killed, and the output says how far it came.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        endGroup();
        return -1;
    }
    void signal(int number) const {
        if (pid_ > 0)
            kill(pid_, number);
    }
    std::string output() const {
        std::ifstream in(output_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool waitForOutput(const std::string& part, double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (output().find(part) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    // Kills the app's process group (the app and anything it forked that is still there) and reaps the app.
    void endGroup() {
        if (group_ > 0)
            kill(-group_, SIGKILL);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
        group_ = -1;
    }

    pid_t pid_ = -1;
    pid_t group_ = -1;
    std::string output_;
};

// The service program (quillory-fake-service) on free loopback ports, its output in `outputFile` and its state in
// the folder "service-state" beside it (so no test goes on from another's); stopped with the object.
class ServiceProcess : public ServiceProgram {
public:
    // `extra` goes to the program after its ports and state (for example {"--delay", "/upload", "6"}).
    explicit ServiceProcess(const std::string& outputFile, std::vector<std::string> extra = {})
        : ServiceProgram(QUILLORY_FAKE_SERVICE_BINARY, outputFile, withState(outputFile, std::move(extra))) {}
    // The program ends cleanly at the case's end: exit code 0, so a sanitizer's report in it fails the case.
    ~ServiceProcess() {
        const int code = stop();
        EXPECT_EQ(code, 0) << "the service program's end\n" << readAll();
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

private:
    static std::vector<std::string> withState(const std::string& outputFile, std::vector<std::string> extra) {
        const std::string folder = outputFile.substr(0, outputFile.rfind('/') + 1) + "service-state";
        extra.insert(extra.begin(), {"--state", folder});
        return extra;
    }
};

inline UIImagePtr readPNG(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : UIImage::imageWithData(bytes, 1);
}

// Pixels of rows [fromY, toY) that differ between the two images; -1 when their sizes differ.
inline int differingPixels(const UIImage& a, const UIImage& b, int fromY, int toY) {
    const auto& ia = *a.CGImage();
    const auto& ib = *b.CGImage();
    if (ia.width() != ib.width() || ia.height() != ib.height())
        return -1;
    int count = 0;
    for (int y = fromY; y < std::min(toY, int(ia.height())); ++y)
        for (int x = 0; x < int(ia.width()); ++x)
            count += ia.pixelRGBA(x, y) != ib.pixelRGBA(x, y);
    return count;
}

// Where the two images differ in rows [fromY, toY), for a failure's message: "N pixels in x X0..X1, y Y0..Y1".
inline std::string describeDifference(const UIImage& a, const UIImage& b, int fromY, int toY) {
    const auto& ia = *a.CGImage();
    const auto& ib = *b.CGImage();
    if (ia.width() != ib.width() || ia.height() != ib.height())
        return "sizes differ";
    int count = 0, left = int(ia.width()), right = -1, top = toY, bottom = -1;
    for (int y = fromY; y < std::min(toY, int(ia.height())); ++y)
        for (int x = 0; x < int(ia.width()); ++x) {
            if (ia.pixelRGBA(x, y) == ib.pixelRGBA(x, y))
                continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (count == 0)
        return "no pixel differs";
    return std::to_string(count) + " pixels in x " + std::to_string(left) + ".." + std::to_string(right) + ", y " +
           std::to_string(top) + ".." + std::to_string(bottom);
}

// Whether the pixel at (x, y) is within `tolerance` of the colour 0xRRGGBB in each channel.
inline bool pixelNear(const UIImage& image, int x, int y, std::uint32_t rgb, int tolerance = 12) {
    const std::uint32_t pixel = image.CGImage()->pixelRGBA(x, y) >> 8;
    for (int shift : {0, 8, 16}) {
        const int a = int((pixel >> shift) & 0xff), b = int((rgb >> shift) & 0xff);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// The rows of one query on a database file the app left (each row its columns joined by "|"); empty when the file
// or the query fails. Opened read-only, after the app ended.
inline std::vector<std::string> queryRows(const std::string& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The text of a whole file ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Colours of the walk-through's screens, 0xRRGGBB.
constexpr std::uint32_t kYellowBar = 0xFFD101, kButton = 0xFFC300, kActiveDot = 0x666666, kCaret = 0x07C160,
                        kKeyboard = 0xD1D4D9;
// A conversation's grey navigation bar; the service contact's blue avatar.
constexpr std::uint32_t kConversationBar = 0xEDEDED, kServiceAvatar = 0x2F7CF6;
// How long a screen a script waits for may take to come, at most (a loaded machine included).
constexpr double kScreenLimit = 60;

// A step script (docs/host.md) built line by line; `shot(name)` saves into `folder`.
class Script {
public:
    explicit Script(std::string folder) : folder_(std::move(folder)) {}
    Script& line(const std::string& text) {
        text_ += text + "\n";
        return *this;
    }
    // A tap; with `settle` above zero the script lets the app run that long after it (an animation's end only
    // where nothing to wait for can be seen).
    Script& tap(double x, double y, double settle = 0) {
        line("tap " + num(x) + " " + num(y));
        return settle > 0 ? wait(settle) : *this;
    }
    Script& type(const std::string& text) { return line("type " + text); }
    Script& key(const std::string& name) { return line("key " + name); }
    Script& wait(double seconds) { return line("wait " + num(seconds)); }
    // The script's last step where the case itself ends the app with a signal (SIGINT, SIGTERM: what the case
    // checks) once the app's last picture is written: the app runs on until then (ten minutes at most). No state of
    // the app's own ends it.
    Script& holdUntilSignalled() { return wait(600); }
    // Lets the app run until the window's pixel at (x, y) has the colour 0xRRGGBB, for at most `limit` seconds.
    Script& waitColour(double x, double y, std::uint32_t rgb, double limit) {
        return line("waitcolor " + num(x) + " " + num(y) + " " + std::to_string(rgb >> 16 & 0xff) + " " +
                    std::to_string(rgb >> 8 & 0xff) + " " + std::to_string(rgb & 0xff) + " " + num(limit));
    }
    // Lets the app run until it logs a line holding `text` (after the line the previous waitLog matched), for at
    // most `limit` seconds.
    Script& waitLog(const std::string& text, double limit) { return line("waitlog \"" + text + "\" " + num(limit)); }
    // Lets the app run until a file exists at `file`, for at most `limit` seconds.
    Script& waitFile(const std::string& file, double limit) { return line("waitfile " + file + " " + num(limit)); }
    Script& drag(double x1, double y1, double x2, double y2) {
        return line("drag " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2));
    }
    // A finger held still at (x, y) for `seconds`.
    Script& longpress(double x, double y, double seconds) {
        return line("longpress " + num(x) + " " + num(y) + " " + num(seconds));
    }
    // Two taps within one frame of the host; the next step waits for what they lead to.
    Script& doubleTap(double x, double y) { return line("doubletap " + num(x) + " " + num(y)); }
    Script& shot(const std::string& name) { return line("screenshot " + path(name)); }
    std::string path(const std::string& name) const { return folder_ + "/" + name + ".png"; }

    // The first launch up to the home tab: each introduction page's dot darkens in turn, the last page's enter
    // button shows, then the consent's "同意", and the home tab's yellow menu band once the consent is gone.
    Script& firstLaunchToHome() {
        for (int page = 0; page < 3; ++page)
            waitColour(163 + 16 * page, 768, kActiveDot, kScreenLimit).drag(300, 400, 40, 400);
        waitColour(211, 768, kActiveDot, kScreenLimit).waitColour(187, 726, kButton, kScreenLimit).tap(187, 726);
        waitColour(257, 530, kButton, kScreenLimit).tap(257, 530);
        return homeTabShown();
    }
    // The home tab's yellow menu band (white on the pages over it, pale on the message tab).
    Script& homeTabShown() { return waitColour(10, 100, kYellowBar, kScreenLimit); }
    // The sign-in page: its code button, and the keyboard that comes once the page has appeared and given the
    // phone field the focus (a field tapped before would lose it then).
    Script& signInPageShown() {
        return waitColour(302, 276, kButton, kScreenLimit).waitColour(187, 700, kKeyboard, kScreenLimit);
    }
    // From the sign-in page: the phone field, the code button (once the code was asked for the button counts down
    // on white, and then the first code box takes the focus: its green caret), the code, the agreement tick (the
    // sign-in button turns yellow) and the sign-in button. Where the member lands depends on the member: the next
    // step waits for it.
    Script& signInWithCode(const std::string& phone, const std::string& code) {
        signInPageShown().tap(100, 277).type(phone);
        tap(302, 276).waitColour(264, 268, 0xFFFFFF, kScreenLimit).waitColour(62, 346, kCaret, kScreenLimit);
        type(code).tap(37, 430).waitColour(60, 482, kButton, kScreenLimit);
        return tap(187, 482);
    }
    // The role page of a new member (its "提交" greyed until a trade is picked): the first trade, then "提交",
    // which leads to the home tab.
    Script& pickFirstTrade() {
        waitColour(60, 482, 0xFFFFFF, kScreenLimit).waitColour(60, 741, 0xDEDEDE, kScreenLimit).tap(66, 260);
        return waitColour(60, 741, kButton, kScreenLimit).tap(187, 741).homeTabShown();
    }
    // The message tab of the tab bar ("消息"), which asks a signed-out person to sign in.
    Script& messageTabToSignIn() { return tap(187, 752).signInPageShown(); }
    // The message tab of a signed-in member: its yellow header (the home tab's search field is white there).
    Script& messageTab() { return tap(187, 752).messageListShown(); }
    Script& messageListShown() { return waitColour(250, 66, kYellowBar, kScreenLimit); }
    // The walk-through member's message tab with every row's picture, which the image service sends after the list:
    // 活动通知's red icon, the service contact's blue avatar, 系统通知's green icon and 李师傅's blue avatar.
    Script& messageRowPicturesShown() {
        return waitColour(21, 251, 0xF2545B, kScreenLimit)
            .waitColour(21, 323, kServiceAvatar, kScreenLimit)
            .waitColour(21, 395, 0x14A5A0, kScreenLimit)
            .waitColour(21, 467, 0x6C8EF0, kScreenLimit);
    }
    // From the message tab, the service chat (its second row): the conversation's bar reaches the left edge once
    // the push has ended, and the newest row's avatar stands at the bottom once the history is laid out.
    Script& openServiceChat() {
        return tap(187, 323)
            .waitColour(10, 66, kConversationBar, kScreenLimit)
            .waitColour(12, 672, kServiceAvatar, kScreenLimit);
    }
    // A tap on the conversation's text box (keyboard down): the keyboard's panel comes up.
    Script& focusConversationInput() { return tap(167, 751).waitColour(187, 700, kKeyboard, kScreenLimit); }

    // The whole walk-through from a first launch to the member's message tab.
    Script& firstLaunchSignedInOnMessageTab(const std::string& phone = "13800000000",
                                            const std::string& code = "1234") {
        firstLaunchToHome();
        messageTabToSignIn();
        signInWithCode(phone, code);
        pickFirstTrade();
        return messageTab();
    }

    // ---- The screen at rest, and the states the cases of the screens' own files wait for ----
    // Lets the app run until nothing moves on screen (no scroll view dragged or decelerating, no animation that
    // ends by itself, the picture unchanged from one frame to the next), for at most `limit` seconds: the end of a
    // fling or an animation where no one colour shows it.
    Script& waitStill(double limit = kScreenLimit) { return line("waitstill " + num(limit)); }
    // ---- end of the screen-at-rest block ----

    // Writes the script into `file` and answers its path.
    std::string write(const std::string& file) const {
        std::ofstream(file) << text_;
        return file;
    }
    const std::string& text() const { return text_; }

private:
    static std::string num(double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    std::string folder_;
    std::string text_;
};

// A fresh sandbox and a virtual display per test; skipped where Xvfb is missing.
struct WindowTest : ::testing::Test {
    TestSandbox sandbox;
    std::unique_ptr<VirtualDisplay> display;

    void SetUp() override {
        if (!VirtualDisplay::isAvailable())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the window tests need a virtual display";
        display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    }
    Script script() const { return Script(sandbox.home()); }
    std::string writeScript(const std::string& text) {
        const std::string path = sandbox.path("steps.txt");
        std::ofstream(path) << text;
        return path;
    }
};

} // namespace appwindow

// Speed of the conversation screen over chats of 1,000, 10,000 and 100,000 stored messages: opening one to its first
// drawn frame (goal: under 50 ms, the first open in the process included), scrolling it one screenful at a time
// (goal: under 8 ms), and inserting one incoming message into the open chat (goal: under 1 ms at every size, rows
// inserted at the tail without a full reload). The program prints how each cost grows from 1,000 to 100,000.
//
// The first open in a process is one sample per process, so the program starts itself again over the same store
// (`--first-open HOME FILE`, which opens the chat of 10,000 once, writes its time to FILE and ends) several times, 5 unless
// QUILLORY_FIRST_OPENS says otherwise, and prints the median of those processes. Each such process first does, untimed,
// what a signed-in app has done before a chat is opened: the store opened and the launch's fonts made ready (see
// firstOpenChild).
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "MainMudule/MessageModule/Chatting/IDConversationFonts.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/LayerRenderer.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/text/TextEngine.h"
#include "uikit/text/UIFont.h"
#include "uikit/views/UIWindow.h"

#include <benchmark/benchmark.h>

#include "../support/BenchRatio.h"
#include "../support/BenchSpawn.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <sys/wait.h>

namespace {

// The sizes, and the chat that holds each size (its id is its size).
constexpr std::int64_t kSizes[] = {1000, 10000, 100000};
std::string g_home;

void storeChat(std::int64_t chat) {
    ATMessageDBHelper::Messages messages;
    for (std::int64_t i = 0; i < chat; ++i) {
        ATMessageItem m;
        m.guid = IDConversationNewGuid();
        m.chatId = chat;
        m.fromId = i % 2 ? 1234 : chat + 1;
        m.isMyMsg = i % 2;
        m.msgid = i + 1;
        m.msgTime = 1700000000 + i * 90;
        m.content = "明天上午十点到工地看瓷砖，记得带上报价单 " + std::to_string(i);
        messages.push_back(std::make_shared<ATMessageItem>(m));
    }
    (void)ATMessageDBHelper::insertMessages(messages);
}

// The bench's member, signed in over the sandbox at `home`.
void signIn(const std::string& home) {
    Sandbox::setHome(home);
    auto account = std::make_shared<ATAccount>();
    account->uid = 1234;
    ATCurrentAccountSource::install([account] { return account; });
}

void storeChats() {
    signIn(g_home);
    for (std::int64_t size : kSizes)
        storeChat(size);
}

// The messaging core's context without the send line, read marking, receipts and voice downloads.
std::shared_ptr<const IDConversationContext> quietContext() {
    auto s = std::make_shared<IDConversationContext>(IDConversationContext::messagingCore());
    s->sendOnLine = [](const std::shared_ptr<ATMessageItem>&, std::int64_t) {};
    s->markChatRead = [](std::int64_t, std::int64_t) {};
    s->recordRead = nullptr;
    s->loadVoice = nullptr;
    return s;
}

struct Screen {
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<IDMT_BaseChatController> chat;
    explicit Screen(std::int64_t chatId) {
        window->setFrame(UIScreen::mainScreen().bounds());
        auto contact = std::make_shared<ATContactItem>();
        contact->groupId = chatId;
        contact->contactId = chatId + 1;
        contact->setNickname("王师傅");
        chat = IDMT_BaseChatController::create(quietContext());
        chat->configCurrentChatViewController(contact, 1);
        window->setRootViewController(UINavigationController::create(chat));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(LayerRenderer::image(window->layer(), 1));
    }
    ~Screen() {
        window->setRootViewController(nullptr);
        while (RunLoop::main().runOnce()) {}
    }
};

// The argument of each benchmark is the size of the chat.
void chatSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("stored")->Arg(1000)->Arg(10000)->Arg(100000)->UseRealTime();
}

void BM_OpenChatToFirstFrame(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    for (auto _ : state) {
        std::optional<Screen> screen;
        screen.emplace(state.range(0));
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenChatToFirstFrame)->Apply(chatSizes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollOneScreenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    Screen screen(state.range(0));
    auto table = screen.chat->messageTableView();
    // Page older rows in until the list holds a few hundred rows.
    for (int i = 0; i < 10; ++i) {
        screen.chat->freshMoreMessages();
        RunLoop::main().runUntil([&] { return false; }, 0.05);
    }
    screen.window->layoutIfNeeded();
    const double page = table->frame().size.height;
    double y = std::max(0.0, table->contentSize().height - page);
    for (auto _ : state) {
        y = y - page < 0 ? std::max(0.0, table->contentSize().height - page) : y - page;
        table->setContentOffset(CGPointMake(0, y));
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(LayerRenderer::image(table->layer(), 1));
    }
    state.counters["rows"] = double(table->numberOfRowsInSection(0));
}
BENCHMARK(BM_ScrollOneScreenful)->Apply(chatSizes)->Unit(benchmark::kMicrosecond);

void BM_InsertOneIncomingMessage(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    const std::int64_t chat = state.range(0);
    Screen screen(chat);
    std::int64_t n = 0;
    const std::size_t before = screen.chat->messageTableView()->createdCellCount();
    for (auto _ : state) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = chat;
        m->fromId = chat + 1;
        m->msgid = chat + (++n);
        m->msgTime = 1700000000 + chat * 90 + n * 10;
        m->content = "新消息 " + std::to_string(n);
        screen.chat->receivedNewMessage(m);
    }
    state.counters["cells_made"] = double(screen.chat->messageTableView()->createdCellCount() - before);
}
BENCHMARK(BM_InsertOneIncomingMessage)->Apply(chatSizes)->Unit(benchmark::kMicrosecond);

// The first open in the process: nothing is set up yet (fonts, the text engine, the store's statements).
double firstOpenMs(std::int64_t chat) {
    ScopedTextEngine engine{TextEngine::pango()};
    auto start = std::chrono::steady_clock::now();
    std::optional<Screen> screen;
    screen.emplace(chat);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    screen.reset();
    return ms;
}

// `--first-open HOME FILE`: the chat of 10,000 in the store at HOME opened once, its milliseconds written to FILE.
// Untimed first, as a signed-in app has done both before any chat is opened: the store is opened, and the fonts the
// app makes ready at launch (IDConversationFonts::prepareAhead, the app's own call) are made ready; the open then
// starts once the main thread has taken that text engine state over (the system font's metrics asked once, which
// the app's message tab has measured long before). Nothing else is warmed: pictures, the rows' patterns, the
// store's statements and the screen's views are all first used inside the timed open.
int firstOpenChild(const std::string& home, const std::string& file) {
    signIn(home);
    (void)ATDatabaseManager::userTableOfMessage();
    {
        ScopedTextEngine engine{TextEngine::pango()};
        IDConversationFonts::prepareAhead();
        (void)TextEngine::current().metrics(UIFont::systemFontOfSize(16));
    }
    const double ms = firstOpenMs(10000);
    ATDatabaseManager::closeUserTableDatabase();
    std::ofstream out(file, std::ios::trunc);
    out << ms << "\n";
    return out ? 0 : 1;
}

// The first open timed in `count` processes of this program, one after the other, over the store at g_home;
// the milliseconds of each that ended well.
std::vector<double> firstOpensInProcesses(int count) {
    std::vector<double> ms;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string output = g_home + "/first-open.txt";
    for (int i = 0; i < count; ++i) {
        std::error_code ignored;
        std::filesystem::remove(output, ignored);
        const pid_t pid = benchSpawn({self, "--first-open", g_home, output}, {});
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            continue;
        std::ifstream in(output);
        double value = -1;
        if (in >> value && value >= 0)
            ms.push_back(value);
    }
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    (void)RunLoop::main();
    if (argc == 4 && std::strcmp(argv[1], "--first-open") == 0)
        return firstOpenChild(argv[2], argv[3]);
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    g_home = pattern;
    storeChats();
    const char* opensText = std::getenv("QUILLORY_FIRST_OPENS");
    const int opens = opensText && *opensText ? std::clamp(std::atoi(opensText), 1, 100) : 5;
    const std::vector<double> firstOpens = firstOpensInProcesses(opens);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (firstOpens.empty()) {
        std::printf("first open in the process: no process of %d ended with a time\n", opens);
    } else {
        std::printf("first open in the process, a chat of 10000 stored messages, to its first frame: %.1f ms (goal: "
                    "under 50 ms; median of %zu processes:",
                    median(firstOpens), firstOpens.size());
        for (double ms : firstOpens)
            std::printf(" %.1f", ms);
        std::printf(")\n");
    }
    for (const char* name : {"BM_OpenChatToFirstFrame", "BM_ScrollOneScreenful", "BM_InsertOneIncomingMessage"}) {
        const std::string suffix =
            std::string(name) == "BM_OpenChatToFirstFrame" ? "/iterations:10/real_time" : "/real_time";
        std::printf("%s:", name);
        const double base = reporter.secondsPerIteration(std::string(name) + "/stored:1000" + suffix);
        for (std::int64_t size : kSizes) {
            const double t =
                reporter.secondsPerIteration(std::string(name) + "/stored:" + std::to_string(size) + suffix);
            std::printf(" %lld stored %.1f us (%.2fx of 1000);", static_cast<long long>(size), t * 1e6,
                        base > 0 ? t / base : 0.0);
        }
        std::printf("\n");
    }
    ATDatabaseManager::closeUserTableDatabase();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return firstOpens.size() == std::size_t(opens) ? 0 : 1;
}

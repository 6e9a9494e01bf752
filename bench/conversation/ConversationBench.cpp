// Speed of the conversation screen over a chat of 10,000 stored messages: opening it to its first drawn frame
// (goal: under 50 ms), scrolling it one screenful at a time, and inserting one incoming message into the open chat
// (goal: under 1 ms, rows inserted at the tail without a full reload).
#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "uikit/LayerRenderer.h"
#include "uikit/TextEngine.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

constexpr std::int64_t kChat = 77;
constexpr int kStored = 10000;
std::string g_home;
double g_openMs = 0;

void storeChat() {
    Sandbox::setHome(g_home);
    auto account = std::make_shared<ATAccount>();
    account->uid = 1234;
    ATCurrentAccountSource::install([account] { return account; });
    ATMessageDBHelper::Messages messages;
    for (int i = 0; i < kStored; ++i) {
        ATMessageItem m;
        m.guid = IDConversationNewGuid();
        m.chatId = kChat;
        m.fromId = i % 2 ? 1234 : kChat + 1;
        m.isMyMsg = i % 2;
        m.msgid = i + 1;
        m.msgTime = 1700000000 + i * 90;
        m.content = "明天上午十点到工地看瓷砖，记得带上报价单 " + std::to_string(i);
        messages.push_back(std::make_shared<ATMessageItem>(m));
    }
    (void)ATMessageDBHelper::insertMessages(messages);
}

struct Screen {
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<IDMT_BaseChatController> chat;
    Screen() {
        window->setFrame(UIScreen::mainScreen().bounds());
        auto contact = std::make_shared<ATContactItem>();
        contact->groupId = kChat;
        contact->contactId = kChat + 1;
        contact->setNickname("王师傅");
        chat = IDMT_BaseChatController::create();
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

void quietServices() {
    auto& s = IDConversationServices::shared();
    s.sendOnLine = [](const std::shared_ptr<ATMessageItem>&, std::int64_t) {};
    s.markChatRead = [](std::int64_t, std::int64_t) {};
    s.recordRead = nullptr;
    s.loadVoice = nullptr;
}

void BM_OpenChatToFirstFrame(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    quietServices();
    for (auto _ : state) {
        std::optional<Screen> screen;
        auto start = std::chrono::steady_clock::now();
        screen.emplace();
        g_openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenChatToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollOneScreenful(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    quietServices();
    Screen screen;
    auto table = screen.chat->messageTableView;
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
BENCHMARK(BM_ScrollOneScreenful)->Unit(benchmark::kMicrosecond);

void BM_InsertOneIncomingMessage(benchmark::State& state) {
    ScopedTextEngine engine{TextEngine::pango()};
    quietServices();
    Screen screen;
    std::int64_t n = 0;
    const std::size_t before = screen.chat->messageTableView->createdCellCount();
    for (auto _ : state) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = IDConversationNewGuid();
        m->chatId = kChat;
        m->fromId = kChat + 1;
        m->msgid = kStored + (++n);
        m->msgTime = 1700000000 + kStored * 90 + n * 10;
        m->content = "新消息 " + std::to_string(n);
        screen.chat->receivedNewMessage(m);
    }
    state.counters["cells_made"] = double(screen.chat->messageTableView->createdCellCount() - before);
}
BENCHMARK(BM_InsertOneIncomingMessage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    (void)RunLoop::main();
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    g_home = pattern;
    storeChat();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_openMs > 0)
        std::printf("opening a chat of %d stored messages to its first frame: %.1f ms (goal: under 50 ms)\n", kStored,
                    g_openMs);
    ATDatabaseManager::closeUserTableDatabase();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return 0;
}

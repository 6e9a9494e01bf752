// Speed and memory of the message store: page inserts through the message helper against plain SQLite prepared
// inserts of the same rows in the same transactions, one history page from a table of 1,000,000 messages (with its
// query plan), the chat list and both unread totals over 1,000 chats, and memory per message record. The plain
// SQLite baseline makes the same table and indexes and binds the same columns; it skips the helper's record mapping
// and its store queue. The chat list, history page and memory runs have no baseline: their goals are absolute.
// Every file is made in one temporary folder, removed at the end.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATChatListItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "foundation/Sandbox.h"
#include "packages/orm/ArchivedJson.h"

namespace {

// Both insert benchmarks write these 5000 x 20 = 100,000 rows, so their two rates divide into a
// plain ratio.
constexpr int kPages = 5000;
constexpr int kPageRows = 20;
// Results handed from the benchmarks to main. One left at 0 means its benchmark did not finish a
// measurement, for instance because a filter left it out, and main then prints no line for it.
double g_helperRate = 0;
double g_plainRate = 0;
double g_historyPageUs = 0;
std::int64_t g_uid = 1;
std::string g_home; // the one temporary folder of the run

// A fresh sandbox and a new signed-in user, so each benchmark starts from an empty per-user file.
void freshUser() {
    Sandbox::setHome(g_home);
    // Closed before the account changes, so that the next open is made for the new uid rather than
    // going on with the previous user's open file.
    ATDatabaseManager::closeUserTableDatabase();
    auto account = std::make_shared<ATAccount>();
    account->uid = ++g_uid;
    // The lambda holds its own shared_ptr, which keeps the account alive after this function
    // returns.
    ATCurrentAccountSource::install([account] { return account; });
}

// A record made wholly from its number and chat, so every run stores the same rows. The guid is
// the table's primary key and is built from n: within one table each n may be used once.
std::shared_ptr<ATMessageItem> message(std::int64_t n, std::int64_t chatId) {
    auto m = std::make_shared<ATMessageItem>();
    m->guid = "guid-" + std::to_string(n) + "-00000000000000000000";
    m->chatId = chatId;
    m->fromId = 1000 + chatId;
    m->msgid = n;
    m->versionId = n;
    m->msgTime = 1700000000 + n;
    m->content = "message text number " + std::to_string(n);
    m->contentParamer = {{"type", "0"}, {"content", m->content}};
    return m;
}

// Each page belongs to one chat: p % 100 spreads 5000 pages over chats 0 to 99, 50 pages or 1,000
// rows each. Numbers run on across pages, so page 3, row 5 is message 65 in chat 3.
std::vector<ATMessageDBHelper::Messages> pages() {
    std::vector<ATMessageDBHelper::Messages> out(kPages);
    for (int p = 0; p < kPages; ++p)
        for (int r = 0; r < kPageRows; ++r)
            out[p].push_back(message(std::int64_t(p) * kPageRows + r, p % 100));
    return out;
}

void BM_HelperInsertPages(benchmark::State& state) {
    auto data = pages();
    for (auto _ : state) {
        state.PauseTiming();
        freshUser();
        ATDatabaseManager::userTableOfMessage(); // open and create outside the timing
        state.ResumeTiming();
        // A clock of its own, started after the untimed setup, gives the rate main compares:
        // 100,000 rows in 2 seconds would be 50,000 rows/s.
        auto start = std::chrono::steady_clock::now();
        for (const auto& page : data)
            if (!ATMessageDBHelper::insertMessages(page))
                state.SkipWithError("insert failed");
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_helperRate = kPages * kPageRows / seconds;
    }
    state.counters["rows_per_s"] = g_helperRate;
}

// The same rows with plain prepared statements, one BEGIN/COMMIT per page, every column bound the same way.
void BM_PlainSqliteInsertPages(benchmark::State& state) {
    auto data = pages();
    for (auto _ : state) {
        state.PauseTiming();
        freshUser();
        std::string path = ATDatabaseManager::sharedManager().userDatabasePath() + ".plain";
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        auto table = ATDatabaseManager::userTableOfMessage();
        std::string create = "CREATE TABLE MessageTable (";
        // Names, types and order come from the record's own schema. The placeholders are
        // positional, so the binds further down must follow this column order exactly; a column
        // added, removed or moved in the schema needs the same change there.
        const auto& cols = ATMessageItem::binding().schema().columns;
        std::string names, marks;
        for (size_t i = 0; i < cols.size(); ++i) {
            // The comma goes before every column but the first: two columns a and b give "a,b" and
            // "?,?".
            names += (i ? "," : "") + cols[i].name;
            marks += i ? ",?" : "?";
            create += (i ? "," : "") + cols[i].name + " " + orm::sqlTypeName(cols[i].type);
        }
        // The indexes exist before the first row goes in, so each timed insert also pays for
        // keeping them up to date.
        create += ", CONSTRAINT MUTIPRIMARY PRIMARY KEY(guid)); CREATE INDEX a ON MessageTable(chatId);"
                  "CREATE INDEX b ON MessageTable(guid); CREATE INDEX c ON MessageTable(status,msgid,msgTime);"
                  "CREATE INDEX d ON MessageTable(chatId,status,msgid,msgTime);";
        sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string sql = "INSERT INTO MessageTable (" + names + ") VALUES (" + marks + ")";
        // Prepared once and reused for all rows, so parsing and planning the SQL stay outside the
        // timing.
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (const auto& page : data) {
            // Takes the write lock at the start of the page rather than at its first insert. With
            // one transaction per page, the run makes 5000 commits.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const auto& m : page) {
                // SQLite numbers parameters from 1. The three lambdas below share this counter and
                // each moves it on by one, so the order of the calls alone decides which column a
                // value lands in.
                int i = 1;
                auto text = [&](const std::string& v) {
                    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a value
                    // passed as a temporary may be gone by the time the row is stepped.
                    sqlite3_bind_text(st, i++, v.data(), int(v.size()), SQLITE_TRANSIENT);
                };
                auto integer = [&](std::int64_t v) { sqlite3_bind_int64(st, i++, v); };
                auto real = [&](double v) { sqlite3_bind_double(st, i++, v); };
                integer(m->chatId);
                integer(m->fromId);
                integer(m->versionId);
                integer(m->isMyMsg);
                integer(std::int64_t(m->msgType));
                integer(m->voiceTranslateStatus);
                text(m->voiceTranslateText);
                // Archived inside the timed loop, so the baseline carries the cost of serializing
                // this field for every row too.
                orm::Blob blob = orm::archiveJson(m->contentParamer);
                sqlite3_bind_blob(st, i++, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
                text(m->content);
                text(m->filename);
                text(m->fileurl);
                text(m->storedFilepath());
                text(m->localIdentifier);
                integer(m->isOriginal);
                integer(m->filesize);
                integer(m->width);
                integer(m->height);
                real(m->duration);
                real(m->longitude);
                real(m->latitude);
                text(m->redPacketId);
                text(m->giftId);
                text(m->getId);
                text(m->trafficId);
                text(m->amount);
                text(m->subTime);
                integer(std::int64_t(m->status));
                integer(m->isRead);
                integer(m->readTime);
                integer(m->viewed);
                integer(m->recordId);
                integer(m->msgid);
                integer(std::int64_t(m->messageCode));
                integer(m->msgTime);
                text(m->guid);
                if (sqlite3_step(st) != SQLITE_DONE)
                    state.SkipWithError("plain insert failed");
                // A stepped statement must be reset before it can be bound again. Reset keeps the
                // old bindings, which does no harm as the next row overwrites every one.
                sqlite3_reset(st);
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_plainRate = kPages * kPageRows / seconds;
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized statement.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    state.counters["rows_per_s"] = g_plainRate;
}

void BM_HistoryPageOfMillion(benchmark::State& state) {
    // The benchmark library calls this function several times; the table is built once.
    static std::shared_ptr<ATAccount> owner;
    // Read before owner is set below; it later decides whether the table is filled and whether the
    // plan is printed, so both happen on the first call only.
    bool build = !owner;
    if (build) {
        freshUser();
        owner = ATCurrentAccountSource::currentAccount();
    } else {
        // Later calls sign the first call's account in again, to read the table built for it. The
        // lambda needs no capture because owner is static.
        ATCurrentAccountSource::install([] { return owner; });
    }
    auto table = ATDatabaseManager::userTableOfMessage();
    auto db = table->database();
    // 1,000,000 messages over 1,000 chats, written in large transactions (setup, not measured).
    for (int batch = 0; build && batch < 100; ++batch) {
        ATMessageDBHelper::Messages rows;
        for (int i = 0; i < 10000; ++i) {
            std::int64_t n = std::int64_t(batch) * 10000 + i;
            // n % 1000 deals the messages out in turn, 1,000 to each chat: chat 500 gets 500,
            // 1500, 2500 and so on up to 999500.
            rows.push_back(message(n, n % 1000));
        }
        if (!table->insert(rows).ok())
            state.SkipWithError("setup failed");
    }
    std::int64_t offset = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto page = ATMessageDBHelper::selectMessageListWithChatId(500, offset);
        benchmark::DoNotOptimize(page);
        // Walks the offsets 0, 15, 30 up to 885 and then starts again, 60 different ones. With
        // pages of 20 rows, as in the plan query below, the deepest ends at row 905, inside the
        // chat's 1,000, so no page comes back short.
        offset = (offset + 15) % 900;
    }
    if (state.iterations() > 0)
        g_historyPageUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                          double(state.iterations());
    std::string plan;
    {
        // Held while the statement is prepared and stepped. The statement is declared after the
        // guard and so is destroyed before the lock is released.
        auto guard = db->lock();
        // This SQL is written out by hand, so a change to the helper's query shows in the plan
        // only if this text is changed with it.
        auto stmt = db->prepare(
            "EXPLAIN QUERY PLAN SELECT * FROM MessageTable WHERE chatId = 500 ORDER BY status DESC, msgid DESC, "
            "msgTime DESC LIMIT 20 OFFSET 15");
        if (stmt.ok())
            while (stmt.value().step() == orm::Statement::Step::Row)
                plan += std::string(stmt.value().columnText(3)) + "; ";
    }
    if (build)
        std::printf("history page query plan: %s\n", plan.c_str());
    state.SetLabel(plan);
}

void BM_ChatListAndTotalsOfThousandChats(benchmark::State& state) {
    freshUser();
    ATChatListDBHelper::Rows rows;
    for (int i = 1; i <= 1000; ++i) {
        auto r = std::make_shared<ATChatListItem>();
        r->groupId = i;
        r->contactId = 10000 + i;
        // Every 50th chat gets category 1, 20 of the 1,000. The unread counts cycle through 0 to
        // 6, so chats 7, 14, 21 and so on have none.
        r->categoryType = i % 50 == 0 ? 1 : 0;
        r->unReadCount = i % 7;
        r->lastMsgTime = 1700000000 + i;
        r->nickname = "联系人 " + std::to_string(i);
        r->content = "last message of chat " + std::to_string(i);
        rows.push_back(r);
    }
    if (!ATChatListDBHelper::insertChatListItems(rows))
        state.SkipWithError("setup failed");
    // One iteration runs all three queries, so the reported time is their sum.
    for (auto _ : state) {
        auto list = ATChatListDBHelper::selectChatList();
        benchmark::DoNotOptimize(list);
        benchmark::DoNotOptimize(ATChatListDBHelper::selectUnReadMessageCount());
        benchmark::DoNotOptimize(ATChatListDBHelper::selectUnReadMessageCountWithContactId(500));
    }
}

void BM_MemoryPerMessageRecord(benchmark::State& state) {
    freshUser();
    ATMessageDBHelper::Messages rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(message(i, 1));
    if (!ATMessageDBHelper::insertMessages(rows))
        state.SkipWithError("setup failed");
    // Frees the records used for writing, leaving those read back below as the ones measured.
    rows.clear();
    double perRecord = 0;
    for (auto _ : state) {
        // The bytes malloc has handed out and not yet got back. The difference over the loop
        // covers the records, their strings and the cached vector's own buffer, plus anything else
        // allocated meanwhile and still held.
        size_t before = mallinfo2().uordblks;
        ATMessageDBHelper::Messages cached;
        for (std::int64_t off = 0; off < 2000; off += ATMessageDBHelper::kPageSize) {
            auto page = ATMessageDBHelper::selectMessageListWithChatId(1, off);
            // The shared pointers are copied into cached, so the records outlive page, whose own
            // buffer is freed at the end of each turn and is not counted.
            cached.insert(cached.end(), page.begin(), page.end());
        }
        size_t after = mallinfo2().uordblks;
        perRecord = double(after - before) / double(cached.size());
        benchmark::DoNotOptimize(cached);
    }
    state.counters["bytes_per_record"] = perRecord;
    // The size of the bare object, to set beside bytes_per_record, which also includes what it
    // holds on the heap.
    state.counters["sizeof_record"] = sizeof(ATMessageItem);
}

BENCHMARK(BM_HelperInsertPages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqliteInsertPages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryPageOfMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatListAndTotalsOfThousandChats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryPerMessageRecord)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillory-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. g_home must be set before any benchmark runs, since freshUser reads it.
    if (!mkdtemp(pattern.data()))
        return 1;
    g_home = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_plainRate > 0 && g_helperRate > 0)
        std::printf("message helper inserts: %.0f rows/s, plain SQLite: %.0f rows/s, ratio %.2f (goal: at least 0.50, "
                    "half the plain rate)\n",
                    g_helperRate, g_plainRate, g_helperRate / g_plainRate);
    if (g_historyPageUs > 0)
        std::printf("history page of 1,000,000 messages: %.1f us (goal: under 1000 us)\n", g_historyPageUs);
    benchmark::Shutdown();
    // The store is closed before its folder is deleted. The error_code overload keeps a failed
    // removal from throwing, so it does not change the exit status.
    ATDatabaseManager::closeUserTableDatabase();
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
    return 0;
}

// Table operations of the object-relational layer against real files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "OrmTestSupport.h"
#include "packages/orm/Table.h"
#include "packages/orm/Transaction.h"
#include "support/ScopedUmask.h"

using orm::Column;
using orm::Database;
using orm::ErrorCode;
using orm::Table;

namespace {

// The seed of a randomised test: QUILLORY_TEST_SEED when set (to replay a failure), else a fresh one.
unsigned testSeed() {
    // Read as a decimal number; text that is not one gives 0, which is still a fixed seed.
    if (const char* env = std::getenv("QUILLORY_TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    return std::random_device{}();
}

// Derives the number columns from the id, so rows differ predictably: sample(8) has small 8 % 7 =
// 1 and big 8000. Ids divisible by 7 get small 0. The other members keep their defaults.
std::shared_ptr<Sample> sample(std::int64_t id, std::string text = "t") {
    auto s = std::make_shared<Sample>();
    s->id = id;
    s->small = static_cast<std::int32_t>(id % 7);
    s->big = static_cast<std::uint64_t>(id) * 1000;
    s->text = std::move(text);
    return s;
}

// Gives each test a fresh folder with one open database and table. The folder is declared first
// and so destroyed last, after the table and the database handle have let go of the file.
class OrmTable : public ::testing::Test {
protected:
    void SetUp() override { openFile(); }
    // Kept apart from SetUp so that a test can open the same file again after closing it. It
    // replaces both the handle and the table, as a table stays tied to the handle it was made
    // with.
    void openFile() {
        db = Database::open(folder.file("test.db"));
        ASSERT_TRUE(db->openStatus().ok()) << db->openStatus().error().message;
        ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
        table = std::make_shared<Table<Sample>>(db, "SampleTable", Sample::binding());
    }
    // Returns the ids in the order the query gives them. Without an order term that order is not
    // promised, so tests expecting several rows ask for one.
    std::vector<std::int64_t> ids(const orm::Query& q = {}) {
        auto r = table->select(q);
        EXPECT_TRUE(r.ok()) << r.error().message;
        std::vector<std::int64_t> out;
        for (auto& s : r.value())
            out.push_back(s->id);
        return out;
    }

    TempFolder folder;
    std::shared_ptr<Database> db;
    std::shared_ptr<Table<Sample>> table;
};

TEST(OrmDatabaseFiles, AreTheAppsAloneWhateverTheUmask) {
    // With no umask to strip bits, the 0600 below can only come from the code that creates the
    // files.
    ScopedUmask anyone(0);
    TempFolder folder;
    // A missing file gives 0, so a side file that was never made fails the comparison instead of
    // passing unnoticed.
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0u;
    };
    const std::string path = folder.file("private.db");
    auto db = Database::open(path);
    ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    // The write brings the -wal and -shm files into being. The handle then stays open, because
    // SQLite normally removes both when the last connection closes.
    ASSERT_TRUE(Table<Sample>(db, "SampleTable", Sample::binding()).insert(*sample(1)).ok());
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(path + suffix), 0600u) << suffix;
    // Files left open to others are closed again when the database is next opened for writing.
    for (const char* suffix : {"", "-wal", "-shm"})
        ::chmod((path + suffix).c_str(), 0644);
    // A second handle on the same path, while the first still holds the side files open; opening
    // alone has to tighten all three modes.
    auto again = Database::open(path);
    ASSERT_TRUE(again->openStatus().ok());
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(mode(path + suffix), 0600u) << suffix;
}

TEST_F(OrmTable, EveryKindOfValueRoundTripsUnchanged) {
    Sample s;
    // The ends of each integer range. The largest unsigned 64-bit value does not fit SQLite's
    // signed integer, so it comes back right only if the conversion is reversible.
    s.id = std::numeric_limits<std::int64_t>::min();
    s.small = std::numeric_limits<std::int32_t>::min();
    s.big = std::numeric_limits<std::uint64_t>::max();
    s.flag = true;
    s.real = -0.125;
    // The length is given because the text holds a zero byte: 33 characters before it, the byte
    // itself and 4 after make 38. Without the length the string would stop at 33.
    s.text = std::string("a'b\"c; DROP TABLE SampleTable; --\0tail", 38);
    // Present but empty, which must not come back as absent.
    s.maybe = std::string();
    // One mebibyte of text and then the bytes 00 and FF, so neither size, a zero byte nor invalid
    // UTF-8 may cut or change the payload.
    s.payload = std::string(1 << 20, 'x') + std::string("\0\xff", 2);
    ASSERT_TRUE(table->insert(s).ok());

    auto back = table->selectOne(orm::Query().where(Column("id") == s.id));
    ASSERT_TRUE(back.ok());
    ASSERT_TRUE(back.value());
    EXPECT_EQ(back.value()->small, s.small);
    EXPECT_EQ(back.value()->big, s.big);
    EXPECT_TRUE(back.value()->flag);
    EXPECT_EQ(back.value()->real, s.real);
    EXPECT_EQ(back.value()->text, s.text);
    EXPECT_EQ(back.value()->maybe, std::optional<std::string>(""));
    EXPECT_EQ(back.value()->payload, s.payload);
    // The text with quotes and keywords was a value, not SQL: the table is still there with its one row.
    EXPECT_EQ(table->count().value(), 1);
    // Lookups by such a text find it too.
    EXPECT_EQ(ids(orm::Query().where(Column("text") == s.text)).size(), 1u);
}

TEST_F(OrmTable, NullColumnsReadAsEmptyValues) {
    // Written as plain SQL to leave every column but the id unset, as no bound record is involved.
    ASSERT_TRUE(db->execute("INSERT INTO SampleTable (id) VALUES (5)").ok());
    auto back = table->selectOne();
    ASSERT_TRUE(back.value());
    EXPECT_EQ(back.value()->small, 0);
    EXPECT_FALSE(back.value()->flag);
    EXPECT_EQ(back.value()->text, "");
    // Only the optional member can tell NULL from an empty value; the plain members fall back to
    // zero, false or an empty string.
    EXPECT_FALSE(back.value()->maybe.has_value());
    EXPECT_EQ(back.value()->payload, "");
}

TEST_F(OrmTable, BlobThatDoesNotDecodeReadsAsEmptyAndKeepsTheRow) {
    // Plain SQL again, this time to get round the encoding the binding applies to the payload. One
    // unreadable column must not cost the reader the rest of the row.
    ASSERT_TRUE(db->execute("INSERT INTO SampleTable (id, text, payload) VALUES (1, 'kept', ?)",
                            {orm::Value(orm::Blob{'B', 'A', 'D'})})
                    .ok());
    auto back = table->selectOne();
    ASSERT_TRUE(back.value());
    EXPECT_EQ(back.value()->payload, "");
    EXPECT_EQ(back.value()->text, "kept");
}

TEST_F(OrmTable, PlainInsertNeverOverwritesAndReplaceDoes) {
    ASSERT_TRUE(table->insert(*sample(1, "first")).ok());
    // The id is the table's key, so a second row with id 1 is refused with a constraint error and
    // the stored text stays.
    auto dup = table->insert(*sample(1, "second"));
    EXPECT_EQ(dup.error().code, ErrorCode::Constraint);
    EXPECT_EQ(table->selectOne().value()->text, "first");

    ASSERT_TRUE(table->insertOrReplace(*sample(1, "second")).ok());
    EXPECT_EQ(table->selectOne().value()->text, "second");
    EXPECT_EQ(table->count().value(), 1);
}

TEST_F(OrmTable, ListInsertLandsWholeOrNotAtAll) {
    ASSERT_TRUE(table->insert(*sample(2, "stored")).ok());
    // The clash is in the middle: row 1 has already gone in when row 2 fails, so it must be taken
    // out again, and row 3 must not follow.
    Table<Sample>::Records batch = {sample(1), sample(2, "dup"), sample(3)};
    EXPECT_EQ(table->insert(batch).error().code, ErrorCode::Constraint);
    EXPECT_EQ(ids(), std::vector<std::int64_t>{2});
    EXPECT_EQ(table->selectOne().value()->text, "stored");

    Table<Sample>::Records good = {sample(1), sample(3)};
    ASSERT_TRUE(table->insert(good).ok());
    EXPECT_EQ(ids(orm::Query().orderBy({Column("id").asc()})), (std::vector<std::int64_t>{1, 2, 3}));
    // An empty list has nothing to write and counts as success.
    EXPECT_TRUE(table->insert(Table<Sample>::Records{}).ok());
}

TEST_F(OrmTable, UpdateSetsOnlyTheListedColumns) {
    ASSERT_TRUE(table->insert(Table<Sample>::Records{sample(1, "a"), sample(2, "b")}).ok());
    // Carries an id of 99 and a set flag on purpose: if the update wrote more than the listed text
    // column, either would show in row 1.
    Sample change = *sample(99, "changed");
    change.flag = true;
    ASSERT_TRUE(table->update({"text"}, change, Column("id") == 1).ok());
    auto rows = table->select(orm::Query().orderBy({Column("id").asc()})).value();
    EXPECT_EQ(rows[0]->text, "changed");
    EXPECT_FALSE(rows[0]->flag); // not listed
    EXPECT_EQ(rows[0]->id, 1);   // not listed
    EXPECT_EQ(rows[1]->text, "b");

    EXPECT_TRUE(table->update({"flag"}, change, Column("id") == 42).ok()); // meets no row: success
    ASSERT_TRUE(table->update({"flag"}, change, std::nullopt).ok());       // every row
    EXPECT_EQ(table->count(Column("flag") == true).value(), 2);
}

// Column and table names become part of the SQL text and cannot be bound as values, so each is
// checked before use. The cases cover the update list, a condition, an order term, a delete and
// the table's own name.
TEST_F(OrmTable, NamesOutsideTheBindingAreRefused) {
    Sample s;
    EXPECT_EQ(table->update({"id; DROP TABLE x"}, s, std::nullopt).error().code, ErrorCode::InvalidArgument);
    EXPECT_EQ(table->select(orm::Query().where(Column("nope") == 1)).error().code, ErrorCode::InvalidArgument);
    EXPECT_EQ(table->select(orm::Query().orderBy({Column("1=1").desc()})).error().code, ErrorCode::InvalidArgument);
    EXPECT_EQ(table->deleteWhere(Column("x\"y") == 1).error().code, ErrorCode::InvalidArgument);
    Table<Sample> badName(db, "Sample; DROP", Sample::binding());
    EXPECT_EQ(badName.insert(s).error().code, ErrorCode::InvalidArgument);
}

TEST_F(OrmTable, SelectAppliesConditionOrderLimitAndOffset) {
    Table<Sample>::Records rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back(sample(i, i % 2 ? "odd" : "even"));
    ASSERT_TRUE(table->insert(rows).ok());

    struct Case {
        const char* name;
        orm::Query query;
        std::vector<std::int64_t> expected;
    };
    // Ids 1 to 10 alternate between "odd" and "even". Descending with offset 8 leaves only 2 and
    // 1, fewer than the limit of 3. An offset without a limit needs care because SQLite accepts
    // OFFSET only after LIMIT. An empty list must match nothing, not drop the condition. With two
    // order terms "even" sorts before "odd", so ids 1 to 4 come as 4, 2 and then 3, 1.
    std::vector<Case> cases = {
        {"order desc", orm::Query().orderBy({Column("id").desc()}).limit(3), {10, 9, 8}},
        {"offset after order", orm::Query().orderBy({Column("id").desc()}).limit(3).offset(8), {2, 1}},
        {"offset without limit", orm::Query().orderBy({Column("id").asc()}).offset(8), {9, 10}},
        {"and", orm::Query().where(Column("text") == "odd" && Column("id") > 5).orderBy({Column("id").asc()}), {7, 9}},
        {"or", orm::Query().where(Column("id") == 1 || Column("id") >= 10).orderBy({Column("id").asc()}), {1, 10}},
        {"in",
         orm::Query()
             .where(Column("id").in({orm::Value(std::int64_t(3)), orm::Value(std::int64_t(4))}))
             .orderBy({Column("id").asc()}),
         {3, 4}},
        {"empty in matches nothing", orm::Query().where(Column("id").in({})), {}},
        {"two order terms",
         orm::Query().where(Column("id") <= 4).orderBy({Column("text").asc(), Column("id").desc()}),
         {4, 2, 3, 1}},
        {"not equal",
         orm::Query().where(Column("small") != 0 && Column("id") < 3).orderBy({Column("id").asc()}),
         {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(c.query), c.expected) << c.name;
}

TEST_F(OrmTable, DeleteWhereAndDeleteAll) {
    ASSERT_TRUE(table->insert(Table<Sample>::Records{sample(1), sample(2), sample(3)}).ok());
    ASSERT_TRUE(table->deleteWhere(Column("id") == 2).ok());
    EXPECT_EQ(ids(orm::Query().orderBy({Column("id").asc()})), (std::vector<std::int64_t>{1, 3}));
    // Empties the table but leaves it in place, so the query after it still succeeds.
    ASSERT_TRUE(table->deleteAll().ok());
    EXPECT_TRUE(ids().empty());
}

TEST_F(OrmTable, TransactionCommitsOnlyWhenTheBatchSaysSo) {
    // The insert itself succeeds; the false returned by the batch is what undoes it, and the
    // caller sees a failed status.
    EXPECT_FALSE(db->runTransaction([&] { return table->insert(*sample(1)).ok() && false; }).ok());
    EXPECT_TRUE(ids().empty());
    // The inner list fails on its repeated id 5 and is rolled back to its savepoint. The outer
    // batch carries on, so id 1 is stored and no 5 is.
    EXPECT_TRUE(db->runTransaction([&] {
                      // A list write inside a transaction nests as a savepoint and fails alone.
                      EXPECT_FALSE(table->insert(Table<Sample>::Records{sample(5), sample(5)}).ok());
                      return table->insert(*sample(1)).ok();
                  }).ok());
    EXPECT_EQ(ids(), std::vector<std::int64_t>{1});
    {
        // Leaving the block without a commit is what ends this transaction, also when an early
        // return or an exception leaves it.
        orm::Transaction tx(*db);
        ASSERT_TRUE(table->insert(*sample(2)).ok());
    } // not committed: rolled back
    EXPECT_EQ(ids(), std::vector<std::int64_t>{1});
}

TEST_F(OrmTable, ClosedHandleFailsEveryOperation) {
    ASSERT_TRUE(table->insert(*sample(1)).ok());
    db->close();
    db->close(); // harmless twice
    // The table still holds the closed handle, so calls on it remain valid and answer with an
    // error code.
    EXPECT_EQ(table->insert(*sample(2)).error().code, ErrorCode::Closed);
    EXPECT_EQ(table->select().error().code, ErrorCode::Closed);
    // The batch would have asked to commit; the call fails all the same because there is no open
    // database to begin on.
    EXPECT_FALSE(db->runTransaction([] { return true; }).ok());
    // Opens the same path again to show that closing kept the stored row.
    openFile();
    EXPECT_EQ(ids(), std::vector<std::int64_t>{1});
}

TEST_F(OrmTable, CloseWhileAnotherThreadQueriesIsSafe) {
    Table<Sample>::Records rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(sample(i));
    ASSERT_TRUE(table->insert(rows).ok());
    // Lets the reader stop at its first refused query; later ones would only repeat the answer.
    std::atomic<bool> sawClosed{false};
    std::thread reader([&] {
        // The reader may also finish all its rounds before the close arrives. Both outcomes are
        // accepted; what is ruled out is a partial result or any other error.
        for (int i = 0; i < 2000 && !sawClosed; ++i) {
            auto r = table->select(orm::Query().where(Column("id") >= 0));
            if (!r.ok()) {
                EXPECT_EQ(r.error().code, ErrorCode::Closed);
                sawClosed = true;
            } else {
                EXPECT_EQ(r.value().size(), 200u); // a query sees the whole table or fails; never half
            }
        }
    });
    // Only a hint to the scheduler: the close may land before, between or during the reader's
    // queries.
    std::this_thread::yield();
    db->close();
    reader.join();
    EXPECT_EQ(table->count().error().code, ErrorCode::Closed);
}

TEST_F(OrmTable, ConcurrentWritersAllLand) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied, since the loop changes it while threads run; the table is
        // shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Each thread has its own range of ids: thread 3 writes 3000 to 3099, two at a
                // time. No keys clash, so every failure would come from the locking. In all 4 * 50
                // * 2 = 400 rows.
                Table<Sample>::Records page = {sample(t * 1000 + i * 2), sample(t * 1000 + i * 2 + 1)};
                EXPECT_TRUE(table->insert(page).ok());
            }
        });
    }
    // The count is taken only after every writer has finished.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(table->count().value(), 400);
}

TEST(OrmOpen, OldFileGainsMissingColumnsAndKeepsItsRows) {
    TempFolder folder;
    std::string path = folder.file("old.db");
    {
        auto db = Database::open(path);
        // An older layout: it lacks most of the bound columns and has one, "retired", that the
        // binding does not know. The block releases the handle before the file is opened again.
        ASSERT_TRUE(db->executeScript("CREATE TABLE SampleTable (id INTEGER PRIMARY KEY, text TEXT, retired TEXT);"
                                      "INSERT INTO SampleTable VALUES (7, 'old', 'gone');")
                        .ok());
    }
    auto db = Database::open(path);
    ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    auto columns = db->storedColumns("SampleTable").value();
    EXPECT_EQ(columns.size(), Sample::binding().schema().columns.size() + 1); // "retired" stays
    Table<Sample> table(db, "SampleTable", Sample::binding());
    auto row = table.selectOne().value();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 7);
    EXPECT_EQ(row->text, "old");
    // The old row never had this column; it reads as zero after the column is added.
    EXPECT_EQ(row->big, 0u);
    // A full record can be written although the extra old column gets no value.
    EXPECT_TRUE(table.insert(*sample(8)).ok());
    // Opening again changes nothing.
    ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    EXPECT_EQ(table.count().value(), 2);
}

TEST(OrmOpen, ConstraintsAndIndexesCarryTheDeclaredNames) {
    TempFolder folder;
    auto db = Database::open(folder.file("names.db"));
    ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    sqlite3* raw = nullptr;
    // The package's handle is closed so that the file is then inspected through SQLite alone.
    db->close();
    ASSERT_EQ(sqlite3_open(folder.file("names.db").c_str(), &raw), SQLITE_OK);
    // Collects the first column of each row as text; the queries passed in each return a single
    // column.
    auto names = [&](const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    };
    // Indexes that SQLite makes by itself for a constraint have no SQL text, so this keeps only
    // the declared ones. Their names are the table's name followed by the declared part.
    EXPECT_EQ(names("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name"),
              (std::vector<std::string>{"SampleTablemulti", "SampleTabletextIndex"}));
    // Ordered by position, because the order of columns in an index decides which queries can use
    // it.
    EXPECT_EQ(names("SELECT name FROM pragma_index_info('SampleTablemulti') ORDER BY seqno"),
              (std::vector<std::string>{"small", "big"}));
    // The write-ahead mode is stored in the file, so a fresh plain connection sees it too.
    EXPECT_EQ(names("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    sqlite3_close(raw);

    // A record whose key spans both columns: neither value has to be unique alone, only the pair.
    // So (1, 2) and (1, 3) both go in and a second (1, 2) is refused.
    struct Pair {
        std::int64_t a = 0, b = 0;
        static const orm::Binding<Pair>& binding() {
            // Built on the first call and kept, so the returned reference stays valid.
            static const auto bd =
                orm::Binding<Pair>().column("a", &Pair::a).column("b", &Pair::b).constraint("MUTIPRIMARY", {"a", "b"});
            return bd;
        }
    };
    auto db2 = Database::open(folder.file("pair.db"));
    ASSERT_TRUE(db2->createOrAlterTable("PairTable", Pair::binding().schema()).ok());
    Table<Pair> pairs(db2, "PairTable", Pair::binding());
    EXPECT_TRUE(pairs.insert(Pair{1, 2}).ok());
    EXPECT_TRUE(pairs.insert(Pair{1, 3}).ok());
    EXPECT_EQ(pairs.insert(Pair{1, 2}).error().code, ErrorCode::Constraint);
}

TEST(OrmOpen, FileThatIsNotADatabaseFailsAndIsKept) {
    TempFolder folder;
    std::string path = folder.file("garbage.db");
    std::string bytes = "this is not an SQLite file, but it is somebody's data and must survive\n";
    // Six doublings give 64 copies, well past the 100-byte header of an SQLite file, so the
    // content is what gets judged and not a short length.
    for (int i = 0; i < 6; ++i)
        bytes += bytes;
    std::ofstream(path, std::ios::binary) << bytes;
    auto db = Database::open(path);
    // Opening still returns a handle; the failure is in its status, and each operation tried on it
    // fails too.
    EXPECT_EQ(db->openStatus().error().code, ErrorCode::Corrupt);
    EXPECT_FALSE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    Table<Sample> table(db, "SampleTable", Sample::binding());
    EXPECT_FALSE(table.insert(Sample{}).ok());
    EXPECT_FALSE(table.select().ok());
    // Read back as raw bytes: no attempt above may have altered, emptied or replaced the file.
    std::ifstream in(path, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, bytes);
}

TEST(OrmOpen, ReadOnlyHandleServesReadsAndRefusesWrites) {
    TempFolder folder;
    std::string path = folder.file("ro.db");
    {
        // A writable handle makes the table first, as the read-only one cannot; the block ends it
        // before the second open.
        auto db = Database::open(path);
        ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
        Table<Sample> t(db, "SampleTable", Sample::binding());
        ASSERT_TRUE(t.insert(*sample(1)).ok());
    }
    Database::Options options;
    options.readOnly = true;
    auto db = Database::open(path, options);
    ASSERT_TRUE(db->openStatus().ok()) << db->openStatus().error().message;
    Table<Sample> t(db, "SampleTable", Sample::binding());
    EXPECT_EQ(t.count().value(), 1);
    EXPECT_EQ(t.insert(*sample(2)).error().code, ErrorCode::ReadOnly);
    // The list form is tried as well as the single one, since it writes all its rows as one unit
    // and must report the same error.
    EXPECT_EQ(t.insert(Table<Sample>::Records{sample(3), sample(4)}).error().code, ErrorCode::ReadOnly);
    EXPECT_EQ(t.count().value(), 1);
}

TEST_F(OrmTable, FullDiskFailsTheWriteAndKeepsWhatWasStored) {
    ASSERT_TRUE(table->insert(*sample(1, "kept")).ok());
    // The cap belongs to this connection and is not saved in the file. Twenty pages are soon used
    // up by texts of 4096 bytes each.
    ASSERT_TRUE(db->executeScript("PRAGMA max_page_count = 20").ok()); // a disk that fills up
    orm::Status last = orm::Status();
    std::int64_t id = 2;
    // The bound on the id ends the loop even if the cap never takes effect.
    while (last.ok() && id < 1000) {
        auto big = sample(id++, std::string(4096, 'z'));
        // Each round uses two ids: the first stores 2 and 3 + 5000 = 5003, leaving the counter at
        // 4. After the last round, id - 2 and id - 1 + 5000 therefore name the two rows of the
        // failed batch.
        last = table->insert(Table<Sample>::Records{big, sample(id++ + 5000)});
    }
    EXPECT_EQ(last.error().code, ErrorCode::Full);
    auto kept = table->selectOne(orm::Query().where(Column("id") == 1));
    ASSERT_TRUE(kept.value());
    EXPECT_EQ(kept.value()->text, "kept");
    // The failed batch left none of its rows.
    EXPECT_EQ(table->count(Column("id") == id - 2 || Column("id") == id - 1 + 5000).value(), 0);
}

// A full disk can make SQLite roll the whole transaction back by itself; a batch that goes on after such a failure
// must not write its later statements outside the transaction, where the batch's rollback cannot undo them.
TEST_F(OrmTable, BatchThatGoesOnAfterAFullDiskLandsNothing) {
    ASSERT_TRUE(table->insert(*sample(1, "kept")).ok());
    ASSERT_TRUE(db->executeScript("PRAGMA max_page_count = 20").ok());
    // Forty texts of 4096 bytes, about twice what twenty pages of SQLite's default 4096 bytes
    // could hold.
    Table<Sample>::Records tooBig;
    for (int i = 0; i < 40; ++i)
        tooBig.push_back(sample(100 + i, std::string(4096, 'z')));
    // Both results are kept outside the batch, so they can be checked once it has ended.
    orm::Status inner = orm::Status();
    orm::Status after = orm::Status();
    orm::Status batch = db->runTransaction([&] {
        inner = table->insert(tooBig); // a savepoint inside the batch; fails for want of space
        // Small enough to be tried on its own merits, yet it must fail: the transaction it
        // belonged to may already be gone, and written alone it would survive the rollback.
        after = table->insert(*sample(2, "late"));
        return true; // the batch ignores the failure and asks to commit
    });
    EXPECT_EQ(inner.error().code, ErrorCode::Full) << inner.error().message;
    EXPECT_FALSE(after.ok());
    // Returning true is only a request; a batch that lost its transaction must not report a
    // commit.
    EXPECT_FALSE(batch.ok());
    EXPECT_EQ(ids(), std::vector<std::int64_t>{1});
    // The handle is usable again once the batch has ended.
    EXPECT_TRUE(table->insert(*sample(3)).ok());
}

TEST(OrmOpen, MissingFolderFailsClearly) {
    TempFolder folder;
    // SQLite creates a missing file but not the folders above it, so the open fails. The caller
    // still gets a handle to ask.
    auto db = Database::open(folder.file("no/such/folder/x.db"));
    EXPECT_FALSE(db->openStatus().ok());
    EXPECT_FALSE(db->isOpen());
}

// Seeded random operations against a plain map, with a close-and-reopen along the way.
TEST(OrmDifferential, MatchesAnInMemoryModel) {
    TempFolder folder;
    unsigned seed = testSeed();
    // Printed on every run, so the seed is known even if the process dies before a failure is
    // reported.
    std::printf("OrmDifferential seed %u (rerun with QUILLORY_TEST_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::map<std::int64_t, std::string> model;
    auto db = Database::open(folder.file("diff.db"));
    ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
    auto table = std::make_shared<Table<Sample>>(db, "SampleTable", Sample::binding());
    for (int step = 0; step < 600; ++step) {
        // Only 40 different ids over 600 steps, so inserts often meet a taken key and updates and
        // deletes often find their row.
        std::int64_t id = rng() % 40;
        // Id, text and operation are drawn in the same order at every step, so one seed always
        // replays the same run.
        std::string text = "v" + std::to_string(rng() % 1000);
        switch (rng() % 6) {
            case 0: {
                bool ok = table->insert(*sample(id, text)).ok();
                // A plain insert must succeed exactly when the model does not have the id yet.
                EXPECT_EQ(ok, !model.count(id));
                if (ok)
                    model[id] = text;
                break;
            }
            case 1:
                ASSERT_TRUE(table->insertOrReplace(*sample(id, text)).ok());
                model[id] = text;
                break;
            case 2:
                ASSERT_TRUE(table->deleteWhere(Column("id") == id).ok());
                model.erase(id);
                break;
            case 3: {
                Sample s = *sample(id, text);
                ASSERT_TRUE(table->update({"text"}, s, Column("id") == id).ok());
                // An update that meets no row succeeds too, but must not create one, so the model
                // changes only for an id it holds.
                if (model.count(id))
                    model[id] = text;
                break;
            }
            case 4: {
                // Two neighbouring ids, wrapping from 39 to 0. If either is taken the whole list
                // must fail, and the model then gains neither.
                Table<Sample>::Records batch = {sample(id, text), sample((id + 1) % 40, text)};
                bool ok = table->insert(batch).ok();
                bool expect = !model.count(id) && !model.count((id + 1) % 40) && (id + 1) % 40 != id;
                EXPECT_EQ(ok, expect);
                if (ok)
                    model[id] = model[(id + 1) % 40] = text;
                break;
            }
            case 5:
                // Deletes a whole range, which also keeps the table from filling up; with id 39 it
                // removes nothing.
                ASSERT_TRUE(table->deleteWhere(Column("id") > id).ok());
                std::erase_if(model, [&](const auto& kv) { return kv.first > id; });
                break;
        }
        // True at steps 49, 99 and so on up to 599, twelve times in a run. The table is rebuilt as
        // well, because the old one still points to the closed handle.
        if (step % 50 == 49) { // close and reopen the file on a fixed beat, so every run crosses a reopen
            db->close();
            db = Database::open(folder.file("diff.db"));
            ASSERT_TRUE(db->createOrAlterTable("SampleTable", Sample::binding().schema()).ok());
            table = std::make_shared<Table<Sample>>(db, "SampleTable", Sample::binding());
        }
        // The whole table is compared after every step, not just the row touched, so a stray
        // change elsewhere shows at the step that made it.
        auto rows = table->select(orm::Query().orderBy({Column("id").asc()}));
        ASSERT_TRUE(rows.ok());
        std::map<std::int64_t, std::string> stored;
        for (auto& r : rows.value())
            stored[r->id] = r->text;
        ASSERT_EQ(stored, model) << "after step " << step;
    }
}

} // namespace

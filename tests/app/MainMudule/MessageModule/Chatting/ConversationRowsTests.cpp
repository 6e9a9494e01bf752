// The conversation's rows against a plain list: a seeded random run of every change (time rows, tips, repeated and
// empty guids included), with "is it shown" and "where is it" compared after every step. The seed is printed;
// QUILLORY_TEST_SEED replays a run.
#include "MainMudule/MessageModule/Chatting/IDConversationRows.h"

#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Text that is not a number makes strtoul return 0, so such a value still gives a fixed,
// repeatable run with seed 0 instead of a random one.
unsigned testSeed() {
    if (const char* env = std::getenv("QUILLORY_TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    return std::random_device{}();
}

// A time row carries the guid it is given too: the rows must not find a message by a time row.
std::shared_ptr<ATMessageItem> makeRow(std::mt19937& rng) {
    auto row = std::make_shared<ATMessageItem>();
    // Of six equally likely kinds, 0 makes a time row, 1 a tip and the other four plain messages.
    // Only the time row differs in category; a tip stays in category 0 and must still be found by
    // its guid.
    const int kind = int(rng() % 6);
    row->setCategoryType(kind == 0 ? 1 : 0);
    if (kind == 1)
        row->msgType = ATMessageItem::kTypeTip;
    // Only twelve ids exist, so repeated guids soon turn up among the rows. Id 0 stands for the
    // empty guid, which no lookup may find.
    const unsigned id = rng() % 12;
    row->guid = id == 0 ? "" : "g" + std::to_string(id);
    return row;
}

// The reference answer for indexOfGuid. It scans from the back, so of several rows with one guid
// the last wins: with g3 at 1 and 4 the result is 4. An empty guid never enters the loop and gives
// -1.
std::int64_t modelIndexOf(const ATMessageList& model, const std::string& guid) {
    for (std::size_t i = model.size(); !guid.empty() && i-- > 0;)
        if (model[i]->categoryType() != 1 && model[i]->guid == guid)
            return std::int64_t(i);
    return -1;
}

TEST(ConversationRows, MatchesAPlainList) {
    (void)RunLoop::main();
    const unsigned seed = testSeed();
    std::printf("ConversationRows seed %u (rerun with QUILLORY_TEST_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    IDConversationRows rows;
    ATMessageList model;
    // Zero to three rows, so every bulk change is also tried with an empty list.
    auto some = [&] {
        ATMessageList list(rng() % 4);
        for (auto& r : list)
            r = makeRow(rng);
        return list;
    };
    for (int step = 0; step < 3000; ++step) {
        switch (rng() % 7) {
            case 0: {
                auto list = some();
                rows.replaceAll(list);
                model = list;
                break;
            }
            case 1: {
                auto list = some();
                // Checked before the model grows, so the value prepend must return is the row
                // count from before the insertion.
                EXPECT_EQ(rows.prepend(list), model.size());
                model.insert(model.begin(), list.begin(), list.end());
                break;
            }
            case 2:
            case 3: {
                auto list = some();
                EXPECT_EQ(rows.append(list), model.size());
                model.insert(model.end(), list.begin(), list.end());
                break;
            }
            case 4:
            case 5: {
                // The index may equal the size, one past the last row. With 5 rows it runs from 0
                // to 5, and 5 must be refused with false and change nothing; in an empty list the
                // only index, 0, is refused.
                const std::size_t at = rng() % (model.size() + 1);
                auto row = makeRow(rng);
                EXPECT_EQ(rows.replaceAt(at, row), at < model.size());
                if (at < model.size())
                    model[at] = row;
                break;
            }
            default: {
                const std::size_t at = rng() % (model.size() + 1);
                EXPECT_EQ(rows.removeAt(at), at < model.size());
                if (at < model.size())
                    model.erase(model.begin() + std::ptrdiff_t(at));
            }
        }
        ASSERT_EQ(rows.count(), model.size()) << "step " << step;
        // The same twelve ids that makeRow draws from, so guids that were removed or never added
        // are looked up as well.
        for (unsigned id = 0; id < 12; ++id) {
            const std::string guid = id == 0 ? "" : "g" + std::to_string(id);
            const std::int64_t expected = modelIndexOf(model, guid);
            ASSERT_EQ(rows.indexOfGuid(guid), expected) << "step " << step << " guid '" << guid << "'";
            ASSERT_EQ(rows.containsGuid(guid), expected >= 0) << "step " << step << " guid '" << guid << "'";
        }
    }
    // The elements are shared pointers, so this asks for the very same row objects in the same
    // order, not just equal contents.
    EXPECT_EQ(rows.snapshot(), model);
}

} // namespace

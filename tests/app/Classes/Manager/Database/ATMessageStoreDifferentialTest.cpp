// The message store against a plain in-memory model: a seeded random run of the helper's writes, with a sign-out
// and sign-in (close and reopen of the per-user file) on a fixed beat, compared through the history pages and the
// maxima after every step. The seed is printed; QUILLORY_TEST_SEED replays a run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <tuple>

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "Classes/Model/ATMessageItem.h"
#include "DatabaseFixture.h"

namespace {

using ATMessageStoreDifferential = DatabaseFixture;

struct ModelRow {
    std::int64_t chatId = 0;
    std::uint64_t status = 0;
    std::int64_t msgid = 0;
    bool mine = false;
    bool viewed = false;
};

unsigned testSeed() {
    if (const char* env = std::getenv("QUILLORY_TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    return std::random_device{}();
}

TEST_F(ATMessageStoreDifferential, MatchesAnInMemoryModel) {
    unsigned seed = testSeed();
    std::printf("ATMessageStoreDifferential seed %u (rerun with QUILLORY_TEST_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::map<std::string, ModelRow> model;
    std::int64_t nextMsgid = 1; // unique, so the page order has no ties

    // Guids from a small pool, some with quotes, keywords or a NUL, so keys collide often and text stays a value.
    auto guidOf = [](unsigned n) {
        static const std::string odd[] = {"it's", "x\" OR 1=1 --", std::string("nul\0byte", 8),
                                          "DROP TABLE MessageTable"};
        return n < 4 ? odd[n] : "g" + std::to_string(n);
    };
    auto make = [&](const std::string& guid) {
        auto m = std::make_shared<ATMessageItem>();
        m->guid = guid;
        m->chatId = (rng() % 3 == 0) ? (std::int64_t(1) << 40) + 7 : std::int64_t(rng() % 2 + 1); // one 64-bit chat id
        m->status = rng() % 4;
        m->msgid = nextMsgid++;
        m->msgTime = 1000 + m->msgid;
        m->isMyMsg = rng() % 2;
        m->viewed = rng() % 2;
        return m;
    };
    auto remember = [&](const ATMessageItem& m) {
        model[m.guid] = ModelRow{m.chatId, m.status, m.msgid, m.isMyMsg, m.viewed};
    };
    const std::int64_t chats[] = {1, 2, (std::int64_t(1) << 40) + 7};

    for (int step = 0; step < 400; ++step) {
        std::string guid = guidOf(rng() % 24);
        switch (rng() % 7) {
            case 0: { // plain insert: refused for a stored guid, the stored row untouched
                auto m = make(guid);
                bool ok = ATMessageDBHelper::insertMessage(*m);
                ASSERT_EQ(ok, !model.count(guid)) << "step " << step;
                if (ok)
                    remember(*m);
                break;
            }
            case 1: { // batch insert: all or nothing
                ATMessageDBHelper::Messages batch;
                bool expect = true;
                std::map<std::string, bool> seen;
                for (unsigned i = 0, n = rng() % 4; i < n; ++i) {
                    std::string g = guidOf(rng() % 24);
                    if (model.count(g) || seen[g])
                        expect = false;
                    seen[g] = true;
                    batch.push_back(make(g));
                }
                ASSERT_EQ(ATMessageDBHelper::insertMessages(batch), expect) << "step " << step;
                if (expect)
                    for (const auto& m : batch)
                        remember(*m);
                break;
            }
            case 2:
                ASSERT_TRUE(ATMessageDBHelper::deleteMessageWithGuid(guid));
                model.erase(guid);
                break;
            case 3: { // a comma-joined list, sometimes with empty pieces, which match nothing
                std::string other = guidOf(rng() % 24);
                if (other.find(',') != std::string::npos || guid.find(',') != std::string::npos)
                    break;
                std::string joined = (rng() % 2 ? "," : "") + guid + "," + other + (rng() % 2 ? ",," : "");
                ASSERT_TRUE(ATMessageDBHelper::deleteMessagesWithGuids(joined));
                model.erase(guid);
                model.erase(other);
                break;
            }
            case 4: {
                std::uint64_t status = rng() % 4;
                ASSERT_TRUE(ATMessageDBHelper::updateMessageStatus(status, guid));
                if (auto it = model.find(guid); it != model.end())
                    it->second.status = status;
                break;
            }
            case 5: {
                std::int64_t chat = chats[rng() % 3];
                ASSERT_TRUE(ATMessageDBHelper::updateMessagesViewedWithChatId(chat));
                for (auto& [g, r] : model)
                    if (r.chatId == chat && !r.mine)
                        r.viewed = true;
                break;
            }
            case 6:
                ASSERT_TRUE(ATMessageDBHelper::updateSendingMessageFail());
                for (auto& [g, r] : model)
                    if (r.status != 0)
                        r.status = ATMessageItem::kStatusFailed;
                break;
        }
        if (step % 40 == 39) { // sign out and back in: the file is closed and opened again
            signOut();
            signIn(1234);
        }

        // Every chat's pages, in the helper's order, against the model sorted the same way.
        for (std::int64_t chat : chats) {
            std::vector<std::tuple<std::uint64_t, std::int64_t, std::string, bool>> expected;
            for (const auto& [g, r] : model)
                if (r.chatId == chat)
                    expected.emplace_back(r.status, r.msgid, g, r.viewed);
            std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
                return std::tie(std::get<0>(b), std::get<1>(b)) < std::tie(std::get<0>(a), std::get<1>(a));
            });
            std::vector<std::tuple<std::uint64_t, std::int64_t, std::string, bool>> stored;
            for (std::int64_t offset = 0;; offset += ATMessageDBHelper::kPageSize) {
                auto page = ATMessageDBHelper::selectMessageListWithChatId(chat, offset);
                ASSERT_LE(page.size(), size_t(ATMessageDBHelper::kPageSize));
                for (const auto& m : page)
                    stored.emplace_back(m->status, m->msgid, m->guid, m->viewed);
                if (page.size() < size_t(ATMessageDBHelper::kPageSize))
                    break;
            }
            ASSERT_EQ(stored, expected) << "chat " << chat << " after step " << step;
        }
        std::int64_t maxReceived = 0;
        for (const auto& [g, r] : model)
            if (r.status == 0 && !r.mine)
                maxReceived = std::max(maxReceived, r.msgid);
        ASSERT_EQ(ATMessageDBHelper::selectLocalMaxMessageId(), maxReceived) << "after step " << step;
    }
}

} // namespace

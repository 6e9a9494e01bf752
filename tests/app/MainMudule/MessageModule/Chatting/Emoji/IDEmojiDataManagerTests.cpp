// The emoji groups from the bundle lists, the recent list against the user's table, and the hand-over between the
// background load and the main queue.
#include "../EmojiTestBundle.h"

#include "Classes/Manager/Database/ATEmojiDBHelper.h"
#include "foundation/BackgroundWork.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

Names namesOf(const IDEmojiList& list) {
    Names out;
    for (const auto& e : list)
        out.push_back(e->emojiName);
    return out;
}

struct EmojiData : ::testing::Test {
    EmojiTestBundle bundle;
    TestClock clock{1700000000.0};
    IDEmojiDataManager& manager = IDEmojiDataManager::sharedEmojiManager();

    void SetUp() override {
        bundle.writeFaceList(
            {"[微笑]", "[大笑]", "[偷笑]", "[眨眼]", "[害羞]", "[喜欢]", "[亲亲]", "[得意]", "[思考]"});
        bundle.writeEmojisList({{"2", "😃"}, {"10", "🔨"}, {"1", "😀"}});
    }

    // One load through the manager, waited for on the main run loop.
    IDEmojiGroupList load() {
        std::optional<IDEmojiGroupList> got;
        manager.emojiGroupDataByUserID("4321", 1, [&](const IDEmojiGroupList& g) { got = g; });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return got.has_value(); }));
        return got.value_or(IDEmojiGroupList{});
    }
    void record(const std::string& name, std::int64_t type, int times, double at) {
        clock.setWall(at);
        for (int i = 0; i < times; ++i) {
            IDEmoji e;
            e.emojiName = name;
            e.type = type;
            ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(e));
        }
    }
    Names recent() { return namesOf(*load().at(0)->recentData); }
};

} // namespace

TEST_F(EmojiData, FaceGroupComesFromBothListsInTheirOrder) {
    bundle.writeFaceList({"[微笑]", "[]", "x", 5, "[大笑]"}); // entries without a name or brackets are skipped
    auto groups = load();
    ASSERT_EQ(groups.size(), 1u);
    const auto& face = groups[0];
    EXPECT_EQ(face->type, 0);
    EXPECT_EQ(face->groupID, "0");
    EXPECT_EQ(face->groupIcon, "icon_chat_input_emoji_bar_face");
    EXPECT_EQ(namesOf(face->data), (Names{"微笑", "大笑"}));
    EXPECT_EQ(face->data[0]->type, IDEmoji::kTypeFace);
    EXPECT_EQ(face->data[0]->groupID, "1");
    // Keys in integer order, not text order.
    EXPECT_EQ(namesOf(face->emojiData), (Names{"1", "2", "10"}));
    EXPECT_EQ(face->emojiData[2]->emojiPath(), "🔨");
    EXPECT_EQ(face->emojiData[0]->type, IDEmoji::kTypeUnicode);
    // The same object for the rest of the process.
    EXPECT_EQ(manager.defaultFaceGroup(), face);
}

TEST_F(EmojiData, RecentListIsTheTableToppedUpToSevenWithUnlistedFaces) {
    // An empty table: the first seven faces.
    EXPECT_EQ(recent(), (Names{"微笑", "大笑", "偷笑", "眨眼", "害羞", "喜欢", "亲亲"}));

    // Three recorded faces: by use count, newer first on equal counts, then the first faces not among them.
    record("偷笑", 0, 3, 1700000100);
    record("喜欢", 0, 1, 1700000200);
    record("微笑", 0, 1, 1700000300);
    EXPECT_EQ(recent(), (Names{"偷笑", "微笑", "喜欢", "大笑", "眨眼", "害羞", "亲亲"}));

    // A recorded emoji shows the text its key has now; a key no longer listed shows nothing. Rows of a kind the face
    // page cannot show are left out.
    record("10", 1, 1, 1700000400);
    record("77", 1, 1, 1700000500);
    IDEmoji sticker;
    sticker.emojiName = "剪刀石头布";
    sticker.type = 3;
    sticker.useCount = 50;
    ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(sticker));
    auto list = *load().at(0)->recentData;
    EXPECT_EQ(namesOf(list), (Names{"偷笑", "77", "10", "微笑", "喜欢", "大笑", "眨眼"}));
    EXPECT_EQ(list[1]->emojiPath(), "");
    EXPECT_EQ(list[2]->emojiPath(), "🔨");
}

TEST_F(EmojiData, EightRecordedItemsGiveTheSevenMostUsedAndNoFace) {
    const Names names{"害羞", "喜欢", "亲亲", "得意", "思考", "1", "2", "10"};
    for (std::size_t i = 0; i < names.size(); ++i)
        record(names[i], i < 5 ? 0 : 1, int(i) + 1, 1700000000 + double(i));
    EXPECT_EQ(recent(), (Names{"10", "2", "1", "思考", "得意", "亲亲", "喜欢"}));
}

TEST_F(EmojiData, MissingOrCorruptListsGiveEmptyGroupsAndTheTableAlone) {
    bundle.write("FaceList.plist", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2});
    ::remove((bundle.folder() + "/EmojisList.plist").c_str());
    record("10", 1, 1, 1700000100);
    auto face = load().at(0);
    EXPECT_TRUE(face->data.empty());
    EXPECT_TRUE(face->emojiData.empty());
    ASSERT_EQ(face->recentData->size(), 1u);
    EXPECT_EQ((*face->recentData)[0]->emojiPath(), "");
}

TEST_F(EmojiData, RefreshWaitsForARequestAndLoadAndRefreshNeverShareAList) {
    int calls = 0;
    manager.updateRecentEmoji(); // before any group request nothing is called back
    // Its block and the answer it posts to the main loop are over before the group request (a fixed wait is not
    // enough on a busy machine).
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !BackgroundWork::inFlight(); }));
    RunLoop::main().runOnce();

    IDEmojiGroupList first, second;
    manager.emojiGroupDataByUserID("4321", 1, [&](const IDEmojiGroupList& g) {
        ++calls;
        (calls == 1 ? first : second) = g;
    });
    record("思考", 0, 2, 1700000100);
    manager.updateRecentEmoji(); // runs beside the load; the later answer decides
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls == 2; }));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], manager.defaultFaceGroup());
    EXPECT_EQ(manager.emojiGroupArray(), second);
    EXPECT_EQ((*manager.defaultFaceGroup()->recentData)[0]->emojiName, "思考");
}

TEST_F(EmojiData, UsesAreCountedAfterTheFirst) {
    record("微笑", 0, 1, 1700000100.7);
    auto rows = ATEmojiDBHelper::selectRecentEmojis();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->useCount, 0);
    EXPECT_EQ(rows[0]->addTime, 1700000100);
    record("微笑", 0, 1, 1700000200);
    rows = ATEmojiDBHelper::selectRecentEmojis();
    EXPECT_EQ(rows[0]->useCount, 1);
    EXPECT_EQ(rows[0]->addTime, 1700000200);
}

TEST_F(EmojiData, PathsUnderTheAppsOwnDocumentsAreKeptRelativeOthersAsGiven) {
    const std::string home = Sandbox::home();
    struct Case {
        std::string given, stored;
    } cases[] = {
        {home + "/Documents/4321/sticker.png", "/Documents/4321/sticker.png"},
        {"/other/app/Documents/sticker.png", "/other/app/Documents/sticker.png"}, // not this app's folder
        {home + "/DocumentsOld/a.png", home + "/DocumentsOld/a.png"},
        {"/bundle/face.png", "/bundle/face.png"},
        {"😀", "😀"},
    };
    for (const auto& c : cases) {
        IDEmoji e;
        e.emojiName = "k";
        e.setEmojiPath(c.given);
        EXPECT_EQ(e.emojiPath(), c.given);
        ASSERT_TRUE(ATEmojiDBHelper::clearAllEmojis());
        ASSERT_TRUE(ATEmojiDBHelper::insertOneEmoji(e));
        auto row = ATEmojiDBHelper::selectRecentEmojis().at(0);
        EXPECT_EQ(row->emojiPath(), c.given) << c.given;
    }
    // The stored form, read as the table holds it.
    IDEmoji e;
    e.setEmojiPath(home + "/Documents/x.png");
    Sandbox::setHome(home + "/moved");
    EXPECT_EQ(e.emojiPath(), Sandbox::home() + "/Documents/x.png");
    Sandbox::setHome(home);
}

TEST_F(EmojiData, PlusPanelItemsAndStickerBuilders) {
    manager.configMoreMenuViewDataSource(1, true);
    const auto& items = manager.moreMenuDataSource();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].type, 2);
    EXPECT_EQ(items[1].title, "拍摄");
    EXPECT_EQ(items[3].imagePath, "icon_chatting_more_location_normal");

    auto fun = manager.defaultFunGroup();
    ASSERT_EQ(fun->data.size(), 8u);
    EXPECT_EQ(fun->data[7]->emojiName, "大冒险游戏");
    EXPECT_EQ(fun->data[7]->emojiID, "8");
    EXPECT_EQ(manager.defaultFunGroup(), fun);
    auto collect = IDEmojiDataManager::configCollectEmojiGroup();
    ASSERT_EQ(collect->data.size(), 1u);
    EXPECT_EQ(collect->data[0]->type, IDEmoji::kTypeAddTile);

    manager.updateCollectEmoji(); // an empty list is left as it is
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_TRUE(manager.emojiGroupArray().empty());
    load();
    int calls = 0;
    manager.emojiGroupDataByUserID("4321", 1, [&](const IDEmojiGroupList&) { ++calls; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls == 1; }));
    manager.updateCollectEmoji();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return calls == 2; }));
    EXPECT_EQ(manager.emojiGroupArray().back()->type, IDEmojiGroup::kTypeCollect);
}

// Key tables and derived values of the message, notice and contact records.
#include <gtest/gtest.h>

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Classes/Model/ATNoticeMessageItem.h"
#include "Classes/Model/IDEmoji.h"
#include "foundation/NSLocale.h"
#include "foundation/NSTimeZone.h"
#include "foundation/Sandbox.h"
#include "support/TestClock.h"
#include "support/TestSandbox.h"

namespace {

TEST(ATMessageItem, ReadsAPacketWithItsDecodedContent) {
    TestSandbox sandbox;
    auto me = std::make_shared<ATAccount>();
    me->uid = 5000000000;
    ATCurrentAccountSource::install([me] { return me; });
    auto dict = nlohmann::json::parse(R"({"gid": 4294967303, "guid": "5000000000", "promsgid": "abc", "msgid": 9,
    "time": "1700000000", "read_state": 1, "code": 5,
    "content": {"type": "3", "content": "100,200", "url": "http://i/a.GIF", "size": 12, "coupon_id": 77}})");
    auto m = ATMessageItem::parserOnlineMessage(dict);
    ATCurrentAccountSource::install(nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->chatId, 4294967303);
    EXPECT_EQ(m->fromId, 5000000000);
    EXPECT_EQ(m->guid, "abc");
    EXPECT_TRUE(m->isMyMsg);
    EXPECT_EQ(m->msgType, 3u);
    EXPECT_EQ(m->content, "100,200");
    EXPECT_EQ(m->trafficId, "77");
    EXPECT_EQ(m->cardId(), "77");
    EXPECT_TRUE(m->isRead);
    EXPECT_EQ(m->status, 0u);

    auto other =
        ATMessageItem::parserOnlineMessage(nlohmann::json::parse(R"({"guid": 1, "content": "not an object"})"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isMyMsg);
    EXPECT_EQ(other->msgType, 0u);
    EXPECT_TRUE(other->contentParamer.is_null());
    EXPECT_EQ(ATMessageItem::parserOnlineMessage(nlohmann::json::array()), nullptr);
}

TEST(ATMessageItem, DerivedValues) {
    struct Case {
        std::uint64_t type;
        bool selectable;
    };
    for (auto c : {Case{0, true}, Case{3, true}, Case{4, true}, Case{5, true}, Case{6, false}, Case{8, true},
                   Case{9, false}, Case{120, false}}) {
        ATMessageItem m;
        m.msgType = c.type;
        EXPECT_EQ(m.isEnableSelected(), c.selectable) << c.type;
    }
    ATMessageItem tip;
    tip.msgType = 120;
    EXPECT_EQ(tip.categoryType(), 2u);
    tip.setCategoryType(1);
    EXPECT_EQ(tip.categoryType(), 1u);

    TestSandbox sandbox;
    ATMessageItem voice;
    voice.setFilepath(sandbox.home() + "/Documents/0/VoiceRecord/v.wav");
    EXPECT_EQ(voice.storedFilepath(), "/Documents/0/VoiceRecord/v.wav");
    EXPECT_FALSE(voice.audioLoaded()); // no file, no url
    voice.fileurl = "http://v";
    EXPECT_FALSE(voice.audioLoaded()); // url but no file
}

TEST(ATMessageItem, LocalPathsKeepWorkingInAHomeBelowADocumentsFolder) {
    TestSandbox sandbox;
    const std::string home = sandbox.path("Documents/Containers/app");
    Sandbox::setHome(home);
    const std::string file = home + "/Documents/7/imagecache/a.png";
    ATMessageItem message;
    message.setFilepath(file);
    EXPECT_EQ(message.storedFilepath(), "/Documents/7/imagecache/a.png");
    EXPECT_EQ(message.filepath(), file);
    IDEmoji emoji;
    emoji.setEmojiPath(home + "/Documents/7/collectImage/e.gif");
    EXPECT_EQ(emoji.emojiPath(), home + "/Documents/7/collectImage/e.gif");
    emoji.setEmojiPath("😀");
    EXPECT_EQ(emoji.emojiPath(), "😀");
}

TEST(ATNoticeMessageItem, ReadsTemplateDataAndShowsItsTime) {
    auto n = ATNoticeMessageItem::noticeWithJson(nlohmann::json::parse(R"({"msgid": "12", "version": 3, "code": 2,
    "read_state": 1, "content": {"tpl_id": 3, "title": "t", "msg_type": "4", "time": 1700000000.5,
      "tpl_data": {"key_1": {"text": "a"}, "key_link": [{"link_title": "x"}, "dropped", 3]}}})"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->tplId, "3");
    EXPECT_EQ(n->messageId, 12);
    EXPECT_EQ(n->msgType, 4);
    EXPECT_TRUE(n->viewed);
    ASSERT_TRUE(n->tplLinkList.is_array());
    EXPECT_EQ(n->tplLinkList.size(), 1u);
    auto bare = ATNoticeMessageItem::noticeWithJson(nlohmann::json::parse(R"({"msgid": 1, "content": {}})"));
    EXPECT_TRUE(bare->tplParamer.is_null());
    EXPECT_TRUE(bare->tplLinkList.is_null());

    ScopedDefaultTimeZone zone("Asia/Shanghai");
    ScopedCurrentLocale locale("en_US_POSIX");
    TestClock clock(1700000000.0); // 2023-11-15 06:13:20 in Shanghai, a Wednesday
    struct Case {
        double time;
        std::string text;
    };
    const Case cases[] = {
        {1700000000.0 - 3600, "05:13"},
        {1700000000.0 - 86400, "昨天 06:13"},
        {1700000000.0 - 3 * 86400, "星期日 06:13"},
        {1700000000.0 - 5 * 86400, "星期五 06:13"},
        {1700000000.0 - 6 * 86400, "2023年11月09日 06:13"},
    };
    for (const auto& c : cases) {
        ATNoticeMessageItem item;
        item.time = c.time;
        EXPECT_EQ(item.displayTime(), c.text) << c.time;
    }
}

TEST(ATContactItem, SearchKeysFollowTheName) {
    struct Case {
        std::string name;
        std::string full;
        std::string head;
    };
    const Case cases[] = {
        {"", "", ""}, {"张三", "zhangsan", "zs"}, {"A张三", "Azhangsan", ""}, {"王小明A", "wangxiaomingA", "wxm"}};
    for (const auto& c : cases) {
        ATContactItem item;
        item.setNickname(c.name);
        EXPECT_EQ(item.searchPinYin(), c.full) << c.name;
        EXPECT_EQ(item.searchPinYinHead(), c.head) << c.name;
        item.setUserSearchPinYin(); // kept keys read the same
        EXPECT_EQ(item.searchPinYin(), c.full) << c.name;
        EXPECT_EQ(item.searchPinYinHead(), c.head) << c.name;
    }
    auto both = ATContactItem::contactWithJson(nlohmann::json::parse(R"({"customer_uid": 1, "fid": 2, "cs_id": 30})"));
    EXPECT_EQ(both->contactId, 1);
    EXPECT_EQ(both->groupId, 30);
    EXPECT_EQ(both->phone, "30");
    EXPECT_EQ(ATContactItem::contactWithJson(nlohmann::json::parse(R"({"fid": 2})"))->contactId, 2);
}

} // namespace

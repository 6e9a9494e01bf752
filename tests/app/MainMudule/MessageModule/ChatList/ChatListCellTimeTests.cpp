// The chat-list row's time text: kept per row time for the day it was made on, it still follows the day turning
// over and a change of the device time zone, and agrees with the date helper's own text.
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"
#include "Shared/ATDateHelper.h"
#include "foundation/NSTimeZone.h"
#include "platform/uikit/UikitTestSupport.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kSent = 1700000000; // 2023-11-15 06:13:20 in Shanghai, 2023-11-14 22:13:20 UTC

struct ChatListCellTime : ::testing::Test {
    FixedTextScope text;
    ScopedDefaultTimeZone zone{"Asia/Shanghai"};
    TestClock clock{kSent + 3600};
    std::shared_ptr<ATChatListCell> cell =
        std::make_shared<ATChatListCell>(UITableViewCellStyle::defaultStyle, "ATChatListCell");

    std::string shown(std::int64_t sent) {
        ATChatListItem row;
        row.contactId = 1;
        row.nickname = "张师傅";
        row.lastMsgTime = sent;
        cell->configForChatItem(row);
        return cell->dateLabel()->text();
    }
};

TEST_F(ChatListCellTime, FollowsTheDayAndTheTimeZone) {
    EXPECT_EQ(shown(kSent), "06:13");
    EXPECT_EQ(shown(kSent - 86400), "昨天 06:13");
    clock.setWall(kSent + 86400 + 3600); // the next day: today's row is yesterday's now
    EXPECT_EQ(shown(kSent), "昨天 06:13");
    clock.setWall(kSent - 86400 + 60); // the clock set back a day
    EXPECT_EQ(shown(kSent - 86400), "06:13");
    clock.setWall(kSent + 3600);
    ASSERT_TRUE(NSTimeZone::setDefaultTimeZone("UTC"));
    EXPECT_EQ(shown(kSent), "22:13");
}

TEST_F(ChatListCellTime, AgreesWithTheDateHelperOverAYear) {
    for (std::int64_t sent = kSent + 3000; sent > kSent - 400 * 86400; sent -= 86400 / 3 + 977)
        EXPECT_EQ(shown(sent), ATDateHelper::cellDisplayTime(std::to_string(sent))) << sent;
}

} // namespace

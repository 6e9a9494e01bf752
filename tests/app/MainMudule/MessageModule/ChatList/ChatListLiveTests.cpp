// The message tab against the fake service: the sync after connecting and pushed packets reach the list through the
// real parser and store, with names, order, unread marks and avatars that the image service downloads from the fake
// HTTP server; bad avatar addresses keep the placeholder. A tap opens a notice group whose template picture loads the
// same way.
#include "app/Classes/Network/Messaging/MessagingFixture.h"

#include "Classes/Manager/Database/ATChatListDBHelper.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "MainMudule/MessageModule/ChatList/ATChatListCell.h"
#include "MainMudule/MessageModule/ChatList/ATChatListController.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "MainMudule/MessageModule/ChatList/ATNoticeTemplateCells.h"
#include "Shared/ATNavigationController.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePictures.h"
#include "packages/webimage/SDWebImageDownloader.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "platform/uikit/UikitTestSupport.h"
#include "uikit/controllers/TouchDriver.h"
#include "uikit/views/UIWindow.h"

namespace {

constexpr std::int64_t kService = 8000000001; // the account's service contact, conversation 8000

nlohmann::json notice(std::int64_t msgid, std::int32_t group, const std::string& name, const std::string& icon,
                      std::int64_t time, const std::string& tplId, const nlohmann::json& values) {
    nlohmann::json packet = fakeservice::FakeMessaging::noticePacket(msgid, msgid, group, name + "的通知");
    nlohmann::json content = nlohmann::json::parse(packet["content"].get<std::string>());
    content["msg_type_name"] = name;
    content["msg_type_ico"] = icon;
    content["time"] = std::to_string(time);
    content["tpl_id"] = tplId;
    content["tpl_data"] = values;
    packet["content"] = content.dump();
    return packet;
}

nlohmann::json chat(std::int64_t gid, const std::string& promsgid, std::int64_t msgid, std::int64_t time,
                    const std::string& text) {
    nlohmann::json packet = fakeservice::FakeMessaging::chatPacket(gid, kService, promsgid, msgid, msgid, text);
    packet["time"] = std::to_string(time);
    return packet;
}

class ChatListLive : public MessagingFixture {
protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        ASSERT_TRUE(http.start());
        ATWebImageFetcher::install();
        base = http.baseUrl();
        http.servePicture("/avatars/kf.png", fakeservice::fakePicturePNG({{"text", "客"}, {"colour", "#2F7CF6"}}));
        http.servePicture("/notices/9.png",
                          fakeservice::fakePicturePNG({{"text", "活"}, {"colour", "#F2545B"}, {"shape", "rounded"}}));
        http.servePicture(
            "/notices/banner.png",
            fakeservice::fakePicturePNG({{"text", "惠"}, {"colour", "#F2545B"}, {"shape", "banner"}, {"size", 335}}));
        http.answerPath("/notices/busy.png", FakeHttpAnswer{500, "{\"code\":500}", "application/json", {}});
        http.serveFile("/notices/text.png", "this is not a picture");
        {
            std::lock_guard lock(accountMutex);
            account->officialName = "平台客服";
            account->officialHeadUrl = base + "/avatars/kf.png";
        }
        nav = ATNavigationController::create(page);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    void TearDown() override {
        SDWebImageDownloader::sharedDownloader().cancelAllDownloads();
        // The list goes first; a reload it still had waiting then comes due with nobody to run it, which leaves the
        // process-wide coalescing free for the next test's clock.
        window->setRootViewController(nullptr);
        nav.reset();
        page.reset();
        clock.advance(1);
        RunLoop::main().runUntil([] { return false; }, 0.0);
        MessagingFixture::TearDown();
    }

    // Lets the service, the parser and the image service run, moving the manual clock so that the list's
    // coalesced reload comes due, until `done` holds.
    bool settleUntil(const std::function<bool()>& done) {
        return waitFor([&] {
            clock.advance(0.05);
            return done();
        });
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& row : page->dataList())
            out.push_back(row->nickname);
        return out;
    }
    std::shared_ptr<ATChatListCell> cellAt(long row) {
        return std::dynamic_pointer_cast<ATChatListCell>(
            page->listTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    long rowNamed(const std::string& name) const {
        const auto& rows = page->dataList();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->nickname == name)
                return static_cast<long>(i);
        }
        return -1;
    }
    // The avatar's picture once its download came back: the served pictures are 96 pixels wide.
    double avatarWidth(long row) {
        auto cell = cellAt(row);
        auto image = cell ? cell->avatarView()->image() : nullptr;
        return image ? image->size().width : 0;
    }
    bool downloadsDone() const { return SDWebImageDownloader::sharedDownloader().activeDownloadCount() == 0; }

    ScopedScreen screen{ScreenProfile{}};
    FakeHttpServer http;
    std::string base;
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<ATChatListController> page = std::make_shared<ATChatListController>();
    std::shared_ptr<ATNavigationController> nav;
};

} // namespace

TEST_F(ChatListLive, SyncAndPushesUpdateRowsNamesUnreadAndAvatars) {
    const double placeholderWidth = UIImage::imageNamed("icon_avatar_notice")->size().width;
    ASSERT_NE(placeholderWidth, 96);
    messaging->addToHistory(chat(8000, "kf-1", 101, 1700000000, "您好，我是平台客服"));
    messaging->addToHistory(chat(8000, "kf-2", 102, 1700000060, "门店已联系业主"));
    messaging->addToHistory(notice(501, 9, "活动通知", base + "/notices/9.png", 1700000030, "4",
                                   {{"key_1", {{"text", "装修季推荐有礼"}}}}));
    messaging->addToHistory(notice(502, 6, "发单通知", "", 1700000010, "1", nlohmann::json::object()));
    // Notice groups whose icons are no picture: another scheme, an error answer, a body that does not decode.
    messaging->addToHistory(notice(503, 11, "甲", "ftp://127.0.0.1/x.png", 1699990003, "4", {}));
    messaging->addToHistory(notice(504, 12, "乙", base + "/notices/busy.png", 1699990002, "4", {}));
    messaging->addToHistory(notice(505, 13, "丙", base + "/notices/text.png", 1699990001, "4", {}));
    EXPECT_TRUE(page->dataList().empty());

    connectIM();
    ASSERT_TRUE(settleUntil([&] { return page->dataList().size() == 5; })) << names().size();
    EXPECT_EQ(names(), (std::vector<std::string>{"平台客服", "活动通知", "甲", "乙", "丙"}))
        << "newest first; notice group 6 only in the header";
    EXPECT_EQ(page->dataList()[0]->unReadCount, 2);
    EXPECT_EQ(cellAt(0)->bombButton()->bagdeNumber(), 2);
    EXPECT_EQ(cellAt(0)->contentLabel()->text(), "门店已联系业主");
    EXPECT_FALSE(page->listHeader()->orderRedView()->isHidden()) << "group 6's unread notice";

    ASSERT_TRUE(settleUntil([&] {
        return avatarWidth(0) == 96 && avatarWidth(1) == 96 && downloadsDone() &&
               http.requestCount("/notices/busy.png") && http.requestCount("/notices/text.png");
    }));
    EXPECT_EQ(page->dataList()[0]->avatarUrl, base + "/avatars/kf.png");
    EXPECT_EQ(http.requestCount("/avatars/kf.png"), 1u) << "one download, then the cache";
    // The failed loads' answers reach the main queue after the downloader let them go: let them land first.
    for (int turn = 0; turn < 3; ++turn)
        RunLoop::main().runUntil([] { return false; }, 0.01);
    for (long row : {2L, 3L, 4L})
        EXPECT_EQ(avatarWidth(row), placeholderWidth) << page->dataList()[row]->nickname;

    // Live packets: a new message raises the count and moves its row, a notice moves its group to the top.
    messaging->push(chat(8000, "kf-3", 103, 1700000200, "确认后奖金三个工作日内到账"));
    ASSERT_TRUE(settleUntil([&] { return !page->dataList().empty() && page->dataList()[0]->unReadCount == 3; }));
    EXPECT_EQ(cellAt(0)->contentLabel()->text(), "确认后奖金三个工作日内到账");
    messaging->push(notice(506, 9, "活动通知", base + "/notices/9.png", 1700000300, "2",
                           {{"key_1", {{"text", base + "/notices/banner.png"}}}, {"key_2", {{"text", "报名成功"}}}}));
    ASSERT_TRUE(settleUntil([&] { return names().size() == 5 && names()[0] == "活动通知"; }));
    EXPECT_EQ(page->dataList()[0]->unReadCount, 2);
    EXPECT_EQ(page->dataList()[1]->nickname, "平台客服");
    ASSERT_TRUE(settleUntil([&] { return avatarWidth(0) == 96 && avatarWidth(1) == 96; }));
    saveScreenshot(window->layer(), "chat-list-live");

    // A tap on the group opens its notices; the template picture comes through the image service too.
    const CGPoint centre = cellAt(0)->convertPointToView(CGPointMake(187, 36), window.get());
    TouchDriver(window).tap(centre);
    ASSERT_TRUE(settleUntil(
        [&] { return bool(std::dynamic_pointer_cast<ATMessageListController>(nav->topViewController())); }));
    auto notices = std::dynamic_pointer_cast<ATMessageListController>(nav->topViewController());
    ASSERT_EQ(notices->messageItems().size(), 2u);
    auto card = std::dynamic_pointer_cast<ATMessageTemplate2Cell>(
        notices->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(card);
    ASSERT_TRUE(settleUntil([&] { return card->picView->image() && card->picView->image()->size().width == 335; }));
    EXPECT_EQ(ATChatListDBHelper::selectNoticeItemWithType(9)->unReadCount, 0) << "opening reads the group";
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the notice list has its bar and back button";
    saveScreenshot(window->layer(), "notice-list-live");
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(settleUntil([&] { return nav->topViewController() == page; }));
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "the message tab draws its own title bar";
}

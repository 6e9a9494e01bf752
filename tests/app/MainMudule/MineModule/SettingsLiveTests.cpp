// Settings, about, feedback and the update prompt against the member book, by touches: the rows, the service chat,
// sign-out with the IM channel confirming, refusing and silent (a refused or silent one leaves every later request the
// member's); about -> 投诉 with three photos uploaded and sent,
// ten photos without the add tile, a failed or short upload, a deleted photo; the camera with and without its
// permission; the optional and forced prompts.
#include "app/MainMudule/MineModule/MineFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATIMClientManager.h"
#include "Classes/Network/ATUdpFileTaskManager.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATPrivacyPolicyController.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"
#include "MainMudule/MineModule/ATAboutController.h"
#include "MainMudule/MineModule/ATFeedbackController.h"
#include "MainMudule/MineModule/ATSetListController.h"
#include "MainMudule/MineModule/ATVersionUpdateController.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "packages/alert/AlertSheetController.h"
#include "packages/hud/ProgressHUD.h"
#include "support/OrientedJpeg.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UIImagePickerController.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"

namespace {

class Settings : public MineFixture {
protected:
    void TearDown() override {
        frames().setLogoutState(3u);
        // A test that signed the push channel in signs it out again: the service takes a connection's IM member for
        // every request on it, so the next test's member would be answered as this one.
        const std::size_t logouts = frames().framesOfType("logout");
        ATIMClientManager::shared()->logout();
        EXPECT_TRUE(frames().waitUntil([&] { return frames().framesOfType("logout") > logouts; }, 5));
        UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::authorized);
        UIImagePickerController::setCameraFolder(std::nullopt);
        MineFixture::TearDown();
    }
    std::shared_ptr<ATSetListController> openSettings(std::int64_t uid) {
        signInAs(uid);
        auto page = std::make_shared<ATSetListController>();
        show(page);
        settle();
        return page;
    }
    std::string hudText(const UIView& view) {
        auto hud = ProgressHUD::HUDForView(view);
        return hud && !hud->isHidden() ? hud->label()->text() : std::string();
    }
    // Photos stored in the member's image folder, as the picker's file mode hands them back.
    ATPhotoItemList storedPhotos(int count) {
        ATPhotoItemList items;
        const std::string folder = ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
        const auto png = UIImagePNGRepresentation(UIImage::imageNamed("pic_feedback_sample"));
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<ATPhotoItem>();
            item->filename = "feedback-" + std::to_string(i) + ".png";
            item->filepath = folder + "/" + item->filename;
            item->imageSize = CGSizeMake(640, 480);
            EXPECT_TRUE(NSFileManager::defaultManager().writeAtomically(item->filepath, png));
            items.push_back(item);
        }
        return items;
    }
    std::shared_ptr<ATFeedbackController> openFeedback() {
        // The uploads go to the fake service's HTTP server, as the app's start-up sets the uploader up.
        for (const char* list : {"QUILLORY_FILE_SERVERS_A", "QUILLORY_FILE_SERVERS_B", "QUILLORY_FILE_SERVERS_C",
                                 "QUILLORY_FILE_SERVERS_TEST"})
            setenv(list, http().fileServerList().c_str(), 1);
        ATUdpFileTaskManager::shared()->setupWithProjectType(3, 0);
        signInAs(10001);
        auto about = std::make_shared<ATAboutController>();
        show(about);
        settle();
        tapText("投诉");
        settle(0.5);
        return std::dynamic_pointer_cast<ATFeedbackController>(nav->topViewController());
    }
    void fill(ATFeedbackController& form, const std::string& text) {
        auto input = std::dynamic_pointer_cast<ATChargebackInputCell>(form.tableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(input);
        tapView(input->textView());
        if (!input->textView()->isFirstResponder())
            input->textView()->becomeFirstResponder();
        input->textView()->insertText(text);
        settle(0.1);
        auto reasons =
            std::dynamic_pointer_cast<ATChargebackReasonTypeCell>(form.tableView()->cellForRowAtIndexPath({0, 0}));
        tapView(reasons->chips()[1]);
        form.view()->endEditing(true); // the keyboard goes, the photo row shows
        settle(0.1);
    }
};

TEST_F(Settings, RowsAndTheServiceChat) {
    auto page = openSettings(10001);
    EXPECT_TRUE(onScreen("联系客服"));
    EXPECT_TRUE(onScreen("4000000000")) << "the service's number at the right";
    shot("settings");
    tapText("在线客服");
    settle(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<IDMT_BaseChatController>(nav->topViewController()));
    nav->popToRootViewControllerAnimated(false);
    tapText("用户隐私与规则中心");
    settle(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<ATPrivacyPolicyController>(nav->topViewController()));
    nav->popToRootViewControllerAnimated(false);
    tapText("关于Quillory");
    settle(0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<ATAboutController>(nav->topViewController()));
    EXPECT_TRUE(onScreen("版本" +
                         NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("")));
    shot("about");
    tapText("去评分");
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), ATAboutController::storeUrl());
}

TEST_F(Settings, SignOutEndsOnConfirmationRefusalOrSilence) {
    auto page = openSettings(10001);
    ATIMClientManager::shared()->loginWithUid(10001, std::string("token-10001"));
    ASSERT_TRUE(runUntil([&] { return frames().framesOfType("login") > 0; }));
    settle();
    struct Case {
        std::optional<unsigned> state;
        double wait;
        const char* hud; // what the navigation container shows afterwards
    } cases[] = {
        {7u, 0, ATSetListController::kSignOutFailed},
        {std::nullopt, ATSetListController::kSignOutTimeout + 0.1, ATSetListController::kSignOutFailed},
        {3u, 0, ""},
    };
    for (const Case& c : cases) {
        frames().setLogoutState(c.state);
        tapView(page->exitButton());
        if (!c.state) {
            // Nothing answers: the loader covers the page until the time-out.
            EXPECT_TRUE(page->isSigningOut());
            EXPECT_TRUE(onScreen("正在退出"));
            shot("signing-out");
            clock.advance(c.wait);
        }
        ASSERT_TRUE(runUntil([&] { return !page->isSigningOut(); })) << c.hud;
        settle(0.3);
        if (*c.hud) {
            EXPECT_TRUE(onScreen(c.hud)) << "failure shown";
            // Still signed in: the next request goes out as the member and is answered with the member's records.
            std::optional<std::size_t> rows;
            ATUdpNetwork::shared()->reqWithInterface(
                "qly.UserData.getUserRewardList", {{"current", "1"}, {"rowCount", "20"}},
                [&](unsigned, std::int32_t, const std::optional<std::string>&,
                    const std::optional<nlohmann::json>& data) {
                    rows = data && data->contains("list") ? (*data)["list"].size() : 0;
                });
            ASSERT_TRUE(runUntil([&] { return rows.has_value(); }));
            EXPECT_EQ(*rows, 20u);
            EXPECT_EQ(frames().requests("qly.UserData.getUserRewardList").back().member, 10001);
        } else
            EXPECT_FALSE(ProgressHUD::HUDForView(*nav->view()) && !ProgressHUD::HUDForView(*nav->view())->isHidden());
        clock.advance(3.5); // the failure message goes
        settle(0.3);
        ATIMClientManager::shared()->loginWithUid(10001, std::string("token-10001"));
        settle();
    }
}

TEST_F(Settings, FeedbackWithThreePhotosUploadsThemAndSendsTheirAddresses) {
    auto form = openFeedback();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->applyBtn()->isEnabled());
    fill(*form, "首页的品牌列表偶尔加载不出来");
    EXPECT_TRUE(form->applyBtn()->isEnabled());
    // The reason tapped again is off, and so is the button; once more and it is on.
    auto reasons =
        std::dynamic_pointer_cast<ATChargebackReasonTypeCell>(form->tableView()->cellForRowAtIndexPath({0, 0}));
    tapView(reasons->chips()[1]);
    EXPECT_FALSE(form->applyBtn()->isEnabled());
    tapView(reasons->chips()[1]);
    ASSERT_TRUE(form->applyBtn()->isEnabled());

    // The add tile opens the sheet, whose library entry opens the photo picker in its file mode.
    auto images = std::dynamic_pointer_cast<ATChargebackImageCell>(form->tableView()->cellForRowAtIndexPath({0, 2}));
    tapView(images->tiles()[0]);
    settle(0.5);
    auto sheet = std::dynamic_pointer_cast<AlertSheetController>(shell->presentedViewController());
    ASSERT_TRUE(sheet);
    tapText("从手机相册选择");
    settle(0.5);
    auto pickerNav = std::dynamic_pointer_cast<UINavigationController>(shell->presentedViewController());
    ASSERT_TRUE(pickerNav);
    auto picker = std::dynamic_pointer_cast<ATPhotoPickerPicListVC>(pickerNav->viewControllers().front());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->config().isSendWithoutOperation);
    EXPECT_EQ(picker->config().maxNum, 10);
    pickerNav->dismissViewControllerAnimated(false);
    form->photoPickerFinishSelectPhotos(storedPhotos(3));
    settle();
    EXPECT_EQ(form->imageList().size(), 4u);
    EXPECT_TRUE(form->imageList().back()->isDefalut);
    shot("feedback");

    tapView(form->applyBtn());
    ASSERT_TRUE(runUntil([&] { return members().feedback().size() == 1; }));
    const auto sentFeedback = members().feedback()[0];
    EXPECT_EQ(sentFeedback.value("type", ""), "2");
    EXPECT_EQ(sentFeedback.value("note", ""), "首页的品牌列表偶尔加载不出来");
    const std::string pic = sentFeedback.value("pic", "");
    EXPECT_EQ(std::count(pic.begin(), pic.end(), ','), 2) << pic;
    EXPECT_GE(http().uploads().size(), 3u);
    wait(2.5);
    ASSERT_TRUE(runUntil([&] {
        return std::dynamic_pointer_cast<ATAboutController>(nav->topViewController()) != nullptr;
    })) << "the form pops itself";
}

TEST_F(Settings, TenPhotosAFailedOrShortUploadAndADeletedPhoto) {
    auto form = openFeedback();
    ASSERT_TRUE(form);
    fill(*form, std::string(2001, 'x'));
    EXPECT_EQ(form->content().size(), 2000u) << "a 2,001-character paste is cut to 2,000";
    form->photoPickerFinishSelectPhotos(storedPhotos(11));
    settle();
    EXPECT_EQ(form->photoCount(), 10u) << "eleven handed back, ten kept";
    EXPECT_FALSE(form->imageList().back()->isDefalut) << "no add tile with ten photos";
    form->tableView()->setContentOffset(CGPointMake(0, 200));
    shot("feedback-ten-photos");

    // An upload the server answers with fewer addresses than photos is a failure: nothing is sent.
    http().failUploads({200, R"({"code":0})", "application/json", {}});
    tapView(form->applyBtn());
    ASSERT_TRUE(runUntil([&] { return onScreen(ATFeedbackController::kUploadFailed) != nullptr; }, 20));
    http().clearUploadFailure();
    EXPECT_TRUE(members().feedback().empty());
    wait(3.5);

    // A photo whose file went away leaves the form before anything is sent; the add tile comes back.
    std::remove(form->imageList()[0]->filepath.c_str());
    tapView(form->applyBtn());
    EXPECT_EQ(form->photoCount(), 9u);
    EXPECT_TRUE(form->imageList().back()->isDefalut);
    EXPECT_TRUE(members().feedback().empty());
    // The preview's delete takes one more and keeps the add tile last.
    form->didDeletePhotoAtPosition(0);
    EXPECT_EQ(form->photoCount(), 8u);
    EXPECT_TRUE(form->imageList().back()->isDefalut);
}

// The camera entry: refused while the permission is denied (the settings hint, nothing attached), then the folder
// camera's sideways shot attached upright; the tile opens the picker's preview, whose delete takes the photo away.
TEST_F(Settings, FeedbackCameraAsksForThePermissionAndAttachesTheShotUpright) {
    const std::string folder = sandbox.path("Camera");
    writeBytes(folder + "/shot.jpg", orientedJpeg(40, 30, 6));
    UIImagePickerController::setCameraFolder(folder);
    auto form = openFeedback();
    ASSERT_TRUE(form);
    const auto addTile = [&] {
        auto images =
            std::dynamic_pointer_cast<ATChargebackImageCell>(form->tableView()->cellForRowAtIndexPath({0, 2}));
        return images ? images->tiles()[0] : nullptr;
    };

    UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::denied);
    tapView(addTile());
    settle(0.5);
    tapText("拍摄");
    settle(0.5);
    auto refused = std::dynamic_pointer_cast<AlertSheetController>(shell->presentedViewController());
    ASSERT_TRUE(refused);
    ASSERT_TRUE(onScreen("相机被禁用"));
    const auto opened = UIApplication::sharedApplication().openedURLs().size();
    tapText("确定");
    settle(0.5);
    ASSERT_EQ(UIApplication::sharedApplication().openedURLs().size(), opened + 1);
    EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "app-settings:");
    EXPECT_EQ(form->imageList().size(), 1u) << "nothing attached";
    EXPECT_FALSE(std::dynamic_pointer_cast<UIImagePickerController>(shell->presentedViewController()));

    UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::authorized);
    tapView(addTile());
    settle(0.5);
    tapText("拍摄");
    settle(0.5);
    auto camera = std::dynamic_pointer_cast<UIImagePickerController>(shell->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType, UIImagePickerControllerSourceType::camera);
    tapView(camera->shutterButton());
    settle(0.5);
    EXPECT_FALSE(shell->presentedViewController()) << "the camera closes";
    ASSERT_EQ(form->photoCount(), 1u);
    ASSERT_TRUE(form->imageList().back()->isDefalut);
    const auto photo = form->imageList()[0];
    auto stored = UIImage::imageWithContentsOfFile(photo->filepath);
    ASSERT_TRUE(stored) << photo->filepath;
    EXPECT_EQ(stored->size().width, 30) << "stored upright";
    EXPECT_EQ(stored->size().height, 40);
    EXPECT_EQ(photo->filename.size(), 16u) << photo->filename;

    // The photo's tile opens the chosen-photo pager on it; "删除" there empties the form again.
    auto images = std::dynamic_pointer_cast<ATChargebackImageCell>(form->tableView()->cellForRowAtIndexPath({0, 2}));
    tapView(images->tiles()[0]);
    wait(1);
    auto preview = std::dynamic_pointer_cast<ATPhotoPreviewChooseController>(nav->topViewController());
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->modelArray().size(), 1u);
    ASSERT_TRUE(preview->modelArray()[0]->previewPhoto);
    EXPECT_EQ(preview->customNavigationView()->title(), "1/1");
    preview->customNavigationView()->setAlpha(1);
    tapView(preview->customNavigationView()->rightBtn());
    settle(0.5);
    tapText("删除");
    wait(1);
    EXPECT_EQ(nav->topViewController(), form) << "the pager leaves with its last photo";
    EXPECT_EQ(form->photoCount(), 0u);
    EXPECT_TRUE(form->imageList().back()->isDefalut);
}

TEST_F(Settings, UpdatePromptOptionalAndForced) {
    signInAs(10001);
    auto host = std::make_shared<UIViewController>();
    show(host);
    for (bool forced : {false, true}) {
        auto prompt = std::make_shared<ATVersionUpdateController>();
        prompt->forceUpdate = forced;
        prompt->targetVersion = forced ? "" : "2.0.0";
        prompt->targetUrl = forced ? "javascript:alert(1)" : "https://www.quillory.cn/download";
        prompt->updateContent = std::string(forced ? 10240 : 40, forced ? 'n' : 'o');
        shell->presentViewController(prompt, false);
        settle();
        EXPECT_EQ(prompt->titleLabel()->text(), forced ? "有新版本" : "是否升级到2.0.0版本？");
        EXPECT_EQ(prompt->closeBtn() == nullptr, forced);
        EXPECT_DOUBLE_EQ(prompt->contentView()->frame().size.height, 100) << "long notes scroll inside";
        shot(forced ? "update-forced" : "update-optional");
        const auto opened = UIApplication::sharedApplication().openedURLs().size();
        tapView(prompt->updateBtn());
        settle();
        if (forced) {
            EXPECT_EQ(UIApplication::sharedApplication().openedURLs().size(), opened)
                << "a script address is never opened";
            EXPECT_EQ(shell->presentedViewController(), prompt) << "a forced prompt stays";
        } else {
            EXPECT_EQ(UIApplication::sharedApplication().openedURLs().back(), "https://www.quillory.cn/download");
            EXPECT_FALSE(shell->presentedViewController());
        }
    }
}

} // namespace

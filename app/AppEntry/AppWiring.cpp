// The composition root's installs, one function per area.
#include "AppEntry/AppWiring.h"

#include "AppEntry/BackCameraStill.h"
#include "Classes/Network/Messaging/ATMessageCenter.h"
#include "Classes/Network/Messaging/ATMessageParserManager.h"
#include "Classes/Network/Messaging/ATWebImageFetcher.h"
#include "Classes/Screens/ATWebViewController.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Browser/IDBrowserContainerController.h"
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"
#include "MainMudule/MessageModule/ChatList/ATChatContentReviewController.h"
#include "MainMudule/MessageModule/ChatList/ATChatListScreens.h"
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"
#include "MainMudule/MessageModule/ChatList/ATMessageListController.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "MainMudule/MessageModule/Chatting/IDConversationContext.h"
#include "MainMudule/MessageModule/Chatting/IDConversationWiring.h"
#include "MainMudule/MessageModule/Files/ATChatFilesWiring.h"
#include "MainMudule/MessageModule/Paint/IDPaintMainController.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerServices.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayController.h"
#include "MainMudule/MessageModule/Voice/ATVoiceHooks.h"
#include "WorkTasks/Location/ATLocationWiring.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "kits/faceliveness/FaceLiveness.h"
#include "kits/faceliveness/FaceLivenessDlib.h"
#include "kits/idcard/IDCardRecognition.h"
#include "kits/idcard/IDCardTesseract.h"
#include "media/photos/PHPhotoLibrary.h"
#include "packages/webimage/SDImageCodersManager.h"
#include "quicklook/QLImageLoader.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UINavigationItem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

void push(const std::shared_ptr<UINavigationController>& navigation, std::shared_ptr<UIViewController> page) {
    if (navigation)
        navigation->pushViewController(std::move(page), true);
}

// The navigation stack a page opened from outside any screen goes on: the one the member looks at.
std::shared_ptr<UINavigationController> visibleNavigation() {
    auto top = ATControllerPushHelper::getTopDisplayCtl();
    if (!top)
        return nullptr;
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(top))
        return nav;
    if (auto* nav = top->navigationController())
        return std::static_pointer_cast<UINavigationController>(nav->sharedController());
    return nullptr;
}

} // namespace

void AppWiring::installAll() {
    QUILLORY_ASSERT_MAIN_THREAD();
    installImageService();
    installMessaging();
    installConversation();
    installVoice();
    installRowPages();
    installLocation();
    installPageLinks();
    installRealName();
    installPhotoPicker();
}

void AppWiring::installImageService() {
    ATWebImageFetcher::install();
    // Pictures beyond PNG, JPEG and GIF (HEIC) decode through libheif, within the codec's pixel budget.
    SDImageCodersManager::setExtraDecoder(QLImageLoader::decodeHEIF);
}

void AppWiring::installMessaging() {
    ATMessageCenter::shared()->install();
    auto& steps = ATAccountSteps::shared();
    steps.didSignIn = [] { ATMessageCenter::accountDidSignIn(); };
    steps.willSignOut = [] { ATMessageCenter::accountDidSignOut(); };
    // Refresh commands 1 and 2 (sign-up and authentication checked) refresh the account; the log says once the
    // refreshed account is stored.
    ATMessageParserManager::shared().setAccountRefresh([] {
        ATAccountManager::reqCurrentUserInfoComplicationBlock([](bool stored) {
            if (stored)
                LOG_INFO("account: refreshed on the service's command");
        });
    });
}

void AppWiring::installConversation() {
    IDNameUtility::installAsQuoteNameSource(); // the chat cache's quoted senders by their stored contact names
    // The conversation's call button asks for the masked number of the contact.
    IDMT_BaseChatController::virtualPhoneCall() = ATControllerPushHelper::reqForVirtualPhoneWithContactId;
    // Links in messages get the session only on the hosts the web page screen trusts: one setting for both.
    IDMessageLinkOpener::serviceWebHosts() = ATWebViewController::serviceWebHosts();
    // Every conversation the app opens (chat list, forwarding, brand and service pages) is made with the app's context.
    ATControllerPushHelper::setConversationContext(makeConversationContext());
}

std::shared_ptr<const IDConversationContext> AppWiring::makeConversationContext() {
    auto context = std::make_shared<IDConversationContext>(IDConversationContext::messagingCore());
    // The rows: pictures, upload progress, chat partners, the own avatar, quoted senders by their stored names.
    IDConversationWiring::useAppRowServices(context->rows);
    context->rows.displayName = IDNameUtility::quotedSenderName;
    // Forwarding from the conversation opens the chat list's forwarding page.
    context->makeForwardController = [](const std::vector<std::shared_ptr<ATMessageItem>>& messages,
                                        std::function<void()> finish) -> std::shared_ptr<UIViewController> {
        auto page = std::make_shared<ATForwardMessageController>();
        page->messageList = messages;
        page->forwardMessageFinishBlock = std::move(finish);
        return page;
    };
    // Location rows draw their place with the map kit; the location item opens the location picker.
    ATLocationWiring::useInConversation(*context);
    return context;
}

void AppWiring::installVoice() {
    // Voice alerts and banners go on the page the member looks at; downloaded voices get their real length.
    ATVoiceHooks::topDisplayController() = ATControllerPushHelper::getTopDisplayCtl;
    ATVoiceHooks::installVoiceDurationReader();
}

void AppWiring::installRowPages() {
    auto& pages = IDMessageCellPages::shared();
    pages.openTextReview = [](const ATMessageItemPtr& message, const std::shared_ptr<UINavigationController>& nav) {
        push(nav, ATChatContentReviewController::initWithChatMessage(message));
    };
    pages.presentAudioPlay = [](const ATMessageItemPtr& message, const std::shared_ptr<UINavigationController>& nav) {
        if (message)
            ATAudioPlayController::presentWithMessage(*message, nav);
    };
    pages.openMediaBrowser = openMediaBrowser;
    ATChatFilesWiring::install(); // a tapped file row opens the received-file page
    // A link in a row opens the web page screen, which itself decides from the host whether the session goes along.
    IDMessageLinkOpener::openWebPage() = [](const IDMessageWebPageRequest& request) {
        auto web = std::make_shared<ATWebViewController>();
        web->url = request.url;
        push(visibleNavigation(), web);
    };
}

void AppWiring::installLocation() {
    ATLocationWiring::install(); // fixes with their city, the place map a location row opens
}

void AppWiring::installPageLinks() {
    // Notice rows and template links ("page", "key1", "key2") open what the shell's router maps them to.
    ATPageLinkRouter::install(ATControllerPushHelper::getTargetControllerWithPushInfo);
}

void AppWiring::installPhotoPicker() {
#ifdef QUILLORY_PHOTO_SEED_DIR
    // A new sandbox starts with the library the build wrote: photos, albums, videos and cloud-only items.
    (void)PHPhotoLibrary::sharedPhotoLibrary().seedFromFolderIfMissing(QUILLORY_PHOTO_SEED_DIR);
#endif
    installFormCamera(); // a form's camera photographs the back camera's movie
    // The picker's and the preview's edit action open the doodle editor through this one hook.
    ATPhotoPickerServices::shared().makePaintEditor = [](UIImagePtr image, std::function<void(UIImagePtr)> send) {
        auto editor = std::make_shared<IDPaintMainController>();
        editor->editImage = std::move(image);
        editor->didClickSendPaintedImageBlock = [send = std::move(send)](const UIImagePtr& painted) {
            if (send)
                send(painted);
        };
        return editor;
    };
}

void AppWiring::openMediaBrowser(const std::vector<IDMediaBrowserItem>& items, std::size_t initialIndex,
                                 std::int64_t chatType, std::int64_t chatId,
                                 const std::shared_ptr<UINavigationController>& nav) {
    if (!nav || items.empty() || initialIndex >= items.size())
        return;
    std::vector<IDAssetPtr> assets;
    assets.reserve(items.size());
    for (const auto& item : items) {
        if (!item.message)
            continue;
        auto asset = IDAsset::assetWithMessage(*item.message);
        if (item.fromView)
            asset->setFromView(item.fromView);
        if (item.placeholderImage)
            asset->setPlaceholderImage(item.placeholderImage);
        assets.push_back(std::move(asset));
    }
    if (assets.size() != items.size())
        return;
    assets[initialIndex]->loadUnderlyingAssetAndNotify();
    auto browser = IDBrowserContainerController::initWithAssets(assets, initialIndex);
    browser->setFromType(0);
    browser->setChatType(chatType);
    browser->setChatId(chatId);
    browser->installNavigationDelegate(nav);
    IDNavigationControllerDelegate::pushViewController(*nav, browser, true);
}

void AppWiring::installRealName() {
    std::shared_ptr<IDCardRecognizer> recognizer;
    if (const char* script = std::getenv("QUILLORY_IDCARD_SCRIPT"); script && *script) {
        auto scripted = std::make_shared<ScriptedIDCardRecognizer>();
        std::ifstream in(script);
        const auto answers = nlohmann::json::parse(in, nullptr, false);
        if (answers.is_array())
            for (const auto& answer : answers) {
                if (answer.is_string() && answer.get<std::string>() == "fail")
                    scripted->fail();
                else
                    scripted->answer(answer);
            }
        recognizer = scripted;
    } else {
        recognizer = std::make_shared<TesseractIDCardRecognizer>();
    }
    IDCardRecognitionService::shared().setRecognizer(recognizer);
    // The face check is dlib's landmark judge over the model file (QUILLORY_FACE_MODEL, else Debian's); a script in
    // QUILLORY_FACE_SCRIPT puts the scripted judge in its place (the face screen then says so).
    const char* face = std::getenv("QUILLORY_FACE_SCRIPT");
    if (face && *face)
        FaceLivenessConfig::shared().setJudge(
            std::make_shared<ScriptedFaceJudge>(ScriptedFaceJudge::parseScript(face)));
    else
        FaceLivenessConfig::shared().setJudge(std::make_shared<DlibFaceJudge>());
}

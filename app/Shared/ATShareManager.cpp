// WeChat sharing and authorisation over the WeChat kit.
#include "Shared/ATShareManager.h"

#include "foundation/Log.h"

#include <cstdlib>

namespace {
// Turns a share item or a wish for authorisation into a WeChat request and brings the answer back
// to the caller's completion. The static methods work on the single manager, which holds one
// completion for shares and one for authorisation. A completion is stored before its request is
// sent; the kit's answer comes later to onResp(), which maps the error code to a status and ends
// in finishShare() or finishAuth(). Requests refused here or not accepted by the kit end in the
// same two methods, apart from authorisation without WeChat installed, which answers its caller
// directly.
constexpr std::size_t kThumbLimit = 32768;
constexpr const char* kDefaultAuthState = "com.quillory.app.wechat";
} // namespace

ATShareManager& ATShareManager::sharedManager() {
    // Made on the first call and kept until the process ends, so its address stays valid as the
    // kit's delegate.
    static ATShareManager manager;
    return manager;
}

bool ATShareManager::checkAppInstalled(int platform) {
    return platform == 0 && wechat::WeChatKit::isInstalled();
}

void ATShareManager::shareWithContent(const ATShareContentItem& item, int shareType, ShareCompletion completion) {
    // Stored first because the call below may already finish the share, for instance when WeChat
    // is not installed. The completion can therefore run before this method returns.
    sharedManager().shareCompletionHandler_ = std::move(completion);
    shareWithContent(item, shareType);
}

std::vector<std::uint8_t> ATShareManager::thumbnailData(const UIImagePtr& image) {
    if (!image)
        return {};
    auto data = UIImageJPEGRepresentation(image, 1.0);
    // Over the limit, the original image is encoded again at lower quality, not the first result.
    // Exactly 32768 bytes still pass; 32769 lead to the second encoding.
    if (data.size() > kThumbLimit)
        data = UIImageJPEGRepresentation(image, 0.6);
    return data;
}

void ATShareManager::shareWithContent(const ATShareContentItem& item, int shareType) {
    auto& self = sharedManager();
    // Each refusal goes through finishShare(), so the stored completion is called and cleared and
    // does not wait for an answer that will never come.
    if (shareType != 0 && shareType != 1)
        return self.finishShare(3, "不支持的分享类型");
    if (!wechat::WeChatKit::isInstalled())
        return self.finishShare(4, "未安装微信");
    wechat::SendMessageRequest request;
    request.scene = shareType == 0 ? wechat::Scene::timeline : wechat::Scene::session;
    request.message.title = item.shareTitle;
    request.message.description = item.shareDescription;
    // An image share carries its picture in imageData and gets no thumbnail, which also saves the
    // encoding.
    if (item.contentType != 1)
        request.message.thumbData = thumbnailData(item.thumbImage);
    switch (item.contentType) {
        case 0:
            request.textOnly = true;
            // A text share has no field of its own in the item; the title serves as the text.
            request.text = item.shareTitle;
            break;
        case 4:
            request.message.kind = wechat::MediaMessage::Kind::webpage;
            request.message.webpageUrl = item.shareUrl;
            break;
        case 1:
            request.message.kind = wechat::MediaMessage::Kind::image;
            if (item.bigImage)
                request.message.imageData = UIImageJPEGRepresentation(item.bigImage, 1.0);
            break;
        case 2:
            // Returning here leaves the whole method, so sendRequest() is not reached for a kind
            // that cannot be sent.
            return self.finishShare(3, "不支持音乐内容分享");
        case 3:
            return self.finishShare(3, "不支持视频内容分享");
        default:
            return self.finishShare(3, "不支持的内容类型");
    }
    // The outcome arrives through onResp.
    if (!wechat::WeChatKit::sendRequest(request))
        self.finishShare(3, "失败");
}

std::string ATShareManager::authState() {
    const char* setting = std::getenv("QUILLORY_WECHAT_AUTH_STATE");
    // A setting that exists but is empty counts as not set.
    return setting && *setting ? setting : kDefaultAuthState;
}

void ATShareManager::sendWechatAuthRequestWithCompletionHandler(AuthCompletion completion) {
    auto& self = sharedManager();
    // Checked before the completion is stored, so an authorisation already pending keeps its own
    // completion when this one is turned away.
    if (!wechat::WeChatKit::isInstalled()) {
        if (completion)
            completion(4, std::nullopt, "应用未安装");
        return;
    }
    self.shareAutoReqCompletionHandler_ = std::move(completion);
    // When the kit does not accept the request no answer will follow, so the completion just
    // stored is used up at once.
    if (!wechat::WeChatKit::sendAuthRequest({"snsapi_userinfo", authState()}))
        self.finishAuth(3, std::nullopt, "失败");
}

bool ATShareManager::shareManagerHandleOpenURL(const std::string& url, const std::string&) {
    (void)wechat::WeChatKit::handleOpenURL(url, &sharedManager());
    return true;
}

bool ATShareManager::handleOpenUniversalLink(const std::string& webpageURL) {
    // The kit first gets the address as a universal link; if it does not take it, the same address
    // is tried as an ordinary URL. Both ways pass the manager as delegate, so an answer ends in
    // onResp().
    if (!wechat::WeChatKit::handleOpenUniversalLink(webpageURL, this))
        return shareManagerHandleOpenURL(webpageURL, "");
    return true;
}

namespace {
int statusForCode(int code) {
    switch (code) {
        case wechat::kSuccess:
            return 0;
        case wechat::kUserCancel:
            return 1;
        case wechat::kAuthDenied:
            return 2;
        default:
            // Every code without a case of its own counts as failed.
            return 3;
    }
}
const char* textForStatus(int status) {
    static const char* texts[] = {"成功", "用户已取消", "用户已拒绝", "失败"};
    // The status is used as an index, so only 0 to 3, the results of statusForCode(), are allowed.
    // Status 4 has no entry; the places that report it pass their own text.
    return texts[status];
}
} // namespace

void ATShareManager::onResp(const wechat::Response& response) {
    const int status = statusForCode(response.errorCode);
    // Any kind other than authorisation is treated as the answer to a share.
    if (response.kind == wechat::Response::Kind::auth) {
        if (!shareAutoReqCompletionHandler_) {
            LOG_INFO("wechat authorisation answer without a pending request, ignored");
            return;
        }
        // The code is handed on only with status 0; a cancelled, refused or failed request gives
        // nullopt.
        finishAuth(status, status == 0 ? std::optional<std::string>(response.code) : std::nullopt,
                   textForStatus(status));
        return;
    }
    if (!shareCompletionHandler_) {
        LOG_INFO("wechat share answer without a pending request, ignored");
        return;
    }
    finishShare(status, textForStatus(status));
}

void ATShareManager::finishShare(int status, const std::string& message) {
    // Cleared before the call, so a completion that starts the next share keeps its own.
    auto completion = std::exchange(shareCompletionHandler_, nullptr);
    if (completion)
        completion(status, message);
}

void ATShareManager::finishAuth(int status, const std::optional<std::string>& result, const std::string& message) {
    // Emptied first here too, so inside the completion hasPendingAuth() is already false and a new
    // authorisation can be started.
    auto completion = std::exchange(shareAutoReqCompletionHandler_, nullptr);
    if (completion)
        completion(status, result, message);
}

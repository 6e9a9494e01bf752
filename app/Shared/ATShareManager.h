// ATShareManager: the app's one road to WeChat. It tells whether WeChat is installed, sends a text, an image or a
// web page to a WeChat chat or to moments, and asks WeChat for an authorisation code. Outcomes reach the stored
// completion as (status, text): 0 success, 1 cancelled, 2 refused, 3 failed or not supported, 4 not installed.
// Each completion serves one request: it is cleared once called, and a WeChat answer arriving while no request of
// its kind is pending is ignored. A second request of a kind replaces the pending completion.
//
// Main thread only (completions run on the thread that delivers the kit's answer).
#pragma once

#include "kits/wechat/WeChatKit.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <optional>
#include <string>

struct ATShareContentItem {
    std::int64_t contentType = 0; // 0 text, 1 image, 2 music, 3 video, 4 web page
    std::string shareTitle;
    std::string shareDescription;
    UIImagePtr thumbImage;
    UIImagePtr bigImage;
    std::string shareUrl;
};

class ATShareManager : public wechat::WeChatDelegate {
public:
    using ShareCompletion = std::function<void(int status, const std::string& message)>;
    using AuthCompletion =
        std::function<void(int status, const std::optional<std::string>& result, const std::string& message)>;

    static ATShareManager& sharedManager();

    // Platform 0 is WeChat (asked of the kit); 1 QQ and 2 Weibo are never installed.
    [[nodiscard]] static bool checkAppInstalled(int platform);
    // Share type 0 WeChat moments, 1 WeChat chat; every other type is refused.
    static void shareWithContent(const ATShareContentItem& item, int shareType, ShareCompletion completion);
    static void shareWithContent(const ATShareContentItem& item, int shareType);
    static void sendWechatAuthRequestWithCompletionHandler(AuthCompletion completion);
    static bool shareManagerHandleOpenURL(const std::string& url, const std::string& sourceApplication);
    bool handleOpenUniversalLink(const std::string& webpageURL);

    // The state text of authorisation requests (setting "QUILLORY_WECHAT_AUTH_STATE", default below).
    static std::string authState();

    void onResp(const wechat::Response& response) override;

    bool hasPendingShare() const { return static_cast<bool>(shareCompletionHandler_); }
    bool hasPendingAuth() const { return static_cast<bool>(shareAutoReqCompletionHandler_); }

private:
    void finishShare(int status, const std::string& message);
    void finishAuth(int status, const std::optional<std::string>& result, const std::string& message);
    [[nodiscard]] static std::vector<std::uint8_t> thumbnailData(const UIImagePtr& image);

    ShareCompletion shareCompletionHandler_;
    AuthCompletion shareAutoReqCompletionHandler_;
};

// WeChatKit: the desktop stand-in of WeChat's share and authorisation kit. It knows whether WeChat is "installed"
// (a setting: QUILLORY_WECHAT_INSTALLED=1, or setInstalled from tests), records the share and authorisation
// requests it is asked to send, and hands WeChat's answers to the receiver the way the kit does: WeChat opens the
// app with an answer address, and the app passes that address to handleOpenURL / handleOpenUniversalLink, which
// decode it and call the receiver's onResp. Tests build such addresses with answerURL.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wechat {

// Answer codes of the kit.
inline constexpr int kSuccess = 0;
inline constexpr int kCommonError = -1;
inline constexpr int kUserCancel = -2;
inline constexpr int kSentFail = -3;
inline constexpr int kAuthDenied = -4;
inline constexpr int kUnsupported = -5;

enum class Scene { session, timeline };

// A media message: a web page or an image, with its title, description and thumbnail bytes.
struct MediaMessage {
    enum class Kind { none, webpage, image };
    std::string title;
    std::string description;
    std::vector<std::uint8_t> thumbData;
    Kind kind = Kind::none;
    std::string webpageUrl;
    std::vector<std::uint8_t> imageData;
};

struct SendMessageRequest {
    bool textOnly = false;
    std::string text;     // textOnly
    MediaMessage message; // otherwise
    Scene scene = Scene::session;
};

struct AuthRequest {
    std::string scope;
    std::string state;
};

struct Response {
    enum class Kind { send, auth };
    Kind kind = Kind::send;
    int errorCode = kSuccess;
    std::string code;  // auth only: the authorisation code
    std::string state; // auth only: the request's state, echoed
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onReq() {}
    virtual void onResp(const Response& response) = 0;
};

class WeChatKit {
public:
    [[nodiscard]] static bool isInstalled();
    // Sends a share request; false when WeChat is not installed.
    [[nodiscard]] static bool sendRequest(const SendMessageRequest& request);
    // Sends an authorisation request; false when WeChat is not installed. The answer reaches `receiver` through
    // handleOpenURL.
    [[nodiscard]] static bool sendAuthRequest(const AuthRequest& request);
    // Decodes an answer address of WeChat and calls receiver->onResp; false for an address that is not WeChat's
    // answer (nothing is called then).
    static bool handleOpenURL(std::string_view url, WeChatDelegate* receiver);
    // A universal link carries the same answer under the https address of the app's link domain.
    static bool handleOpenUniversalLink(std::string_view url, WeChatDelegate* receiver);

    // Stand-in controls.
    static void setInstalled(std::optional<bool> installed); // nullopt: back to the setting
    static const std::vector<SendMessageRequest>& sentRequests();
    static const std::vector<AuthRequest>& sentAuthRequests();
    static void reset();
    // The address WeChat opens the app with for `response`.
    [[nodiscard]] static std::string answerURL(const Response& response);
    [[nodiscard]] static std::string answerUniversalLink(const Response& response);
};

} // namespace wechat

// The WeChat kit stand-in: installed flag, recorded requests, answers decoded from their address.
#include "kits/wechat/WeChatKit.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

namespace wechat {
namespace {

// Plays WeChat's side of sharing and authorisation inside one process. Outgoing requests are
// refused while WeChat counts as not installed and are otherwise only appended to lists in one
// shared state. Answers travel the other way as text: a Response is encoded as a path and query
// behind one of two prefixes, and the open functions strip their prefix and pass the rest to a
// common decoder. That decoder calls the receiver only after the whole address has parsed, so a
// malformed one has no effect.
constexpr std::string_view kScheme = "quillorywx://";
constexpr std::string_view kLinkPrefix = "https://link.quillory.local/wechat/";

struct KitState {
    std::optional<bool> installed;
    std::vector<SendMessageRequest> sent;
    std::vector<AuthRequest> auths;
};

KitState& state() {
    static KitState s;
    return s;
}

// Keeps letters, digits and - _ . ~ and writes other bytes as % and two hex digits, so a separator
// inside a value cannot split the query: "a&b" becomes "a%26b".
std::string escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: isalnum is undefined for most negative values, and c >> 4 has to
    // stay within 0..15 to index hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: for "%41" i + 2 is 2 and the size is 3, so it passes, while
        // "%4" fails the whole text.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Fails as a whole on a pair without '=' or with a bad escape. A repeated key keeps its last
// value, an empty query gives an empty map, and one trailing '&' is accepted.
std::optional<std::map<std::string, std::string>> parseQuery(std::string_view query) {
    std::map<std::string, std::string> items;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto eq = pair.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        // Unescaping comes after the split, so an escaped "%26" or "%3D" ends up in the value and
        // is not read as a separator.
        auto key = unescape(pair.substr(0, eq));
        auto value = unescape(pair.substr(eq + 1));
        if (!key || !value)
            return std::nullopt;
        items[*key] = *value;
    }
    return items;
}

std::string encode(const Response& response) {
    std::string out = response.kind == Response::Kind::auth ? "oauth?" : "send?";
    out += "errCode=" + std::to_string(response.errorCode);
    if (response.kind == Response::Kind::auth)
        out += "&code=" + escape(response.code) + "&state=" + escape(response.state);
    return out;
}

bool decodeAndDeliver(std::string_view rest, WeChatDelegate* receiver) {
    const auto question = rest.find('?');
    if (question == std::string_view::npos)
        return false;
    const std::string_view path = rest.substr(0, question);
    if (path != "oauth" && path != "send")
        return false;
    auto items = parseQuery(rest.substr(question + 1));
    if (!items || !items->count("errCode"))
        return false;
    const std::string& codeText = (*items)["errCode"];
    Response response;
    // The number must fill the whole text: "-2" is read as -2, while "", "2x" and a value too
    // large for int are refused.
    const auto [end, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), response.errorCode);
    if (ec != std::errc() || end != codeText.data() + codeText.size())
        return false;
    response.kind = path == "oauth" ? Response::Kind::auth : Response::Kind::send;
    // A missing item reads as an empty string, which is the normal case for "send" answers, since
    // encode gives them no code or state.
    response.code = (*items)["code"];
    response.state = (*items)["state"];
    // Without a receiver the address is still checked, and a valid one still returns true.
    if (receiver)
        receiver->onResp(response);
    return true;
}

} // namespace

bool WeChatKit::isInstalled() {
    // A value from setInstalled wins over the environment, even when it is false; the variable is
    // looked up again on each call.
    if (state().installed)
        return *state().installed;
    const char* setting = std::getenv("QUILLORY_WECHAT_INSTALLED");
    return setting && std::string_view(setting) == "1";
}

bool WeChatKit::sendRequest(const SendMessageRequest& request) {
    if (!isInstalled())
        return false;
    state().sent.push_back(request);
    return true;
}

bool WeChatKit::sendAuthRequest(const AuthRequest& request) {
    if (!isInstalled())
        return false;
    state().auths.push_back(request);
    return true;
}

bool WeChatKit::handleOpenURL(std::string_view url, WeChatDelegate* receiver) {
    if (url.substr(0, kScheme.size()) != kScheme)
        return false;
    return decodeAndDeliver(url.substr(kScheme.size()), receiver);
}

bool WeChatKit::handleOpenUniversalLink(std::string_view url, WeChatDelegate* receiver) {
    if (url.substr(0, kLinkPrefix.size()) != kLinkPrefix)
        return false;
    return decodeAndDeliver(url.substr(kLinkPrefix.size()), receiver);
}

void WeChatKit::setInstalled(std::optional<bool> installed) {
    state().installed = installed;
}
// The reference is to the live list: later requests appear in it, and reset empties it.
const std::vector<SendMessageRequest>& WeChatKit::sentRequests() {
    return state().sent;
}
const std::vector<AuthRequest>& WeChatKit::sentAuthRequests() {
    return state().auths;
}

void WeChatKit::reset() {
    state() = KitState();
}

std::string WeChatKit::answerURL(const Response& response) {
    return std::string(kScheme) + encode(response);
}
std::string WeChatKit::answerUniversalLink(const Response& response) {
    return std::string(kLinkPrefix) + encode(response);
}

} // namespace wechat

// The link decisions of chat rows.
#include "MainMudule/MessageModule/Cells/IDMessageLinkOpener.h"

#include "foundation/NSURL.h"
#include "uikit/controllers/UIApplication.h"

#include <algorithm>
#include <cctype>

namespace {

// Decides whether a tapped link or number may open and in what form, then hands the result to the
// page hook or to UIApplication. openLink gets its request from webPageForLink and callNumber its
// address from telURLForNumber; an empty string from either means refused. The host set and the
// hook are process-wide statics, so they have to be filled before the first tap.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The host of "scheme://host[:port]/...", lower-cased.
std::string hostOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The user part is cut before the port, since it can hold a colon itself: "u:1@Web:80" becomes
    // "Web:80", then "Web", then "web". In the other order the result would be "u".
    if (auto at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    if (auto colon = authority.find(':'); colon != std::string::npos)
        authority = authority.substr(0, colon);
    return lower(authority);
}

} // namespace

// Entries must be lower-case hosts without a port, because webPageForLink looks up exactly what
// hostOf returns. Whole names are compared, so a subdomain needs its own entry.
std::set<std::string>& IDMessageLinkOpener::serviceWebHosts() {
    static std::set<std::string> hosts;
    return hosts;
}

std::function<void(const IDMessageWebPageRequest&)>& IDMessageLinkOpener::openWebPage() {
    static std::function<void(const IDMessageWebPageRequest&)> open;
    return open;
}

IDMessageWebPageRequest IDMessageLinkOpener::webPageForLink(const std::string& link) {
    IDMessageWebPageRequest request;
    if (link.empty())
        return request;
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7F)
            return request;
    std::string l = lower(link);
    std::string url;
    if (l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0)
        url = link;
    else if (l.rfind("www.", 0) == 0)
        url = "https://" + link;
    else
        return request; // ftp and anything else does not open in the web page
    std::string host = hostOf(url);
    if (host.empty())
        return request;
    request.url = url;
    request.withSessionCredentials = serviceWebHosts().count(host) > 0;
    return request;
}

std::string IDMessageLinkOpener::telURLForNumber(const std::string& number) {
    std::string digits;
    for (char c : number)
        if (c != ' ')
            digits += c;
    // all_of is true for an empty range, so a number made of spaces alone needs the separate empty
    // test.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit((unsigned char)c) || c == '+' || c == '-' || c == '*' || c == '#';
        }))
        return {};
    return "tel://" + digits;
}

IDMessageWebPageRequest IDMessageLinkOpener::openLink(const std::string& link) {
    IDMessageWebPageRequest request = webPageForLink(link);
    if (!request.url.empty() && openWebPage())
        openWebPage()(request);
    return request;
}

bool IDMessageLinkOpener::callNumber(const std::string& number) {
    std::string url = telURLForNumber(number);
    if (url.empty())
        return false;
    UIApplication::sharedApplication().openURL(url);
    return true;
}

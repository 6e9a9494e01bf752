// IDMessageLinkOpener: what a tapped link in a chat row opens, decided in one place.
//
// - A web address opens in the in-app web page. "www." addresses without a scheme open as "https://". Only a page on
//   one of the service's own web hosts (`serviceWebHosts`, a setting) gets the session cookie, the request user
//   agent and the script bridge; a link from a peer to any other host opens without them.
// - A phone number opens "tel://" with the spaces removed; an address that would be anything but digits, "+", "-",
//   "*" and "#" after that is refused.
// The web page itself is reached through `openWebPage`, which the app sets to push its web page screen. Main thread.
#pragma once

#include <functional>
#include <set>
#include <string>

struct IDMessageWebPageRequest {
    std::string url;
    bool withSessionCredentials = false; // cookie, user agent and script bridge
};

class IDMessageLinkOpener {
public:
    // Nothing to open (an empty or malformed link, or one with spaces or control characters): url is empty.
    static IDMessageWebPageRequest webPageForLink(const std::string& link);
    // "" when the number is not one.
    static std::string telURLForNumber(const std::string& number);
    // Opens the web page for a link; returns the request made (empty url: nothing opened).
    static IDMessageWebPageRequest openLink(const std::string& link);
    // Asks the application to open the number; false when refused.
    static bool callNumber(const std::string& number);

    static std::set<std::string>& serviceWebHosts();
    static std::function<void(const IDMessageWebPageRequest&)>& openWebPage();
};

// Page addresses: one path per page on the web host, each built once and kept.
#include "Classes/Network/ATInterfaceConfig.h"

#include <cstdlib>

#include "foundation/NSURL.h"

#ifndef QUILLORY_DEFAULT_WEB_HOST
// Every getter and setter here goes through address() or setAddress() with a Page value, which
// indexes both the fixed path table and the kept addresses. An address is joined from host and
// path the first time it is asked for, unless a setter has stored one before. One mutex covers
// that check and the store, while the host is constant after construction and needs no lock.
#define QUILLORY_DEFAULT_WEB_HOST "https://h5.quillory.example"
#endif

namespace {

std::string withoutTrailingSlashes(std::string host) {
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host;
}

// Indexed by Page, so the order must match the enum; the names do not always help, as Logout (2)
// is log_off, Rule (4) is issue_bill and Review (6) is examine. A new page needs its entry at the
// same position in both.
constexpr const char* kPaths[] = {
    "/mobile/embedded/index.html#/pages/other/agreement",   "/mobile/embedded/index.html#/pages/other/privacy",
    "/mobile/embedded/index.html#/pages/other/log_off",     "/mobile/embedded/index.html#/pages/other/step",
    "/mobile/embedded/index.html#/pages/other/issue_bill",  "/mobile/embedded/index.html#/pages/other/rank",
    "/mobile/embedded/index.html#/pages/other/examine",     "/mobile/embedded/index.html#/pages/other/problem",
    "/mobile/embedded/index.html#/pages/other/help_center", "/mobile/embedded/index.html#/pages/invite/money",
    "/mobile/embedded/index.html#/pages/other/recommend",
};

} // namespace

ATInterfaceConfig& ATInterfaceConfig::shared() {
    static ATInterfaceConfig* instance = new ATInterfaceConfig(webHostSetting()); // lives for the whole process
    return *instance;
}

// Only slashes are trimmed; the check for a web address is made in webHostSetting, not for a host
// passed in directly.
ATInterfaceConfig::ATInterfaceConfig(std::string hostUrl) : hostUrl_(withoutTrailingSlashes(std::move(hostUrl))) {}

std::string ATInterfaceConfig::webHostSetting() {
    // A value that is no web address (empty, a bare name, another scheme) falls back to the default, so every page
    // address stays a web address.
    if (const char* value = std::getenv("QUILLORY_WEB_HOST")) {
        const std::string host = withoutTrailingSlashes(value);
        const auto url = NSURL::URLWithString(host);
        if (url && (url->scheme() == "https" || url->scheme() == "http") && !url->host().empty())
            return host;
    }
    return QUILLORY_DEFAULT_WEB_HOST;
}

std::string ATInterfaceConfig::address(Page page) {
    std::lock_guard guard(lock_);
    // A reference into the array, so the assignment below fills the kept slot itself; the caller
    // receives a copy and needs no lock.
    auto& kept = addresses_[page];
    if (!kept)
        kept = hostUrl_ + kPaths[page];
    return *kept;
}

void ATInterfaceConfig::setAddress(Page page, std::string url) {
    std::lock_guard guard(lock_);
    // Stored as given, without adding the host. Even an empty text counts as kept, so the built
    // address does not come back.
    addresses_[page] = std::move(url);
}

std::string ATInterfaceConfig::userProtocolUrl() {
    return address(UserProtocol);
}
std::string ATInterfaceConfig::privacyUrl() {
    return address(Privacy);
}
std::string ATInterfaceConfig::logoutUrl() {
    return address(Logout);
}
std::string ATInterfaceConfig::stepUrl() {
    return address(Step);
}
std::string ATInterfaceConfig::ruleUrl() {
    return address(Rule);
}
std::string ATInterfaceConfig::rankUrl() {
    return address(Rank);
}
std::string ATInterfaceConfig::reviewUrl() {
    return address(Review);
}
std::string ATInterfaceConfig::questionUrl() {
    return address(Question);
}
std::string ATInterfaceConfig::helpUrl() {
    return address(Help);
}
std::string ATInterfaceConfig::earnUrl() {
    return address(Earn);
}
std::string ATInterfaceConfig::recommendlUrl() {
    return address(Recommend);
}

void ATInterfaceConfig::setUserProtocolUrl(std::string url) {
    setAddress(UserProtocol, std::move(url));
}
void ATInterfaceConfig::setPrivacyUrl(std::string url) {
    setAddress(Privacy, std::move(url));
}
void ATInterfaceConfig::setLogoutUrl(std::string url) {
    setAddress(Logout, std::move(url));
}
void ATInterfaceConfig::setStepUrl(std::string url) {
    setAddress(Step, std::move(url));
}
void ATInterfaceConfig::setRuleUrl(std::string url) {
    setAddress(Rule, std::move(url));
}
void ATInterfaceConfig::setRankUrl(std::string url) {
    setAddress(Rank, std::move(url));
}
void ATInterfaceConfig::setReviewUrl(std::string url) {
    setAddress(Review, std::move(url));
}
void ATInterfaceConfig::setQuestionUrl(std::string url) {
    setAddress(Question, std::move(url));
}
void ATInterfaceConfig::setHelpUrl(std::string url) {
    setAddress(Help, std::move(url));
}
void ATInterfaceConfig::setEarnUrl(std::string url) {
    setAddress(Earn, std::move(url));
}
void ATInterfaceConfig::setRecommendlUrl(std::string url) {
    setAddress(Recommend, std::move(url));
}

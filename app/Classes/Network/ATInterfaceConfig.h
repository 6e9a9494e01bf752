// ATInterfaceConfig: the web host of the service's embedded pages and the full address of each page.
//
// One process-wide instance (`shared`); every operation is thread-safe. The host is a setting read once, when the
// shared instance is made: the environment variable QUILLORY_WEB_HOST when it holds an http or https address, else
// the build's default (QUILLORY_DEFAULT_WEB_HOST, "https://h5.quillory.example"); trailing "/" are dropped. Each
// address is built from the host on first request and kept for the life of the instance.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

class ATInterfaceConfig {
public:
    static ATInterfaceConfig& shared();

    // An instance of its own with the given host (tests); trailing "/" are dropped.
    explicit ATInterfaceConfig(std::string hostUrl);
    ATInterfaceConfig(const ATInterfaceConfig&) = delete;
    ATInterfaceConfig& operator=(const ATInterfaceConfig&) = delete;

    // The web host setting as the shared instance reads it (environment, else the build's default).
    static std::string webHostSetting();

    // Scheme and host, no trailing slash ("https://h5.quillory.example").
    const std::string& hostUrl() const { return hostUrl_; }

    // "<host>/mobile/embedded/index.html#/pages/other/<page>" (the earn page: ".../pages/invite/money").
    std::string userProtocolUrl();
    std::string privacyUrl();
    std::string logoutUrl();
    std::string stepUrl();
    std::string ruleUrl();
    std::string rankUrl();
    std::string reviewUrl();
    std::string questionUrl();
    std::string helpUrl();
    std::string earnUrl();
    std::string recommendlUrl();

    // Each replaces the kept address of its page.
    void setUserProtocolUrl(std::string url);
    void setPrivacyUrl(std::string url);
    void setLogoutUrl(std::string url);
    void setStepUrl(std::string url);
    void setRuleUrl(std::string url);
    void setRankUrl(std::string url);
    void setReviewUrl(std::string url);
    void setQuestionUrl(std::string url);
    void setHelpUrl(std::string url);
    void setEarnUrl(std::string url);
    void setRecommendlUrl(std::string url);

private:
    enum Page { UserProtocol, Privacy, Logout, Step, Rule, Rank, Review, Question, Help, Earn, Recommend, PageCount };

    std::string address(Page page);
    void setAddress(Page page, std::string url);

    const std::string hostUrl_;
    std::mutex lock_;
    std::array<std::optional<std::string>, PageCount> addresses_; // guarded by lock_
};

// ATNetworkConfig: the defaults of every HTTP request — a base address for relative ones, the switches for argument
// signing and the URL-argument filter, and the delegate behind the two hooks.
//
// One process-wide instance (sharedConfig). Set its values at start-up, before the first request; afterwards they
// are only read (on the threads that start requests). The app sets none, so the defaults below are what runs.
#pragma once

#include "Classes/Network/ATNetworkConfigDelegate.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

class ATNetworkConfig {
public:
    static ATNetworkConfig& sharedConfig();

    std::string baseUrl;
    bool isSignatureVerification{false};
    bool isUrlArgumentsFilterEnabel{false};
    std::optional<nlohmann::json> urlArgumentsFilter; // a JSON object
    std::weak_ptr<ATNetworkConfigDelegate> delegate;

    // The delegate's signed arguments, or the arguments unchanged without a delegate.
    nlohmann::json signatureVerificationWithOriginalArgument(const nlohmann::json& argument) const;
    // The delegate's extra headers, or none.
    std::optional<std::map<std::string, std::string>> requestHeaderFieldValueDictionary() const;

private:
    ATNetworkConfig() = default;
};

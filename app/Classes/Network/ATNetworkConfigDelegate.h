// ATNetworkConfigDelegate: the two optional hooks of the HTTP configuration — signing GET arguments and adding
// headers to every request.
//
// Called on the thread that starts a request; held weakly by ATNetworkConfig. The app installs none.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

class ATNetworkConfigDelegate {
public:
    virtual ~ATNetworkConfigDelegate() = default;
    virtual nlohmann::json signatureVerificationWithOriginalArgument(const nlohmann::json& argument) {
        return argument;
    }
    virtual std::optional<std::map<std::string, std::string>> requestHeaderFieldValueDictionary() {
        return std::nullopt;
    }
};

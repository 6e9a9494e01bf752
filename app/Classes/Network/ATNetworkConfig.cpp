// The HTTP request defaults.
#include "Classes/Network/ATNetworkConfig.h"

ATNetworkConfig& ATNetworkConfig::sharedConfig() {
    static ATNetworkConfig config;
    return config;
}

nlohmann::json ATNetworkConfig::signatureVerificationWithOriginalArgument(const nlohmann::json& argument) const {
    if (auto hook = delegate.lock())
        return hook->signatureVerificationWithOriginalArgument(argument);
    return argument;
}

std::optional<std::map<std::string, std::string>> ATNetworkConfig::requestHeaderFieldValueDictionary() const {
    if (auto hook = delegate.lock())
        return hook->requestHeaderFieldValueDictionary();
    return std::nullopt;
}

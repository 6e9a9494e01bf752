// ATUdpNetworkFuzz: the request channel's reading of an answer (ATUdpNetwork::mapAnswer), the envelope
// {"code", "msg", "data"} a server sends back, and the leading-number reading of a code text.
//
// Input (FuzzedDataProvider): a transport code (mostly 0, so the body is read), then the body.
// Properties: nothing throws; a success has code 0 and no error code; the transport failures and an empty body
// fail without data; the leading number of a text that starts with digits is those digits, clamped.
#include "Classes/Network/ATUdpNetwork.h"
#include "FuzzCheck.h"
#include "foundation/Json.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The digits at the start of `text`, clamped to int32.
int32_t leadingDigits(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint8_t selector = input.ConsumeIntegral<uint8_t>();
    const uint32_t transport = selector < 200 ? 0 : selector < 228 ? 1 : input.ConsumeIntegral<uint32_t>();
    const std::string body = input.ConsumeRemainingBytesAsString();

    const ATUdpNetwork::Outcome outcome = ATUdpNetwork::mapAnswer(transport, body);
    FUZZ_CHECK(outcome.status == ATUdpNetwork::kStatusSuccess || outcome.status == ATUdpNetwork::kStatusFailure);
    if (outcome.status == ATUdpNetwork::kStatusSuccess) {
        FUZZ_CHECK(transport == 0 && outcome.code == 0 && !outcome.errorCode && !outcome.withheld);
    }
    if (transport != 0 || body.empty()) {
        FUZZ_CHECK(outcome.status == ATUdpNetwork::kStatusFailure && !outcome.data && !outcome.withheld);
    }

    const int32_t leading = ATUdpNetwork::leadingInteger(body);
    if (!body.empty() && body[0] >= '0' && body[0] <= '9')
        FUZZ_CHECK(leading == leadingDigits(body));

    auto params = Json::parse(body);
    if (params)
        (void)ATUdpNetwork::parameterText(*params);
    return 0;
}

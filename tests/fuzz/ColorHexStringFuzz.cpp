// ColorHexStringFuzz: the colour-text reader (UIColor_colorWithHexString) over arbitrary text from server
// configuration and page data.
//
// Input (FuzzedDataProvider): an alpha, then the text.
// Properties: reading never crashes; every colour it gives has finite components within 0..1.
#include "FuzzCheck.h"
#include "Shared/UIColor+ATAdditions.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool unit(double v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}

void checkColor(const UIColor& color) {
    FUZZ_CHECK(unit(color.red()) && unit(color.green()) && unit(color.blue()) && unit(color.alpha()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const double alpha = input.ConsumeProbability<double>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    if (auto color = UIColor_colorWithHexString(text))
        checkColor(*color);
    checkColor(UIColor_colorWithHexString(text, alpha));
    return 0;
}

// Utf16Fuzz: the UTF-16 helpers over arbitrary bytes (counts, cuts and conversions of outside text).
//
// Input (FuzzedDataProvider): a range and a cut length, then the text.
// Properties: every returned text is well-formed UTF-8; sanitising keeps the unit count and leaves well-formed text
// alone; fromUtf8/toUtf8 and decodeNext agree with length; substring and truncate give pieces of the sanitised text,
// truncate at most the asked units and as many as fit; any UTF-16 input converts to text of the same unit count.
#include "FuzzCheck.h"
#include "foundation/Utf16.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const NSRange range{input.ConsumeIntegralInRange<size_t>(0, 300), input.ConsumeIntegralInRange<size_t>(0, 300)};
    const size_t maxUnits = input.ConsumeIntegralInRange<size_t>(0, 300);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const size_t units = Utf16::length(text);
    const std::string clean = Utf16::sanitize(text);
    FUZZ_CHECK(Utf16::isValidUtf8(clean));
    FUZZ_CHECK(Utf16::length(clean) == units);
    if (Utf16::isValidUtf8(text))
        FUZZ_CHECK(clean == text);

    const std::u16string wide = Utf16::fromUtf8(text);
    FUZZ_CHECK(wide.size() == units);
    FUZZ_CHECK(Utf16::toUtf8(wide) == clean);

    size_t counted = 0;
    std::string rebuilt;
    for (size_t offset = 0; offset < text.size();) {
        const size_t before = offset;
        const char32_t c = Utf16::decodeNext(text, offset);
        FUZZ_CHECK(offset > before && offset <= text.size());
        FUZZ_CHECK(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
        counted += c > 0xFFFF ? 2 : 1;
        Utf16::appendUtf8(rebuilt, c);
    }
    FUZZ_CHECK(counted == units);
    FUZZ_CHECK(rebuilt == clean);

    const std::string piece = Utf16::substring(text, range);
    FUZZ_CHECK(Utf16::isValidUtf8(piece));
    FUZZ_CHECK(clean.find(piece) != std::string::npos);

    const std::string cut = Utf16::truncate(text, maxUnits);
    FUZZ_CHECK(Utf16::isValidUtf8(cut));
    const size_t cutUnits = Utf16::length(cut);
    FUZZ_CHECK(cutUnits <= maxUnits);
    FUZZ_CHECK(clean.compare(0, cut.size(), cut) == 0);
    if (cut.size() < clean.size()) {
        size_t offset = cut.size();
        const char32_t next = Utf16::decodeNext(clean, offset);
        FUZZ_CHECK(cutUnits + (next > 0xFFFF ? 2 : 1) > maxUnits);
    }

    // The same bytes read as UTF-16 units (lone surrogates included).
    std::u16string raw;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        raw.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i]) | static_cast<uint8_t>(text[i + 1]) << 8));
    const std::string narrowed = Utf16::toUtf8(raw);
    FUZZ_CHECK(Utf16::isValidUtf8(narrowed));
    FUZZ_CHECK(Utf16::length(narrowed) == raw.size());

    std::string single;
    Utf16::appendUtf8(single, static_cast<char32_t>(range.location << 16 | range.length << 8 | maxUnits));
    FUZZ_CHECK(Utf16::isValidUtf8(single));
    return 0;
}

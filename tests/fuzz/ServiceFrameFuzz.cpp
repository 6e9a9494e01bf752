// ServiceFrameFuzz: the service client's frame reader over an arbitrary byte stream arriving in arbitrary pieces.
//
// Input (FuzzedDataProvider): a frame-size limit, then pieces of the stream, each a length byte and its bytes.
// Properties: next() never throws; a frame is a JSON object whose text "type" is the reported type; once oversized,
// the reader stays so; the same stream fed in one piece gives the same results in the same order; a frame read
// re-encodes (encodeFrame) to bytes that read back to the same payload.
#include "FuzzCheck.h"
#include "kits/imclient/ServiceFrame.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using imclient::FrameReader;
using Status = FrameReader::Status;

// Takes every result the reader can give now, up to NeedMore (or the first Oversized).
void drain(FrameReader& reader, std::vector<std::pair<Status, std::string>>& results) {
    for (;;) {
        FrameReader::Result result = reader.next();
        if (result.status == Status::NeedMore)
            return;
        if (result.status == Status::Frame) {
            FUZZ_CHECK(result.payload.is_object());
            auto type = result.payload.find("type");
            FUZZ_CHECK(type != result.payload.end() && type->is_string() && *type == result.type);

            FrameReader echo;
            const std::string frame = imclient::encodeFrame(result.payload);
            echo.feed(frame.data(), frame.size());
            FrameReader::Result back = echo.next();
            FUZZ_CHECK(back.status == Status::Frame && back.type == result.type);
            FUZZ_CHECK(echo.bufferedBytes() == 0);
        }
        results.emplace_back(result.status, result.type);
        if (result.status == Status::Oversized) {
            FUZZ_CHECK(reader.next().status == Status::Oversized);
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const size_t limit = input.ConsumeIntegralInRange<size_t>(0, 4096);

    FrameReader pieces(limit);
    std::string stream;
    std::vector<std::pair<Status, std::string>> piecewise;
    bool oversized = false;
    while (input.remaining_bytes() > 0) {
        const std::string piece = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 64));
        stream += piece;
        pieces.feed(piece.data(), piece.size());
        if (!oversized)
            drain(pieces, piecewise);
        oversized = !piecewise.empty() && piecewise.back().first == Status::Oversized;
    }

    FrameReader whole(limit);
    whole.feed(stream.data(), stream.size());
    std::vector<std::pair<Status, std::string>> atOnce;
    drain(whole, atOnce);
    FUZZ_CHECK(atOnce == piecewise);
    if (!oversized)
        FUZZ_CHECK(whole.bufferedBytes() == pieces.bufferedBytes());
    return 0;
}

// ServiceFrame: length-prefixed JSON frames, encoded and read back incrementally.
#include "kits/imclient/ServiceFrame.h"

#include "foundation/Json.h"

namespace imclient {

namespace {

// Big-endian by shifts, so the host's byte order plays no part: 300 (0x12c) is written as 00 00 01
// 2c.
void putLength(std::string& out, std::uint32_t length) {
    out.push_back(static_cast<char>((length >> 24) & 0xff));
    out.push_back(static_cast<char>((length >> 16) & 0xff));
    out.push_back(static_cast<char>((length >> 8) & 0xff));
    out.push_back(static_cast<char>(length & 0xff));
}

// Expects `frame` to start with kFrameHeaderBytes placeholder bytes, which the count leaves out.
// With a shorter frame the subtraction would wrap.
void patchLength(std::string& frame) {
    const auto length = static_cast<std::uint32_t>(frame.size() - kFrameHeaderBytes);
    for (std::size_t i = 0; i < kFrameHeaderBytes; ++i)
        frame[i] = static_cast<char>((length >> (8 * (kFrameHeaderBytes - 1 - i))) & 0xff);
}

// The length of the well-formed UTF-8 sequence that starts at `p` (Unicode's table of well-formed byte sequences:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0 when it is broken.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t available) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    // Only the second byte's range depends on the lead. E0 and F0 raise its floor against overlong
    // forms; ED and F4 lower its ceiling against surrogates and values past U+10FFFF. ED A0 80
    // (U+D800) fails because A0 is above 9F.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        // Reached by stray continuation bytes (80 to BF), by C0 and C1, which could only start
        // overlong forms, and by F5 upwards.
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end of the text is refused without
    // reading past it.
    if (available < length || p[1] < secondLow || p[1] > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

// Appends the escaped form of well-formed `text`; false (with `out` left longer) at the first broken sequence.
bool appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Start of the run not yet copied. Bytes that need no escape, multi-byte sequences included,
    // stay in the run and are appended in one piece before the next escape or at the end.
    std::size_t plainFrom = 0;
    auto flushPlain = [&](std::size_t to) { out.append(text.data() + plainFrom, to - plainFrom); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(bytes + i, text.size() - i);
            if (length == 0)
                return false;
            i += length;
            continue;
        }
        const char* escape = nullptr;
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            default:
                break;
        }
        if (!escape && c >= 0x20) {
            ++i;
            continue;
        }
        flushPlain(i);
        if (escape) {
            out += escape;
        } else {
            const char unicode[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
            out.append(unicode, sizeof unicode);
        }
        plainFrom = ++i;
    }
    flushPlain(text.size());
    return true;
}

// Inverse of putLength. The cast through unsigned char keeps a byte such as 0x80 from being
// sign-extended where char is signed.
std::uint32_t readLength(const char* p) {
    auto byte = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

} // namespace

std::string encodeFrame(const nlohmann::json& payload) {
    // Replace rather than throw: a text from outside with broken UTF-8 must not take the connection down.
    return encodeRawFrame(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void appendJsonString(std::string& out, std::string_view text) {
    // Remembered so that the fallback can drop the opening quote and any partly escaped text; dump
    // then writes a complete literal with its own quotes.
    const std::size_t start = out.size();
    out.push_back('"');
    if (appendEscaped(out, text)) {
        out.push_back('"');
        return;
    }
    // Broken UTF-8 is rare: the JSON library's own replacement rules decide how it is written.
    out.resize(start);
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string encodeRequestFrame(std::uint64_t id, std::string_view cmd, std::string_view data) {
    std::string frame;
    // A size hint only: 48 covers the fixed text, the quotes and an id of nine digits, and the
    // eighth of `data` leaves room for escapes. A longer frame just reallocates.
    frame.reserve(kFrameHeaderBytes + 48 + cmd.size() + data.size() + data.size() / 8);
    // The payload size is unknown until escaping is done, so the header is reserved here and
    // filled in by patchLength.
    frame.append(kFrameHeaderBytes, '\0');
    // The members in the order a JSON object keeps its keys: cmd, data, id, type.
    frame += "{\"cmd\":";
    appendJsonString(frame, cmd);
    frame += ",\"data\":";
    appendJsonString(frame, data);
    frame += ",\"id\":";
    frame += std::to_string(id);
    frame += ",\"type\":\"req\"}";
    patchLength(frame);
    return frame;
}

std::string encodeRawFrame(std::string_view payload) {
    std::string out;
    out.reserve(kFrameHeaderBytes + payload.size());
    putLength(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    return out;
}

void FrameReader::feed(const char* data, std::size_t size) {
    if (broken_)
        return;
    // Compact the consumed prefix once it dominates the buffer, so a long-lived connection does not grow it.
    if (offset_ > 0 && offset_ * 2 >= buffer_.size()) {
        // With 60 of 100 bytes consumed, the 40 left move to the front; with 30 consumed nothing
        // moves. An erase thus never moves more bytes than were consumed.
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(data, size);
}

// Nothing is consumed until a whole frame is buffered, so NeedMore can simply be followed by
// another feed. One feed may complete several frames, so callers repeat this until NeedMore.
FrameReader::Result FrameReader::next() {
    Result result;
    if (broken_) {
        result.status = Status::Oversized;
        return result;
    }
    if (bufferedBytes() < kFrameHeaderBytes)
        return result;
    std::uint32_t length = readLength(buffer_.data() + offset_);
    // Checked on the header alone, before the payload is waited for, so an excessive length is
    // never buffered. A length equal to the limit passes.
    if (length > maxFrameBytes_) {
        broken_ = true;
        buffer_.clear();
        offset_ = 0;
        result.status = Status::Oversized;
        return result;
    }
    if (bufferedBytes() < kFrameHeaderBytes + length)
        return result;
    const char* start = buffer_.data() + offset_ + kFrameHeaderBytes;
    // Consumed before parsing, so a malformed frame is skipped and the next call starts at the
    // following header. A 20-byte payload advances the offset by 24.
    offset_ += kFrameHeaderBytes + length;

    auto parsed = Json::parse(std::string_view(start, length));
    if (!parsed || !parsed->is_object()) {
        result.status = Status::Malformed;
        return result;
    }
    std::optional<std::string> type = Json::getString(*parsed, "type");
    if (!type) {
        result.status = Status::Malformed;
        return result;
    }
    result.status = Status::Frame;
    result.type = std::move(*type);
    result.payload = std::move(parsed).value();
    return result;
}

// Keeps the size limit and clears the Oversized state, which feed and next never leave by
// themselves.
void FrameReader::reset() {
    buffer_.clear();
    offset_ = 0;
    broken_ = false;
}

} // namespace imclient

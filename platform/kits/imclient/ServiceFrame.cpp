// ServiceFrame: length-prefixed JSON frames, encoded and read back incrementally.
#include "kits/imclient/ServiceFrame.h"

#include "foundation/Json.h"

namespace imclient {

namespace {

void putLength(std::string& out, std::uint32_t length) {
    out.push_back(static_cast<char>((length >> 24) & 0xff));
    out.push_back(static_cast<char>((length >> 16) & 0xff));
    out.push_back(static_cast<char>((length >> 8) & 0xff));
    out.push_back(static_cast<char>(length & 0xff));
}

std::uint32_t readLength(const char* p) {
    auto byte = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

} // namespace

std::string encodeFrame(const nlohmann::json& payload) {
    // Replace rather than throw: a text from outside with broken UTF-8 must not take the connection down.
    return encodeRawFrame(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(data, size);
}

FrameReader::Result FrameReader::next() {
    Result result;
    if (broken_) {
        result.status = Status::Oversized;
        return result;
    }
    if (bufferedBytes() < kFrameHeaderBytes)
        return result;
    std::uint32_t length = readLength(buffer_.data() + offset_);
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

void FrameReader::reset() {
    buffer_.clear();
    offset_ = 0;
    broken_ = false;
}

} // namespace imclient

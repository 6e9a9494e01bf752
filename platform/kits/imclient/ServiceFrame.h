// ServiceFrame: the wire format between the service client and the service, and an incremental frame reader.
//
// Thread contract: plain values; a FrameReader belongs to the one thread that feeds it.
//
// Wire format (the same in both directions, over one TCP connection):
//
//   +--------------------------+-------------------------------------+
//   | length: 4 bytes, big end | payload: `length` bytes UTF-8 JSON  |
//   +--------------------------+-------------------------------------+
//
// The length counts payload bytes only. A payload is one JSON object whose "type" member names the frame:
//
//   client -> service
//     {"type":"identity","project":P,"env":E,"ua":U,"cookie":C|null,"uid":N}
//                                                   the ConfigApi values; sent after connecting and again before the
//                                                   next frame whenever one of them changed
//     {"type":"req","id":N,"cmd":"qly.member.getUserInfo","data":"<JSON text>"}
//                                                   one request; "id" is the connection's own sequence number
//     {"type":"cancel","id":N}                      the answer to request N is no longer wanted
//     {"type":"login","data":"<IM login JSON text>"}
//     {"type":"logout"}
//     {"type":"ping","seq":N}                       keep-alive; any frame from the service counts as a sign of life
//     {"type":"background"} / {"type":"foreground"} lifecycle hints
//
//   service -> client
//     {"type":"resp","id":N,"code":T,"data":"<body text>"}
//                                                   the answer to request N: transport code T (0 the body is the
//                                                   service's envelope, 1 parameter error, other values failures)
//     {"type":"state","state":S}                    IM connection state (0 signed in, 1 time-out, 2 taken over,
//                                                   3 signed out, 6 version too old, 7 sign-out failed)
//     {"type":"msg","data":"<packet JSON text>"}    one pushed IM packet
//     {"type":"other_login"}                        the account was signed in on another device
//     {"type":"pong","seq":N}
//
// A frame whose length exceeds the reader's limit cannot be skipped safely, so the reader reports it and the
// connection is closed. A frame that is not a JSON object, or has no text "type", is reported as malformed and the
// stream continues with the next frame.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imclient {

// Frames larger than this are refused unless a reader or settings choose another limit.
inline constexpr std::size_t kDefaultMaxFrameBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kFrameHeaderBytes = 4;

// Encodes `payload` as one frame (header plus compact UTF-8 JSON). Invalid UTF-8 in texts is replaced, never thrown.
std::string encodeFrame(const nlohmann::json& payload);

// The request frame {"type":"req","id":id,"cmd":cmd,"data":data}, written straight into the frame without a JSON
// object in between. Its bytes are exactly those of encodeFrame over the same object (members in key order).
std::string encodeRequestFrame(std::uint64_t id, std::string_view cmd, std::string_view data);

// Appends `text` as a JSON string literal, byte for byte as encodeFrame writes texts: '"', '\\' and control
// characters escaped (\b \f \n \r \t, else \u00xx), other UTF-8 as it stands, broken UTF-8 replaced.
void appendJsonString(std::string& out, std::string_view text);

// Encodes raw payload bytes behind a header; used by tests that need malformed payloads.
std::string encodeRawFrame(std::string_view payload);

// Reads frames out of a byte stream that arrives in arbitrary pieces.
class FrameReader {
public:
    enum class Status { NeedMore, Frame, Malformed, Oversized };

    struct Result {
        Status status = Status::NeedMore;
        nlohmann::json payload; // the JSON object for Status::Frame
        std::string type;       // its "type" member
    };

    explicit FrameReader(std::size_t maxFrameBytes = kDefaultMaxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    // Appends received bytes.
    void feed(const char* data, std::size_t size);

    // Takes the next complete frame, if any. After Oversized the reader stays in that state: the stream is unusable.
    [[nodiscard]] Result next();

    void reset();

    std::size_t bufferedBytes() const { return buffer_.size() - offset_; }

private:
    std::size_t maxFrameBytes_;
    std::string buffer_;
    std::size_t offset_ = 0;
    bool broken_ = false;
};

} // namespace imclient

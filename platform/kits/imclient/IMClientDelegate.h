// IMClientDelegate: receives the IM channel's reports, on the library's I/O thread.
#pragma once

#include <cstdint>
#include <string>

class IMClientDelegate {
public:
    virtual ~IMClientDelegate() = default;

    // Connection state: 0 signed in, 1 time-out (also a dropped connection while signed in), 2 taken over by
    // another sign-in, 3 signed out, 6 version too old, 7 sign-out failed. Other numbers come straight from the
    // service and carry no meaning here.
    virtual void onNetStat(unsigned state) = 0;

    // One pushed packet, as the service sent it (JSON text).
    virtual void onMessage(const std::string& packet) = 0;

    // The account was signed in on another device. The argument carries nothing of use.
    virtual void onOtherLogin(const std::string& info) = 0;

    // Answers of requests sent through the IM channel; none are sent, so the default does nothing.
    virtual void onResponce(std::uint32_t requestId, std::uint32_t code, std::string data) {
        (void)requestId;
        (void)code;
        (void)data;
    }
};

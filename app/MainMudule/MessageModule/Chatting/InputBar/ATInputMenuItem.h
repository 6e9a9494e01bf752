// ATInputMenuItem: one status chip of the input bar's quick-menu strip: gift, traffic or coupon, not received,
// received or used. A plain value.
#pragma once

#include <cstdint>
#include <string>

struct ATInputMenuItem {
    enum : std::uint64_t { kTypeGift = 0, kTypeTraffic = 1, kTypeCoupon = 2 };
    enum : std::uint64_t { kStatusNotReceived = 0, kStatusReceived = 1, kStatusUsed = 2 };

    std::uint64_t type = 0;
    std::uint64_t status = 0;
    bool isSend = false;
    // "未领", "已领", or "已核销" for any other status.
    std::string title() const { return status == 0 ? "未领" : status == 1 ? "已领" : "已核销"; }
};

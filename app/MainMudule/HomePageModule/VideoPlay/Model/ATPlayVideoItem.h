// ATPlayVideoItem: one training video of the feed, read from the server's list by its key table and shared by
// reference between the feed page, the pager and the overlay pages, which change `isLike` and `likeNums` in place.
//
// "like_nums" and "is_like" are read from numbers or texts ("12", "1", "true"); a value that does not fit (a text
// that is no number, one beyond 32 bits) leaves the field at 0 / NO. The keyed archive stores the texts as they
// are, `likeNums` as its decimal text and `isLike` as "1" or "0", under the archive keys.
//
// Plain record; main thread once shared (any thread while only one owner has it).
#pragma once

#include "foundation/JsonMapper.h"
#include "foundation/KeyedArchive.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ATPlayVideoItem {
    std::string videoId;
    std::string title;
    std::string videoImgUrl;
    std::string videoUrl;
    std::string remark;
    std::int32_t likeNums = 0;
    bool isLike = false;
    std::string videoSort;

    static const JsonMapper<ATPlayVideoItem>& keyTable();
    // The objects of a "list" array as shared records; entries that are not objects are skipped, and anything but
    // an array gives none.
    static std::vector<std::shared_ptr<ATPlayVideoItem>> itemsFromList(const nlohmann::json& list);

    void encodeWithCoder(KeyedArchiver& coder) const;
    static std::optional<ATPlayVideoItem> initWithCoder(const KeyedUnarchiver& coder);
};
using ATPlayVideoItemRef = std::shared_ptr<ATPlayVideoItem>;

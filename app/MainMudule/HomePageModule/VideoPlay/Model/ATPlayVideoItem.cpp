// The key table and the archive form of ATPlayVideoItem.
#include "MainMudule/HomePageModule/VideoPlay/Model/ATPlayVideoItem.h"

#include "foundation/Json.h"

// Turns server entries into feed records and carries a record through the keyed archive and back.
// The mapping table pairs each field with its server key and is built once, on first use;
// itemsFromList reads through it. The archive uses its own names, so a change to a server key
// leaves stored records readable.
const JsonMapper<ATPlayVideoItem>& ATPlayVideoItem::keyTable() {
    static const JsonMapper<ATPlayVideoItem> table{
        {&ATPlayVideoItem::videoId, {"video_id"}},      {&ATPlayVideoItem::title, {"title"}},
        {&ATPlayVideoItem::videoImgUrl, {"cover_pic"}}, {&ATPlayVideoItem::videoUrl, {"video_url"}},
        {&ATPlayVideoItem::remark, {"remark"}},         {&ATPlayVideoItem::likeNums, {"like_nums"}},
        {&ATPlayVideoItem::isLike, {"is_like"}},        {&ATPlayVideoItem::videoSort, {"video_sort"}},
    };
    return table;
}

// An entry the table cannot read is left out, so the result may be shorter than the input while
// keeping its order.
std::vector<std::shared_ptr<ATPlayVideoItem>> ATPlayVideoItem::itemsFromList(const nlohmann::json& list) {
    std::vector<std::shared_ptr<ATPlayVideoItem>> items;
    if (!list.is_array())
        return items;
    for (const auto& entry : list)
        if (auto item = keyTable().fromJson(entry))
            items.push_back(std::make_shared<ATPlayVideoItem>(std::move(*item)));
    return items;
}

void ATPlayVideoItem::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encode("videoId", videoId);
    coder.encode("title", title);
    coder.encode("videoImgUrl", videoImgUrl);
    coder.encode("videoUrl", videoUrl);
    coder.encode("remark", remark);
    // Written as text because initWithCoder reads each field with decodeString; 12 is stored as
    // "12".
    coder.encode("likeNums", std::to_string(likeNums));
    coder.encode("isLike", isLike ? "1" : "0");
    coder.encode("videoSort", videoSort);
}

// Absent keys give empty texts, 0 and false, so a result is always returned. The key names must
// match those in encodeWithCoder.
std::optional<ATPlayVideoItem> ATPlayVideoItem::initWithCoder(const KeyedUnarchiver& coder) {
    ATPlayVideoItem item;
    item.videoId = coder.decodeString("videoId").value_or("");
    item.title = coder.decodeString("title").value_or("");
    item.videoImgUrl = coder.decodeString("videoImgUrl").value_or("");
    item.videoUrl = coder.decodeString("videoUrl").value_or("");
    item.remark = coder.decodeString("remark").value_or("");
    item.videoSort = coder.decodeString("videoSort").value_or("");
    const std::string likes = coder.decodeString("likeNums").value_or("0");
    // A text that cannot be converted counts as 0 likes.
    item.likeNums = Json::toInt32(likes).value_or(0);
    item.isLike = Json::toBool(coder.decodeString("isLike").value_or("0")).value_or(false);
    return item;
}
